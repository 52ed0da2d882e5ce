#include "payments/windows/batch_sheet_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/services/clock.h"
#include "core/services/message_service.h"
#include "data/connection.h"
#include "data/query.h"
#include "members/member_settings.h"
#include "members/statistics/statistics_period.h"
#include "members/windows/field_tool_bar.h"
#include "members/windows/statistics_bar_fields.h"
#include "output/document_layout.h"
#include "output/list_printing.h"
#include "payments/batches/batch_statements.h"
#include "payments/batches/sepa_runs.h"
#include "payments/batches/transfer_batches.h"
#include "rules/settings_reads.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/model/list/list_printable.h"
#include "ui/model/panel/item_types.h"
#include "ui/model/panel/list_filter_headers.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/output_view/email_dialog.h"
#include "ui/widgets/output_view/preview_view.h"
#include "ui/widgets/output_view/qt_file_chooser.h"
#include "ui/widgets/panel_view/panel_view.h"
#include "ui/widgets/window_commands.h"

namespace qm::payments {

namespace {

using namespace ui::ItemType;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// A batch of the hook that runs a function of the window.
class WindowBatch : public ui::PaymentBatch {
public:
    explicit WindowBatch(std::function<void()> run) : run_(std::move(run)) {}
    void run(const QString&, ui::SheetBase&, ui::ActivityListState&) override { run_(); }

private:
    std::function<void()> run_;
};

const core::Clock& clockOf(const core::Services& services) {
    static const core::SystemClock system;
    return services.clock ? static_cast<const core::Clock&>(*services.clock) : system;
}

}  // namespace

void BatchSheet::onMenuAction(const QString& command, bool) {
    window_.onMenuAction(command);
}

void BatchSheet::onMenuRefresh() {
    window_.onMenuRefresh();
}

void BatchSheet::onfaColSort(int column) {
    window_.setSortColumn(column & 0xFF);
}

void BatchSheet::onModeChanged(ui::FormMode, ui::Origin origin) {
    if (origin == ui::Origin::User)
        window_.onMenuRefresh();
}

BatchSheetWindow::BatchSheetWindow(BatchSheetKind kind,
                                   const activity::ActivityWindowEnvironment& env, QWidget* parent)
    : QWidget(parent),
      kind_(kind),
      def_(batchSheetDef(kind)),
      env_(env),
      sheet_(*this),
      batches_(env.services.message) {
    setObjectName(def_.formName);
    setWindowTitle(def_.caption);
    ownFiles_ = std::make_unique<ui::QtFileChooser>(this);
    files_ = ownFiles_.get();
    sheet_.setCaption(def_.caption);
    sheet_.setNavigatorId(def_.navigatorId);
    sortColumn_ = def_.sortColumn;
    state_.bBusy = true;
    batches_.setHandler(def_.batchItem, std::make_shared<WindowBatch>([this] { runBatch(); }));

    const members::MemberSettings names = members::loadMemberSettings(*env_.conn);
    columns_ = batchColumns(env_.conn->dialect(), kind_,
                            {{QStringLiteral("OD_matricule2"), names.numberCaption},
                             {QStringLiteral("OD_agence2"), names.agencyCaption},
                             {QStringLiteral("OD_secteur2"), names.sectorCaption},
                             {QStringLiteral("OD_service2"), names.serviceCaption},
                             {QStringLiteral("OD_etage2"), names.floorCaption},
                             {QStringLiteral("OD_categorie2"), names.categoryCaption},
                             {QStringLiteral("OD_type_contrat2"), names.contractCaption}});
    buildStrips();

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSActiveTabs1"));
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < 3; ++i) {
        auto* bar = new members::FieldToolBar(&strips_[size_t(i)]);
        bar->setObjectName(QStringLiteral("SmartUI1_%1").arg(i));
        for (const char* key :
             {"date_debut", "date_fin", "InscriptionsDate", "EtatDate", "PrélèvementsDate"})
            if (strips_[size_t(i)].item(u(key)))
                members::addDateField(*bar, strips_[size_t(i)], u(key));
        layout->addWidget(bar);
    }
    list_ = new ui::VsFlexGroup;
    list_->setObjectName(QStringLiteral("VsFlexGroup1"));
    list_->setHostName(objectName());
    list_->setHost(this);
    list_->setStatusBar(env_.session.statusBar);
    list_->FlexGrid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (env_.services.settings)
        list_->applySelectionColours(*env_.services.settings);
    list_->setSortHandler([this](int column) { sheet_.onfaColSort(column); });
    layout->addWidget(list_, 1);
    tabs_->addTab(page, QStringLiteral("Liste"));
    tabs_->addTab(new QWidget, QString());
    tabs_->setTabVisible(1, false);
    preview_ = new ui::PreviewView;
    preview_->setObjectName(QStringLiteral("vp"));
    tabs_->addTab(preview_, u("Aperçu"));
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(tabs_);

