#include "ui/model/frame/payment_batches.h"

#include "core/services/message_service.h"
#include "rules/settings_reads.h"
#include "ui/model/panel/panel.h"

namespace qm::ui {

const QStringList& PaymentBatches::batchKeys() {
    static const QStringList keys = {
        QString::fromUtf8("Lettres Chèque"), QStringLiteral("Virements"),
        QStringLiteral("Virements2"),        QString::fromUtf8("Prélèvements2"),
        QString::fromUtf8("VirementsPrêts"),
    };
    return keys;
}

void PaymentBatches::setHandler(const QString& key, std::shared_ptr<PaymentBatch> handler) {
    if (handler) {
        handlers_.insert(key, std::move(handler));
    } else {
        handlers_.remove(key);
    }
}

bool PaymentBatches::start(const QString& key, SheetBase& form, ActivityListState& state) {
    if (!isBatchItem(key))
        return false;
    if (const auto handler = handlers_.value(key)) {
        handler->run(key, form, state);
        return true;
    }
    if (messages_) {
        const QString text =
            key == batchKeys().first()
                ? QString::fromUtf8(
                      "Les lettres chèque seront disponibles avec le module des lettres chèque.")
                : QString::fromUtf8(
                      "Les virements et prélèvements SEPA seront disponibles avec "
                      "le module SEPA.");
        messages_->timedMsgBox(text, core::MsgKind::Ok, core::MsgAnswer::Ok,
                               QStringLiteral("Information"), 30);
    }
    return true;
}

void PaymentBatches::setSettings(bool chequeLetters, bool transfers) {
    chequeLetters_ = chequeLetters;
    transfers_ = transfers;
}

void PaymentBatches::loadSettings(data::Connection& conn) {
    auto on = [&conn](const QString& column) {
        return !rules::getLicenceSetting(conn, column).isEmpty() &&
               !rules::isLicenceFlagOff(conn, column);
    };
    setSettings(on(QStringLiteral("LC")), on(QStringLiteral("VIREMENT")));
}

void PaymentBatches::showBatchItems(Panel& filters) const {
    const bool unpaid = filters.isChecked(QStringLiteral("reste"));
    if (PanelItem* letters = filters.item(batchKeys().first()))
        letters->setVisible(unpaid && chequeLetters_);
    if (PanelItem* transfers = filters.item(QStringLiteral("Virements")))
        transfers->setVisible(unpaid && transfers_);
}

}  // namespace qm::ui
