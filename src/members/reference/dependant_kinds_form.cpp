#include "members/reference/dependant_kinds_form.h"

#include "data/catalogue/catalogue.h"
#include "data/connection.h"
#include "data/dialect.h"
#include "data/record.h"
#include "members/reference/code_usage.h"
#include "members/reference/sheet_building.h"
#include "members/reference/situation_forms.h"

namespace qm::members {

namespace {

const QString kCode = QStringLiteral("A_CHARGE_id");
const QString kLabel = QStringLiteral("A_CHARGE_libelle");

LookupTableDef dependantKindsDef() {
    LookupTableDef d;
    d.form = QString::fromUtf8("frmEnfantàCharge");
    d.caption = QString::fromUtf8("Enfants à charge");
    d.navigatorId = DependantKindsForm::kNavigatorId;
    d.table = QStringLiteral("ENFANTS_a_charge");
    d.labelColumn = QStringLiteral("Code");
    d.focusItem = kCode;
    d.columns << codeColumn(kCode) << textColumn(QString::fromUtf8("Libellé"), kLabel)
              << tickColumn(QString::fromUtf8("Activités"), QStringLiteral("A_CHARGE_activites"))
              << tickColumn(QString::fromUtf8("Déduction"), QStringLiteral("A_CHARGE_deduction"))
              << tickColumn(QStringLiteral("Ne pas afficher comme participant"),
                            QStringLiteral("A_CHARGE_affichage"));
    return d;
}

}  // namespace

QString uniqueCodeRefusal(data::Connection& conn, const QString& table, const QString& column,
                          const QString& typed, qint64 self) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QStringLiteral("Le code est obligatoire");
    const data::ColumnDef* def = data::Catalogue::instance().column(table, column);
    const std::optional<QVariant> code = def ? data::comparisonValue(*def, text) : std::nullopt;
    if (!code)
        return QString::fromUtf8("Le code doit être un nombre entier de 0 à 255");
    const data::Dialect& d = conn.dialect();
    const qint64 others =
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND Enr <> ?")
                        .arg(d.tableRef(table, data::Db::Gestion), d.ident(column)),
                    {*code, self})
            .toLongLong();
    return others > 0 ? QString::fromUtf8("Le code est déjà utilisé") : QString();
}

DependantKindsForm::DependantKindsForm(data::Connection& conn, core::Services services)
    : LookupTableForm(dependantKindsDef(), conn, services) {}

void DependantKindsForm::buildSheet(ui::Panel& sheet) {
    using namespace ui::ItemType;
    addEntry(sheet, Text, "A_CHARGE_id", "Code :");
    addEntry(sheet, Text, "A_CHARGE_libelle", "Libellé :");
    addTick(sheet, CheckBox, "A_CHARGE_activites", " Droit aux activités");
    addTick(sheet, CheckBox, "A_CHARGE_deduction", " Déduction RCI");
    addTick(sheet, CheckBox, "A_CHARGE_affichage",
            " Ne pas afficher dans la liste des participants");
}

std::optional<core::CheckFailure> DependantKindsForm::check() {
    const QString refusal = uniqueCodeRefusal(connection(), definition().table, kCode,
                                              sheet().text(kCode), editedKey());
    if (!refusal.isEmpty())
        return core::CheckFailure{refusal, kCode};
    if (sheet().text(kLabel).trimmed().isEmpty())
        return core::CheckFailure{QString::fromUtf8("Le libellé est obligatoire"), kLabel};
    return std::nullopt;
}

QString DependantKindsForm::deleteRefusal(qint64 enr) {
    const qint64 used = dependantKindUsage(connection(), enr);
    if (used == 0)
        return {};
    return codeInUseText(rowLabel(enr), countedRows(used, QString::fromUtf8("ligne d'enfant"),
                                                    QString::fromUtf8("lignes d'enfants")));
}

}  // namespace qm::members