    for (ui::Panel& strip : strips_) {
        connect(&strip, &ui::Panel::clicked, this,
                [this](ui::PanelItem* item) { itemClicked(item); });
        connect(&strip, &ui::Panel::valueCommitted, this, [this](ui::PanelItem* item) {
            if (!state_.bBusy && item && item->key().toLower().contains(QStringLiteral("date")))
                onMenuAction(QStringLiteral("ID_Actualiser"));
        });
    }
    connect(tabs_, &QTabWidget::currentChanged, this,
            [this](int index) { sheet_.setMode(ui::FormMode(index + 1), ui::Origin::User); });

    queryList();
    state_.bBusy = false;
    // From the next refresh on, the modules as this edition collects them.
    if (kind_ == BatchSheetKind::DirectDebits) {
        modulesLoaded_ = true;
        for (const BatchModule& m : batchModules(kind_, true)) {
            ui::PanelItem* item = strips_[2].item(m.code);
            item->setChecked(m.ticked);
            item->setVisible(m.shown);
        }
    }
    showTab(1);
    if (env_.session.statusBar)
        env_.session.statusBar->countOpenModule(true);
}

BatchSheetWindow::~BatchSheetWindow() = default;

QList<ui::ColumnEntry> BatchSheetWindow::entries() const {
    QList<ui::ColumnEntry> e;
    for (const BatchColumn& c : columns_) e.append(c.entry);
    return e;
}

