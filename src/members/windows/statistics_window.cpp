#include "members/windows/statistics_window.h"

#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/services/message_service.h"
#include "core/services/navigator.h"
#include "data/connection.h"
#include "data/query.h"
#include "members/member_settings.h"
#include "members/statistics/statistics_chart.h"
#include "members/statistics/statistics_period.h"
#include "members/statistics/statistics_query.h"
#include "members/windows/field_tool_bar.h"
#include "members/windows/statistics_bar_fields.h"
#include "members/windows/statistics_chart_view.h"
#include "output/document_render.h"
#include "output/file_dialogs.h"
#include "output/list_printing.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/commands/command_modes.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/model/list/list_printable.h"
#include "ui/model/panel/item_types.h"
#include "ui/widgets/list_view/group_bar.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/output_view/preview_view.h"
#include "ui/widgets/output_view/qt_file_chooser.h"

namespace qm::members {

namespace {

using namespace ui::ItemType;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

const QString kCaption = QStringLiteral("Statistiques");
const QString kNoRefresh = QStringLiteral("ne_pas_actualiser");

}  // namespace

// ----- the window interface

void StatisticsSheet::onMenuAction(const QString& command, bool) {
    window_.onMenuAction(command);
}

void StatisticsSheet::onMenuRefresh() {
    window_.onMenuRefresh();
}

void StatisticsSheet::onModeChanged(ui::FormMode, ui::Origin origin) {
    // A tab chosen by the user offers that tab's commands, chart included from the list.
    if (origin == ui::Origin::User && window_.env_.band)
        ui::setCommandModeTabs(*window_.env_.band, mode());
}

// ----- building

StatisticsWindow::StatisticsWindow(const MemberWindowEnvironment& env, QWidget* parent)
    : QWidget(parent), env_(env), sheet_(*this) {
    setObjectName(QStringLiteral("frmStatistiques"));
    setWindowTitle(kCaption);
    sheet_.setCaption(kCaption);
    sheet_.setNavigatorId(kNavigatorId);
    const MemberSettings settings = loadMemberSettings(*env_.conn);
    numberCaption_ = settings.numberCaption;
    agencyCaption_ = settings.agencyCaption;

    loading_ = true;
    buildBars();

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSActiveTabs1"));
    auto* listPage = new QWidget;
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    auto* bar0 = new FieldToolBar(&bars_[0]);
    bar0->setObjectName(QStringLiteral("SmartUI1_0"));
    addDateField(*bar0, bars_[0], QStringLiteral("date_debut"));
    addDateField(*bar0, bars_[0], QStringLiteral("date_fin"));
    listLayout->addWidget(bar0);
    auto* bar1 = new FieldToolBar(&bars_[1]);
    bar1->setObjectName(QStringLiteral("SmartUI1_1"));
    listLayout->addWidget(bar1);
    auto* bar2 = new FieldToolBar(&bars_[2]);
    bar2->setObjectName(QStringLiteral("SmartUI1_2"));
    for (const char* key : {"agence", "secteur", "service"}) {
        const QString column = u("OD_") + u(key);
        bar2->setItemWidget(u(key), new ItemCombo(bars_[2], u(key), [this, column] {
                                return distinctValues(column);
                            }));
    }
    listLayout->addWidget(bar2);
    list_ = makeWindowList(env_, this, this);
    listLayout->addWidget(list_, 1);
    tabs_->addTab(listPage, QStringLiteral("Liste"));

    preview_ = new ui::PreviewView;
    tabs_->addTab(preview_, QString::fromUtf8("Aperçu"));

    auto* chartPage = new QWidget;
    auto* chartLayout = new QVBoxLayout(chartPage);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->setSpacing(0);
    auto* bar3 = new FieldToolBar(&bars_[3]);
    bar3->setObjectName(QStringLiteral("SmartUI1_3"));
    auto* type = new QComboBox;
    type->setObjectName(QStringLiteral("ID_type_graphique"));
    for (const statistics::ChartType& t : statistics::chartTypes())
        type->addItem(t.caption, t.type);
    bar3->setItemWidget(QStringLiteral("ID_type_graphique"), type);
    chartLayout->addWidget(bar3);
    chart_ = new StatisticsChartView;
    chartLayout->addWidget(chart_, 1);
    tabs_->addTab(chartPage, QStringLiteral("Graphique"));
    connect(type, &QComboBox::currentIndexChanged, this, [this, type](int index) {
        bars_[3].setValue(QStringLiteral("ID_type_graphique"), type->itemText(index),
                          ui::Origin::User);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);

    for (int i = 0; i < 3; ++i)
        connect(&bars_[i], &ui::Panel::clicked, this, [this](ui::PanelItem* item) {
            if (!loading_)
                barClicked(item);
        });
    connect(&bars_[3], &ui::Panel::valueChanged, this,
            [this](ui::PanelItem* item, ui::Origin) { chartBarChanged(item); });
    connect(&bars_[3], &ui::Panel::clicked, this,
            [this](ui::PanelItem* item) { chartBarChanged(item); });
    connect(tabs_, &QTabWidget::currentChanged, this,
            [this](int index) { sheet_.setMode(ui::FormMode(index + 1), ui::Origin::User); });

    // The list: fourteen columns grouped by commission, then activity.
    ui::ListData empty(statistics::statisticsColumns(numberCaption_, agencyCaption_));
    list_->setData(std::move(empty));
    list_->onCreatemGroup(0);
    list_->onCreatemGroup(1);
    loading_ = false;
    queryStatistics();
    showTab(1);
    if (env_.statusBar)
        env_.statusBar->countOpenModule(true);
}

StatisticsWindow::~StatisticsWindow() {
    if (env_.statusBar)
        env_.statusBar->countOpenModule(false);
}

void StatisticsWindow::buildBars() {
    ui::Panel& b0 = bars_[0];
    ui::PanelItem* close = b0.add(Button, QStringLiteral("ID_Unload"));
    close->setImage(QStringLiteral("Unload"));
    close->setTooltip(QStringLiteral("Fermer (Ctrl+F4)"));
    b0.add(Heading, {}, kCaption);
    b0.add(Heading, {}, QStringLiteral("du"));
    const statistics::ActivitiesPeriod period = statistics::activitiesPeriod(*env_.conn);
    b0.add(TextDropDown, QStringLiteral("date_debut"))
        ->setValue(core::formatFrenchDate(period.from));
    b0.add(Heading, {}, QStringLiteral("au"));
    b0.add(TextDropDown, QStringLiteral("date_fin"))->setValue(core::formatFrenchDate(period.to));
    ui::PanelItem* columns =
        b0.add(DropDownMenu, QStringLiteral("Colonnes"), QStringLiteral(" Colonnes "));
    columns->setImage(QStringLiteral("Colonnes"));
    columns->addSubItem(MenuTick, kNoRefresh, QStringLiteral("Ne pas actualiser"));
    columns->addSubItem(Separator);
    // The entries follow the configured captions of the reference and agency columns.
    const QList<QPair<QString, QString>> entries = {{u("Libellé"), u("Libellé")},
                                                    {u("Date"), u("Date")},
                                                    {u("Adhérent"), u("Adhérent")},
                                                    {numberCaption_, numberCaption_},
                                                    {agencyCaption_, agencyCaption_},
                                                    {u("Adultes"), u("Adultes")},
                                                    {u("Enfants"), u("Enfants")},
                                                    {u("Invités"), u("Invités")},
                                                    {u("Coût adhérent"), u("Coût famille")},
                                                    {u("Coût total"), u("Coût total")}};
    for (const auto& [key, caption] : entries)
        columns->addSubItem(MenuTick, key, caption)
            ->setChecked(storedTick(env_.services.settings, kCaption, key));
    ui::PanelItem* chart =
        b0.add(Button, QStringLiteral("Graphique"), QStringLiteral(" Graphique"));
    chart->setImage(QStringLiteral("Graphique"));

    // One box per commission of rank 0, however many there are.
    int n = 0;
    for (const statistics::Commission& c : statistics::listCommissions(*env_.conn)) {
        ui::PanelItem* box = bars_[1].add(CheckBox, QStringLiteral("option%1").arg(n++),
                                          c.name + QStringLiteral("   "));
        box->setTag(QString::number(c.id));
    }

    const MemberSettings settings = loadMemberSettings(*env_.conn);
    // Each list is drawn by its own field, after its caption.
    for (const auto& [key, caption] :
         {std::pair{"agence", settings.agencyCaption}, std::pair{"secteur", settings.sectorCaption},
          std::pair{"service", settings.serviceCaption}}) {
        bars_[2].add(Heading, {}, caption + u(" :"));
        bars_[2].add(TextDropDown, u(key), caption + u(" :"));
    }

    ui::Panel& b3 = bars_[3];
    ui::PanelItem* type =
        b3.add(DropDownList, QStringLiteral("ID_type_graphique"), u(" T&ype de graphique :"));
    type->setTooltip(QStringLiteral("Cliquer pour sélectionner"));
    type->setValue(statistics::chartTypes().first().caption);
    b3.add(Separator);
    b3.add(OptionToggle, QStringLiteral("Participants"), u("par Type de participants   ou   "))
        ->setChecked(true);
    b3.add(OptionToggle, u("Coût"), u("Coûts des Participations "));
    ui::PanelItem* real = b3.add(CheckBox, u("Activité"), u("Coûts Réels"));
    real->setTooltip(u("Insertion des Coûts Réels"));
    real->setEnabled(false);
}

QStringList StatisticsWindow::distinctValues(const QString& column) const {
    QStringList values{QString()};
    // The column comes from the window's own three names.
    data::Query q = env_.conn->query(
        QStringLiteral("SELECT DISTINCT %1 FROM OD WHERE %1 IS NOT NULL ORDER BY %1").arg(column));
    while (q.next()) values << q.value(0).toString();
    return values;
}

// ----- the query and the list

void StatisticsWindow::queryStatistics() {
    statistics::StatisticsRequest request;
    request.fromText = bars_[0].text(QStringLiteral("date_debut"));
    request.toText = bars_[0].text(QStringLiteral("date_fin"));
    for (ui::PanelItem* item : bars_[1].items())
        if (item->isChecked())
            request.commissions << item->tag().toLongLong();
    request.agency = bars_[2].text(QStringLiteral("agence"));
    request.sector = bars_[2].text(QStringLiteral("secteur"));
    request.service = bars_[2].text(QStringLiteral("service"));
    request.numberCaption = numberCaption_;
    request.agencyCaption = agencyCaption_;
    statistics::StatisticsResult result =
        statistics::queryStatistics(*env_.conn, request, env_.services.message);
    if (result.status != statistics::StatisticsResult::Status::Loaded)
        return;
    list_->setData(std::move(result.data));
    // Columns outside the group levels show while their entry is ticked.
    const ui::Panel& bar = bars_[0];
    list_->list().applySideBarVisibility([&bar](const QString& key) -> std::optional<bool> {
        const ui::PanelItem* entry = bar.item(key);
        if (!entry || entry->itemType() != MenuTick)
            return std::nullopt;
        return entry->isChecked();
    });
    list_->Update();
}

// ----- events

void StatisticsWindow::barClicked(ui::PanelItem* item) {
    if (!item)
        return;
    const QString key = item->key();
    const bool noRefresh = bars_[0].isChecked(kNoRefresh);
    if (key == QLatin1String("ID_Unload")) {
        if (env_.services.navigator)
            env_.services.navigator->selectNavigatorItem(1000);
    } else if (key == QLatin1String("Graphique")) {
        if (list_->list().recordCount() > 0 && drawChart())
            showTab(3);
    } else if (key.startsWith(QLatin1String("option")) && item->itemType() == CheckBox) {
        if (!noRefresh) {
            queryStatistics();
            onMenuRefresh();
        }
    } else if (item->itemType() == MenuTick && key != kNoRefresh) {
        if (list_->list().columnIndex(key) < 2)
            return;
        storeTick(env_.services.settings, kCaption, key, item->isChecked());
        if (!noRefresh)
            queryStatistics();
    }
}

void StatisticsWindow::chartBarChanged(ui::PanelItem* item) {
    if (!item || loading_)
        return;
    const QString key = item->key();
    if (key == QLatin1String("ID_type_graphique")) {
        for (const statistics::ChartType& t : statistics::chartTypes())
            if (t.caption == item->text())
                chart_->setChartType(t.type);
    } else if (key == QLatin1String("Participants") || key == u("Coût") || key == u("Activité")) {
        bars_[3]
            .require(u("Activité"))
            .setEnabled(!bars_[3].isChecked(QStringLiteral("Participants")));
        drawChart();
    }
}

bool StatisticsWindow::drawChart() {
    statistics::ChartMode mode = statistics::ChartMode::Participants;
    if (!bars_[3].isChecked(QStringLiteral("Participants")))
        mode = bars_[3].isChecked(u("Activité")) ? statistics::ChartMode::CostsWithReal
                                                 : statistics::ChartMode::Costs;
    const statistics::ChartData data =
        statistics::buildChartData(list_->list(), mode, bars_[0].text(QStringLiteral("date_debut")),
                                   bars_[0].text(QStringLiteral("date_fin")));
    if (!data.drawn)
        return false;
    chart_->draw(data);
    return true;
}

bool StatisticsWindow::chartShown() const {
    return chart_->data().drawn;
}

// ----- commands

void StatisticsWindow::showTab(int tab) {
    showWindowTab(*tabs_, sheet_, tab);
    onMenuRefresh();
}

void StatisticsWindow::onMenuRefresh() {
    if (!env_.band)
        return;
    ui::listStandardCommands(*env_.band, false);
    switch (sheet_.mode()) {
        case 1:
            env_.band->enableItems({QStringLiteral("ID_Actualiser")}, true);
            if (list_->list().recordCount() > 0)
                env_.band->enableItems(
                    {QString::fromUtf8("ID_Aperçu"), QStringLiteral("ID_Graphique")}, true);
            break;
        case 2:
            env_.band->enableItems({QStringLiteral("ID_Fermer"), QStringLiteral("ID_Imprimer"),
                                    QStringLiteral("ID_Pdf")},
                                   true);
            break;
        default:
            env_.band->enableItems({QStringLiteral("ID_Fermer"), QString::fromUtf8("ID_Aperçu")},
                                   true);
            break;
    }
}

void StatisticsWindow::onMenuAction(const QString& command) {
    const int tab = sheet_.mode();
    if (command == QLatin1String("ID_Actualiser")) {
        onMenuRefresh();
        if (tab == 1)
            queryStatistics();
        else if (tab == 3 && bars_[3].isChecked(u("Coût")))
            drawChart();
        onMenuRefresh();
    } else if (command == u("ID_Aperçu")) {
        if (list_->list().recordCount() == 0)
            return;
        previewDocument();
    } else if (command == QLatin1String("ID_Graphique")) {
        // The band's chart command draws and shows the chart, as the bar's button does.
        if (list_->list().recordCount() > 0 && drawChart())
            showTab(3);
    } else if (previewCommand(command, *preview_, env_, kCaption, this)) {
    } else if (command == QLatin1String("ID_Fermer")) {
        if (previewFromChart_) {
            preview_->clearDocument();
            previewFromChart_ = false;
            showTab(3);
        } else {
            showTab(1);
        }
    }
}

void StatisticsWindow::previewDocument() {
    if (env_.statusBar)
        env_.statusBar->showProgress(10, QStringLiteral("Edition en cours"));
    const QString title = u("\nStatistiques\n du ") + bars_[0].text(QStringLiteral("date_debut")) +
                          u(" au ") + bars_[0].text(QStringLiteral("date_fin")) + u("\n");
    const QPageLayout::Orientation orientation =
        env_.band && !env_.band->state(QStringLiteral("orPortrait")).checked
            ? QPageLayout::Landscape
            : QPageLayout::Portrait;
    output::Document document;
    if (sheet_.mode() == 1) {
        previewFromChart_ = false;
        output::ListPrintSettings settings;
        settings.orientation = orientation;
        std::unique_ptr<output::Document> printed = output::printList(
            ui::printableList(list_->list()), title, output::FrameSettings{}, settings);
        if (!printed)
            return;
        document = std::move(*printed);
    } else {
        previewFromChart_ = true;
        document.name = kCaption;
        document.page.orientation = orientation;
        document.page.margins =
            QMarginsF(output::cm(1), output::cm(3), output::cm(0.75), output::cm(1.5));
        document.header = title;
        document.headerFont.pointSize = 12;
        const double width = document.printableWidth();
        const double height = document.page.sizeTwips().height() - document.page.margins.top() -
                              document.page.margins.bottom() - output::cm(1);
        // The chart drawn offscreen at the printed size (at 96 dots an inch), kept in ratio.
        const double scale = 96.0 / 1440.0;
        const QSize pixels(int(width * scale), int(std::min(height, width * 0.7) * scale));
        output::ImageBlock picture;
        picture.image = chart_->render(pixels * 2);
        picture.width = width;
        picture.placement = Qt::AlignHCenter;
        document.add(std::move(picture));
        output::applyPageFrame(document, output::FrameSettings{});
    }
    if (env_.statusBar)
        env_.statusBar->showProgress(50, QStringLiteral("Edition en cours"));
    preview_->setDocument(std::move(document));
    if (env_.statusBar) {
        env_.statusBar->showProgress(100, QStringLiteral("Edition en cours"));
        env_.statusBar->showStatusMessage();
    }
    showTab(2);
}

}  // namespace qm::members
