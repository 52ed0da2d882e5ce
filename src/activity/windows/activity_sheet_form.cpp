#include "activity/windows/activity_sheet_form.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHeaderView>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "activity/framework/list_query.h"
#include "activity/framework/merge_records.h"
#include "activity/framework/statement_data.h"
#include "activity/shared_rules.h"
#include "activity/windows/activity_list_bars.h"
#include "activity/windows/activity_list_toolbar.h"
#include "activity/windows/activity_list_window.h"
#include "activity/windows/activity_payments_panel.h"
#include "activity/windows/activity_sheet_panel.h"
#include "activity/windows/band_title.h"
#include "core/services/message_service.h"
#include "core/services/status_service.h"
#include "output/document_mailer.h"
#include "output/file_dialogs.h"
#include "output/merge_service.h"
#include "output/registration_statement.h"
#include "rules/activity_registry/activity_registry.h"
#include "rules/expression.h"
#include "rules/settings_reads.h"
#include "rules/states.h"
#include "ui/model/commands/command_modes.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/model/loader/grid_loader.h"
#include "ui/model/panel/item_types.h"
#include "ui/model/panel/list_filter_headers.h"
#include "ui/model/panel/sheet_items.h"
#include "ui/widgets/form_frame.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/output_view/preview_view.h"
#include "ui/widgets/output_view/qt_file_chooser.h"
#include "ui/widgets/panel_view/panel_view.h"
#include "ui/widgets/panel_view/sheet_style.h"