void BatchSheetWindow::buildStrips() {
    const QDate today = clockOf(env_.services).today();
    const QString todayText = core::formatFrenchDate(today);
    data::Connection& conn = *env_.conn;

    ui::Panel& s0 = strips_[0];
    s0.add(Heading);
    s0.add(Button, QStringLiteral("ID_Unload"))->setTooltip(QStringLiteral("Fermer (Ctrl+F4)"));
    s0.add(Separator);
    s0.add(Heading, {}, def_.caption)->setBold(true);
    s0.add(Heading, {}, QStringLiteral("du"));
    const QDate start = members::statistics::activitiesPeriod(conn).from;
    s0.add(TextDropDown, QStringLiteral("date_debut"))
        ->setValue(start.isValid() ? core::formatFrenchDate(start) : QString());
    s0.add(Heading, {}, QStringLiteral("au"));
    s0.add(TextDropDown, QStringLiteral("date_fin"))->setValue(todayText);
    ui::PanelItem* chooser =
        s0.add(DropDownMenu, QStringLiteral("Colonnes"), QStringLiteral(" Colonnes "));
    chooser->addSubItem(MenuTick, QStringLiteral("ne_pas_actualiser"),
                        QStringLiteral("Ne pas actualiser"));
    chooser->addSubItem(Separator);
    for (const BatchColumnGroup& g : batchColumnGroups()) {
        ui::PanelItem* group = chooser->addSubItem(MenuCommand, g.key, g.caption);
        for (const BatchColumn& c : columns_) {
            if (c.group != g.key)
                continue;
            const QString caption = c.entry.caption;
            ui::PanelItem* entry =
                group->addSubItem(MenuTick, caption, QString(caption).replace(u'\n', u' '));
            entry->setChecked(members::storedTick(env_.services.settings, def_.caption, caption));
            entry->setVisible(c.offered);
            if (c.separatorAfter)
                group->addSubItem(Separator);
        }
    }
    ui::PanelItem* print = s0.add(SplitButton, QStringLiteral("Liste"), QStringLiteral(" Etat"));
    print->setTooltip(u("Etat instantané"));
    print->addSubItem(MenuOption, QStringLiteral("PORTRAIT"), QStringLiteral("Portrait"))
        ->setChecked(true);
    print->addSubItem(MenuOption, {}, QStringLiteral("Paysage"));
    ui::PanelItem* detail = s0.add(Button, u("ID_Aperçu"), def_.detailCaption);
    detail->setTooltip(u("Aperçu du décompte"));
    detail->setVisible(false);

    ui::Panel& s1 = strips_[1];
    s1.add(Heading);
    s1.add(Heading, {}, QStringLiteral("Prestations"));
    ui::PanelItem* period = s1.add(DropDownMenu, QStringLiteral("Inscriptions"));
    const ui::RegistrationPeriod chosen =
        ui::registrationPeriodFromSetting(rules::getLicenceSetting(conn, u("INSCRIPTIONS_aperçu")));
    for (const auto& [p, caption] : {std::pair{ui::RegistrationPeriod::All, " Toutes"},
                                     std::pair{ui::RegistrationPeriod::Day, " Jour"},
                                     std::pair{ui::RegistrationPeriod::Week, " Semaine"},
                                     std::pair{ui::RegistrationPeriod::Month, " Mois"}})
        period->addSubItem(MenuOption, ui::registrationPeriodItem(p), u(caption))
            ->setChecked(p == chosen);
    s1.add(Heading, QStringLiteral("InscriptionsDu"), QStringLiteral("du"));
    s1.add(TextDropDown, QStringLiteral("InscriptionsDate"))->setValue(todayText);
    ui::PanelItem* rest = s1.add(ToggleButton, QStringLiteral("reste"), u("Non soldées"));
    rest->setChecked(true);
    rest->setEnabled(false);
    rest->setTooltip(u("Règlements non soldés"));
    s1.add(Separator);
    s1.add(Heading, {}, QStringLiteral("Etat"));
    ui::PanelItem* state = s1.add(DropDownMenu, QStringLiteral("Etat"), QStringLiteral(" Tout "));
    state->addSubItem(MenuOption, QStringLiteral("EtatTout"), QStringLiteral(" Tout"))
        ->setChecked(true);
    state->addSubItem(MenuOption, QStringLiteral("EtatenCours"), QStringLiteral("En cours"))
        ->setVisible(false);
    state->addSubItem(MenuOption, u("EtatAccepté"), u(" Livré"))->setVisible(false);
    state->addSubItem(MenuOption, u("EtatRefusé"), u(" Refusé"))->setVisible(false);
    state->addSubItem(MenuOption, def_.stateItem, def_.stateCaption);
    s1.add(TextDropDown, QStringLiteral("EtatDate"));
    s1.add(Separator);
    ui::PanelItem* filter =
        s1.add(ToggleButton, QStringLiteral("filtrer"), QStringLiteral("Filtrer"));
    filter->setTooltip(u("Filter à partir d'une cellule"));
    s1.add(Button, u("SélectionnerTout"), u("Sélectionner tout"));
    s1.add(Separator);
    s1.add(Button, def_.batchItem, def_.batchCaption);
    if (kind_ == BatchSheetKind::DirectDebits) {
        s1.add(Heading, {}, QStringLiteral("au"));
        s1.add(TextDropDown, u("PrélèvementsDate"))->setValue(todayText);
    }
    ui::ApplyRegistrationDateFilter(s1, *period, ui::ReferenceDate::Hidden);
    ui::ApplyStateFilter(s1, *state, true, kind_ == BatchSheetKind::DirectDebits);

    ui::Panel& s2 = strips_[2];
    s2.add(Heading);
    s2.add(Heading, {}, QStringLiteral("Modules"));
    for (const BatchModule& m : batchModules(kind_, false)) {
        s2.add(Separator);
        s2.add(CheckBox, m.code, m.caption)->setChecked(m.ticked);
    }
}

