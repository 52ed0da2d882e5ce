#include "payments/payment_modes_form.h"

#include "accounting/pickers.h"
#include "core/services/clock.h"
#include "data/connection.h"
#include "members/reference/code_usage.h"
#include "members/reference/sheet_building.h"
#include "payments/ledger_access.h"
#include "rules/bank_details.h"
#include "rules/text_helpers.h"

namespace qm::payments {

namespace {

const QString kTable = QStringLiteral("MODES_reglement");
const QString kCode = QStringLiteral("MODE_id");
const QString kLabel = QStringLiteral("MODE_libelle");
const QString kTransfers = QStringLiteral("MODE_virement");
const QString kIban = QStringLiteral("MODE_virement_iban");
const QString kBic = QStringLiteral("MODE_virement_bic");
const QString kCreditorId = QStringLiteral("MODE_ics");

members::LookupTableDef modesDef() {
    members::LookupTableDef d;
    d.form = QString::fromUtf8("frmModeRèglement");
    d.caption = QString::fromUtf8("Mode de Règlements");
    d.navigatorId = PaymentModesForm::kNavigatorId;
    d.table = kTable;
    d.labelColumn = QStringLiteral("Code");
    d.focusItem = kCode;
    d.columns << members::textColumn(QStringLiteral("Code"), kCode)
              << members::textColumn(QString::fromUtf8("Libellé"), kLabel);
    return d;
}

// The cash accounts and the journals of the current accounting year, as the pickers give them.
QString accountingList(data::Connection& conn, bool journals) {
    if (!conn.isComptaOpen())
        return {};
    LedgerAccess access(conn, QDateTime::currentDateTime());
    return journals
               ? accounting::PickJournal(access.ledger(), QString(), true)
               : accounting::PickAccounts(access.ledger(), accounting::AccountFilter::Cash, true);
}

}  // namespace

void splitAccountEntry(ui::Panel& sheet, ui::PanelItem& account, const QString& labelKey) {
    const QString value = account.text();
    const qsizetype arrow = value.indexOf(QStringLiteral("->"));
    if (value.isEmpty() || arrow < 0)
        return;
    if (ui::PanelItem* label = sheet.item(labelKey))
        label->setValue(value.mid(arrow + 3));
    account.setValue(value.left(arrow).trimmed());
}

PaymentModesForm::PaymentModesForm(data::Connection& conn, core::Services services)
    : LookupTableForm(modesDef(), conn, services) {
    storeZeroWhenEmpty({QStringLiteral("MODE_mandat")});
}

void PaymentModesForm::buildSheet(ui::Panel& sheet) {
    using namespace ui::ItemType;
    using members::addEntry;
    addEntry(sheet, Text, "MODE_id", "Code :");
    addEntry(sheet, Text, "MODE_libelle", "Libellé :", 1);
    sheet.add(Heading, QString(), QString::fromUtf8("Règlement"), 1)->setExpanded(true);
    addEntry(sheet, TextDropDown, "MODE_compte1", "Compte :", 2);
    addEntry(sheet, Text, "MODE_intitule1", "Intitulé :", 2);
    addEntry(sheet, DropDownList, "MODE_journal1", "Journal :", 2);
    sheet.add(Heading, QString(), QStringLiteral("Remboursement"), 1)->setExpanded(true);
    addEntry(sheet, TextDropDown, "MODE_compte2", "Compte :", 2);
    addEntry(sheet, Text, "MODE_intitule2", "Intitulé :", 2);
    addEntry(sheet, DropDownList, "MODE_journal2", "Journal :", 2);
    sheet.add(Spacer);
    members::addTick(sheet, CheckBox, "MODE_virement", "Traitement de Virement ou de Prélèvement",
                     1)
        ->setExpanded(true);
    addEntry(sheet, Text, "MODE_virement_fichier", "Fichier :", 2)
        ->setTooltip(QStringLiteral("Nom du Fichier de Virement (a:\\Virement.txt)"));
    sheet.add(Heading, QString(), QStringLiteral("Donneur d'ordre"), 2)->setExpanded(true);
    addEntry(sheet, Text, "MODE_virement_nom", "Nom/Raison sociale :", 2);
    addEntry(sheet, Text, "MODE_virement_emetteur", "Numéro d'Emetteur :", 2);
    addEntry(sheet, Text, "MODE_virement_banque", "Banque :", 2);
    addEntry(sheet, Text, "MODE_virement_guichet", "Code Guichet :", 2);
    addEntry(sheet, Text, "MODE_virement_compte", "N° de Compte :", 2);
    addEntry(sheet, Text, "MODE_virement_cle", "Clé :", 2);
    sheet.add(Separator, QString(), QString(), 2);
    addEntry(sheet, Text, "MODE_virement_iban", "IBAN :", 2);
    addEntry(sheet, Text, "MODE_virement_bic", "BIC :", 2);
    addEntry(sheet, Text, "MODE_ics", "Id. Créancier SEPA :", 2);
    addEntry(sheet, Text, "MODE_mandat", "Dernier N° Mandat :", 2);
}

std::optional<core::CheckFailure> PaymentModesForm::check() {
    const ui::Panel& s = sheet();
    const QString code = s.text(kCode).trimmed();
    if (code.isEmpty())
        return core::CheckFailure{QStringLiteral("Le code est obligatoire"), kCode};
    if (s.text(kLabel).trimmed().isEmpty())
        return core::CheckFailure{QString::fromUtf8("Le libellé est obligatoire"), kLabel};
    // Every reader takes the first mode of a code: a second one would never be used.
    const qint64 same =
        connection()
            .scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM MODES_reglement WHERE MODE_id = ? AND Enr <> ?"),
                    {code.left(5), editedKey()})
            .toLongLong();
    if (same > 0)
        return core::CheckFailure{
            QString::fromUtf8("Le code « %1 » est déjà utilisé par un autre mode de règlement !")
                .arg(code.left(5)),
            kCode};
    // The bank data that the transfer and direct-debit files carry: checked when the mode serves
    // these files, and whenever they are typed, since a file is built from them as they stand.
    const bool transfers = s.isChecked(kTransfers);
    if (transfers) {
        const QString rib = s.text(QStringLiteral("MODE_virement_banque")).trimmed() +
                            s.text(QStringLiteral("MODE_virement_guichet")).trimmed() +
                            s.text(QStringLiteral("MODE_virement_compte")).trimmed();
        if (!rules::isRibKeyValid(rib, s.text(QStringLiteral("MODE_virement_cle")).trimmed(),
                                  false))
            return core::CheckFailure{QString::fromUtf16(rules::kWrongRibKey),
                                      QStringLiteral("MODE_virement_cle")};
    }
    const QString iban = rules::removeSpaces(s.text(kIban));
    if ((transfers || !iban.isEmpty()) && !rules::isIbanValid(iban))
        return core::CheckFailure{QString::fromUtf16(rules::kWrongIban), kIban};
    const QString bic = rules::removeSpaces(s.text(kBic));
    if ((transfers || !bic.isEmpty()) && !rules::isBicValid(bic))
        return core::CheckFailure{QString::fromUtf16(rules::kWrongBic), kBic};
    const QString creditor = rules::removeSpaces(s.text(kCreditorId));
    if (!creditor.isEmpty() && !rules::isCreditorIdValid(creditor))
        return core::CheckFailure{QString::fromUtf16(rules::kWrongCreditorId), kCreditorId};
    return std::nullopt;
}

