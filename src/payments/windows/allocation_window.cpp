#include "payments/windows/allocation_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "activity/registration_mapping.h"
#include "core/dates.h"
#include "core/services/message_service.h"
#include "core/services/status_service.h"
#include "data/connection.h"
#include "members/windows/field_tool_bar.h"
#include "members/windows/statistics_bar_fields.h"
#include "payments/allocation_posting.h"
#include "payments/allocation_statement.h"
#include "rules/payment_modes.h"
#include "rules/settings_reads.h"
#include "rules/text_helpers.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/commands/command_modes.h"
#include "ui/model/panel/item_types.h"
#include "ui/widgets/output_view/preview_view.h"
#include "ui/widgets/panel_view/panel_view.h"

namespace qm::payments {

namespace {

using namespace ui::ItemType;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

const QString kCaption = u("Ventilations des Règlements");
const QString kPending = QStringLiteral("en Cours");
const QString kUncashed = u("Non encaissé");

// Every member of the register, for the pickers: "NOM Prénoms -> number", after an empty entry.
QStringList memberPickerEntries(data::Connection& conn) {
    QStringList entries{QString()};
    data::Query q = conn.query(QStringLiteral(
        "SELECT OD_nom, OD_prenoms, OD_matricule FROM OD ORDER BY OD_nom, OD_prenoms, "
        "OD_matricule"));
    while (q.next())
        entries << q.value(0).toString() + u' ' + q.value(1).toString() + QStringLiteral(" -> ") +
                       q.value(2).toString();
    return entries;
}

bool cashBasis(data::Connection& conn) {
    const QString column = QStringLiteral("COMPTA_encaissement_decaissement");
    return !rules::getLicenceSetting(conn, column).isEmpty() &&
           !rules::isLicenceFlagOff(conn, column);
}

}  // namespace

void AllocationSheet::onMenuAction(const QString& command, bool) {
    window_.onMenuAction(command);
}

void AllocationSheet::onMenuRefresh() {
    window_.onMenuRefresh();
}

void AllocationSheet::onEdition() {
    window_.onEdition();
}

void AllocationSheet::onModeChanged(ui::FormMode, ui::Origin origin) {
    if (origin == ui::Origin::User)
        window_.onMenuRefresh();
}

void MemberPicker::showPopup() {
    emit aboutToOpen();
    QComboBox::showPopup();
}

AllocationWindow::AllocationWindow(const members::MemberWindowEnvironment& env,
                                   CurrentMember currentMember, QWidget* parent)
    : QWidget(parent), env_(env), currentMember_(std::move(currentMember)), sheet_(*this) {
    setObjectName(u("frmVentilationsRèglement"));
    setWindowTitle(kCaption);
    sheet_.setCaption(kCaption);
    sheet_.setNavigatorId(100);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSActiveTabs1"));
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    buildToolBar();
    auto* bar = new members::FieldToolBar(&top_);
    bar->setObjectName(QStringLiteral("SmartUI1"));
    bar->setItemWidget(QStringLiteral("membre"), memberLabel_);
    bar->setItemWidget(QStringLiteral("OD"), od_);
    bar->setItemWidget(QStringLiteral("OD2"), od2_);
    layout->addWidget(bar);

    grid_ = new QTableWidget(0, ColumnCount);
    grid_->setObjectName(QStringLiteral("fa"));
    const AllocationGridPicture shape = allocationGridPicture({});
    QStringList captions;
    for (int c = 0; c < ColumnCount; ++c) {
        captions << shape.columns[size_t(c)].caption;
        grid_->setColumnWidth(c, int(shape.columns[size_t(c)].width / 15));
    }
    grid_->setHorizontalHeaderLabels(captions);
    for (int c = 0; c < ColumnCount; ++c)
        grid_->setColumnWidth(
            c, std::max(grid_->columnWidth(c), grid_->horizontalHeader()->sectionSizeHint(c)));
    grid_->horizontalHeader()->setMinimumHeight(350 / 15);
    grid_->verticalHeader()->hide();
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    layout->addWidget(grid_, 1);

    buildPaymentPanel();
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("SmartUI3"));
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(6, 3, 6, 3);
    stripLayout->addWidget(new QLabel(u("Reste à Imputer :")));
    reste_ = new QLabel(u(" 0,00 "));
    reste_->setObjectName(QStringLiteral("reste"));
    reste_->setAutoFillBackground(true);
    QPalette yellow = reste_->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 128));
    reste_->setPalette(yellow);
    reste_->setMinimumWidth(120);
    reste_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    stripLayout->addWidget(reste_);
    stripLayout->addStretch();
    layout->addWidget(strip);
    paymentView_ = new ui::PanelView(&payment_, ui::PanelView::ViewStyle::Record);
    paymentView_->setObjectName(QStringLiteral("SmartUI2"));
    paymentView_->setFixedHeight(130);
    layout->addWidget(paymentView_);
    tabs_->addTab(page, QStringLiteral("Ventilation"));

    preview_ = new ui::PreviewView;
    preview_->setObjectName(QStringLiteral("vp"));
    tabs_->addTab(preview_, u("Aperçu"));
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(tabs_);

    connect(grid_, &QTableWidget::itemChanged, this, &AllocationWindow::cellChanged);
    connect(tabs_, &QTabWidget::currentChanged, this,
            [this](int index) { sheet_.setMode(ui::FormMode(index + 1), ui::Origin::User); });
    showTab(1);
}