BatchSheetFilters BatchSheetWindow::filters() const {
    BatchSheetFilters f;
    const ui::Panel& s0 = strips_[0];
    const ui::Panel& s1 = strips_[1];
    f.periodStart = core::readDate(s0.text(QStringLiteral("date_debut")));
    f.periodEnd = core::readDate(s0.text(QStringLiteral("date_fin")));
    f.registrations =
        ui::chosenRegistrationPeriod(s1.isChecked(QStringLiteral("InscriptionsJour")),
                                     s1.isChecked(QStringLiteral("InscriptionsSemaine")),
                                     s1.isChecked(QStringLiteral("InscriptionsMois")));
    f.reference = core::readDate(s1.text(QStringLiteral("InscriptionsDate")));
    f.batchState = s1.isChecked(def_.stateItem);
    f.batchDate = core::readDate(s1.text(QStringLiteral("EtatDate")));
    for (const BatchModule& m : batchModules(kind_, modulesLoaded_))
        if (m.read && strips_[2].isChecked(m.code))
            f.modules << m.code;
    if (kind_ == BatchSheetKind::DirectDebits)
        f.collectionDate = core::readDate(s1.text(u("PrélèvementsDate")));
    return f;
}

void BatchSheetWindow::queryList() {
    QSet<QString> unticked;
    for (const BatchColumn& c : columns_)
        if (!c.group.isEmpty() &&
            !members::storedTick(env_.services.settings, def_.caption, c.entry.caption))
            unticked.insert(c.entry.caption);
    ui::SelectionFilter cell;
    cell.active = state_.bFilter;
    cell.column = state_.iFilterColumn;
    cell.value = filterValue_;
    const ui::GridLoadRequest request = buildBatchSheetQuery(
        env_.conn->dialect(), kind_, columns_, unticked, filters(), clockOf(env_.services), cell);
    ui::GridLoadResult result =
        ui::loadGridFromQuery(*env_.conn, request, env_.services.macros, env_.services.message);
    const int current = list_->list().currentColumn();
    list_->setData(std::move(result.data));
    const ui::Panel& s0 = strips_[0];
    auto ticked = [&s0](const QString& key) -> std::optional<bool> {
        const ui::PanelItem* entry = s0.item(key);
        if (!entry || entry->itemType() != MenuTick)
            return std::nullopt;
        return entry->isChecked();
    };
    list_->list().applyColumnChooser(ticked);
    list_->list().applySideBarVisibility(ticked);
    list_->list().setCurrentColumn(sortColumn_);
    list_->Update();
    list_->list().setCurrentColumn(current);
    list_->selectRowByKey(state_.lEnr);
}

void BatchSheetWindow::showTab(int tab) {
    tabs_->blockSignals(true);
    tabs_->setCurrentIndex(tab - 1);
    tabs_->blockSignals(false);
    sheet_.setMode(ui::FormMode(tab));
    onMenuRefresh();
}

void BatchSheetWindow::onMenuRefresh() {
    if (!env_.session.band)
        return;
    ui::listStandardCommands(*env_.session.band, false);
    if (sheet_.mode() == 1) {
        if (env_.session.gestionFound)
            env_.session.band->enableItems({QStringLiteral("ID_Actualiser")}, true);
        env_.session.band->enableItems({u("ID_Aperçu")}, true);
    } else {
        env_.session.band->enableItems(
            {QStringLiteral("ID_Imprimer"), QStringLiteral("ID_Pdf"), QStringLiteral("ID_Fermer")},
            true);
    }
}

