#include "members/reference/situation_forms.h"

#include "members/reference/code_usage.h"
#include "members/reference/sheet_building.h"

namespace qm::members {

namespace {

LookupTableDef situationsDef(bool spouses) {
    LookupTableDef d;
    d.form =
        spouses ? QStringLiteral("frmConjointSituation") : QStringLiteral("frmEnfantSituation");
    d.caption = spouses ? QStringLiteral("Situation des Conjoints")
                        : QStringLiteral("Situation des Enfants");
    d.navigatorId = spouses ? SituationsForm::kSpousesId : SituationsForm::kChildrenId;
    d.table = spouses ? QStringLiteral("CONJOINTS_situation") : QStringLiteral("ENFANTS_situation");
    d.labelColumn = QStringLiteral("Code");
    d.focusItem = QStringLiteral("SITUATION_id");
    // The code is listed as text, as the list has always sorted it.
    d.columns << codeColumn(QStringLiteral("SITUATION_id"))
              << textColumn(QString::fromUtf8("Libellé"), QStringLiteral("SITUATION_libelle"));
    if (!spouses)
        d.columns << numberColumn(QStringLiteral("Mini"), QStringLiteral("SITUATION_age_mini"))
                  << numberColumn(QStringLiteral("Maxi"), QStringLiteral("SITUATION_age_maxi"))
                  << tickColumn(QString::fromUtf8("Activités"),
                                QStringLiteral("SITUATION_activites"))
                  << tickColumn(QString::fromUtf8("Déduction"),
                                QStringLiteral("SITUATION_deduction"));
    d.columns << tickColumn(QStringLiteral("Ne pas afficher comme participant"),
                            QStringLiteral("SITUATION_affichage"))
              << textColumn(QStringLiteral("Fonction VBA"),
                            QStringLiteral("SITUATION_delai_carence_vba"));
    return d;
}

}  // namespace

SituationsForm::SituationsForm(bool spouses, data::Connection& conn, core::Services services)
    : LookupTableForm(situationsDef(spouses), conn, services), spouses_(spouses) {
    storeZeroWhenEmpty({QStringLiteral("SITUATION_id"), QStringLiteral("SITUATION_age_mini")});
}

void SituationsForm::buildSheet(ui::Panel& sheet) {
    using namespace ui::ItemType;
    addEntry(sheet, Text, "SITUATION_id", "Code :");
    addEntry(sheet, Text, "SITUATION_libelle", "Libellé :");
    if (!spouses_) {
        addEntry(sheet, Text, "SITUATION_age_mini", "Age mini :");
        addEntry(sheet, Text, "SITUATION_age_maxi", "Age maxi :");
        addTick(sheet, CheckBox, "SITUATION_activites", " Droit aux activités");
        addTick(sheet, CheckBox, "SITUATION_deduction", " Déduction RCI");
    }
    addTick(sheet, CheckBox, "SITUATION_affichage",
            " Ne pas afficher dans la liste des participants");
    ui::PanelItem* macro =
        addEntry(sheet, Text, "SITUATION_delai_carence_vba", "VBA - Délai de carence :");
    if (!spouses_)
        macro->setDescription(QString::fromUtf8("Délai de carence"));
}

QString SituationsForm::deleteRefusal(qint64 enr) {
    const qint64 used = situationUsage(connection(), spouses_, enr);
    if (used == 0)
        return {};
    return codeInUseText(rowLabel(enr), spouses_
                                            ? countedRows(used, QStringLiteral("ligne de conjoint"),
                                                          QStringLiteral("lignes de conjoints"))
                                            : countedRows(used, QString::fromUtf8("ligne d'enfant"),
                                                          QString::fromUtf8("lignes d'enfants")));
}

QString codeInUseText(const QString& code, const QString& rows) {
    return QString::fromUtf8(
               "Le code %1 est encore utilisé par %2 : la suppression ne peut être "
               "effectuée !")
        .arg(code, rows);
}

}  // namespace qm::members
