#include "payments/cheque_numbering.h"

#include <cmath>

#include "core/dates.h"
#include "core/text.h"
#include "data/connection.h"
#include "rules/payment_modes.h"
#include "ui/model/panel/item_types.h"

namespace qm::payments {

std::optional<ChequeNumbering> GetChequeNumbering(data::Connection& conn, const QString& bank) {
    data::Query q =
        bank.isEmpty()
            ? conn.query(QStringLiteral("SELECT LC_banque, LC_mode, LC_numero FROM LC_numeros "
                                        "WHERE LC_defaut <> 0 ORDER BY Enr"))
            : conn.query(QStringLiteral("SELECT LC_banque, LC_mode, LC_numero FROM LC_numeros "
                                        "WHERE LC_banque = ? ORDER BY Enr"),
                         {bank});
    if (!q.next() || q.value(2).isNull())
        return std::nullopt;
    return ChequeNumbering{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

QString chequeNumberText(qint64 n, int width) {
    const QString digits = QString::number(n);
    return digits.size() < width ? digits.rightJustified(width, u'0') : digits;
}

QString nextChequeNumber(const QString& stored) {
    if (stored.isEmpty())
        return {};
    return chequeNumberText(qint64(core::leadingNumber(stored)) + 1, int(stored.size()));
}

QString chequeLettersCaption(int count) {
    if (count == 1)
        return QString::fromUtf8("Une Lettre Chèque à éditer");
    return QString::fromUtf8("%1 Lettres Chèque à éditer").arg(count);
}

qint64 ChequeLetterRun::firstNumber() const {
    const double n = core::leadingNumber(numberText.trimmed());
    return n > 0 ? qint64(std::floor(n)) : 0;
}

QDate ChequeLetterRun::date() const {
    return core::readDate(dateText);
}

bool ChequeLetterRun::isComplete() const {
    return !bank.trimmed().isEmpty() && !mode.trimmed().isEmpty() && firstNumber() > 0 &&
           date().isValid();
}

ChequeLetterDialog::ChequeLetterDialog(data::Connection& conn, const QDate& today) : conn_(conn) {
    using namespace ui::ItemType;
    panel_.add(TextDropDown, QStringLiteral("LC_banque"), QStringLiteral("Banque :\t"));
    panel_.add(DropDownList, QStringLiteral("LC_mode"), QStringLiteral("Mode :\t"))
        ->setTooltip(QString::fromUtf8("Mode de règlement"));
    panel_.add(TextWithButton, QStringLiteral("LC_numero"), QString::fromUtf8("N° de Chèque :\t"));
    panel_.add(Separator);
    ui::PanelItem* date = panel_.add(TextDropDown, QStringLiteral("LC_date"),
                                     QString::fromUtf8("Date d'émission :\t"));
    date->setDropDown(ui::DropDown::Date);
    panel_.add(Separator);
    panel_.add(Spacer);
    panel_.add(Heading, QStringLiteral("LC_SelectedRows"), QString());

    if (const std::optional<ChequeNumbering> n = GetChequeNumbering(conn_, QString())) {
        panel_.item(QStringLiteral("LC_banque"))->setValue(n->bank);
        panel_.item(QStringLiteral("LC_mode"))->setValue(n->mode);
        panel_.item(QStringLiteral("LC_numero"))->setValue(nextChequeNumber(n->number));
    }
    date->setValue(core::formatFrenchDate(today));

    // The modes that have a complete disbursement account and journal.
    QObject::connect(&panel_, &ui::Panel::listOpening, &panel_, [this](ui::PanelItem* item, bool&) {
        if (item->key() != QLatin1String("LC_mode"))
            return;
        item->clearSubItems();
        QString modes = rules::paymentModesWithSecondAccount(conn_, true);
        if (modes.startsWith(u';'))
            modes.remove(0, 1);
        if (!modes.isEmpty())
            for (const QString& m : modes.split(u';')) item->addEntry(m);
    });
}

void ChequeLetterDialog::setLetterCount(int count) {
    panel_.item(QStringLiteral("LC_SelectedRows"))->setCaption(chequeLettersCaption(count));
}

ChequeLetterRun ChequeLetterDialog::values() const {
    return {panel_.text(QStringLiteral("LC_banque")).trimmed(),
            panel_.text(QStringLiteral("LC_mode")).trimmed(),
            panel_.text(QStringLiteral("LC_numero")).trimmed(),
            panel_.text(QStringLiteral("LC_date")).trimmed()};
}

bool ChequeLetterDialog::confirm() {
    if (values().isComplete())
        confirmed_ = true;
    return confirmed_;
}

int countChequeLetterCandidates(data::Connection& conn, const QList<qint64>& keys) {
    int count = 0;
    for (qint64 key : keys) {
        if (key == 0)
            continue;
        data::Query q = conn.query(
            QStringLiteral("SELECT ACTIVITES.ACTIVITE_option, (SELECT COUNT(*) FROM "
                           "ACTIVITES_reglements WHERE ACTIVITES_reglements.REGLEMENT_id = "
                           "ACTIVITES.Enr) FROM ACTIVITES WHERE ACTIVITES.Enr = ?"),
            {key});
        if (q.next() && q.value(1).toLongLong() == 0 && !q.value(0).toString().trimmed().isEmpty())
            ++count;
    }
    return count;
}

}  // namespace qm::payments