void BatchSheetWindow::onMenuAction(const QString& command) {
    if (command == QLatin1String("ID_Actualiser")) {
        state_.lEnr = list_->list().firstSelectedKey();
        queryList();
        onMenuRefresh();
    } else if (command == QLatin1String("ID_Fermer")) {
        showTab(1);
        list_->FlexGrid()->setFocus();
    } else if (command == u("ID_Aperçu")) {
        if (list_->list().firstSelectedKey() == 0)
            return;
        onEdition();
        showTab(3);
    } else if (command == QLatin1String("ID_Imprimer")) {
        ui::printPreview(*preview_, env_.services.message, def_.caption);
    } else if (command == QLatin1String("ID_Pdf")) {
        if (preview_->documentLayout()) {
            output::DocumentMailer pdf({}, env_.services, files_);
            pdf.saveAsPdf(*preview_->documentLayout());
        }
    }
}

void BatchSheetWindow::onEdition(qint64 member, const QString& date) {
    BatchStatementRequest request;
    request.selected = list_->list().selectedKeys();
    request.member = member;
    request.date = date;
    request.sheetCaption = def_.caption;
    const core::Clock& clock = clockOf(env_.services);
    BatchStatement statement =
        kind_ == BatchSheetKind::Transfers
            ? BuildTransferStatement(*env_.conn, clock, env_.services.macros, request,
                                     env_.services.status)
            : BuildDebitStatement(*env_.conn, clock, request, env_.services.status);
    preview_->setDocument(std::move(statement.document));
    if (!statement.macroError.isEmpty() && env_.services.message)
        env_.services.message->timedMsgBox(
            statement.macroError +
                QStringLiteral("\n\nLes cellules concernées du décompte restent vides."),
            core::MsgKind::Ok, core::MsgAnswer::Ok, def_.caption, 30);
}

void BatchSheetWindow::printList() {
    ui::GroupedList& list = list_->list();
    if (list.recordCount() == 0)
        return;
    const ui::Panel& s0 = strips_[0];
    const ui::Panel& s1 = strips_[1];
    auto shortDate = [](const QString& text) {
        const QDate d = core::readDate(text);
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : text;
    };
    QStringList lines{def_.caption + QStringLiteral(" du ") +
                      shortDate(s0.text(QStringLiteral("date_debut"))) + QStringLiteral(" au ") +
                      shortDate(s0.text(QStringLiteral("date_fin")))};
    if (state_.bFilter)
        lines
            << QStringLiteral(" Filtre : (%1)").arg(s1.item(QStringLiteral("filtrer"))->caption());
    QString period = QStringLiteral("Toutes");
    for (const auto& [key, word] :
         {std::pair{"InscriptionsJour", "Jour"}, std::pair{"InscriptionsSemaine", "Semaine"},
          std::pair{"InscriptionsMois", "Mois"}})
        if (s1.isChecked(QString::fromLatin1(key)))
            period = QString::fromLatin1(word);
    lines << QStringLiteral("Inscriptions : (%1)").arg(period);
    const QString stateText = s1.text(QStringLiteral("Etat")).trimmed();
    if (!stateText.isEmpty())
        lines << QStringLiteral("Etat : ") + stateText;
    output::ListPrintSettings settings;
    if (!s0.isChecked(QStringLiteral("PORTRAIT")))
        settings.orientation = QPageLayout::Landscape;
    std::unique_ptr<output::Document> document =
        output::printList(ui::printableList(list), lines.join(u'\n'), output::FrameSettings{},
                          settings, env_.services.status);
    if (!document)
        return;
    preview_->setDocument(std::move(*document));
    showTab(3);
}

