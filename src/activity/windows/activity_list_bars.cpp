#include "activity/windows/activity_list_bars.h"

#include "activity/activity_context.h"
#include "activity/shared_rules.h"
#include "core/dates.h"
#include "output/merge_service.h"
#include "rules/settings_reads.h"
#include "ui/model/list/grouped_list.h"
#include "ui/model/panel/item_types.h"
#include "ui/model/panel/list_filter_headers.h"
#include "ui/model/panel/panel.h"

namespace qm::activity {

namespace {

using namespace ui::ItemType;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

QString dateText(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

ui::PanelItem* tip(ui::PanelItem* item, const char* tooltip) {
    item->setTooltip(u(tooltip));
    return item;
}

void mainBar(ui::Panel& bar, const framework::SheetDescriptor& sheet,
             const ActivityListBarsSetup& setup) {
    tip(bar.add(Button, QStringLiteral("ID_Unload"), QStringLiteral("Fermer")), "Fermer (Ctrl+F4)");
    bar.add(Separator);
    bar.add(Heading, QString(), sheet.caption)->setBold(true);
    bar.add(Heading, QString(), QStringLiteral("du"));
    bar.add(TextDropDown, QStringLiteral("date_debut"))->setValue(dateText(setup.periodStart));
    bar.add(Heading, QString(), QStringLiteral("au"));
    bar.add(TextDropDown, QStringLiteral("date_fin"))->setValue(dateText(setup.periodEnd));
    bar.add(DropDownMenu, QStringLiteral("Colonnes"), QStringLiteral(" Colonnes "));
    ui::PanelItem* report =
        tip(bar.add(SplitButton, QStringLiteral("liste"), u(" Etat")), "Etat instantané");
    report->addSubItem(MenuOption, QStringLiteral("PORTRAIT"), QStringLiteral("Portrait"));
    report->addSubItem(MenuOption, QString(), QStringLiteral("Paysage"))->setChecked(true);
    ui::PanelItem* statement =
        tip(bar.add(SplitButton, u("ID_Aperçu"), u(" Décompte")), "Aperçu du décompte");
    statement->addSubItem(MenuTick, u("Récapitulatif"), u("Récapitulatif annuel"))
        ->setChecked(setup.recap);
    if (!sheet.participantsListColumn.isEmpty())
        bar.add(Button, QStringLiteral("Participants"), QStringLiteral(" Participants"))
            ->setVisible(false);
    if (!sheet.listDetail.key.isEmpty())
        bar.add(CheckBox, sheet.listDetail.key, sheet.listDetail.caption)
            ->setTooltip(sheet.listDetail.tooltip);
    bar.add(Separator);
    ui::PanelItem* bars = bar.add(DropDownMenu, QString(), u("Barres d'outils "));
    bars->addSubItem(MenuTick, QStringLiteral("dot"), QStringLiteral(" Publipostage"));
    bars->addSubItem(MenuTick, QStringLiteral("xls"), QStringLiteral(" Exportation"));
    bars->addSubItem(MenuTick, QStringLiteral("exercice"), QStringLiteral(" Exercice"));
    ui::PanelItem* lines = bar.add(DropDownMenu, QString(), u(" Interligne"));
    lines->setImage(QStringLiteral("Interligne"));
    lines->setTooltip(u("Pour gérer l'émargement d'un état"));
    lines->addSubItem(MenuCommand, QStringLiteral("Interligne"), u(" Interligne standard"));
    lines->addSubItem(MenuCommand, QStringLiteral("Interligne+"), u(" Augmenter"));
    lines->addSubItem(MenuCommand, QStringLiteral("Interligne-"), u(" Diminuer"));
}

void registrationsBar(ui::Panel& bar, const ActivityListBarsSetup& setup) {
    bar.add(Heading, QString(), QStringLiteral("Inscriptions"));
    ui::PanelItem* header = bar.add(DropDownMenu, QStringLiteral("Inscriptions"));
    const struct {
        ui::RegistrationPeriod period;
        const char *caption, *tooltip;
    } periods[] = {
        {ui::RegistrationPeriod::All, " Toutes", "Toutes les inscriptions"},
        {ui::RegistrationPeriod::Day, " Jour", "Inscriptions du Jour"},
        {ui::RegistrationPeriod::Week, " Semaine", "Inscriptions de la Semaine"},
        {ui::RegistrationPeriod::Month, " Mois", "Inscriptions du Mois"},
    };
    for (const auto& p : periods)
        tip(header->addSubItem(MenuOption, ui::registrationPeriodItem(p.period), u(p.caption)),
            p.tooltip)
            ->setChecked(p.period == setup.registrations);
    bar.add(Heading, QStringLiteral("InscriptionsDu"), QStringLiteral("du"));
    bar.add(TextDropDown, QStringLiteral("InscriptionsDate"))->setValue(dateText(setup.today));
    tip(bar.add(ToggleButton, QStringLiteral("reste"), u("Non soldées")),
        "Filtrer les Inscriptions non soldées");
    bar.add(Separator);
    bar.add(Heading, QString(), QStringLiteral("Etat"));
    ui::PanelItem* state = bar.add(DropDownMenu, QStringLiteral("Etat"), QStringLiteral(" Tout "));
    state->addSubItem(MenuOption, QStringLiteral("EtatTout"), QStringLiteral(" Tout"))
        ->setChecked(true);
    state->addSubItem(MenuOption, QStringLiteral("EtatenCours"), QStringLiteral("En cours"));
    state->addSubItem(MenuOption, u("EtatAccepté"), u(" Accepté"));
    state->addSubItem(MenuOption, u("EtatRefusé"), u(" Refusé"));
    bar.add(Separator);
    tip(bar.add(ToggleButton, QStringLiteral("filtrer"), QStringLiteral("Filtrer")),
        "Filter à partir d'une cellule");
    ui::ApplyRegistrationDateFilter(bar, *header, ui::ReferenceDate::Hidden);
    ui::ApplyStateFilter(bar, *state, false, false);
}

void mergeBar(ui::Panel& bar, const framework::SheetDescriptor& sheet,
              const ActivityListBarsSetup& setup) {
    bar.add(Heading, QString(), QStringLiteral("Publipostage"))->setBold(true);
    tip(bar.add(TextWithButton, QStringLiteral("dot"), u("Modèle :")),
        "Sélectionner votre modèle Microsoft Word");
    ui::PanelItem* word = tip(bar.add(SplitButton, QStringLiteral("Word"), QStringLiteral(" Word")),
                              "Cliquer pour effectuer votre publipostage Word");
    word->setImage(QStringLiteral("Word"));
    word->addSubItem(MenuTick, QStringLiteral("word_liste"), sheet.caption + QStringLiteral(".txt"))
        ->setTooltip(setup.savedListPath);
}

void exportBar(ui::Panel& bar) {
    bar.add(Heading, QString(), QStringLiteral("Exportation"))->setBold(true);
    tip(bar.add(TextWithButton, QStringLiteral("xls"), QStringLiteral("    Fichier :")),
        "Sélectionner un nom de fichier Excel");
    ui::PanelItem* excel =
        tip(bar.add(SplitButton, QStringLiteral("Excel"), QStringLiteral(" Excel")),
            "Cliquer pour effectuer la création du fichier Excel");
    excel->addSubItem(MenuTick, QStringLiteral("sans_totalisation"),
                      u("Ne pas inclure la dernière ligne"));
}

void yearBar(ui::Panel& bar) {
    bar.add(Heading, QString(), QStringLiteral("Exercice "))->setBold(true);
    bar.add(Separator);
    tip(bar.add(OptionToggle, QStringLiteral("n-1"), QStringLiteral(" n-1")),
        "Factures ou avoirs de l'exercice n-1");
    tip(bar.add(OptionToggle, QStringLiteral("n"), QStringLiteral(" n")),
        "Factures ou avoirs de l'exercice n");
    tip(bar.add(OptionToggle, QStringLiteral("n+1"), QStringLiteral(" n+1")),
        "Factures ou avoirs de l'exercice n+1");
    tip(bar.add(OptionToggle, QStringLiteral("Tous"), QStringLiteral("Tous")),
        "Toutes les Factures ou avoirs")
        ->setChecked(true);
}

// The cell filter's text as its column's value: dates "MM/dd/yyyy", numbers with a point.
QVariant typedFilterValue(const QString& text, QChar type) {
    if (type == u'D') {
        const QDate date = QDate::fromString(text, QStringLiteral("MM/dd/yyyy"));
        return date.isValid() ? QVariant(date) : QVariant(text);
    }
    if (type == u'N') {
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok ? QVariant(number) : QVariant(text);
    }
    return text;
}

}  // namespace

ActivityListBarsSetup readListBarsSetup(ActivityContext& ctx, const QString& dataFolder,
                                        const QString& listName) {
    ActivityListBarsSetup s;
    data::Connection& conn = ctx.conn;
    s.today = ctx.today();
    s.periodStart =
        core::readDate(rules::getLicenceSetting(conn, QStringLiteral("ACTIVITES_date_debut")));
    s.periodEnd =
        core::readDate(rules::getLicenceSetting(conn, QStringLiteral("ACTIVITES_date_fin")));
    if (!s.periodStart.isValid() || !s.periodEnd.isValid()) {
        if (const std::optional<AccountingYear> year = ctx.accounting.yearInUse()) {
            if (!s.periodStart.isValid())
                s.periodStart = year->first;
            if (!s.periodEnd.isValid() && year->last.isValid())
                s.periodEnd = year->last.addMonths(year->overlapMonths);
        }
    }
    s.recap = rules::getLicenceSetting(conn, QStringLiteral("FACTURE_recapitulatif")).toInt() != 0;
    s.registrations = ui::registrationPeriodFromSetting(
        rules::getLicenceSetting(conn, QString::fromUtf8("INSCRIPTIONS_aperçu")));
    s.savedListPath = output::MergeService::savedListPath(dataFolder, listName);
    return s;
}

void buildActivityListBars(const ListBars& bars, const framework::SheetDescriptor& sheet,
                           const ActivityListBarsSetup& setup) {
    mainBar(*bars[0], sheet, setup);
    registrationsBar(*bars[1], setup);
    mergeBar(*bars[2], sheet, setup);
    exportBar(*bars[3]);
    yearBar(*bars[4]);
    // The optional bars show once their tick under "Barres d'outils " is on.
    for (int i = 2; i <= 4; ++i) bars[size_t(i)]->setTag(QStringLiteral("X"));
}

framework::RegistrationListFilters readListFilters(const ListBars& bars,
                                                   const ui::ActivityListState& state,
                                                   const QList<framework::ListColumnDef>& columns,
                                                   const QDate& today) {
    using F = framework::RegistrationListFilters;
    F f;
    const ui::Panel& main = *bars[0];
    ui::Panel& filters = *bars[1];
    f.periodStart = core::readDate(main.text(QStringLiteral("date_debut")));
    f.periodEnd = core::readDate(main.text(QStringLiteral("date_fin")));
    QDate reference = core::readDate(filters.text(QStringLiteral("InscriptionsDate")));
    if (!reference.isValid()) {
        reference = today;
        filters.setValue(QStringLiteral("InscriptionsDate"), dateText(today));
    }
    f.reference = reference;
    f.registrations =
        ui::chosenRegistrationPeriod(filters.isChecked(QStringLiteral("InscriptionsJour")),
                                     filters.isChecked(QStringLiteral("InscriptionsSemaine")),
                                     filters.isChecked(QStringLiteral("InscriptionsMois")));
    if (filters.isChecked(QStringLiteral("EtatenCours")))
        f.state = F::State::InProgress;
    else if (filters.isChecked(u("EtatAccepté")))
        f.state = F::State::Accepted;
    else if (filters.isChecked(u("EtatRefusé")))
        f.state = F::State::Refused;
    f.unpaid = filters.isChecked(QStringLiteral("reste"));
    if (const ui::Panel* years = bars[4]) {
        if (years->isChecked(QStringLiteral("n-1")))
            f.invoiceYear = F::InvoiceYear::Previous;
        else if (years->isChecked(QStringLiteral("n")))
            f.invoiceYear = F::InvoiceYear::Current;
        else if (years->isChecked(QStringLiteral("n+1")))
            f.invoiceYear = F::InvoiceYear::Next;
    }
    if (state.bFilter && state.iFilterColumn >= 0 && state.iFilterColumn < columns.size()) {
        f.cell.active = true;
        f.cell.column = state.iFilterColumn;
        f.cell.value =
            typedFilterValue(state.sFilterValue, columns[state.iFilterColumn].entry.type);
    }
    return f;
}

void showListColumns(ui::GroupedList& list, const ui::Panel& main,
                     const framework::SheetDescriptor& sheet, bool detail) {
    auto ticked = [&main](const QString& key) -> std::optional<bool> {
        const ui::PanelItem* entry = main.item(key);
        if (!entry || entry->itemType() != MenuTick)
            return std::nullopt;
        return entry->isChecked();
    };
    list.applyColumnChooser(ticked);
    list.applySideBarVisibility(ticked);
    // The detail rows would repeat the registration's sums: they are not shown meanwhile.
    if (detail && !sheet.listDetail.key.isEmpty())
        for (const char* sum : {"Coût adhérent", "Participation", "Coût total", "Solde"})
            if (const int c = list.columnIndex(u(sum)); c >= 0)
                list.setColumnHidden(c, true);
}

bool participantsOffered(const ui::Panel& main, const framework::SheetDescriptor& sheet) {
    return !sheet.participantsListColumn.isEmpty() && main.isChecked(sheet.participantsListColumn);
}

output::RegistrationListFilters listReportFilters(const ListBars& bars,
                                                  const ui::ActivityListState& state,
                                                  const QString& caption) {
    const ui::Panel& main = *bars[0];
    const ui::Panel& filters = *bars[1];
    output::RegistrationListFilters f;
    f.caption = caption;
    f.from = core::readDate(main.text(QStringLiteral("date_debut")));
    f.to = core::readDate(main.text(QStringLiteral("date_fin")));
    f.unpaidOnly = filters.isChecked(QStringLiteral("reste"));
    f.selectionFilterActive = state.bFilter;
    if (const ui::PanelItem* filter = filters.item(QStringLiteral("filtrer")))
        f.selectionFilterCaption = filter->caption();
    f.day = filters.isChecked(QStringLiteral("InscriptionsJour"));
    f.week = filters.isChecked(QStringLiteral("InscriptionsSemaine"));
    f.month = filters.isChecked(QStringLiteral("InscriptionsMois"));
    f.hasYearPanel = bars[4] != nullptr;
    if (const ui::Panel* years = bars[4])
        for (const char* key : {"n-1", "n", "n+1"})
            if (years->isChecked(QString::fromLatin1(key)))
                f.year = QString::fromLatin1(key);
    f.portrait = main.isChecked(QStringLiteral("PORTRAIT"));
    return f;
}

output::Document participantsListDocument(const framework::ParticipantsList& list) {
    using namespace output;
    Document doc;
    doc.name = list.title();
    doc.page.orientation = QPageLayout::Portrait;
    doc.page.margins = QMarginsF(360, 1200, 360, 720);
    doc.header = list.title();
    const FontStyle font{QStringLiteral("DejaVu Sans"), 8};
    Table table;
    table.font = font;
    table.columns = {{500, Qt::AlignRight},
                     {1000, Qt::AlignHCenter},
                     {4500, Qt::AlignLeft},
                     {1000, Qt::AlignLeft}};
    table.gridColor = QColor(192, 192, 192);
    TableRow header;
    header.background = QColor(255, 255, 0);
    header.cells = {textCell(QString()), textCell(QStringLiteral("Inscription")),
                    textCell(QString::fromUtf8("Nom et Prénom")),
                    textCell(QStringLiteral("Matricule"))};
    table.headerRows.push_back(header);
    auto spanning = [](const QString& text, bool keepWithNext) {
        TableRow row;
        row.bold = true;
        row.keepWithNext = keepWithNext;
        row.cells = {textCell(text, 4)};
        return row;
    };
    for (const framework::ParticipantsListGroup& g : list.groups) {
        // A heading is never left alone at the foot of a page.
        if (!g.heading.isEmpty())
            table.rows.push_back(spanning(g.heading, true));
        for (const framework::ParticipantsListLine& line : g.lines) {
            if (line.blankBefore)
                table.rows.push_back(TableRow{{textCell(QString(), 4)}});
            TableRow row;
            row.cells = {textCell(QString::number(line.number)),
                         textCell(line.registered.isValid()
                                      ? line.registered.toString(QStringLiteral("dd/MM/yy"))
                                      : QString()),
                         textCell(line.name), textCell(line.member)};
            table.rows.push_back(row);
        }
        table.rows.push_back(spanning(g.subtotal, false));
    }
    doc.add(std::move(table));
    return doc;
}

}  // namespace qm::activity
