#include "ui/model/panel/list_filter_headers.h"

#include <QStringList>

#include "ui/model/panel/panel.h"
#include "ui/model/panel/panel_item.h"

namespace qm::ui {

namespace {

// Drawing is suspended while the header changes and restored as it was.
class RedrawPause {
public:
    explicit RedrawPause(Panel& p) : panel_(p), was_(p.redraw()) { panel_.setRedraw(false); }
    ~RedrawPause() { panel_.setRedraw(was_); }

private:
    Panel& panel_;
    bool was_;
};

void showChoice(PanelItem& header, const PanelItem& choice) {
    header.setImage(choice.image());
    header.setCaption(QLatin1Char(' ') + choice.caption());
}

// The first of `keys` that exists and is ticked.
PanelItem* firstTicked(const Panel& panel, const QStringList& keys) {
    for (const QString& key : keys) {
        PanelItem* item = panel.item(key);
        if (item && item->isChecked())
            return item;
    }
    return nullptr;
}

}  // namespace

void ApplyRegistrationDateFilter(Panel& sideBar, PanelItem& header, ReferenceDate whenAll) {
    RedrawPause pause(sideBar);
    PanelItem* choice = firstTicked(
        sideBar, {QStringLiteral("InscriptionsJour"), QStringLiteral("InscriptionsSemaine"),
                  QStringLiteral("InscriptionsMois")});
    const bool period = choice != nullptr;
    if (!choice)
        choice = &sideBar.require(QStringLiteral("InscriptionsToutes"));
    showChoice(header, *choice);

    PanelItem& date = sideBar.require(QStringLiteral("InscriptionsDate"));
    // The label "du" stands just before the date.
    for (PanelItem* item : {&date, sideBar.at(sideBar.positionOf(&date) - 1)}) {
        if (!item)
            continue;
        if (whenAll == ReferenceDate::Hidden)
            item->setVisible(period);
        else
            item->setEnabled(period);
    }
}

void ApplyStateFilter(Panel& sideBar, PanelItem& header, bool withPaymentOptions,
                      bool withDirectDebits) {
    RedrawPause pause(sideBar);
    if (PanelItem* state =
            firstTicked(sideBar, {QStringLiteral("EtatTout"), QStringLiteral("EtatenCours"),
                                  QStringLiteral("EtatAccepté"), QStringLiteral("EtatRefusé"),
                                  QStringLiteral("EtatUtilisé"), QStringLiteral("EtatEpargné"),
                                  QStringLiteral("EtatReporté")}))
        showChoice(header, *state);

    bool paymentChosen = false;
    if (withPaymentOptions) {
        if (PanelItem* payment = firstTicked(
                sideBar, {QStringLiteral("EtatLettresChèque"), QStringLiteral("EtatVirements")})) {
            showChoice(header, *payment);
            paymentChosen = true;
        }
    }
    if (withDirectDebits) {
        if (PanelItem* debit = firstTicked(sideBar, {QStringLiteral("EtatPrélèvements")})) {
            showChoice(header, *debit);
            paymentChosen = true;
        }
    }
    if (PanelItem* date = sideBar.item(QStringLiteral("EtatDate")))
        date->setEnabled(paymentChosen);
}

}  // namespace qm::ui