void BatchSheetWindow::itemClicked(ui::PanelItem* item) {
    if (!item || state_.bBusy)
        return;
    const QString key = item->key();
    ui::Panel& s1 = strips_[1];
    ui::GroupedList& list = list_->list();
    if (key == QLatin1String("Liste")) {
        printList();
    } else if (key.contains(u("ID_Aperçu"))) {
        if (list.firstSelectedKey() != 0)
            onMenuAction(u("ID_Aperçu"));
    } else if (key == QLatin1String("ID_Unload")) {
        if (env_.session.statusBar)
            env_.session.statusBar->countOpenModule(false);
        state_.bBusy = true;
        sheet_.requestUnload(1);
    } else if (kind_ == BatchSheetKind::DirectDebits && strips_[2].item(key) &&
               item->itemType() == CheckBox) {
        queryList();
    } else if (key.startsWith(QStringLiteral("Inscriptions")) && item->itemType() == MenuOption) {
        ui::ApplyRegistrationDateFilter(s1, *s1.item(QStringLiteral("Inscriptions")),
                                        ui::ReferenceDate::Hidden);
        onMenuAction(QStringLiteral("ID_Actualiser"));
    } else if (key == QLatin1String("EtatTout") || key == def_.stateItem) {
        ui::ApplyStateFilter(s1, *s1.item(QStringLiteral("Etat")), true,
                             kind_ == BatchSheetKind::DirectDebits);
        onMenuAction(QStringLiteral("ID_Actualiser"));
    } else if (key == u("SélectionnerTout")) {
        list.selectAllRecords();
        list_->refresh();
    } else if (key == QLatin1String("reste")) {
        onMenuAction(QStringLiteral("ID_Actualiser"));
    } else if (key == QLatin1String("filtrer")) {
        if (state_.bFilter) {
            state_.bFilter = false;
            state_.iFilterColumn = 0;
            state_.sFilterValue.clear();
            item->setCaption(QStringLiteral("Filtrer"));
            item->setChecked(false);
            onMenuAction(QStringLiteral("ID_Actualiser"));
            return;
        }
        const std::optional<ui::CellFilter> cell =
            ui::filterFromCell(list, list.currentRow(), list.currentColumn(), entries());
        if (!cell) {
            item->setChecked(false);
            return;
        }
        state_.bFilter = true;
        state_.iFilterColumn = cell->filter.column;
        const BatchColumn& column = columns_[cell->filter.column];
        // The typed value is compared; the text keeps what the cell showed, decimal point first.
        filterValue_ = cell->filter.value;
        QString value = list.cellText(list.currentRow(), list.currentColumn());
        if (column.entry.type == u'N')
            value.replace(u',', u'.');
        state_.sFilterValue = value;
        item->setCaption(cell->caption);
        item->setChecked(true);
        onMenuAction(QStringLiteral("ID_Actualiser"));
    } else if (key == def_.batchItem) {
        batches_.start(key, sheet_, state_);
    } else if (item->itemType() == MenuTick &&
               std::any_of(columns_.begin(), columns_.end(),
                           [&key](const BatchColumn& c) { return c.entry.caption == key; })) {
        members::storeTick(env_.services.settings, def_.caption, key, item->isChecked());
        queryList();
    }
}

