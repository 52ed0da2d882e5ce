#include "members/reference/reference_years_form.h"

#include "activity/registration_mapping.h"
#include "core/dates.h"
#include "core/services/message_service.h"
#include "data/connection.h"
#include "members/reference/household_rollover.h"
#include "members/reference/sheet_building.h"
#include "rules/db_support.h"

namespace qm::members {

namespace {

const QString kStart = QStringLiteral("REFERENCE_date_debut");
const QString kEnd = QStringLiteral("REFERENCE_date_fin");
const QString kRollover = QStringLiteral("creation_tables_ad");

LookupTableDef referenceYearsDef() {
    LookupTableDef d;
    d.form = QString::fromUtf8("frmRéférenceIR");
    d.caption = QString::fromUtf8("Référence IR");
    d.title = QString::fromUtf8("Référence Impôt sur les revenus");
    d.navigatorId = ReferenceYearsForm::kNavigatorId;
    d.table = QStringLiteral("REFERENCES_ir");
    d.labelColumn = QString::fromUtf8("Date début");
    d.focusItem = kStart;
    d.preview = true;
    d.columns << dateColumn(QString::fromUtf8("Date début"), kStart)
              << dateColumn(QStringLiteral("Date fin"), kEnd)
              << numberColumn(QString::fromUtf8("Année Référence"),
                              QStringLiteral("REFERENCE_annee"));
    return d;
}

ui::PanelItem* addDate(ui::Panel& sheet, const char* key, const char* caption, const char* tip,
                       int level = 0) {
    ui::PanelItem* item = addEntry(sheet, ui::ItemType::TextDropDown, key, caption, level);
    item->setDropDown(ui::DropDown::Date);
    item->setTooltip(QString::fromUtf8(tip));
    return item;
}

QString dayText(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

ReferenceYearsForm::ReferenceYearsForm(data::Connection& conn, core::Services services)
    : LookupTableForm(referenceYearsDef(), conn, services) {}

void ReferenceYearsForm::buildSheet(ui::Panel& sheet) {
    using namespace ui::ItemType;
    addDate(sheet, "REFERENCE_date_debut",
            "Date début :", "Saisir la date de début d'application de la référence IR");
    addDate(sheet, "REFERENCE_date_fin",
            "Date fin :", "Saisir la date de fin d'application de la référence IR");
    sheet.add(Spacer);
    addEntry(sheet, Text, "REFERENCE_annee", "Année de référence :")
        ->setTooltip(QString::fromUtf8("Saisir l'année de l'avis d'imposition ou année en cours"));
    sheet.add(Spacer);
    const char* incomeTip = "Facultatif ou date à laquelle vous pouvez saisir les nouveaux revenus";
    addDate(sheet, "REFERENCE_IR_date_debut", "Date début IR :", incomeTip);
    addDate(sheet, "REFERENCE_IR_date_fin", "Date fin IR :", incomeTip);
    sheet.add(Separator);
    addTick(sheet, CheckBox, "REFERENCE_annee2",
            " Création systèmatique des Ayants Droit même si la saisie concerne l'année "
            "précédente");
    ui::PanelItem* rollover =
        addTick(sheet, CheckBox, "creation_tables_ad", " Création des Tables Ayants droit");
    rollover->setTooltip(
        QString::fromUtf8("Cocher si vous utilisez la saisie de revenus pour vos adhérents"));
    rollover->setExpanded(false);
    addEntry(sheet, Text, "annee_precedente", "Année précédente de déclaration de l'impôt : ", 1)
        ->setTooltip(QStringLiteral("Saisir obligatoirement une année"));
    addDate(sheet, "date_sortie", "Date de sortie des Adhérents :", "La date est facultative", 1);
    addTick(sheet, Picture, "",
            "Si la date est précisée, le traitement ne conservera pas les ayants droit dont la "
            "date de sortie de l'adhérent est inférieure ou égale à cette date.",
            2);
    addDate(sheet, "date_enfant_mini",
            "Date de naissance minimale des Enfants :", "La date est facultative", 1);
    addTick(sheet, Picture, "",
            "Si la date est précisée, le traitement n'enregistrera que les enfants ayant une "
            "date de naissance supérieure ou égale à la date précisée.",
            2);
}

std::optional<core::CheckFailure> ReferenceYearsForm::check() {
    overlap_.clear();
    const QDate start = core::readDate(sheet().text(kStart).trimmed());
    if (!start.isValid())
        return core::CheckFailure{QStringLiteral("Le code est obligatoire"), kStart};
    const qint64 sameStart =
        connection()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM REFERENCES_ir "
                                   "WHERE REFERENCE_date_debut = ? AND Enr <> ?"),
                    {start, editedKey()})
            .toLongLong();
    if (sameStart > 0)
        return core::CheckFailure{QString::fromUtf8("Le code est déjà utilisé"), kStart};
    if (sheet().isChecked(kRollover))
        if (std::optional<core::CheckFailure> refused =
                checkHouseholdRollover(connection(), sheet()))
            return refused;
    overlap_ = overlapOf(start, core::readDate(sheet().text(kEnd).trimmed()));
    return std::nullopt;
}

QString ReferenceYearsForm::overlapOf(const QDate& start, const QDate& end) const {
    QString sql = QStringLiteral(
        "SELECT REFERENCE_date_debut, REFERENCE_date_fin, REFERENCE_annee FROM REFERENCES_ir "
        "WHERE Enr <> ? AND REFERENCE_date_debut IS NOT NULL "
        "AND (REFERENCE_date_fin IS NULL OR REFERENCE_date_fin >= ?)");
    QVariantList binds{editedKey(), start};
    if (end.isValid()) {
        sql += QStringLiteral(" AND REFERENCE_date_debut <= ?");
        binds << end;
    }
    data::Query q =
        connection().query(sql + QStringLiteral(" ORDER BY REFERENCE_date_debut"), binds);
    QStringList periods;
    while (q.next()) {
        const QDate otherEnd = q.date(QStringLiteral("REFERENCE_date_fin"));
        const QString year = q.isNull(QStringLiteral("REFERENCE_annee"))
                                 ? QString()
                                 : QString::number(q.integer(QStringLiteral("REFERENCE_annee")));
        QString period = QString::fromUtf8("- du %1").arg(
            dayText(q.date(QStringLiteral("REFERENCE_date_debut"))));
        period += otherEnd.isValid() ? QStringLiteral(" au ") + dayText(otherEnd)
                                     : QStringLiteral(" sans date de fin");
        if (!year.isEmpty())
            period += QString::fromUtf8(" (année de référence %1)").arg(year);
        periods << period;
    }
    if (periods.isEmpty())
        return {};
    return QString::fromUtf8(
               "Attention : cette période chevauche :\n%1\n\nPour une date commune, "
               "l'année retenue est celle de la période qui commence le plus tard.")
        .arg(periods.join(QLatin1Char('\n')));
}

void ReferenceYearsForm::fillSheet(qint64 enr) {
    LookupTableForm::fillSheet(enr);
    // A new year proposes the creation of its households; an existing one does not.
    if (ui::PanelItem* rollover = sheet().item(kRollover)) {
        rollover->setChecked(enr == 0);
        rollover->setExpanded(enr == 0);
    }
}

void ReferenceYearsForm::editEnded(ui::PanelItem& item) {
    activity::FormatSheetItem(item);
}

void ReferenceYearsForm::itemClicked(ui::PanelItem& item) {
    if (ui::isTickType(item.itemType()))
        item.setExpanded(item.isChecked());
}

void ReferenceYearsForm::writeAlongside(qint64 enr) {
    Q_UNUSED(enr);
    if (sheet().isChecked(kRollover))
        copyHouseholdYear(connection(), HouseholdRollover::fromSheet(sheet()));
}

void ReferenceYearsForm::saved() {
    if (overlap_.isEmpty() || !services().message)
        return;
    services().message->timedMsgBox(overlap_, core::MsgKind::Ok, core::MsgAnswer::Ok, caption(),
                                    30);
}

}  // namespace qm::members
