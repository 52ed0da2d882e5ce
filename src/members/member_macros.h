#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <functional>

namespace qm::core {
class MacroRunner;
}
namespace qm::data {
class Connection;
}
namespace qm::ui {
class ListData;
}

namespace qm::members {

struct MemberSettings;
struct MemberColumn;

// The values of the entitlement panel for a member at the period start, computed by the
// organisation's macros of module "Fonctions" called with (member number, period start).
// An item not set up (switch off, no procedure) is not shown.
struct EntitlementValues {
    bool showCoef1 = false;
    QString coef1;  // "Percent": 0 when the call fails or there is no member number
    bool showAllowance = false;
    QString allowance;  // "Standard" and " €"
    bool showQuotient = false;
    QString quotient;  // as returned; "Erreur dans la formule" when the call fails
    bool showSpecific = false;
    QString specific;  // the caption; "Attention - Erreur dans la formule !" when it fails
};
EntitlementValues entitlementValues(core::MacroRunner* macros, const MemberSettings& settings,
                                    const QString& member, const QDate& periodStart);

// The extra list columns of OPTIONS (`MODULE_OD_colonne`, captions, formats, procedures) and
// the income button (`REVENU_bouton`…). Nothing for a user limited to the activity modules.
struct ExtraListColumn {
    QString caption;    // "" keeps the design caption "#n": never offered, never run
    QString format;     // "" keeps the text column
    QString procedure;  // "" for none
    QChar type = u'A';  // 'N' for the number formats "#,##0.00", "##0.00%", "#,##0"
};
struct ExtraListSetup {
    std::array<ExtraListColumn, 3> columns;
    bool incomeButton = false;
    QString incomeButtonCaption = QStringLiteral("Taux Participation");
    QString incomeButtonProcedure;
};
ExtraListSetup loadExtraListSetup(data::Connection& conn, bool modulesOnlyUser);
// The captions and types of the set-up extra columns into the column table (entries 82 to 84).
void applyExtraColumns(QList<MemberColumn>& columns, const ExtraListSetup& setup);

// "Subvention" (CE_coef1) and "Alloc. restantes" (OD_vba_alloc_restante), one call per listed
// member with (member number, period start); a failing call leaves the loaded 0.
void fillMacroListColumns(ui::ListData& data, core::MacroRunner* macros,
                          const MemberSettings& settings, const QDate& periodStart,
                          bool subsidyShown, bool remainingShown);

// The income button over the selected members: the procedure of module "Fonctions" with
// (member number, period start, reference year), each failure passed over. `progress` gets
// 10 / n + (i - 1) / n × 100 before member i. Answers how many calls ran; nothing runs without
// a reference year.
int runIncomeMacro(core::MacroRunner* macros, const QString& procedure,
                   const QList<QString>& memberNumbers, const QDate& periodStart,
                   const QString& referenceYear, const std::function<void(int)>& progress = {});

// "Solde Prestations" of the type bar: "onSoldePrestations" with (member number, period start).
void runBenefitsBalance(core::MacroRunner* macros, const QString& member, const QDate& periodStart);

}  // namespace qm::members