namespace qm::activity {

namespace {

using framework::SheetController;

const QString kCheckTitle = QString::fromUtf8("Contrôle de la saisie");
const QString kMember = QStringLiteral("ACTIVITE_matricule");
const QString kRegistered = QStringLiteral("ACTIVITE_inscription");
constexpr int kPages = 4;

const QStringList& pageCaptions() {
    static const QStringList captions = {QString::fromUtf8("Activité"), QString::fromUtf8("Coûts"),
                                         QString::fromUtf8("Règlements"),
                                         QString::fromUtf8("Echéancier")};
    return captions;
}

// The window's caption from the registry: its sheet's own, else the activity's, else its
// module's name; the activity code only when the registry names nothing.
QString windowCaption(const framework::SheetRules& rules) {
    const rules::ActivityDescriptor& a = rules.descriptor();
    if (!a.sheets.isEmpty() && !a.sheets.first().caption.isEmpty())
        return a.sheets.first().caption;
    if (!a.caption.isEmpty())
        return a.caption;
    if (a.hasModule && !a.module.name.isEmpty())
        return a.module.name;
    return rules.sheet().caption;
}

}  // namespace

// ----- the window interface

ActivitySheetWindow::ActivitySheetWindow(ActivitySheetForm& form) : form_(form) {}

void ActivitySheetWindow::onMenuAction(const QString& command, bool) {
    form_.onMenuAction(command);
}

void ActivitySheetWindow::onMenuRefresh() {
    form_.onMenuRefresh();
}

void ActivitySheetWindow::onQuery() {
    form_.onQuery();
}

void ActivitySheetWindow::onEdition() {
    form_.onEdition();
}

void ActivitySheetWindow::onWord() {
    form_.onWord();
}

std::optional<core::CheckFailure> ActivitySheetWindow::onControle(int shownPage) {
    return form_.onControle(shownPage);
}

bool ActivitySheetWindow::takePickedMember(const QString& member) {
    return form_.takePickedMember(member);
}

void ActivitySheetWindow::onModeChanged(ui::FormMode, ui::Origin origin) {
    if (origin == ui::Origin::User)
        form_.userTabChanged();
}

// ----- the window

ActivitySheetForm::ActivitySheetForm(ActivityContext& ctx, framework::SheetRules& rules,
                                     WindowSession session,
                                     std::function<void(const QString&)> askMember,
                                     framework::PostingService* posting, QWidget* parent)
    : QWidget(parent),
      ctx_(ctx),
      rules_(rules),
      session_(session),
      askMember_(std::move(askMember)),
      sheet_(*this) {
    const framework::SheetDescriptor& d = rules_.sheet();
    const auto& sheets = rules_.descriptor().sheets;
    setObjectName(sheets.isEmpty() ? d.caption : sheets.first().form);
    caption_ = windowCaption(rules_);
    setWindowTitle(caption_);
    sheet_.setCaption(caption_);
    if (!sheets.isEmpty())
        sheet_.setNavigatorId(sheets.first().navigatorId);
    sheet_.setPageCount(kPages);
    controller_ = std::make_unique<SheetController>(ctx_, rules_, posting);
    buildActivityPanel(activity_, d);
    addProductInfo(activity_, d);
    for (ui::Panel* p : {&activity_, &controller_->costsPanel(), &controller_->paymentsPanel(),
                         &controller_->schedulePanel()})
        ui::applySheetStyle(*p);

    dataFolder_ = ctx_.conn.target().location();
    frame_ = new ui::FormFrame(sheet_, this);
    buildBars();

    list_ = new ui::VsFlexGroup;
    list_->setHostName(objectName());
    list_->setHost(this);
    list_->setReadOnlyUser(session_.readOnlyUser);
    list_->setStatusBar(session_.statusBar);
    if (ctx_.services.settings)
        list_->applySelectionColours(*ctx_.services.settings);
    frame_->setListView(list_);

    pages_ = new QTabWidget;
    ui::Panel* panels[kPages] = {&activity_, &controller_->costsPanel(),
                                 &controller_->paymentsPanel(), &controller_->schedulePanel()};
    for (int i = 0; i < kPages; ++i) {
        views_[size_t(i)] = new ui::PanelView(panels[i], ui::PanelView::ViewStyle::Record);
        pages_->addTab(views_[size_t(i)], pageCaptions()[i]);
    }
    recap_ = new QTreeWidget;
    recap_->setHeaderLabel(QString::fromUtf8("Récapitulatif"));
    recap_->setMinimumWidth(260);
    recap_->setRootIsDecorated(false);
    frame_->setRecordPages(pages_, recap_);

    preview_ = new ui::PreviewView;
    ownFiles_ = std::make_unique<ui::QtFileChooser>(this);
    files_ = ownFiles_.get();
    frame_->setPreviewView(preview_);
    listWindow_->wire(*frame_, *list_, *preview_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);

    connect(&sheet_, &ui::ActivitySheetBase::pageChanged, this,
            [this](int, ui::Origin) { onMenuRefresh(); });
    connect(&activity_, &ui::Panel::valueChanged, this, &ActivitySheetForm::itemValue);
    // An entry whose caption another entry shares leaves the text as it was: its key decides.
    connect(&activity_, &ui::Panel::valueCommitted, this, [this](ui::PanelItem* item) {
        const framework::SheetDescriptor& d = rules_.sheet();
        const bool product =
            item->key() == d.product.column || (d.hasFormula && item->key() == d.formula.column);
        const ui::PanelItem* entry = activity_.chosenEntry();
        if (product && entry && entry->owner() == item && entry->key() != item->tag().toString())
            itemValue(item, ui::Origin::User);
    });
    connect(&activity_, &ui::Panel::checkedChanged, this, &ActivitySheetForm::itemTicked);
    connect(&activity_, &ui::Panel::listOpening, this, [this](ui::PanelItem* item, bool& cancel) {
        if (!controller_->isEditing())
            cancel = true;
        else
            fillList(item);
    });
    connect(&activity_, &ui::Panel::buttonPressed, this, [this](ui::PanelItem* item) {
        if (item->key().compare(kMember, Qt::CaseInsensitive) != 0 || !controller_->isEditing())
            return;
        // The member comes from the register: it is asked there, and handed back.
        if (askMember_)
            askMember_(rules_.descriptor().sheets.isEmpty()
                           ? rules_.sheet().code
                           : rules_.descriptor().sheets.first().picks.value(0).label);
    });
    for (ui::Panel* p : panels)
        connect(p, &ui::Panel::editStarting, this, [this](ui::PanelItem* item, ui::EditStart& e) {
            if (!controller_->isEditing())
                ui::flagViewMode(kView, e);
            // The member number is never typed: the register gives it.
            else if (item->key().compare(kMember, Qt::CaseInsensitive) == 0)
                e.cancel = true;
        });
    // A value the item cannot hold (letters in a number, a wrong date) is refused with its reason.
    for (ui::Panel* p : panels)
        connect(p, &ui::Panel::inputRefused, this, [this](ui::PanelItem*, const QString& text) {
            if (ctx_.services.message)
                ctx_.services.message->timedMsgBox(text, core::MsgKind::Ok, core::MsgAnswer::Ok,
                                                   caption_, 30);
        });
    wirePaymentsPage(ctx_, *controller_, [this] { afterEdit(); });
    for (ui::Panel* p : {&controller_->costsPanel(), &controller_->paymentsPanel()})
        connect(p, &ui::Panel::valueCommitted, this, [this] { afterEdit(); });

    loadList();
    list_->selectRowByKey(currentKey_);
    if (session_.statusBar)
        session_.statusBar->countOpenModule(true);
    sheet_.setMode(ui::ListMode);
    onMenuRefresh();
}

ActivitySheetForm::~ActivitySheetForm() {
    // The views read the panels, which go with this object's members.
    delete frame_;
    frame_ = nullptr;
    controller_->close();
    if (session_.statusBar)
        session_.statusBar->countOpenModule(false);
}

QString ActivitySheetForm::formName() const {
    return objectName();
}

void ActivitySheetForm::buildBars() {
    constexpr int kBars = 5;
    for (int i = 0; i < kBars; ++i) {
        ownedBars_.push_back(std::make_unique<ui::Panel>());
        bars_[size_t(i)] = ownedBars_.back().get();
    }
    buildActivityListBars(bars_, rules_.sheet(),
                          readListBarsSetup(ctx_, dataFolder_, rules_.sheet().caption));
    connect(bars_[2], &ui::Panel::buttonPressed, this, [this](ui::PanelItem* item) {
        if (item->key() == QLatin1String("dot"))
            chooseTemplate();
    });
    listWindow_ = std::make_unique<ActivityListWindow>(ctx_, rules_.sheet(), bars_, listForm_,
                                                       listState_, [this] { return files_; });

    for (int i = 0; i < kBars; ++i) {
        // One row of items, its menus (the column chooser, the merge's tick) opening under it.
        frame_->addSideBar(
            new ActivityListToolBar(bars_[size_t(i)], [this] { return ctx_.today(); }));
        frame_->setSideBarTag(i, bars_[size_t(i)]->tag().toString());
        connect(bars_[size_t(i)], &ui::Panel::clicked, this,
                [this, i](ui::PanelItem* item) { sideBarClick(i, item); });
    }
    listForm_.sheet = &sheet_;
    listForm_.sideBars = bars_;
    listForm_.userSettings = ctx_.services.settings;
    listForm_.registryKey = rules_.sheet().caption;
    listForm_.navigator = ctx_.services.navigator;
    listForm_.unload = [this] { sheet_.requestUnload(1000); };
}

void ActivitySheetForm::sideBarClick(int bar, ui::PanelItem* item) {
    if (!item)
        return;
    listForm_.list = &list_->list();
    onActivitySideBarClick(listForm_, &rules_, bar, *item, listState_);
}

// ----- the list

void ActivitySheetForm::onQuery() {
    loadList();
}

void ActivitySheetForm::loadList() {
    listWindow_->load(currentKey_);
}

// ----- commands

void ActivitySheetForm::onMenuAction(const QString& command) {
    if (ctx_.services.status)
        ctx_.services.status->showStatusMessage();
    ui::PanelView* view = views_[size_t(std::max(sheet_.page(), 1) - 1)];
    const bool readOnly = session_.readOnlyUser;
    if (command == QLatin1String("ID_Nouveau")) {
        if (readOnly)
            return;
        controller_->newRegistration();
        currentKey_ = 0;
        showSheet();
    } else if (command == QLatin1String("ID_Modifier") ||
               command == QLatin1String("ID_Visualiser")) {
        if (readOnly && command == QLatin1String("ID_Modifier"))
            return;
        openSheet(command);
    } else if (command == QLatin1String("ID_Enregistrer")) {
        if (!view->commitEdit())
            return;
        save();
    } else if (command == QLatin1String("ID_Annuler")) {
        view->commitEdit(true);
        cancel(session_.quitInProgress && *session_.quitInProgress);
    } else if (command == QLatin1String("ID_Supprimer")) {
        if (!readOnly)
            remove();
    } else if (command == QLatin1String("ID_Actualiser")) {
        if (sheet_.mode() == ui::ListMode) {
            currentKey_ = list_->list().rowKey(list_->list().currentRow());
            loadList();
        } else if (sheet_.mode() == ui::SheetMode && controller_->isEditing()) {
            controller_->refresh();
            afterEdit();
        }
    } else if (command == QString::fromUtf8("ID_Précédent")) {
        goToPage(sheet_.page() - 1, ui::Origin::Program);
    } else if (command == QLatin1String("ID_Suivant")) {
        goToPage(sheet_.page() + 1, ui::Origin::Program);
    } else if (command == QString::fromUtf8("ID_Aperçu")) {
        if (list_->list().selectedKeys().isEmpty())
            return;
        onEdition();
        sheet_.setMode(ui::PreviewMode);
    } else if (command == QLatin1String("ID_Imprimer")) {
        preview_->print();
    } else if (command == QLatin1String("ID_Pdf")) {
        if (preview_->documentLayout()) {
            output::DocumentMailer mailer({}, ctx_.services, files_);
            lastPdf_ = mailer.saveAsPdf(*preview_->documentLayout());
        }
    } else if (command == QLatin1String("ID_Fermer")) {
        sheet_.setMode(ui::ListMode);
    } else if (command == QLatin1String("ID_Participants")) {
        if (listWindow_->participants())
            sheet_.setMode(ui::PreviewMode);
    }
    onMenuRefresh();
}

void ActivitySheetForm::openSheet(const QString& mode) {
    const qint64 key = list_->list().firstSelectedKey();
    if (key == 0)
        return;
    if (!controller_->open(key, mode))
        return;
    currentKey_ = key;
    showSheet();
}

void ActivitySheetForm::showSheet() {
    ++showing_;
    showRegistration(activity_, rules_.sheet(), controller_->registration(), controller_->seats());
    showProductInfo(activity_, rules_.sheet(), controller_->registration());
    --showing_;
    modifiedMark_ = false;
    showRecap();
    activity_.setTag(controller_->isEditing() ? QStringLiteral("X") : QString());
    sheet_.setPage(1);
    pages_->setCurrentIndex(0);
    sheet_.setMode(ui::SheetMode);
    ui::focusSheetItem(activity_, kRegistered);
}

void ActivitySheetForm::backToList() {
    activity_.setTag(QString());
    modifiedMark_ = false;
    sheet_.setPage(1);
    pages_->setCurrentIndex(0);
    sheet_.setMode(ui::ListMode);
}

void ActivitySheetForm::save() {
    if (!controller_->isEditing())
        return;
    const RegistrationSaveResult result = controller_->save();
    if (!result.saved) {
        // The sheet stays in edit on the item the check names.
        if (!result.focusKey.isEmpty()) {
            for (int p = 0; p < kPages; ++p)
                if (ui::Panel* panel = views_[size_t(p)]->panel();
                    panel && panel->item(result.focusKey)) {
                    goToPage(p + 1, ui::Origin::Program);
                    ui::focusSheetItem(*panel, result.focusKey);
                    break;
                }
        }
        return;
    }
    currentKey_ = controller_->registration().enr;
    loadList();
    backToList();
}

void ActivitySheetForm::cancel(bool quitting) {
    if (!controller_->isEditing()) {
        if (!controller_->mode().isEmpty())
            controller_->close();
        backToList();
        if (quitting)
            emit quitContinues();
        return;
    }
    bool byCountdown = false;
    core::MsgAnswer answer = core::MsgAnswer::No;
    if (controller_->isModified() && ctx_.services.message)
        answer = ctx_.services.message->timedMsgBox(
            rules_.sheet().saveQuestion, core::MsgKind::YesNoCancel, core::MsgAnswer::No, caption_,
            ctx_.settings.saveQuestionSeconds, &byCountdown);
    if (answer == core::MsgAnswer::Cancel) {
        if (quitting)
            *session_.quitInProgress = false;
        return;
    }
    if (answer == core::MsgAnswer::Yes) {
        if (quitting)
            *session_.quitInProgress = false;
        save();
        return;
    }
    const bool quitGoesOn = quitting && (!controller_->isModified() || byCountdown);
    if (quitting && !quitGoesOn)
        *session_.quitInProgress = false;
    controller_->close();
    backToList();
    if (quitGoesOn)
        emit quitContinues();
}

void ActivitySheetForm::remove() {
    const QList<qint64> keys = list_->list().selectedKeys();
    if (keys.isEmpty() || !ctx_.services.message)
        return;
    const QString question =
        keys.size() == 1
            ? QString::fromUtf8("Etes-vous certain de détruire cet enregistrement ?\n")
            : QString::fromUtf8("Etes-vous certain de détruire ces enregistrements ?\n");
    if (ctx_.services.message->timedMsgBox(question, core::MsgKind::OkCancel,
                                           core::MsgAnswer::Cancel, caption_,
                                           30) != core::MsgAnswer::Ok)
        return;
    for (qint64 key : keys)
        if (key != 0)
            controller_->store().remove(key);
    loadList();
}

// ----- the pages

bool ActivitySheetForm::goToPage(int page, ui::Origin origin) {
    const int from = sheet_.page();
    if (page < 1 || page > kPages || page == from || !pages_->isTabVisible(page - 1))
        return false;
    // A move forward checks the page being left; a move back never does.
    if (page > from && controller_->isEditing()) {
        if (const std::optional<core::CheckFailure> failure = controller_->check(from)) {
            const int at = failure->page > 0 ? failure->page : from;
            sheet_.setPage(at, origin);
            pages_->setCurrentIndex(at - 1);
            if (ui::Panel* panel = views_[size_t(at - 1)]->panel())
                ui::focusSheetItem(*panel, failure->focusKey);
            if (!failure->message.isEmpty() && ctx_.services.message)
                ctx_.services.message->timedMsgBox(failure->message, core::MsgKind::Ok,
                                                   core::MsgAnswer::Ok, kCheckTitle, 30);
            return false;
        }
    }
    sheet_.setPage(page, origin);
    pages_->setCurrentIndex(page - 1);
    return true;
}

std::optional<core::CheckFailure> ActivitySheetForm::onControle(int page) {
    return controller_->check(page);
}

// ----- the user's edits

bool ActivitySheetForm::takePickedMember(const QString& member) {
    if (!controller_->isEditing())
        return true;
    if (!controller_->pickMember(member))
        return false;
    afterEdit();
    return true;
}

void ActivitySheetForm::itemValue(ui::PanelItem* item, ui::Origin origin) {
    if (showing_ || !item)
        return;
    // The register writes the member number by program when it hands a member back.
    const QString key = item->key();
    const bool member = key.compare(kMember, Qt::CaseInsensitive) == 0;
    if (origin == ui::Origin::Program && !member)
        return;
    if (!controller_->isEditing())
        return;
    const framework::SheetDescriptor& d = rules_.sheet();
    const QString text = item->text();
    if (member) {
        controller_->setMember(text);
    } else if (key == kRegistered) {
        const QDate date = core::readDate(text, ctx_.today());
        if (!date.isValid())
            return;
        controller_->setRegistrationDate(date);
    } else if (key == QLatin1String("ACCORD_date")) {
        controller_->setAccordDate(core::readDate(text, ctx_.today()));
    } else if (key == QLatin1String("ACCORD_etat")) {
        const int state = rules::accordStateCode(text).toInt();
        controller_->setState(state);
        if (state == 1 && !controller_->registration().accordDate.isValid())
            controller_->setAccordDate(ctx_.today());
    } else if (key == d.product.column || (d.hasFormula && key == d.formula.column)) {
        // The entry chosen in the list; for a typed caption, the first entry of that caption
        // whose key differs from the current one.
        qint64 chosen = 0;
        const QString current = item->tag().toString();
        if (const ui::PanelItem* entry = activity_.chosenEntry(); entry && entry->owner() == item)
            chosen = entry->key().toLongLong();
        for (int i = 0; chosen == 0 && i < item->subItemCount(); ++i) {
            const ui::PanelItem* entry = item->subItem(i + 1);
            if (entry->caption() == text && entry->key() != current) {
                chosen = entry->key().toLongLong();
                break;
            }
        }
        if (chosen == 0)
            chosen = current.toLongLong();
        if (key == d.product.column)
            controller_->setProduct(chosen);
        else
            controller_->setFormula(chosen);
    } else if (key == QLatin1String("NOTE")) {
        controller_->setNote(text);
    } else if (const framework::SheetField* field = sheetField(key)) {
        // An amount may be typed as a short sum; it is kept to the cent.
        if (field->kind == framework::SheetField::Kind::Amount)
            controller_->setExtra(key,
                                  QVariant::fromValue(rules::evalMoneyExpression(text).rounded(2)));
        else
            controller_->setExtra(key, text.trimmed());
    } else if (const int row = participantRow(key); row >= 0) {
        if (key.startsWith(QLatin1String("AD_nombre"), Qt::CaseInsensitive))
            controller_->setTickets(row, text);
        else
            controller_->setParticipantNote(row, text);
    } else {
        return;
    }
    afterEdit();
}

void ActivitySheetForm::itemTicked(ui::PanelItem* item, ui::Origin origin) {
    if (showing_ || origin != ui::Origin::User || !item)
        return;
    // A subscriber box is the rules' to tick: a click leaves it unticked, or undone in view mode.
    if (const int box = subscriberRow(item->key()); box >= 0) {
        controller_->dropSubscriber(box);
        ++showing_;
        showRegistration(activity_, rules_.sheet(), controller_->registration(),
                         controller_->seats());
        --showing_;
        return;
    }
    const int option = optionRow(item->key(), rules_.sheet());
    const int row = option >= 0 ? option : participantRow(item->key());
    if (row < 0)
        return;
    if (!controller_->isEditing()) {
        // Only looked at: the tick goes back.
        ++showing_;
        item->setChecked(!item->isChecked());
        --showing_;
        return;
    }
    if (option >= 0)
        controller_->setOptionTicked(row, item->isChecked());
    else
        controller_->setTicked(row, item->isChecked());
    afterEdit();
}

void ActivitySheetForm::fillList(ui::PanelItem* item) {
    const framework::SheetDescriptor& d = rules_.sheet();
    const QString key = item->key();
    const framework::SheetField* field = sheetField(key);
    if (key != d.product.column && !(d.hasFormula && key == d.formula.column) && !field)
        return;
    item->clearSubItems();
    for (const auto& [enr, caption] : rules_.dropDown(ctx_, key, controller_->registration()))
        item->addEntry(caption, field ? QString() : QString::number(enr));
}

const framework::SheetField* ActivitySheetForm::sheetField(const QString& key) const {
    for (const framework::SheetField& field : rules_.sheet().fields)
        if (field.column == key)
            return &field;
    return nullptr;
}

void ActivitySheetForm::afterEdit() {
    ++showing_;
    showRegistration(activity_, rules_.sheet(), controller_->registration(), controller_->seats());
    showProductInfo(activity_, rules_.sheet(), controller_->registration());
    --showing_;
    showRecap();
    if (controller_->isModified() && session_.band)
        ui::markModified(*session_.band, modifiedMark_);
}

void ActivitySheetForm::showRecap() {
    recap_->clear();
    QTreeWidgetItem* parents[8] = {};
    for (const framework::RecapRow& row : controller_->recap(rules_.sheet().countCaption)) {
        const int level = std::clamp(row.level, 0, 7);
        QTreeWidgetItem* parent = level > 0 ? parents[level - 1] : nullptr;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(recap_);
        item->setText(0, row.text);
        QFont font = item->font(0);
        font.setBold(row.bold);
        item->setFont(0, font);
        parents[level] = item;
    }
    recap_->expandAll();
}

// ----- the command band

void ActivitySheetForm::onMenuRefresh() {
    listWindow_->refreshBars();
    if (!session_.band)
        return;
    ui::FormCommandState state;
    state.mode = sheet_.mode();
    state.listRows = list_->list().recordCount();
    state.currentCommand = controller_->mode().isEmpty() ? QString() : controller_->mode();
    state.pagePosition = sheet_.page();
    state.pageCount = kPages;
    state.modified = controller_->isModified();
    state.readOnlyUser = session_.readOnlyUser;
    state.gestionFound = session_.gestionFound;
    ui::setCommandMode(*session_.band, state);
    if (state.mode == ui::SheetMode && controller_->isModified())
        session_.band->enableItems({QStringLiteral("ID_Enregistrer")}, true);
}

void ActivitySheetForm::userTabChanged() {
    // The main tabs follow the commands: a tab chosen by the user goes back to the form's own.
    const ui::FormMode own =
        controller_->isEditing() || controller_->mode() == kView ? ui::SheetMode : ui::ListMode;
    if (sheet_.mode() == own || sheet_.mode() == ui::PreviewMode)
        return;
    QMetaObject::invokeMethod(
        this, [this, own] { sheet_.setMode(own); }, Qt::QueuedConnection);
}

void ActivitySheetForm::setMergeOutput(const QString& outputFolder,
                                       std::function<void(const QString&)> open) {
    mergeFolder_ = outputFolder;
    openMerged_ = std::move(open);
}

void ActivitySheetForm::chooseTemplate() {
    output::FileDialogRequest request = output::templateFileRequest(dataFolder_);
    request.filter = QString::fromUtf8("Modèles de lettre (*.dotx *.docx *.odt *.ott)");
    const QString path = files_->choose(request);
    if (!path.isEmpty())
        bars_[2]->setValue(QStringLiteral("dot"), path, ui::Origin::User);
}

void ActivitySheetForm::onWord() {
    // No template, a template gone, or no registration selected: nothing is done.
    const QString templatePath = bars_[2]->text(QStringLiteral("dot"));
    if (templatePath.isEmpty() || !QFileInfo::exists(templatePath))
        return;
    const QList<qint64> keys = list_->list().selectedKeys();
    if (std::none_of(keys.cbegin(), keys.cend(), [](qint64 k) { return k != 0; }))
        return;
    const ui::PanelItem* word = bars_[2]->item(QStringLiteral("Word"));
    bool keepList = false;
    for (const ui::PanelItem* sub : word->subItems())
        keepList = keepList || (sub->key() == QLatin1String("word_liste") && sub->isChecked());
    const framework::RegistrationMergeData data =
        framework::buildMergeData(ctx_, rules_.sheet(), keys);
    output::MergeService merge(&ctx_.conn, ctx_.services, dataFolder_, mergeFolder_);
    const output::MergeResult result = merge.writeMergeDataFromArray(
        templatePath, data.fields, {}, {}, caption_, data.records, keepList, false);
    if (result.status != output::MergeResult::Status::Merged || result.outputPath.isEmpty())
        return;
    if (openMerged_)
        openMerged_(result.outputPath);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(result.outputPath));
}