AllocationWindow::~AllocationWindow() = default;

void AllocationWindow::buildToolBar() {
    top_.add(Heading, QStringLiteral("membre"));
    top_.add(TextDropDown, QStringLiteral("OD"))->setTooltip(u("2ème Ouvrant-Droits"));
    top_.add(TextDropDown, QStringLiteral("OD2"))->setTooltip(u("3ème Ouvrant-Droits"));
    top_.add(Spacer);
    top_.add(CheckBox, kPending, QStringLiteral("En cours"))
        ->setTooltip(u("Inclure les inscriptions non acceptées"));
    top_.add(CheckBox, kUncashed, kUncashed)
        ->setTooltip(u("Inclure les inscriptions dont les règlements sont saisis "
                       "prévisionnellement"));

    memberLabel_ = new QLabel;
    memberLabel_->setObjectName(QStringLiteral("membre"));
    QFont bold = memberLabel_->font();
    bold.setBold(true);
    memberLabel_->setFont(bold);
    memberLabel_->setMinimumWidth(220);
    od_ = new MemberPicker;
    od2_ = new MemberPicker;
    int n = 0;
    for (MemberPicker* picker : {od_, od2_}) {
        const QString key = n++ == 0 ? QStringLiteral("OD") : QStringLiteral("OD2");
        picker->setObjectName(key);
        picker->setToolTip(top_.item(key)->tooltip());
        picker->setMinimumWidth(220);
        picker->addItem(QString());
        connect(picker, &MemberPicker::aboutToOpen, this, [this, picker] { fillPicker(*picker); });
        connect(picker, &QComboBox::activated, this, [this, picker, key](int) {
            top_.item(key)->setValue(picker->currentText(), ui::Origin::User);
        });
    }
    connect(&top_, &ui::Panel::valueChanged, this, [this](ui::PanelItem* item, ui::Origin origin) {
        if (origin == ui::Origin::User && !filling_ && item->key().startsWith(QLatin1String("OD")))
            loadCandidates();
    });
    connect(&top_, &ui::Panel::clicked, this, [this](ui::PanelItem* item) {
        if (item && (item->key() == kPending || item->key() == kUncashed))
            loadCandidates();
    });
}

void AllocationWindow::buildPaymentPanel() {
    payment_.add(TextWithButton, QStringLiteral("REGLEMENT_montant"),
                 QStringLiteral("Montant :\t"));
    payment_.add(TextDropDown, QStringLiteral("REGLEMENT_date"), QStringLiteral("Date :\t"))
        ->setDropDown(ui::DropDown::Date);
    payment_.add(DropDownList, QStringLiteral("REGLEMENT_mode"), QStringLiteral("Mode :\t"));
    payment_.add(Text, QStringLiteral("REGLEMENT_piece"), u("N° de Pièce :\t"));
    payment_.add(Text, QStringLiteral("REGLEMENT_libelle"), u("Libellé :\t"));
    connect(&payment_, &ui::Panel::valueCommitted, this, [](ui::PanelItem* item) {
        if (item && item->key() != QLatin1String("REGLEMENT_mode"))
            activity::FormatSheetItem(*item);
    });
    connect(&payment_, &ui::Panel::buttonPressed, this, [this](ui::PanelItem* item) {
        if (item && item->key() == QLatin1String("REGLEMENT_montant"))
            proposePayment();
    });
    connect(&payment_, &ui::Panel::listOpening, this, [this](ui::PanelItem* item, bool&) {
        if (!item || item->key() != QLatin1String("REGLEMENT_mode"))
            return;
        item->clearSubItems();
        item->addEntry(QString());
        for (const QString& mode : rules::paymentModeList(*env_.conn).split(u';'))
            if (!mode.isEmpty())
                item->addEntry(mode);
    });
}