void BatchSheetWindow::runBatch() {
    data::Connection& conn = *env_.conn;
    core::MessageService* messages = env_.services.message;
    const core::Clock& clock = clockOf(env_.services);
    ui::GroupedList& list = list_->list();
    const QList<qint64> keys = list.selectedKeys();
    const bool debits = kind_ == BatchSheetKind::DirectDebits;
    BatchDialog dialog(conn, debits ? BatchDialog::Kind::DirectDebit : BatchDialog::Kind::Transfer,
                       clock.today());
    if (!debits) {
        dialog.setRowsCaption(QStringLiteral("Virements SEPA"));
    } else {
        list_->setEnabled(false);
        // The registrations a debit can collect, and those of 500 € or more in the list.
        QList<DebitListRow> rows;
        const int amountColumn = int(columns_.size()) - 1;
        for (int row = 0; row < list.displayRowCount(); ++row) {
            const qint64 key = list.rowKey(row);
            if (key != 0 && list.isRowSelected(row))
                rows.append({key, list.cellValue(row, amountColumn).value<core::Money>()});
        }
        const DebitCount counted = countDirectDebits(conn, rows);
        if (counted.count == 0) {
            list_->setEnabled(true);
            return;
        }
        if (counted.large > 0 && messages &&
            messages->timedMsgBox(largeDebitWarning(counted.large), core::MsgKind::YesNo,
                                  core::MsgAnswer::No, QStringLiteral("Confirmation"),
                                  30) != core::MsgAnswer::Yes) {
            list_->setEnabled(true);
            return;
        }
        dialog.setDateText(strips_[1].text(u("PrélèvementsDate")));
        dialog.setRowsCaption(debitRowsCaption(counted.count));
    }
    const bool confirmed = showDialog ? showDialog(dialog) : [&] {
        BatchDialogWindow window(dialog, this);
        window.exec();
        return dialog.isConfirmed();
    }();
    if (confirmed && messages) {
        state_.bBatchDone = true;
        BatchStatementMailer::Setup setup;
        setup.kind = kind_;
        setup.mail.emailingFolder = rules::getLicenceSetting(conn, QStringLiteral("EMAILING"));
        setup.mail.channel = rules::isGmailEnabled(conn) ? output::MailChannel::Smtp
                                                         : output::MailChannel::DesktopClient;
        setup.files = files_;
        setup.edition = edition_;
        setup.selected = keys;
        BatchStatementMailer mailer(conn, env_.services, setup, [this](output::EmailForm& form) {
            if (showMailForm) {
                showMailForm(form);
                return;
            }
            ui::EmailDialog dialog(form, this);
            dialog.exec();
        });
        SepaRunContext context{conn, *messages, clock, &mailer};
        const SepaRunOutcome outcome =
            debits ? WriteSepaDirectDebit(context, dialog.values(), keys)
                   : WriteSepaCreditTransfer(context, dialog.values(), keys);
        mailReport_ = mailer.report();
        if (outcome.status == SepaRunOutcome::Status::Committed)
            onMenuAction(QStringLiteral("ID_Actualiser"));
    }
    if (debits) {
        // The direct-debit sheet closes after its dialog, confirmed or not.
        list_->setEnabled(true);
        itemClicked(strips_[0].item(QStringLiteral("ID_Unload")));
    }
}

BatchDialogWindow::BatchDialogWindow(BatchDialog& dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog) {
    setObjectName(dialog.kind() == BatchDialog::Kind::Transfer ? QStringLiteral("frmVirements")
                                                               : u("frmPrélèvements"));
    setWindowTitle(dialog.caption());
    view_ = new ui::PanelView(&dialog_.panel(), ui::PanelView::ViewStyle::Record);
    auto* ok = new QPushButton(QStringLiteral("Valider"));
    auto* cancel = new QPushButton(QStringLiteral("Abandon"));
    ok->setObjectName(QStringLiteral("Command1_0"));
    cancel->setObjectName(QStringLiteral("Command1_1"));
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (view_->commitEdit() && dialog_.confirm())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(380, 300);
}

void registerBatchWindows(
    const std::function<void(int navigatorId, activity::ActivityWindowFactory)>& add) {
    for (BatchSheetKind kind : {BatchSheetKind::Transfers, BatchSheetKind::DirectDebits})
        add(batchSheetDef(kind).navigatorId,
            [kind](const activity::ActivityWindowEnvironment& env, QWidget* parent) {
                auto* window = new BatchSheetWindow(kind, env, parent);
                return activity::ActivityHostedWindow{window, &window->sheet(), nullptr, {}};
            });
}

}  // namespace qm::payments
