#include "members/member_checks.h"

#include <QRegularExpression>

#include "core/dates.h"
#include "core/text.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/field_io.h"
#include "members/iban.h"
#include "members/member_record.h"
#include "members/member_settings.h"
#include "members/member_sheet.h"
#include "rules/bank_details.h"
#include "rules/db_support.h"
#include "rules/text_helpers.h"
#include "ui/model/panel/panel.h"

namespace qm::members {

namespace {

const QString kCodeRequired = QStringLiteral("Le code est obligatoire");          // 50100
const QString kCodeTaken = QStringLiteral("Le code est déjà utilisé");            // 50020
const QString kNameRequired = QStringLiteral("Le nom est obligatoire");           // 50104
const QString kFirstNamesRequired = QStringLiteral("Le prénom est obligatoire");  // 50105
const QString kTitleRequired = QStringLiteral("Le titre est obligatoire");        // 50114
const QString kEntryBeforeCompany =
    QStringLiteral("La date d'entrée CE est inférieure à la date d'entrée Société !");  // 50116
const QString kWrongAge = QStringLiteral("L'age de l'ouvrant-droits est erroné");       // 50950
const QString kBirthRequired = QStringLiteral("La date de naissance est obligatoire");  // 50106
const QString kWrongBirth = QStringLiteral("La date de naissance est erronée !");       // 50115
const QString kWrongDate = QStringLiteral("La date est erronée !");                     // 50901
const QString kChildSex = QStringLiteral("Vous devez sélectionner Garçon ou Fille");    // 50107

QString text(const ui::Panel& sheet, const QString& key) {
    return core::trimSpaces(sheet.text(key));
}

bool isDate(const QString& text) {
    return core::readDate(text).isValid();
}

void tagZeroWhenEmpty(ui::Panel& sheet, const QString& key) {
    if (ui::PanelItem* item = sheet.item(key); item && item->tag().toString().isEmpty())
        item->setTag(QStringLiteral("0"));
}

// The section that shows an item, for the checks after the member's own.
QString sectionOf(const QString& key) {
    if (key.startsWith(QStringLiteral("CONJOINT_")))
        return QStringLiteral("Conjoint");
    if (key.startsWith(QStringLiteral("ENFANT_")))
        return QStringLiteral("Enfants");
    if (key.startsWith(QStringLiteral("REVENU_")))
        return QStringLiteral("Revenus");
    if (key.startsWith(QStringLiteral("OD_mutuelle")))
        return QStringLiteral("Mutuelle");
    if (key.startsWith(QStringLiteral("OD_rib")) || key.startsWith(QStringLiteral("OD_iban")))
        return QStringLiteral("RIB");
    if (key == QStringLiteral("OD_date_naissance") || key == QStringLiteral("OD_date_mariage"))
        return QStringLiteral("Etat civil");
    if (key.startsWith(QStringLiteral("OD_cdd")) || key.startsWith(QStringLiteral("OD_date")) ||
        key.startsWith(QStringLiteral("OD_sortie")) ||
        key.startsWith(QStringLiteral("OD_activite")))
        return QStringLiteral("Entrée/Sortie");
    return {};
}

// The table whose column an item of the sheet shows, or null.
const data::TableDef* tableOfItem(const QString& key, QString& column) {
    static const QRegularExpression childNumber(QStringLiteral("^(ENFANT_[A-Za-z_]+?)(\\d{1,2})$"));
    column = key;
    if (key.startsWith(QStringLiteral("CONJOINT_")))
        return &rules::catalogueTable(QStringLiteral("CONJOINTS"));
    if (key.startsWith(QStringLiteral("REVENU_")))
        return &rules::catalogueTable(QStringLiteral("REVENUS"));
    if (key.startsWith(QStringLiteral("ENFANT_"))) {
        const auto m = childNumber.match(key);
        if (!m.hasMatch())
            return nullptr;
        column = m.captured(1);
        return &rules::catalogueTable(QStringLiteral("ENFANTS"));
    }
    if (key.startsWith(QStringLiteral("OD_")))
        return &rules::catalogueTable(QStringLiteral("OD"));
    return nullptr;
}

// Items the save converts by their own rule rather than by their column's type.
bool convertedApart(const QString& column) {
    static const QStringList apart = {
        QStringLiteral("OD_genre"),        QStringLiteral("OD_flag"),
        QStringLiteral("OD_iban_code"),    QStringLiteral("OD_iban_bic"),
        QStringLiteral("OD_matricule"),    QStringLiteral("OD_situation_famille"),
        QStringLiteral("CONJOINT_genre"),  QStringLiteral("CONJOINT_situation"),
        QStringLiteral("ENFANT_genre"),    QStringLiteral("ENFANT_situation"),
        QStringLiteral("ENFANT_a_charge"), QStringLiteral("ENFANT_forfait_enfance")};
    return apart.contains(column);
}

bool bankDetailsEdited(const ui::Panel& sheet, const MemberRecord* loaded) {
    if (!loaded || loaded->isNew())
        return true;
    auto stored = [&](const char* column) {
        return core::trimSpaces(loaded->member.value(QString::fromLatin1(column)).toString());
    };
    for (const char* key : {"OD_rib_ets", "OD_rib_guichet", "OD_rib_compte", "OD_rib_cle"})
        if (text(sheet, QString::fromLatin1(key)) != stored(key))
            return true;
    auto bank = [](const QString& v) { return rules::removeSpaces(v.toUpper()); };
    return bank(text(sheet, QStringLiteral("OD_iban_code"))) != bank(loaded->loadedIban) ||
           bank(text(sheet, QStringLiteral("OD_iban_bic"))) != bank(loaded->loadedBic);
}

}  // namespace

MemberCheck checkMemberSheet(data::Connection& conn, ui::Panel& sheet, const ui::Panel& typePanel,
                             const MemberCheckContext& context) {
    MemberCheck check;
    auto fail = [&](const QString& message, const QString& key, const QString& section = {}) {
        check.message = message;
        check.key = key;
        check.section = section;
        return check;
    };
    const MemberSettings& settings = context.settings;

    // The member number.
    const QString number = text(sheet, QStringLiteral("OD_matricule"));
    if (number.isEmpty())
        return fail(kCodeRequired, QStringLiteral("OD_matricule"));
    const QVariant holder =
        conn.scalar(QStringLiteral("SELECT Enr FROM OD WHERE %1")
                        .arg(conn.dialect().equalsNoCase(QStringLiteral("OD_matricule"))),
                    {number});
    if (holder.isValid() && holder.toLongLong() != context.editedEnr)
        return fail(kCodeTaken, QStringLiteral("OD_matricule"));
    if (settings.numberLength > 0) {
        if (number.size() != settings.numberLength)
            return fail(
                QStringLiteral("La longueur du matricule est %1").arg(settings.numberLength),
                QStringLiteral("OD_matricule"));
        static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
        if (!digits.match(number).hasMatch())
            return fail(QStringLiteral("La saisie doit être numérique"),
                        QStringLiteral("OD_matricule"));
    }

    // Identity.
    const bool outside = typePanel.isChecked(QStringLiteral("OD_exterieur"));
    if (text(sheet, QStringLiteral("OD_nom")).isEmpty())
        return fail(kNameRequired, QStringLiteral("OD_nom"));
    if (!outside && text(sheet, QStringLiteral("OD_prenoms")).isEmpty())
        return fail(kFirstNamesRequired, QStringLiteral("OD_prenoms"));
    // A title typed instead of chosen would be stored as no title at all.
    const QString title = text(sheet, QStringLiteral("OD_genre"));
    if ((!outside || !title.isEmpty()) && titleCode(title) == 0)
        return fail(kTitleRequired, QStringLiteral("OD_genre"));

    // Entry and exit dates: one that is no date is emptied.
    const QString entry = text(sheet, QStringLiteral("OD_date_entree"));
    if (!isDate(entry)) {
        sheet.setValue(QStringLiteral("OD_date_entree"), QString());
    } else if (const QDate company =
                   core::readDate(text(sheet, QStringLiteral("OD_date_entree_societe")));
               company.isValid() && core::readDate(entry) < company) {
        return fail(kEntryBeforeCompany, QStringLiteral("OD_date_entree"));
    }
    if (!isDate(text(sheet, QStringLiteral("OD_sortie_date"))))
        sheet.setValue(QStringLiteral("OD_sortie_date"), QString());

    // Birth date and age at the period start.
    const QString birthText = text(sheet, QStringLiteral("OD_date_naissance"));
    if (!birthText.isEmpty()) {
        const QString civil = QStringLiteral("Etat civil");
        const QDate birth = core::readDate(birthText);
        if (!birth.isValid())
            return fail(kBirthRequired, QStringLiteral("OD_date_naissance"), civil);
        const int age = core::ageAt(birth, context.periodStart);
        if (age < settings.ageMin || (settings.ageMax > 0 && age > settings.ageMax))
            return fail(kWrongAge, QStringLiteral("OD_date_naissance"), civil);
    }

    // The spouse.
    if (sheet.isChecked(QStringLiteral("ConjointOuiNon"))) {
        const QString spouse = QStringLiteral("Conjoint");
        if (titleCode(text(sheet, QStringLiteral("CONJOINT_genre"))) == 0)
            return fail(kTitleRequired, QStringLiteral("CONJOINT_genre"), spouse);
        if (text(sheet, QStringLiteral("CONJOINT_nom")).isEmpty())
            return fail(kNameRequired, QStringLiteral("CONJOINT_nom"), spouse);
        if (text(sheet, QStringLiteral("CONJOINT_prenoms")).isEmpty())
            return fail(kFirstNamesRequired, QStringLiteral("CONJOINT_prenoms"), spouse);
        const QString birth = text(sheet, QStringLiteral("CONJOINT_date_naissance"));
        if (!birth.isEmpty() && !isDate(birth))
            return fail(kWrongBirth, QStringLiteral("CONJOINT_date_naissance"), spouse);
        tagZeroWhenEmpty(sheet, QStringLiteral("CONJOINT_situation"));
        const QString since = text(sheet, QStringLiteral("CONJOINT_situation_date"));
        if (!since.isEmpty() && !isDate(since))
            return fail(kWrongDate, QStringLiteral("CONJOINT_situation_date"), spouse);
    }

    // The children shown.
    if (sheet.isChecked(QStringLiteral("OD_enfants"))) {
        const int n = childCountOf(sheet.text(QStringLiteral("NombreEnfants")));
        for (int i = 1; i <= n; ++i) {
            const QString suffix = QString::number(i);
            auto childFail = [&](const QString& message, const char* column) {
                fail(QStringLiteral("Enfant N°%1 - ").arg(i) + message,
                     QString::fromLatin1(column) + suffix, QStringLiteral("Enfants"));
                check.childGroup = i;
                return check;
            };
            if (text(sheet, QStringLiteral("ENFANT_nom") + suffix).isEmpty())
                return childFail(kNameRequired, "ENFANT_nom");
            if (text(sheet, QStringLiteral("ENFANT_prenoms") + suffix).isEmpty())
                return childFail(kFirstNamesRequired, "ENFANT_prenoms");
            const QString sex = text(sheet, QStringLiteral("ENFANT_genre") + suffix);
            if (sex != QStringLiteral("Garçon") && sex != QStringLiteral("Fille"))
                return childFail(kChildSex, "ENFANT_genre");
            tagZeroWhenEmpty(sheet, QStringLiteral("ENFANT_situation") + suffix);
            tagZeroWhenEmpty(sheet, QStringLiteral("ENFANT_a_charge") + suffix);
        }
    }

    // Bank details: the RIB key, then the IBAN and the BIC once the bank details were edited.
    const QString bank = text(sheet, QStringLiteral("OD_rib_ets"));
    const QString branch = text(sheet, QStringLiteral("OD_rib_guichet"));
    const QString account = text(sheet, QStringLiteral("OD_rib_compte"));
    const QString key = text(sheet, QStringLiteral("OD_rib_cle"));
    if (!(bank + branch + account + key).isEmpty() &&
        !rules::isRibKeyValid(bank + branch + account, key,
                              sheet.isChecked(QStringLiteral("OD_rib_hors_france"))))
        return fail(QString::fromUtf16(kWrongRibKey), QStringLiteral("OD_rib_cle"));
    if (bankDetailsEdited(sheet, context.loaded)) {
        const QString iban = text(sheet, QStringLiteral("OD_iban_code"));
        if (!iban.isEmpty() && !isIbanValid(iban))
            return fail(QString::fromUtf16(kWrongIban), QStringLiteral("OD_iban_code"),
                        QStringLiteral("RIB"));
        const QString bic = text(sheet, QStringLiteral("OD_iban_bic"));
        if (!bic.isEmpty() && !isBicValid(bic))
            return fail(QString::fromUtf16(kWrongBic), QStringLiteral("OD_iban_bic"),
                        QStringLiteral("RIB"));
    }

    // Every other value its column would refuse: dates first (contract dates among them), then
    // numbers out of range. Nothing reaches the database unchecked.
    const int children = sheet.isChecked(QStringLiteral("OD_enfants"))
                             ? childCountOf(sheet.text(QStringLiteral("NombreEnfants")))
                             : 0;
    const bool withSpouse = sheet.isChecked(QStringLiteral("ConjointOuiNon"));
    for (ui::PanelItem* item : sheet.items()) {
        const QString itemKey = item->key();
        QString column;
        const data::TableDef* table = tableOfItem(itemKey, column);
        const data::ColumnDef* def = table ? table->column(column) : nullptr;
        if (!def || def->name != column || convertedApart(column) ||
            ui::isTickType(item->itemType()))
            continue;
        if (itemKey.startsWith(QStringLiteral("CONJOINT_")) && !withSpouse)
            continue;
        if (itemKey.startsWith(QStringLiteral("ENFANT_")) &&
            core::leadingNumber(itemKey.mid(column.size())) > children)
            continue;
        const QString value = core::trimSpaces(item->text());
        if (value.isEmpty())
            continue;
        if (def->type == data::ColumnType::Date && !isDate(value)) {
            fail(kWrongDate, itemKey, sectionOf(itemKey));
            if (itemKey.startsWith(QStringLiteral("ENFANT_")))
                check.childGroup = int(core::leadingNumber(itemKey.mid(column.size())));
            return check;
        }
        data::Record scratch(*table);
        try {
            data::setFieldFromControl(scratch, column, value);
        } catch (const data::DbError& e) {
            return fail(e.message(), itemKey, sectionOf(itemKey));
        }
    }
    return check;
}

}  // namespace qm::members