void AllocationWindow::fillPicker(MemberPicker& picker) {
    const QString current = picker.currentText();
    picker.clear();
    picker.addItems(memberPickerEntries(*env_.conn));
    picker.setCurrentIndex(std::max(0, picker.findText(current)));
}

void AllocationWindow::showTab(int tab) {
    members::showWindowTab(*tabs_, sheet_, tab);
    onMenuRefresh();
}

void AllocationWindow::loadCandidates() {
    data::Connection& conn = *env_.conn;
    member_ = currentMember_ ? currentMember_() : AllocationMember{};
    memberLabel_->setText(member_.number.isEmpty() ? QString()
                                                   : member_.firstNames + u' ' + member_.name +
                                                         QStringLiteral(" - ") + member_.number);
    AllocationFilter filter;
    if (!member_.number.isEmpty()) {
        filter.members << member_.number;
        for (const char* key : {"OD", "OD2"}) {
            const QString other = memberOfPickerEntry(top_.text(QString::fromLatin1(key)));
            if (!other.isEmpty())
                filter.members << other;
        }
    }
    filter.includePending = top_.isChecked(kPending);
    filter.cashedOnly = top_.isChecked(kUncashed);
    filter.cashBasis = cashBasis(conn);
    allocation_.load(LoadAllocationCandidates(conn, filter, env_.services.status));
    fillGrid();
    for (const char* key : {"REGLEMENT_montant", "REGLEMENT_date", "REGLEMENT_mode",
                            "REGLEMENT_piece", "REGLEMENT_libelle"})
        payment_.item(QString::fromLatin1(key))->setValue(QString());
    setRemainderText(Money().toString(Money::Format::Standard));
    if (env_.services.status)
        env_.services.status->showStatusMessage();
}

void AllocationWindow::fillGrid() {
    filling_ = true;
    grid_->clearContents();
    grid_->setRowCount(allocation_.rowCount() + 1);
    const AllocationGridPicture shape = allocationGridPicture(allocation_);
    auto make = [&](int row, int column, const QString& text, bool total) {
        auto* cell = new QTableWidgetItem(text);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!total && column == Allocated)
            flags |= Qt::ItemIsEditable;
        if (!total && column == Ticked) {
            flags |= Qt::ItemIsUserCheckable;
            cell->setText(QString());
            cell->setCheckState(Qt::Unchecked);
        }
        cell->setFlags(flags);
        cell->setTextAlignment(shape.columns[size_t(column)].alignment | Qt::AlignVCenter);
        if (total) {
            cell->setBackground(QColor(255, 255, 0));
            cell->setForeground(Qt::black);
            QFont bold = grid_->font();
            bold.setBold(true);
            cell->setFont(bold);
        }
        grid_->setItem(row, column, cell);
    };
    for (int r = 0; r < allocation_.rowCount(); ++r)
        for (int c = 0; c < ColumnCount; ++c) make(r, c, shape.rows[size_t(r)].value(c), false);
    for (int c = 0; c < ColumnCount; ++c)
        make(allocation_.rowCount(), c, shape.total.value(c), true);
    filling_ = false;
}

void AllocationWindow::recomputeAllocation() {
    filling_ = true;
    grid_->setUpdatesEnabled(false);
    for (int r = 0; r < allocation_.rowCount(); ++r) {
        const QStringList texts = allocationRowTexts(allocation_.row(r));
        for (int c : {int(Allocated), int(Balance)}) grid_->item(r, c)->setText(texts.value(c));
        grid_->item(r, Ticked)->setCheckState(allocation_.row(r).ticked ? Qt::Checked
                                                                        : Qt::Unchecked);
    }
    const QStringList total = allocationTotalTexts(allocation_);
    for (int c = 0; c < ColumnCount; ++c)
        grid_->item(allocation_.rowCount(), c)->setText(total.value(c));
    grid_->setUpdatesEnabled(true);
    filling_ = false;
    const Money payment =
        rules::parseAmountMoney(payment_.text(QStringLiteral("REGLEMENT_montant")));
    setRemainderText(u' ' + allocation_.remainder(payment).toString(Money::Format::Standard) +
                     u' ');
}

void AllocationWindow::cellChanged(QTableWidgetItem* cell) {
    if (filling_ || !cell || cell->row() >= allocation_.rowCount())
        return;
    if (cell->column() == Ticked) {
        allocation_.setTicked(cell->row(), cell->checkState() == Qt::Checked);
    } else if (cell->column() == Allocated) {
        // The cell shows its amount in the currency format ("1 234,50 €"), which is read as an
        // amount; anything else typed is arithmetic.
        const QString typed = cell->text();
        const std::optional<Money> shown =
            typed.contains(u'€') ? Money::tryParse(typed) : std::nullopt;
        allocation_.setAllocation(
            cell->row(), shown ? QString::number(shown->raw()) + QStringLiteral("/10000") : typed);
    } else {
        return;
    }
    recomputeAllocation();
}

