#include "activities/sports_licences/licence_settings_form.h"

#include "activity/activity_context.h"
#include "core/french_format.h"
#include "core/money.h"
#include "data/connection.h"
#include "rules/expression.h"
#include "rules/text_helpers.h"

namespace qm::activities::sports_licences {

namespace {

using namespace ui::ItemType;

const QString kRate = QStringLiteral("LS_participation");
const QString kCeiling = QStringLiteral("LS_plafond");
const QString kYear = QStringLiteral("LS_ir");

activity::ProductSettingsSetup licenceSetup() {
    return {QStringLiteral("LS"),
            QStringLiteral("LS"),
            QStringLiteral("Paramétrage des Licences sportives"),
            QStringLiteral("LS_etablissement"),
            QStringLiteral("Centre sportif"),
            QStringLiteral("LS_date_debut"),
            QStringLiteral("LS_date_fin")};
}

}  // namespace

LicenceSettingsForm::LicenceSettingsForm(data::Connection& conn, core::Services services)
    : ProductSettingsForm(conn, services, licenceSetup()) {}

void LicenceSettingsForm::buildPanel(ui::Panel& p) {
    auto add = [&p](int type, const char* key, const char* caption, int level = 0) {
        ui::PanelItem* item = p.add(type, QString::fromUtf8(key),
                                    QString::fromUtf8(caption) + QLatin1Char('\t'), level);
        if (QByteArray(key).contains("date"))
            item->setDropDown(ui::DropDown::Date);
        return item;
    };
    auto group = [&p](int type, const char* caption, int level = 0) {
        p.add(type, QString(), QString::fromUtf8(caption), level)->setExpanded(true);
    };
    add(TextDropDown, "LS_etablissement", "Centre sportif :");
    add(TextDropDown, "LS_date_debut", "Date début :");
    add(TextDropDown, "LS_date_fin", "Date fin :");
    p.add(Separator);
    group(Group, "Comptabilité");
    add(TextDropDown, "LS_charge_compte", "Compte :", 1);
    add(Text, "LS_charge_intitule", "Intitulé :", 1);
    add(TextDropDown, "LS_analytique", "Code analytique :", 1);
    p.add(TitleLine, QStringLiteral("organisme"),
          QStringLiteral("Comptabilité auxiliaire sans détail des Comptes Clients"), 1)
        ->setExpanded(true);
    add(TextDropDown, "LS_organisme_compte", "Compte :", 2);
    add(Text, "LS_organisme_intitule", "Intitulé :", 2);
    p.add(Separator);
    group(Group, "Participation");
    add(DropDownList, "LS_ir", "Année IR :", 1)
        ->setDescription(QString::fromUtf8(
            "Saisir de façon explicite l'année de déclaration de l'impôt sur les revenus"));
    add(Number, "LS_participation", "en % :", 1);
    add(Text, "LS_vba", "ou Fonction VBA :", 1);
    add(Text, "LS_vba2", "Fonction VBA après part. % :", 1);
    p.add(Separator);
    group(Group, "Plafonnement");
    add(Number, "LS_plafond", "Montant du Plafond :", 1);
    p.add(TitleLine, QString(),
          QString::fromUtf8(" Montant maximum de Participation suivant le Budget annuel et le "
                            "Plafonnement par Adhérent"),
          1)
        ->setExpanded(true);
    add(TextDropDown, "LS_analytique2", "Code Commission :", 2);
}

std::optional<core::CheckFailure> LicenceSettingsForm::check(const QHash<QString, QString>& panel) {
    // An end date that does not read is refused: the club is not saved open-ended by mistake.
    return activity::checkProductPeriod(
        panel, setup(), QString::fromUtf8("L'établissement est obligatoire"), false);
}

activity::PickList LicenceSettingsForm::pickList(const QString& key) const {
    if (key == QLatin1String("LS_charge_compte"))
        return activity::PickList::ExpenseAccounts;
    if (key == QLatin1String("LS_organisme_compte"))
        return activity::PickList::SupplierAccounts;
    return ProductSettingsForm::pickList(key);
}

bool LicenceSettingsForm::fillList(ui::PanelItem& item) {
    if (item.key() != kYear)
        return false;
    // An empty entry first: the reference year of the registration's date.
    item.addEntry(QString());
    data::Query q = connection().query(QStringLiteral(
        "SELECT DISTINCT REFERENCE_annee FROM REFERENCES_ir WHERE REFERENCE_annee IS NOT NULL "
        "ORDER BY REFERENCE_annee DESC"));
    while (q.next()) item.addEntry(q.value(0).toString());
    return true;
}

QString LicenceSettingsForm::entered(const QString& key, const QString& text) const {
    if (key == kCeiling)
        return rules::formatExpressionAmount(text.trimmed());
    if (key == kRate) {
        // The percentage as typed, a sum included ("10+5" is 15 %), with or without its sign.
        const double percent =
            rules::evalMoneyExpression(QString(text).remove(QLatin1Char('%')).trimmed()).toDouble();
        return percent == 0.0 ? QString() : core::formatPercent(percent / 100.0);
    }
    return ProductSettingsForm::entered(key, text);
}

QString LicenceSettingsForm::shown(const QString& key, const QVariant& value) const {
    if (key == kCeiling) {
        const core::Money m = value.value<core::Money>();
        return m.isZero() ? QString() : activity::currencyText(m);
    }
    if (key == kRate)
        return value.toDouble() == 0.0 ? QString() : core::formatPercent(value.toDouble());
    return ProductSettingsForm::shown(key, value);
}

QVariant LicenceSettingsForm::stored(const QString& key, const QString& text) const {
    // The rate is kept as the fraction (15 % as 0,15), the ceiling as the amount; empty as 0.
    if (key == kRate)
        return rules::parseAmountMoney(text).toDouble();
    if (key == kCeiling)
        return QVariant::fromValue(rules::parseAmountMoney(text));
    return ProductSettingsForm::stored(key, text);
}

}  // namespace qm::activities::sports_licences