void PaymentModesForm::fillSheet(qint64 enr) {
    LookupTableForm::fillSheet(enr);
    if (ui::PanelItem* iban = sheet().item(kIban); iban && !iban->text().isEmpty())
        iban->setValue(rules::formatIban(iban->text()));
}

QList<QPair<QString, QVariant>> PaymentModesForm::sheetValues() const {
    QList<QPair<QString, QVariant>> values = LookupTableForm::sheetValues();
    for (auto& [column, value] : values)
        if (column == kIban || column == kBic)
            value = rules::removeSpaces(value.toString());
    return values;
}

void PaymentModesForm::itemValueChanged(ui::PanelItem& item) {
    if (item.key().compare(QStringLiteral("MODE_compte1"), Qt::CaseInsensitive) == 0)
        splitAccountEntry(sheet(), item, QStringLiteral("MODE_intitule1"));
    else if (item.key().compare(QStringLiteral("MODE_compte2"), Qt::CaseInsensitive) == 0)
        splitAccountEntry(sheet(), item, QStringLiteral("MODE_intitule2"));
}

bool PaymentModesForm::listOpening(ui::PanelItem& item) {
    const bool account = item.key().contains(QStringLiteral("MODE_compte"), Qt::CaseInsensitive);
    const bool journal = item.key().contains(QStringLiteral("MODE_journal"), Qt::CaseInsensitive);
    if (!account && !journal)
        return true;
    item.clearSubItems();
    QString text = accountingList(connection(), journal);
    // The journals' list opens with an empty entry; the accounts' has none.
    if (account && text.startsWith(u';'))
        text.remove(0, 1);
    if (journal && !text.isEmpty())
        for (const QString& entry : text.split(u';')) item.addEntry(entry);
    if (account && !text.isEmpty())
        for (const QString& entry : text.split(u';')) item.addEntry(entry);
    return true;
}

QString PaymentModesForm::deleteRefusal(qint64 enr) {
    const QString code =
        connection()
            .scalar(QStringLiteral("SELECT MODE_id FROM MODES_reglement WHERE Enr = ?"), {enr})
            .toString();
    if (code.isEmpty())
        return {};
    // Another row of the same code keeps the payments readable.
    const qint64 others =
        connection()
            .scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM MODES_reglement WHERE MODE_id = ? AND Enr <> ?"),
                    {code, enr})
            .toLongLong();
    if (others > 0)
        return {};
    qint64 used = 0;
    for (const auto& [table, column] :
         {std::pair{"ACTIVITES_reglements", "REGLEMENT_mode"}, std::pair{"CAISSES", "CAISSE_mode"},
          std::pair{"LC_numeros", "LC_mode"}}) {
        const QString t = QString::fromLatin1(table);
        if (!connection().tableExists(t))
            continue;
        used += connection()
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                .arg(t, QString::fromLatin1(column)),
                            {code})
                    .toLongLong();
    }
    if (used == 0)
        return {};
    return QString::fromUtf8(
               "Le mode de règlement « %1 » est encore utilisé par %2 (règlements, caisse ou "
               "lettres chèque) : la suppression ne peut être effectuée !")
        .arg(code, members::countedRows(used, QStringLiteral("enregistrement"),
                                        QStringLiteral("enregistrements")));
}

}  // namespace qm::payments