void AllocationWindow::proposePayment() {
    const QDate today = (env_.services.clock ? *env_.services.clock : systemClock_).today();
    payment_.item(QStringLiteral("REGLEMENT_montant"))
        ->setValue(allocation_.proposedPayment().toString(Money::Format::Standard));
    payment_.item(QStringLiteral("REGLEMENT_date"))->setValue(core::formatFrenchDate(today));
    payment_.item(QStringLiteral("REGLEMENT_mode"))->setValue(QStringLiteral("CHQ"));
    payment_.item(QStringLiteral("REGLEMENT_libelle"))->setValue(allocation_.proposedLabel());
    setRemainderText(u' ' + Money().toString(Money::Format::Standard) + u' ');
}

void AllocationWindow::setRemainderText(const QString& text) {
    if (reste_->text() == text)
        return;
    reste_->setText(text);
    onMenuRefresh();
}

void AllocationWindow::onMenuRefresh() {
    if (!env_.band)
        return;
    ui::listStandardCommands(*env_.band, false);
    if (tabs_->currentIndex() == 0) {
        env_.band->enableItems({u("ID_Aperçu")}, true);
        if (rules::parseAmountMoney(reste_->text()).isZero())
            env_.band->enableItems({QStringLiteral("ID_Enregistrer")}, true);
    } else {
        env_.band->enableItems(
            {QStringLiteral("ID_Imprimer"), QStringLiteral("ID_Pdf"), QStringLiteral("ID_Fermer")},
            true);
    }
}

void AllocationWindow::onEdition() {
    AllocationStatementInput in;
    in.member = member_.number;
    in.label = payment_.text(QStringLiteral("REGLEMENT_libelle"));
    in.date = payment_.text(QStringLiteral("REGLEMENT_date"));
    in.amount = payment_.text(QStringLiteral("REGLEMENT_montant"));
    in.mode = payment_.text(QStringLiteral("REGLEMENT_mode"));
    in.piece = payment_.text(QStringLiteral("REGLEMENT_piece"));
    in.grid = allocationGridPicture(allocation_);
    for (int c = 0; c < ColumnCount; ++c)
        in.grid.columns[size_t(c)].width = grid_->columnWidth(c) * 15.0;
    in.today = (env_.services.clock ? *env_.services.clock : systemClock_).today();
    preview_->setDocument(BuildAllocationStatement(*env_.conn, in, env_.services.status));
}

void AllocationWindow::post() {
    if (!env_.services.message)
        return;
    AllocationPayment p;
    p.dateText = payment_.text(QStringLiteral("REGLEMENT_date"));
    p.amountText = payment_.text(QStringLiteral("REGLEMENT_montant"));
    p.mode = payment_.text(QStringLiteral("REGLEMENT_mode"));
    p.piece = payment_.text(QStringLiteral("REGLEMENT_piece"));
    p.label = payment_.text(QStringLiteral("REGLEMENT_libelle"));
    p.firstNames = member_.firstNames;
    p.name = member_.name;
    p.member = member_.number;
    AllocationContext context{*env_.conn, *env_.services.message,
                              env_.services.clock ? *env_.services.clock : systemClock_};
    if (PostPaymentAllocation(context, p, allocation_) == AllocationResult::Posted)
        loadCandidates();
}

void AllocationWindow::onMenuAction(const QString& command) {
    if (command == QLatin1String("ID_Actualiser")) {
        filling_ = true;
        for (const char* key : {"OD", "OD2"})
            top_.item(QString::fromLatin1(key))->setValue(QString());
        od_->setCurrentIndex(0);
        od2_->setCurrentIndex(0);
        filling_ = false;
        loadCandidates();
        onMenuRefresh();
    } else if (command == u("ID_Aperçu")) {
        onEdition();
        showTab(2);
    } else if (members::previewCommand(command, *preview_, env_, kCaption, this)) {
    } else if (command == QLatin1String("ID_Fermer")) {
        showTab(1);
    } else if (command == QLatin1String("ID_Enregistrer")) {
        post();
    }
}

void registerAllocationView(
    const std::function<void(int navigatorId, const QString& view, AllocationWindowFactory)>& add) {
    add(100, u("Règlements"),
        [](const members::MemberWindowEnvironment& env,
           AllocationWindow::CurrentMember currentMember, QWidget* parent) {
            auto* window = new AllocationWindow(env, std::move(currentMember), parent);
            return members::MemberHostedWindow{window, &window->sheet(), nullptr, {}};
        });
}

}  // namespace qm::payments
