#include "payments/batches/batch_dialog.h"

#include "core/dates.h"
#include "data/connection.h"
#include "data/query.h"
#include "ui/model/panel/item_types.h"

namespace qm::payments {

BatchDialog::BatchDialog(data::Connection& conn, Kind kind, const QDate& today)
    : conn_(conn), kind_(kind) {
    using namespace ui::ItemType;
    const bool transfer = kind == Kind::Transfer;
    ui::PanelItem* date = panel_.add(TextDropDown, key("date"),
                                     transfer ? QStringLiteral("Date de Virement :\t")
                                              : QString::fromUtf8("Date de prélèvement :\t"));
    date->setDropDown(ui::DropDown::Date);
    date->setValue(core::formatFrenchDate(today));
    ui::PanelItem* bank = panel_.add(DropDownList, key("banque"), QStringLiteral("Banque :\t"));
    bank->setTooltip(QString::fromUtf8("Mode de règlement"));
    panel_.add(Text, key("reference"), QString::fromUtf8("Référence :\t"))
        ->setTooltip(QString::fromUtf8("Zone de 12 caractères"));
    panel_.add(Text, key("libelle"), QString::fromUtf8("Libellé :\t"))
        ->setTooltip(QString::fromUtf8("Zone de 18 caractères"));
    panel_.add(Spacer);
    panel_.add(Text, key("fichier"), QStringLiteral("Nom du Fichier :\t"));
    panel_.add(Spacer);
    panel_.add(TitleLine, key("SelectedRows"));

    QObject::connect(&panel_, &ui::Panel::listOpening, &panel_, [this](ui::PanelItem* item, bool&) {
        if (item->key() == key("banque"))
            fillBanks(*item);
    });
    QObject::connect(&panel_, &ui::Panel::valueChanged, &panel_,
                     [this](ui::PanelItem* item, ui::Origin) {
                         if (item->key() == key("banque"))
                             bankChosen(*item);
                     });
}

QString BatchDialog::caption() const {
    return kind_ == Kind::Transfer ? QStringLiteral("Virements")
                                   : QString::fromUtf8("Prélèvements");
}

QString BatchDialog::key(const char* suffix) const {
    return (kind_ == Kind::Transfer ? QStringLiteral("VIREMENT_")
                                    : QStringLiteral("PRELEVEMENT_")) +
           QString::fromLatin1(suffix);
}

void BatchDialog::setRowsCaption(const QString& caption) {
    panel_.item(key("SelectedRows"))->setCaption(caption);
}

void BatchDialog::setDateText(const QString& text) {
    panel_.item(key("date"))->setValue(text);
}

void BatchDialog::fillBanks(ui::PanelItem& item) {
    item.clearSubItems();
    data::Query q = conn_.query(
        QStringLiteral("SELECT MODE_id, MODE_intitule2 FROM MODES_reglement WHERE MODE_compte2 "
                       "IS NOT NULL AND MODE_intitule2 IS NOT NULL AND MODE_journal2 IS NOT NULL "
                       "AND MODE_virement <> 0 ORDER BY MODE_intitule2, MODE_id"));
    while (q.next()) item.addEntry(q.value(1).toString(), q.value(0).toString());
}

void BatchDialog::bankChosen(ui::PanelItem& item) {
    // Only a bank of the list: a typed text that names none keeps the code chosen before.
    const ui::PanelItem* entry = item.entryByCaption(item.text());
    if (!entry)
        return;
    bankCode_ = entry->key();
    data::Query q = conn_.query(
        QStringLiteral("SELECT MODE_virement_fichier FROM MODES_reglement WHERE MODE_id = ?"),
        {bankCode_});
    if (q.next() && !q.value(0).isNull())
        panel_.item(key("fichier"))->setValue(q.value(0).toString());
}

SepaRunInput BatchDialog::values() const {
    return {panel_.text(key("date")).trimmed(), bankCode_, panel_.text(key("reference")).trimmed(),
            panel_.text(key("libelle")).trimmed(), panel_.text(key("fichier")).trimmed()};
}

bool BatchDialog::confirm() {
    const SepaRunInput in = values();
    if (!in.bank.isEmpty() && !in.reference.isEmpty() && core::readDate(in.date).isValid())
        confirmed_ = true;
    return confirmed_;
}

}  // namespace qm::payments
