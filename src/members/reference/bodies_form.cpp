#include "members/reference/bodies_form.h"

#include <algorithm>

#include "members/reference/code_usage.h"
#include "members/reference/sheet_building.h"
#include "rules/activity_registry/activity_registry.h"

namespace qm::members {

namespace {

const QString kLabel = QStringLiteral("ORGANISME_libelle");
const QString kClause = QStringLiteral("ORGANISME_tourisme_clause");

QString clauseKey(const char* part, int n) {
    return QStringLiteral("ORGANISME_tourisme_") + QString::fromUtf8(part) + QString::number(n);
}

LookupTableDef bodiesDef() {
    LookupTableDef d;
    d.form = QStringLiteral("frmOrganisme");
    d.caption = QStringLiteral("Organisme");
    d.navigatorId = BodiesForm::kNavigatorId;
    d.table = QStringLiteral("ORGANISMES");
    d.labelColumn = QString::fromUtf8("Libellé");
    d.focusItem = kLabel;
    d.preview = true;
    d.portraitPreview = false;
    d.columns << textColumn(QString::fromUtf8("Libellé"), kLabel);
    return d;
}

// The activity flags of a body, in the order of the sheet (their keys' order), before and after
// tourism, which the sheet builds with its clauses.
const QString kTourism = QStringLiteral("ORGANISME_tourisme");

QList<rules::BodyFlag> activityFlags(bool beforeTourism) {
    // Membership fees are no activity but a body may take them.
    QList<rules::BodyFlag> all{
        {QStringLiteral("ORGANISME_adhesion"), QString::fromUtf8("Adhésion")}};
    for (const rules::ActivityDescriptor& a : rules::activities())
        if (!a.bodyFlag.key.isEmpty())
            all << a.bodyFlag;
    std::sort(all.begin(), all.end(),
              [](const rules::BodyFlag& x, const rules::BodyFlag& y) { return x.key < y.key; });
    QList<rules::BodyFlag> out;
    for (const rules::BodyFlag& f : all)
        if ((f.key < kTourism) == beforeTourism)
            out << f;
    return out;
}

}  // namespace

QStringList clauseKinds(int clause) {
    QStringList kinds{QString()};
    if (clause == 1)
        kinds << QStringLiteral("Plus de");
    kinds << QStringLiteral("De") << QStringLiteral("Le jour");
    return kinds;
}

void applyClauseKind(ui::Panel& sheet, const ui::PanelItem& clause) {
    const QString key = clause.key();
    if (!key.startsWith(kClause, Qt::CaseInsensitive))
        return;
    const int n = key.right(1).toInt();
    const QString kind = clause.text();
    // Days, from, to, amount; the comparisons are case-sensitive, as the kinds are fixed texts.
    bool shown[4];
    if (kind.isEmpty()) {
        shown[0] = shown[1] = shown[2] = shown[3] = false;
    } else if (kind.startsWith(QLatin1String("Plus de"))) {
        shown[0] = true, shown[1] = false, shown[2] = false, shown[3] = true;
    } else if (kind.startsWith(QLatin1String("De"))) {
        shown[0] = false, shown[1] = true, shown[2] = true, shown[3] = true;
    } else if (kind.startsWith(QLatin1String("Le jour"))) {
        shown[0] = shown[1] = shown[2] = false, shown[3] = true;
    } else {
        return;
    }
    const bool redraw = sheet.redraw();
    sheet.setRedraw(false);
    const char* parts[4] = {"jours", "de", "a", "montant"};
    for (int i = 0; i < 4; ++i) {
        ui::PanelItem* item = sheet.item(clauseKey(parts[i], n));
        if (!item)
            continue;
        if (!shown[i])
            item->setValue(QString());
        item->setVisible(shown[i]);
    }
    if (ui::PanelItem* self = sheet.item(key))
        self->setExpanded(true);
    sheet.setRedraw(redraw);
}

BodiesForm::BodiesForm(data::Connection& conn, core::Services services)
    : LookupTableForm(bodiesDef(), conn, services) {
    QStringList days;
    for (int n = 1; n <= kClauses; ++n)
        days << clauseKey("jours", n) << clauseKey("de", n) << clauseKey("a", n);
    storeZeroWhenEmpty(days);
}

void BodiesForm::buildSheet(ui::Panel& sheet) {
    using namespace ui::ItemType;
    addEntry(sheet, Text, "ORGANISME_libelle", "Nom :");
    addEntry(sheet, MultiLineText, "ORGANISME_adresse", "Adresse complète : ");
    addTick(sheet, CheckBox, "ORGANISME_inactif", "Désactivé");
    sheet.add(Spacer);
    sheet.add(Heading, QString(), QString::fromUtf8("Activités proposées par cet organisme"))
        ->setExpanded(true);
    for (const rules::BodyFlag& f : activityFlags(true)) sheet.add(CheckBox, f.key, f.caption, 1);
    ui::PanelItem* tourism = sheet.add(CheckBox, kTourism, QStringLiteral("Tourisme"), 1);
    tourism->setExpanded(false);
    addEntry(sheet, Text, "ORGANISME_tourisme_licence", "N° de Licence :", 2);
    addEntry(sheet, MultiLineText, "ORGANISME_tourisme_ca", "Frais d'annulation :", 2)
        ->setTooltip(QStringLiteral("Article - Frais d'annulation"));
    for (int n = 1; n <= kClauses; ++n) {
        ui::PanelItem* clause = sheet.add(DropDownList, clauseKey("clause", n), QString(), 2);
        clause->setImage(QStringLiteral("c") + QString::number(n));
        clause->setExpanded(false);
        sheet.add(Text, clauseKey("jours", n), QStringLiteral("Jours :\t"), 3);
        sheet.add(Text, clauseKey("de", n), QStringLiteral("de :\t"), 3);
        sheet.add(Text, clauseKey("a", n), QString::fromUtf8("à :\t"), 3);
        sheet.add(Text, clauseKey("montant", n), QStringLiteral("Montant ou % :\t"), 3);
    }
    for (const rules::BodyFlag& f : activityFlags(false)) sheet.add(CheckBox, f.key, f.caption, 1);
    sheet.add(Spacer);
    addEntry(sheet, MultiLineText, "ORGANISME_commentaire", "Remarques :");
}

std::optional<core::CheckFailure> BodiesForm::check() {
    if (sheet().text(kLabel).trimmed().isEmpty())
        return core::CheckFailure{QString::fromUtf8("Le libellé est obligatoire"), kLabel};
    return std::nullopt;
}

void BodiesForm::fillSheet(qint64 enr) {
    LookupTableForm::fillSheet(enr);
    // Each clause shows the fields of its kind, also a clause that was empty already.
    for (int n = 1; n <= kClauses; ++n)
        if (const ui::PanelItem* clause = sheet().item(clauseKey("clause", n)))
            applyClauseKind(sheet(), *clause);
    // Day counts holding 0 show empty.
    for (int n = 1; n <= kClauses; ++n)
        for (const char* part : {"jours", "de", "a"})
            if (ui::PanelItem* item = sheet().item(clauseKey(part, n));
                item && item->text() == QLatin1String("0"))
                item->setValue(QString());
}

void BodiesForm::itemValueChanged(ui::PanelItem& item) {
    applyClauseKind(sheet(), item);
}

void BodiesForm::itemClicked(ui::PanelItem& item) {
    // Ticking "Tourisme" unfolds its licence, fees and clauses; unticking folds them.
    if (ui::isTickType(item.itemType()))
        item.setExpanded(item.isChecked());
}

bool BodiesForm::listOpening(ui::PanelItem& item) {
    if (item.key().isEmpty())
        return true;
    item.clearSubItems();
    if (item.key().startsWith(kClause, Qt::CaseInsensitive))
        for (const QString& kind : clauseKinds(item.key().right(1).toInt())) item.addEntry(kind);
    return true;
}

QString BodiesForm::deleteRefusal(qint64 enr) {
    const qint64 used = bodyUsage(connection(), enr);
    if (used == 0)
        return {};
    return QString::fromUtf8(
               "L'organisme « %1 » est encore utilisé par %2 (inscriptions ou produits) : la "
               "suppression ne peut être effectuée !")
        .arg(rowLabel(enr), countedRows(used, QStringLiteral("enregistrement"),
                                        QStringLiteral("enregistrements")));
}

}  // namespace qm::members