void ActivitySheetForm::onEdition() {
    framework::StatementRequest request;
    request.keys = list_->list().selectedKeys();
    request.recap = bars_[0]->isChecked(QString::fromUtf8("Récapitulatif"));
    if (ctx_.services.status)
        ctx_.services.status->showProgress(0, QString::fromUtf8("Aperçu en cours"));
    const QList<framework::RegistrationStatement> statements =
        framework::buildStatements(ctx_, rules_.sheet(), request);
    preview_->setDocument(output::registrationStatements(statements, caption_, ctx_.now()));
    if (ctx_.services.status)
        ctx_.services.status->showStatusMessage();
}

// ----- hosting

namespace {

// Holds what an activity sheet works with for as long as the window lives: the window goes
// first.
class ActivitySheetHost : public QWidget {
public:
    ActivitySheetHost(const ActivityWindowEnvironment& env,
                      std::unique_ptr<framework::SheetRules> sheetRules, QWidget* parent)
        : QWidget(parent), accounting(windowAccounting(env)), rules(std::move(sheetRules)) {
        shared = std::make_unique<DatabaseSharedRules>(*env.conn, env.services.macros);
        context.reset(new ActivityContext{*env.conn, env.services, *accounting.services, *shared,
                                          ActivitySettings::load(*env.conn)});
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    ~ActivitySheetHost() override {
        qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    }

    WindowAccounting accounting;
    std::unique_ptr<framework::SheetRules> rules;
    std::unique_ptr<DatabaseSharedRules> shared;
    std::unique_ptr<ActivityContext> context;
};

}  // namespace

ActivityHostedWindow makeActivitySheetWindow(const ActivityWindowEnvironment& env,
                                             std::unique_ptr<framework::SheetRules> rules,
                                             QWidget* parent) {
    auto* host = new ActivitySheetHost(env, std::move(rules), parent);
    auto* form = new ActivitySheetForm(*host->context, *host->rules, env.session, env.askMember,
                                       host->accounting.posting, host);
    host->layout()->addWidget(form);
    QObject::connect(form, &ActivitySheetForm::quitContinues, host, [quit = env.quitContinues] {
        if (quit)
            quit();
    });
    return ActivityHostedWindow{host, &form->sheet(), &form->activityPanel(),
                                [form] { return form->controller().isEditing(); }};
}

void addActivitySheetWindow(
    const QString& code, const std::function<void(int navigatorId, ActivityWindowFactory)>& add) {
    const rules::ActivityDescriptor* d = rules::findActivity(code);
    if (!d || d->sheets.isEmpty())
        return;
    add(d->sheets.first().navigatorId,
        [code](const ActivityWindowEnvironment& env, QWidget* parent) {
            return makeActivitySheetWindow(env, framework::makeSheetRules(code), parent);
        });
}

}  // namespace qm::activity
