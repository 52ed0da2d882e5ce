#include "members/windows/requetes_window.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/dates.h"
#include "core/services/clock.h"
#include "core/services/message_service.h"
#include "core/services/navigator.h"
#include "data/connection.h"
#include "members/member_macros.h"
#include "members/member_settings.h"
#include "members/queries/query_mailing.h"
#include "members/windows/field_tool_bar.h"
#include "members/windows/requetes_options_dialog.h"
#include "members/windows/statistics_bar_fields.h"
#include "output/document_render.h"
#include "output/excel_export.h"
#include "output/file_dialogs.h"
#include "output/list_printing.h"
#include "output/merge_service.h"
#include "rules/family.h"
#include "rules/settings_reads.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/commands/command_modes.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/model/list/list_printable.h"
#include "ui/model/panel/item_types.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/output_view/email_dialog.h"
#include "ui/widgets/output_view/preview_view.h"
#include "ui/widgets/output_view/qt_file_chooser.h"
#include "ui/widgets/panel_view/panel_view.h"
#include "ui/widgets/panel_view/sheet_style.h"

namespace qm::members {

namespace {

using namespace ui::ItemType;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

const QString kCaption = QString::fromUtf8("RequêteAD");
const QString kDate = QStringLiteral("date_extraction");
const QString kTemplate = QString::fromUtf8("Modèle");
constexpr int kMinRowTwips = 255;
constexpr int kMaxRowTwips = 1500;

}  // namespace

// ----- the queries page

void RequetesPage::Sheet::onMenuRefresh() {
    if (page_.env_.band)
        ui::listStandardCommands(*page_.env_.band, false);
    if (page_.env_.statusBar)
        page_.env_.statusBar->showRecordCount(nullptr);
}

RequetesPage::RequetesPage(const MemberWindowEnvironment& env, QWidget* parent)
    : QWidget(parent), env_(env), sheet_(*this) {
    setObjectName(QString::fromUtf8("frmRequêtes"));
    setWindowTitle(QString::fromUtf8("Requêtes"));
    sheet_.setCaption(windowTitle());
    sheet_.setNavigatorId(kNavigatorId);
    header_.add(Heading, {}, u("  Requêtes"));
    ui::PanelItem* entry =
        entries_.add(Button, QStringLiteral("2001"), QStringLiteral(" Adhérents et Ayants droit"));
    entry->setImage(QStringLiteral("od"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new FieldToolBar(&header_));
    auto* view = new ui::PanelView(&entries_, ui::PanelView::ViewStyle::SideBar);
    view->setObjectName(QStringLiteral("SmartUI2"));
    layout->addWidget(view, 1);
    connect(&entries_, &ui::Panel::clicked, this, [this](ui::PanelItem* item) {
        bool number = false;
        const int id = item ? item->key().toInt(&number) : 0;
        if (number && env_.services.navigator)
            env_.services.navigator->selectNavigatorItem(id);
    });
}

// ----- the window interface

void RequetesSheet::onMenuAction(const QString& command, bool) {
    window_.onMenuAction(command);
}

void RequetesSheet::onMenuRefresh() {
    window_.onMenuRefresh();
}

void RequetesSheet::onfaColSort(int) {
    // The result's second name column stays hidden whatever the sort.
}

void RequetesSheet::onModeChanged(ui::FormMode, ui::Origin origin) {
    if (origin == ui::Origin::User)
        window_.onMenuRefresh();
}

// ----- building

RequetesWindow::RequetesWindow(const MemberWindowEnvironment& env, QWidget* parent)
    : QWidget(parent), env_(env), sheet_(*this) {
    setObjectName(QString::fromUtf8("frmRequêtesAD"));
    setWindowTitle(kCaption);
    sheet_.setCaption(kCaption);
    sheet_.setNavigatorId(kNavigatorId);
    data::Connection& conn = *env_.conn;
    loading_ = true;

    for (int p = 0; p < 3; ++p) queries::buildCriteriaPanel(panels_[p], queries::CriteriaPanel(p));
    const MemberSettings settings = loadMemberSettings(conn);
    const queries::CriteriaPreparation prep = queries::prepareMemberPanel(
        conn, panels_[0],
        {settings.numberCaption, settings.agencyCaption, settings.sectorCaption,
         settings.serviceCaption, settings.contractCaption, settings.floorCaption,
         settings.categoryCaption});
    columns_ = queries::buildResultColumns(settings, loadExtraListSetup(conn, env_.modulesOnlyUser),
                                           prep.taxJustifiedShown);
    buildBars();

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSActiveTabs1"));
    auto* criteriaPage = new QWidget;
    auto* criteriaLayout = new QVBoxLayout(criteriaPage);
    criteriaLayout->setContentsMargins(0, 0, 0, 0);
    criteriaLayout->setSpacing(0);
    auto* bar = new FieldToolBar(&toolbar_);
    bar->setObjectName(QStringLiteral("SmartUI1"));
    addDateField(*bar, toolbar_, kDate);
    criteriaLayout->addWidget(bar);
    auto* panelsRow = new QHBoxLayout;
    panelsRow->setSpacing(2);
    for (int p = 0; p < 3; ++p) {
        ui::applySheetStyle(panels_[p]);
        views_[p] = new ui::PanelView(&panels_[p], ui::PanelView::ViewStyle::Record);
        views_[p]->setObjectName(QStringLiteral("SmartUI2_%1").arg(p));
        panelsRow->addWidget(views_[p], 1);
        ui::Panel* panel = &panels_[p];
        connect(panel, &ui::Panel::listOpening, this, [this, panel, p](ui::PanelItem* item, bool&) {
            queries::fillCriteriaList(*env_.conn, *panel, queries::CriteriaPanel(p), *item,
                                      referenceYear());
        });
        connect(panel, &ui::Panel::valueChanged, this, [](ui::PanelItem* item, ui::Origin) {
            if (item)
                queries::keepSituationId(*item);
        });
        connect(panel, &ui::Panel::clicked, this, [](ui::PanelItem* item) {
            if (item)
                queries::toggleCriterion(*item);
        });
    }
    criteriaLayout->addLayout(panelsRow, 1);
    tabs_->addTab(criteriaPage, QStringLiteral("Critères"));

    auto* listPage = new QWidget;
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    auto* outputBar = new FieldToolBar(&output_);
    outputBar->setObjectName(QStringLiteral("SmartUI3"));
    listLayout->addWidget(outputBar);
    // The template's path is chosen with its button, never typed.
    auto* templateBox = new QWidget;
    auto* templateRow = new QHBoxLayout(templateBox);
    templateRow->setContentsMargins(0, 0, 0, 0);
    templateRow->setSpacing(2);
    templateRow->addWidget(new QLabel(u("Modèle :")));
    auto* templateField = new ItemField(output_, kTemplate, false);
    templateField->setReadOnly(true);
    templateField->setMinimumWidth(260);
    templateRow->addWidget(templateField);
    auto* chooser = new QToolButton;
    chooser->setObjectName(u("ModèleChoix"));
    chooser->setText(QStringLiteral("..."));
    chooser->setToolTip(u("Sélectionner un Modèle Word"));
    connect(chooser, &QToolButton::clicked, this, [this] { chooseTemplate(); });
    templateRow->addWidget(chooser);
    outputBar->setItemWidget(kTemplate, templateBox);
    auto* titleBar = new FieldToolBar(&title_);
    titleBar->setObjectName(QStringLiteral("SmartUI4"));
    auto* titleField = new ItemField(title_, QStringLiteral("TITRE"), true);
    titleField->setObjectName(QStringLiteral("TITRE"));
    titleField->setMinimumWidth(400);
    titleBar->setItemWidget(QStringLiteral("TITRE"), titleField);
    listLayout->addWidget(titleBar);
    list_ = makeWindowList(env_, this, this);
    list_->commands().setMemberNumberCaption(settings.numberCaption);
    listLayout->addWidget(list_, 1);
    tabs_->addTab(listPage, QStringLiteral("Liste"));
    preview_ = new ui::PreviewView;
    tabs_->addTab(preview_, QString::fromUtf8("Aperçu"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);

    connect(&toolbar_, &ui::Panel::clicked, this, [this](ui::PanelItem* item) {
        if (!loading_)
            toolbarClicked(item);
    });
    connect(&toolbar_, &ui::Panel::valueChanged, this, [this](ui::PanelItem* item, ui::Origin) {
        if (item && item->key() == kDate)
            extractionDateChanged();
    });
    connect(&output_, &ui::Panel::clicked, this,
            [this](ui::PanelItem* item) { outputClicked(item); });
    connect(tabs_, &QTabWidget::currentChanged, this,
            [this](int index) { sheet_.setMode(ui::FormMode(index + 1), ui::Origin::User); });

    const QDate today = env_.services.clock ? env_.services.clock->today() : QDate::currentDate();
    toolbar_.setValue(kDate, core::formatFrenchDate(today), ui::Origin::User);
    loading_ = false;
    enableMergeItems();
    showTab(1);
    if (env_.statusBar)
        env_.statusBar->countOpenModule(true);
}

RequetesWindow::~RequetesWindow() {
    if (env_.statusBar)
        env_.statusBar->countOpenModule(false);
}

void RequetesWindow::buildBars() {
    ui::Panel& t = toolbar_;
    t.add(Heading);
    t.add(Button, QStringLiteral("ID_Unload"))->setImage(QStringLiteral("Unload"));
    t.add(Separator);
    t.add(Heading, {}, QStringLiteral("Extraction"));
    t.add(Heading, {}, QStringLiteral("au"));
    t.add(TextDropDown, kDate)->setDropDown(ui::DropDown::Date);
    ui::PanelItem* columns =
        t.add(DropDownMenu, QStringLiteral("Colonnes"), QStringLiteral(" Colonnes "));
    columns->setImage(QStringLiteral("Colonnes"));
    bool separated = false;
    for (const auto& [caption, extra] : columns_.menuEntries) {
        if (extra && !separated) {
            columns->addSubItem(Separator);
            separated = true;
        }
        QString text = caption;
        text.replace(QChar('\n'), QChar(' '));
        ui::PanelItem* entry = columns->addSubItem(MenuTick, caption, text);
        // The extra columns start unticked each time.
        entry->setChecked(!extra && storedTick(env_.services.settings, kCaption, caption));
    }
    t.add(Separator);
    t.add(CheckBox, QStringLiteral("OD"), u("Adhérent "))
        ->setTooltip(u("Extraction des Adhérents"));
    t.setChecked(QStringLiteral("OD"), true);
    t.add(CheckBox, QStringLiteral("CONJOINT"), QStringLiteral("Conjoint/Concubin "))
        ->setTooltip(QStringLiteral("Extraction des Conjoints/Concubins"));
    t.add(CheckBox, QStringLiteral("ENFANT"), QStringLiteral("Enfants "))
        ->setTooltip(QStringLiteral("Extraction des Enfants"));
    t.add(Spacer);
    t.add(CheckBox, QStringLiteral("Email"), QStringLiteral("E-Mail"))
        ->setTooltip(u("Côcher pour filtrer uniquement les enregistrements avec disposant "
                       "d'un e-mail"));
    t.add(Separator);
    t.add(CheckBox, u("AgeAnnée"), u("Age dans l'année"));
    ui::PanelItem* options =
        t.add(Button, QStringLiteral("ID_options"), QStringLiteral("Options ..."));
    options->setTooltip(u("Options de requête"));

    ui::Panel& o = output_;
    o.add(Heading, {}, QStringLiteral(" Extraction"));
    o.add(Heading, {}, QStringLiteral("au"));
    o.add(Heading, QStringLiteral("extraction"));
    o.add(CheckBox, QStringLiteral("Fiche"), QStringLiteral("Fiche "))
        ->setTooltip(u("à Cocher obligatoirement pour éditer une fiche signalétique"));
    o.add(TextWithButton, kTemplate, u("Modèle :"));
    o.add(Separator);
    ui::PanelItem* word = o.add(SplitButton, QStringLiteral("Word"), QStringLiteral(" Word"));
    word->setImage(QStringLiteral("Word"));
    word->addSubItem(Heading, {}, QStringLiteral("Trier par"))->setEnabled(false);
    word->addSubItem(MenuOption, u("TriAdhérent"), u("Nom des Adhérents"))->setChecked(true);
    word->addSubItem(MenuOption, QStringLiteral("TriAgence"), u("Agence, Nom des Adhérents"));
    word->addSubItem(MenuOption, QStringLiteral("TriService"), u("Service, Nom des Adhérents"));
    word->addSubItem(Separator);
    ui::PanelItem* savedList =
        word->addSubItem(MenuTick, QStringLiteral("word_liste"), kCaption + u(".txt"));
    savedList->setTag(output::MergeService::savedListPath(env_.dataFolder, kCaption));
    o.add(Button, QStringLiteral("Excel"), QStringLiteral(" Excel"))->setImage(u("Excel"));
    o.add(Spacer);
    ui::PanelItem* spacing = o.add(DropDownMenu, QStringLiteral("Interlignes"));
    spacing->setImage(QStringLiteral("Interligne"));
    spacing->addSubItem(MenuCommand, QStringLiteral("Interligne"),
                        QStringLiteral("Interligne standard"));
    spacing->addSubItem(MenuCommand, QStringLiteral("Interligne+"), QStringLiteral(" Augmenter"));
    spacing->addSubItem(MenuCommand, QStringLiteral("Interligne-"), QStringLiteral(" Diminuer"));

    // The caption is drawn before the title's field.
    title_.add(Heading, QStringLiteral("TITRE_libelle"), QStringLiteral("Titre :"));
    title_.add(Text, QStringLiteral("TITRE"), QStringLiteral("Titre :"));
}

QString RequetesWindow::referenceYear() const {
    core::SystemClock system;
    const core::Clock& clock =
        env_.services.clock ? static_cast<const core::Clock&>(*env_.services.clock) : system;
    return rules::referenceYearForDate(*env_.conn, clock, toolbar_.text(kDate));
}

void RequetesWindow::extractionDateChanged() {
    if (!core::readDate(toolbar_.text(kDate)).isValid())
        return;
    const QString year = referenceYear();
    if (!year.isEmpty())
        panels_[0].setValue(QStringLiteral("revenu_annee"), year);
}

// ----- events

void RequetesWindow::toolbarClicked(ui::PanelItem* item) {
    if (!item)
        return;
    const QString key = item->key();
    if (key == QLatin1String("ID_Unload")) {
        if (env_.services.navigator)
            env_.services.navigator->selectNavigatorItem(RequetesPage::kNavigatorId);
    } else if (key == QLatin1String("ID_options")) {
        editFreeConditions();
    } else if (item->itemType() == MenuTick) {
        storeTick(env_.services.settings, kCaption, key, item->isChecked());
    }
}

void RequetesWindow::editFreeConditions() {
    RequetesOptionsDialog dialog(freeModel_, env_.services.message, window());
    if (dialog.exec() != QDialog::Accepted)
        return;  // "Annuler" keeps the conditions
    // "OK" with no complete row clears them.
    free_ = dialog.conditions();
}

void RequetesWindow::outputClicked(ui::PanelItem* item) {
    if (!item)
        return;
    const QString key = item->key();
    if (key == QLatin1String("Excel"))
        exportWorkbook();
    else if (key == QLatin1String("Word"))
        mergeResult();
    else if (key.startsWith(QLatin1String("Interligne")))
        lineSpacing(key);
}

// ----- the query and the outputs

bool RequetesWindow::runQuery() {
    queries::MemberQueryRequest request;
    request.extractionDateText = toolbar_.text(kDate);
    request.members = toolbar_.isChecked(QStringLiteral("OD"));
    request.spouses = toolbar_.isChecked(QStringLiteral("CONJOINT"));
    request.children = toolbar_.isChecked(QStringLiteral("ENFANT"));
    request.emailOnly = toolbar_.isChecked(QStringLiteral("Email"));
    request.ageInYear = toolbar_.isChecked(u("AgeAnnée"));
    for (ui::PanelItem* entry : toolbar_.require(QStringLiteral("Colonnes")).subItems())
        if (entry->itemType() == MenuTick && entry->isChecked())
            request.tickedColumns.insert(entry->key());
    request.freeConditions = free_;
    queries::ConditionsInput panels;
    for (int p = 0; p < 3; ++p) panels.panels[p] = &panels_[p];
    core::SystemClock system;
    const core::Clock& clock =
        env_.services.clock ? static_cast<const core::Clock&>(*env_.services.clock) : system;
    queries::MemberQueryResult result = queries::runMemberQuery(
        *env_.conn, clock, columns_, panels, request, env_.services.macros, env_.services.message);
    if (result.status != queries::MemberQueryResult::Status::Loaded)
        return false;
    last_ = result;
    list_->setData(std::move(result.data));
    ui::GroupedList& grid = list_->list();
    for (const QString& key : last_->hiddenKeys) {
        const int c = grid.columnIndex(key);
        if (c >= 0)
            grid.setColumnHidden(c, true);
    }
    list_->Update();
    output_.require(QStringLiteral("extraction"))
        .setCaption(core::formatFrenchDate(last_->run.extractionDate));
    const QString titleCaption =
        last_->run.emailOnly ? QStringLiteral("Objet du courriel :") : QStringLiteral("Titre :");
    title_.require(QStringLiteral("TITRE")).setCaption(titleCaption);
    title_.require(QStringLiteral("TITRE_libelle")).setCaption(titleCaption);
    enableMergeItems();
    return true;
}

void RequetesWindow::enableMergeItems() {
    const bool run = last_.has_value();
    for (const QString& key : {QStringLiteral("Fiche"), kTemplate, QStringLiteral("Word")})
        output_.require(key).setEnabled(run);
    if (QWidget* box = findChild<ItemField*>(kTemplate))
        box->parentWidget()->setEnabled(run);
}

void RequetesWindow::chooseTemplate() {
    ui::QtFileChooser qt(this);
    output::FileChooser& files = env_.files ? *env_.files : qt;
    output::FileDialogRequest request = output::templateFileRequest(env_.dataFolder);
    request.filter = u("Modèles de lettre (*.dotx *.docx *.odt *.ott)");
    const QString path = files.choose(request);
    if (!path.isEmpty())
        output_.setValue(kTemplate, path, ui::Origin::User);
}

void RequetesWindow::mergeResult() {
    // The last run's snapshot, never the toolbar's ticks of the moment.
    if (!last_)
        return;
    ui::PanelItem& word = output_.require(QStringLiteral("Word"));
    queries::QueryMergeRequest request;
    request.templatePath = output_.text(kTemplate);
    request.title = title_.text(QStringLiteral("TITRE"));
    request.memberCard = output_.isChecked(QStringLiteral("Fiche"));
    request.sort = queries::MergeSort::Name;
    for (ui::PanelItem* sub : word.subItems()) {
        if (!sub->isChecked())
            continue;
        if (sub->key() == QLatin1String("TriAgence"))
            request.sort = queries::MergeSort::Agency;
        else if (sub->key() == QLatin1String("TriService") &&
                 request.sort != queries::MergeSort::Agency)
            request.sort = queries::MergeSort::Service;
        else if (sub->key() == QLatin1String("word_liste")) {
            request.keepCopy = true;
            request.copyPath = sub->tag().toString();
        }
    }
    if (request.keepCopy)
        QDir().mkpath(QFileInfo(request.copyPath).absolutePath());
    ui::QtEmailFormHost host(window());
    queries::QueryMergeTools tools;
    tools.dataFolder = env_.dataFolder;
    tools.emailHost = &host;
    tools.channel = rules::isGmailEnabled(*env_.conn) ? output::MailChannel::Smtp
                                                      : output::MailChannel::DesktopClient;
    const queries::QueryMergeOutcome out =
        queries::runQueryMerge(*env_.conn, env_.services, last_->run, request, tools);
    if (out.status == queries::QueryMergeOutcome::Status::Merged && env_.openFile)
        env_.openFile(out.outputPath);
    list_->FlexGrid()->setFocus();
}

void RequetesWindow::previewList() {
    if (!last_ || list_->list().recordCount() == 0)
        return;
    output::ListPrintSettings settings;
    if (env_.band && !env_.band->state(QStringLiteral("orPortrait")).checked)
        settings.orientation = QPageLayout::Landscape;
    const QString title = title_.text(QStringLiteral("TITRE"));
    std::unique_ptr<output::Document> document =
        output::printList(ui::printableList(list_->list()), title.isEmpty() ? kCaption : title,
                          output::FrameSettings{}, settings);
    if (!document)
        return;
    preview_->setDocument(std::move(*document));
    showTab(3);
}

void RequetesWindow::exportWorkbook() {
    // Only a run's result goes out, never the toolbar's state of the moment.
    if (!last_ || list_->list().recordCount() == 0 || !env_.services.message)
        return;
    ui::QtFileChooser qt(this);
    output::FileChooser& files = env_.files ? *env_.files : qt;
    const QString path = files.choose(output::excelFileRequest(env_.dataFolder));
    const output::ExcelExportResult r =
        output::exportGridToExcel(output::toPrintableGrid(ui::printableList(list_->list())), path,
                                  false, *env_.services.message);
    if (r.openRequested && env_.openFile)
        env_.openFile(r.path);
}

void RequetesWindow::lineSpacing(const QString& key) {
    if (list_->list().recordCount() < 2)
        return;
    const int change = key == QLatin1String("Interligne+")   ? 60
                       : key == QLatin1String("Interligne-") ? -60
                                                             : 0;
    rowHeight_ =
        change == 0 ? kMinRowTwips : std::clamp(rowHeight_ + change, kMinRowTwips, kMaxRowTwips);
    list_->FlexGrid()->verticalHeader()->setDefaultSectionSize(list_->twips(rowHeight_));
}

// ----- commands

void RequetesWindow::showTab(int tab) {
    showWindowTab(*tabs_, sheet_, tab);
    onMenuRefresh();
}

void RequetesWindow::onMenuRefresh() {
    if (!env_.band)
        return;
    static const QStringList hidden = {u("ID_Nouveau"),    u("ID_Dupliquer"),   u("ID_Modifier"),
                                       u("ID_Séparation"), u("ID_Visualiser"),  u("ID_Aperçu"),
                                       u("ID_Précédent"),  u("ID_Suivant"),     u("ID_Séparation2"),
                                       u("ID_Imprimer"),   u("ID_Pdf"),         u("ID_Fermer"),
                                       u("ID_Annuler"),    u("ID_Enregistrer"), u("ID_Exécuter"),
                                       u("ID_Graphique"),  u("ID_Actualiser")};
    env_.band->enableItems(hidden, false);
    const int tab = sheet_.mode();
    if (tab == 1) {
        env_.band->enableItems({u("ID_Exécuter")}, true);
        if (env_.statusBar)
            env_.statusBar->showRecordCount(nullptr);
    } else if (tab == 2) {
        env_.band->enableItems({u("ID_Fermer"), u("ID_Aperçu")}, true);
    } else {
        env_.band->enableItems({u("ID_Fermer"), u("ID_Imprimer"), u("ID_Pdf")}, true);
    }
}

void RequetesWindow::onMenuAction(const QString& command) {
    const int tab = sheet_.mode();
    if (command == u("ID_Exécuter")) {
        if (tab == 1 && runQuery())
            showTab(2);
    } else if (command == u("ID_Aperçu")) {
        previewList();
    } else if (command == QLatin1String("ID_Fermer")) {
        if (tab > 1)
            showTab(tab - 1);
    } else {
        previewCommand(command, *preview_, env_, kCaption, this);
    }
}

}  // namespace qm::members
