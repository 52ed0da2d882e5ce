#include "members/windows/members_form.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "activity/accounting_services.h"
#include "activity/activity_context.h"
#include "activity/member_pick_handback.h"
#include "activity/shared_rules.h"
#include "core/dates.h"
#include "core/services/message_service.h"
#include "core/services/navigator.h"
#include "core/services/status_service.h"
#include "core/services/user_settings.h"
#include "core/text.h"
#include "data/catalogue/catalogue.h"
#include "data/db_error.h"
#include "members/member_buttons.h"
#include "members/member_checks.h"
#include "members/member_dropdowns.h"
#include "members/member_list_query.h"
#include "members/member_sheet.h"
#include "members/member_sheet_events.h"
#include "members/member_sheet_layout.h"
#include "members/member_sidebar.h"
#include "members/member_usage.h"
#include "members/member_years.h"
#include "members/windows/field_tool_bar.h"
#include "members/windows/staff_list_page.h"
#include "output/document_layout.h"
#include "output/document_render.h"
#include "output/excel_export.h"
#include "output/file_dialogs.h"
#include "output/list_printing.h"
#include "rules/settings_reads.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/commands/command_modes.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/model/list/list_printable.h"
#include "ui/model/panel/input_checks.h"
#include "ui/model/panel/item_types.h"
#include "ui/model/panel/sheet_items.h"
#include "ui/widgets/date_pickers.h"
#include "ui/widgets/form_frame.h"
#include "ui/widgets/list_view/group_bar.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/output_view/preview_view.h"
#include "ui/widgets/output_view/qt_file_chooser.h"
#include "ui/widgets/panel_view/command_band_panel.h"
#include "ui/widgets/panel_view/panel_view.h"
#include "ui/widgets/panel_view/sheet_style.h"

namespace qm::members {

namespace {

using namespace ui::ItemType;

const QString kCaption = QStringLiteral("Adhérents");
const QString kForm = QStringLiteral("frmOD");
const QString kNew = QStringLiteral("ID_Nouveau");
const QString kModify = QStringLiteral("ID_Modifier");
const QString kView = QStringLiteral("ID_Visualiser");
const QString kPeriod = QStringLiteral("date_debut");
const QString kSearch = QStringLiteral("critere");
const QString kSearchColumn = QStringLiteral("champ");
const QString kCheckTitle = QStringLiteral("Contrôle de la saisie");
const QString kSectionsKey = QStringLiteral("Personnalisation/Fiche Signalétique");
const QStringList kStatuses = {
    QStringLiteral("conciergerie"), QStringLiteral("actifs"),    QStringLiteral("tous"),
    QStringLiteral("préretraités"), QStringLiteral("retraités"), QStringLiteral("extérieurs"),
    QStringLiteral("intérim"),      QStringLiteral("suspendus"), QStringLiteral("sortis")};
const QStringList kStatusCaptions = {
    QStringLiteral("Conciergerie"),  QStringLiteral("Actifs"),    QStringLiteral("Tous"),
    QStringLiteral("Pré-retraités"), QStringLiteral("Retraités"), QStringLiteral("Extérieurs"),
    QStringLiteral("Intérimaires"),  QStringLiteral("Suspendus"), QStringLiteral("Sortis")};

constexpr int kMinRowTwips = 255;
constexpr int kMaxRowTwips = 3000;

bool isOn(const QString& text) {
    return core::leadingNumber(text) != 0 ||
           text.compare(QStringLiteral("Vrai"), Qt::CaseInsensitive) == 0 ||
           text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

// The password window of the incomes: asked until the right one or Cancel.
bool passwordWindow(QWidget* owner, const QString& password, core::MessageService* messages) {
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("frmMotdePasse"));
    dialog.setWindowTitle(QStringLiteral("Saisir un mot de passe"));
    auto* form = new QFormLayout(&dialog);
    auto* field = new QLineEdit(&dialog);
    field->setObjectName(QStringLiteral("txtPwd"));
    field->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("&Mot de passe :"), field);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (field->text() == password) {
            dialog.accept();
            return;
        }
        if (messages)
            messages->timedMsgBox(QStringLiteral("Les mots de passe ne sont pas identiques !"),
                                  core::MsgKind::Ok, core::MsgAnswer::Ok,
                                  QStringLiteral("Contrôle"), 30);
        field->selectAll();
        field->setFocus();
    });
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

// ----- the window interface

MembersSheet::MembersSheet(MembersForm& form) : form_(form) {}

void MembersSheet::onMenuAction(const QString& command, bool) {
    form_.onMenuAction(command);
}

void MembersSheet::onMenuRefresh() {
    form_.onMenuRefresh();
}

void MembersSheet::onModeChanged(ui::FormMode, ui::Origin) {
    form_.onMenuRefresh();
}

// ----- building

MembersForm::MembersForm(const MemberWindowEnvironment& env, QWidget* parent)
    : QWidget(parent),
      env_(env),
      clock_(env.services.clock ? env.services.clock : &systemClock_),
      sheet_(*this),
      editor_(*env.conn, *env.services.message, *clock_) {
    setObjectName(kForm);
    setWindowTitle(kCaption);
    sheet_.setCaption(kCaption);
    sheet_.setNavigatorId(kNavigatorId);
    sheet_.setHasFourthTab(true);
    data::Connection& conn = *env_.conn;
    bChargement_ = true;
    settings_ = loadMemberSettings(conn);
    accounting_ = env_.accounting ? env_.accounting(conn)
                                  : std::make_shared<activity::NoAccountingServices>();
    rules_ = std::make_unique<activity::DatabaseSharedRules>(conn, env_.services.macros);
    context_.reset(new activity::ActivityContext{conn, env_.services, *accounting_, *rules_,
                                                 activity::ActivitySettings::load(conn)});

    buildMemberSheet(panel_);
    ui::applyColumnLimits(panel_, *data::Catalogue::instance().table(QStringLiteral("OD")));
    buildMemberTypePanel(type_);
    buildSectionBand(sections_);
    buildAlbumPanel(album_);
    buildBars();
    personaliseMemberSheet(conn, panel_, type_, lower_, settings_);

    frame_ = new ui::FormFrame(sheet_, this);
    list_ = new ui::VsFlexGroup;
    list_->setHostName(kForm);
    list_->setHost(this);
    list_->setReadOnlyUser(env_.readOnlyUser);
    list_->setStatusBar(env_.statusBar);
    list_->commands().setMemberNumberCaption(settings_.numberCaption);
    if (env_.services.settings)
        list_->applySelectionColours(*env_.services.settings);
    frame_->setListView(list_);
    buildSheetPage();
    preview_ = new ui::PreviewView;
    frame_->setPreviewView(preview_);
    staff_ = new StaffListPage(conn);
    frame_->setFourthView(staff_, QStringLiteral("Fichier du personnel"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);

    connectSheet();
    applyPreferences();
    queryList();
    bChargement_ = false;
    sheet_.setMode(ui::ListMode);
    if (env_.statusBar)
        env_.statusBar->countOpenModule(true);
}

MembersForm::~MembersForm() {
    // The frame and its views read the panels and the sheet, which go before QWidget's children.
    delete frame_;
    frame_ = nullptr;
    if (env_.statusBar)
        env_.statusBar->countOpenModule(false);
}

void MembersForm::buildBars() {
    // The upper bar: close, period, columns, print, export, checks, line spacing.
    ui::PanelItem* close = upper_.add(Button, QStringLiteral("ID_Unload"));
    close->setImage(QStringLiteral("Fermer"));
    close->setTooltip(QStringLiteral("Fermer (Ctrl+F4)"));
    upper_.add(Heading, {}, kCaption);
    upper_.add(Heading, {}, QStringLiteral("au"));
    ui::PanelItem* period = upper_.add(TextDropDown, kPeriod);
    period->setDropDown(ui::DropDown::Date);
    const QString today = core::formatFrenchDate(clock_->today());
    period->setValue(today);
    period->setTag(today);
    upper_.add(DropDownMenu, QStringLiteral("Colonnes"), QStringLiteral(" Colonnes "));
    ui::PanelItem* print = upper_.add(SplitButton, QStringLiteral("liste"), QStringLiteral("Etat"));
    print->setTooltip(QStringLiteral("Etat instantané"));
    print->addSubItem(MenuOption, QStringLiteral("orPortrait"), QStringLiteral("Portrait"))
        ->setChecked(true);
    print->addSubItem(MenuOption, QStringLiteral("orPaysage"), QStringLiteral("Paysage"));
    upper_.add(Button, QStringLiteral("REVENU_bouton"))->setVisible(false);
    ui::PanelItem* xls = upper_.add(Button, QStringLiteral("xls"), QStringLiteral(" Excel"));
    xls->setTooltip(QStringLiteral("Exporter les données dans un fichier Excel"));
    ui::PanelItem* checks =
        upper_.add(DropDownMenu, QStringLiteral("Vérifications"), QStringLiteral("Vérifications "));
    checks->addSubItem(MenuCommand, QStringLiteral("CléRIB"), QStringLiteral("Clé RIB"));
    ui::PanelItem* import =
        upper_.add(Button, QStringLiteral("import"), QStringLiteral("Importation"));
    import->setTooltip(QStringLiteral("Importation du fichier du personnel"));
    import->setVisible(false);
    ui::PanelItem* spacing =
        upper_.add(DropDownMenu, QStringLiteral("Interlignes"), QStringLiteral("Interligne"));
    spacing->addSubItem(MenuCommand, QStringLiteral("Interligne"),
                        QStringLiteral(" Interligne standard"));
    spacing->addSubItem(MenuCommand, QStringLiteral("Interligne+"), QStringLiteral(" Augmenter"));
    spacing->addSubItem(MenuCommand, QStringLiteral("Interligne-"), QStringLiteral(" Diminuer"));

    // The columns, their menu and the extra columns of the organisation's macros.
    columns_ = memberColumns(settings_);
    extras_ = loadExtraListSetup(*env_.conn, env_.modulesOnlyUser);
    applyExtraColumns(columns_, extras_);
    core::UserSettings* user = env_.services.settings;
    buildColumnsMenu(
        upper_, columns_, settings_,
        [user](const QString& caption) {
            return user ? user->value(kCaption, caption) : QString();
        },
        [this](const QString& incomeItem) {
            const ui::PanelItem* item = panel_.item(incomeItem);
            return item && !item->isVisible();
        });
    if (isOn(rules::getLicenceSetting(*env_.conn, QStringLiteral("OD_reference"))))
        upper_.require(QStringLiteral("OD_reference")).setVisible(true);
    if (extras_.incomeButton && !extras_.incomeButtonProcedure.isEmpty()) {
        ui::PanelItem& income = upper_.require(QStringLiteral("REVENU_bouton"));
        income.setCaption(extras_.incomeButtonCaption);
        income.setTag(extras_.incomeButtonProcedure);
        income.setVisible(true);
    }

    // The lower bar: filter, search column and value, member status.
    ui::PanelItem* filter =
        lower_.add(Button, QStringLiteral("filtrer"), QStringLiteral("Filtrer"));
    filter->setTooltip(QStringLiteral("Filtrer les enregistrements"));
    ui::PanelItem* field = lower_.add(DropDownMenu, kSearchColumn, QStringLiteral("Nom"));
    field->setTooltip(QStringLiteral("Sélectionner un champ de recherche"));
    lower_.add(Text, kSearch)->setTooltip(QStringLiteral("Saisir une valeur de recherche"));
    lower_.add(Separator);
    for (int i = 0; i < kStatuses.size(); ++i)
        lower_.add(OptionToggle, kStatuses[i], kStatusCaptions[i]);
    lower_.setChecked(QStringLiteral("actifs"), true);
    lower_.require(QStringLiteral("conciergerie"))
        .setVisible(env_.services.settings &&
                    rules::isConciergerieEnabled(*env_.services.settings));
    panel_.require(QStringLiteral("OD_conciergerie"))
        .setVisible(lower_.require(QStringLiteral("conciergerie")).isVisible());

    // The sheet's title bar and the entitlement values.
    title_.add(Heading, QStringLiteral("ID_action"), QStringLiteral(" "));
    ui::PanelItem* number = title_.add(Button, QStringLiteral("OD_matricule"),
                                       QLatin1Char(' ') + settings_.numberCaption);
    number->setTooltip(QStringLiteral("Matricule à modifier"));
    number->setVisible(isOn(
        rules::getLicenceSetting(*env_.conn, QStringLiteral("COMPTA_encaissement_decaissement"))));
    ui::PanelItem* rum =
        title_.add(Button, QStringLiteral("OD_rum"), QStringLiteral(" Réf. Unique de Mandat "));
    rum->setTooltip(QStringLiteral("Génération d'un RUM"));
    rum->setVisible(false);
    for (const char* key : {"coef1", "AllocationLoisirs", "QuotientFamilial", "specifique"})
        entitlements_.add(Heading, QString::fromUtf8(key))->setVisible(false);
}

void MembersForm::buildSheetPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new FieldToolBar(&title_));
    entitlementsBar_ = new FieldToolBar(&entitlements_);
    entitlementsBar_->setVisible(false);
    layout->addWidget(entitlementsBar_);
    layout->addWidget(new FieldToolBar(&type_));

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    auto* band = new ui::PanelView(&sections_, ui::PanelView::ViewStyle::SideBar);
    band->setObjectName(QStringLiteral("SmartTab"));
    band->setFixedWidth(150);
    body->addWidget(band);
    sheetView_ = new ui::PanelView(&panel_, ui::PanelView::ViewStyle::Record);
    sheetView_->setObjectName(QStringLiteral("SmartUI2"));
    ui::applySheetStyle(panel_);
    body->addWidget(sheetView_, 1);

    albumBox_ = new QWidget;
    auto* albumLayout = new QVBoxLayout(albumBox_);
    albumLayout->setContentsMargins(4, 0, 4, 0);
    albumLayout->addWidget(new FieldToolBar(&album_));
    photo_ = new QLabel;
    photo_->setObjectName(QStringLiteral("Image1"));
    photo_->setFixedSize(180, 220);
    photo_->setAlignment(Qt::AlignCenter);
    photo_->setFrameShape(QFrame::StyledPanel);
    albumLayout->addWidget(photo_);
    albumLayout->addStretch(1);
    albumBox_->setVisible(false);
    body->addWidget(albumBox_);
    layout->addLayout(body, 1);
    frame_->setSheetView(page);

    // The list's bars, with the typed items drawn as fields.
    auto* upperBar = new FieldToolBar(&upper_);
    upperBar->setObjectName(QStringLiteral("SmartUI1_0"));
    period_ = new ItemField(upper_, kPeriod, false);
    period_->setFixedWidth(90);
    auto* periodBox = new QWidget;
    auto* periodLayout = new QHBoxLayout(periodBox);
    periodLayout->setContentsMargins(0, 0, 0, 0);
    periodLayout->setSpacing(0);
    periodLayout->addWidget(period_);
    auto* pick = new QToolButton;
    pick->setText(QStringLiteral("▾"));
    periodLayout->addWidget(pick);
    periodBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    upperBar->setItemWidget(kPeriod, periodBox);
    connect(pick, &QToolButton::clicked, this, [this] {
        if (std::optional<QDate> d = ui::DatePicker::pick(periodStart(), this)) {
            upper_.setValue(kPeriod, core::formatFrenchDate(*d), ui::Origin::User);
            emit upper_.valueCommitted(upper_.item(kPeriod));
        }
    });
    frame_->addSideBar(upperBar);

    auto* lowerBar = new FieldToolBar(&lower_);
    lowerBar->setObjectName(QStringLiteral("SmartUI1_1"));
    auto* search = new ItemField(lower_, kSearch, true);
    search->setFixedWidth(160);
    search_ = search;
    lowerBar->setItemWidget(kSearch, search);
    connect(search, &ItemField::enterPressed, this, [this] { searchEnter(); });
    frame_->addSideBar(lowerBar);
}

void MembersForm::connectSheet() {
    connect(&upper_, &ui::Panel::clicked, this, [this](ui::PanelItem* item) {
        if (!bChargement_)
            upperBarClicked(item);
    });
    connect(&upper_, &ui::Panel::valueCommitted, this, [this](ui::PanelItem* item) {
        // A new period start reloads the list.
        if (!item || item->key() != kPeriod)
            return;
        const QString typed = core::formatFrenchDate(core::readDate(item->text(), clock_->today()));
        item->setValue(typed.isEmpty() ? item->tag().toString() : typed);
        if (item->text() != item->tag().toString()) {
            item->setTag(item->text());
            onMenuAction(QStringLiteral("ID_Actualiser"));
        }
    });
    connect(&lower_, &ui::Panel::clicked, this, [this](ui::PanelItem* item) {
        if (!bChargement_)
            lowerBarClicked(item);
    });
    connect(&lower_, &ui::Panel::menuOpening, this, [this](ui::PanelItem* item) {
        if (item && item->key() == kSearchColumn)
            fillSearchColumns();
    });
    connect(&lower_, &ui::Panel::valueChanged, this, [this](ui::PanelItem* item, ui::Origin) {
        if (item && item->key() == kSearch && !bChargement_)
            searchChanged(false);
    });
    connect(&lower_, &ui::Panel::valueCommitted, this, [this](ui::PanelItem* item) {
        if (item && item->key() == kSearch && !bChargement_)
            searchChanged(true);
    });

    connect(&sections_, &ui::Panel::checkedChanged, this,
            [this](ui::PanelItem* item, ui::Origin) { sectionTicked(item); });
    connect(&album_, &ui::Panel::clicked, this,
            [this](ui::PanelItem* item) { showPhoto(albumClick(panel_, album_, item->key())); });
    connect(&type_, &ui::Panel::clicked, this,
            [this](ui::PanelItem* item) { typePanelClicked(item); });
    connect(&type_, &ui::Panel::checkedChanged, this, [this](ui::PanelItem*, ui::Origin origin) {
        rebuildHeader(panel_, type_, settings_.interimCaption);
        if (origin == ui::Origin::User)
            markModified();
    });
    connect(&title_, &ui::Panel::clicked, this,
            [this](ui::PanelItem* item) { titleBarClicked(item); });

    connect(&panel_, &ui::Panel::valueCommitted, this,
            [this](ui::PanelItem* item) { itemCommitted(item); });
    connect(&panel_, &ui::Panel::valueChanged, this,
            [this](ui::PanelItem* item, ui::Origin origin) { itemChanged(item, origin); });
    connect(&panel_, &ui::Panel::textTyped, this,
            [this](ui::PanelItem* item, const QString&) { itemChanged(item, ui::Origin::User); });
    connect(&panel_, &ui::Panel::checkedChanged, this,
            [this](ui::PanelItem* item, ui::Origin origin) {
                if (origin == ui::Origin::User && sModeFiche_ == kView &&
                    ui::isTickType(item->itemType()) && item->isChecked() != item->tag().toBool()) {
                    // Only looked at: the tick goes back.
                    item->setChecked(item->tag().toBool());
                    return;
                }
                itemClicked(item);
                if (origin == ui::Origin::User)
                    itemChanged(item, origin);
            });
    connect(&panel_, &ui::Panel::editStarting, this,
            [this](ui::PanelItem* item, ui::EditStart& edit) {
                if (sModeFiche_.isEmpty() || sModeFiche_ == kView)
                    ui::flagViewMode(kView, edit);
                else if (item)
                    ui::selectItemText(sModeFiche_, *item, edit);
            });
    connect(&panel_, &ui::Panel::listOpening, this, [this](ui::PanelItem* item, bool&) {
        if (!item)
            return;
        item->clearSubItems();
        const auto entries = memberDropDown(
            *env_.conn, item->key(), [this](const QString& key) { return panel_.text(key); },
            periodStart());
        for (const rules::DropDownEntry& e : entries) item->addEntry(e.caption, e.key);
    });
    connect(&panel_, &ui::Panel::buttonPressed, this,
            [this](ui::PanelItem* item) { buttonPressed(item); });
    connect(&panel_, &ui::Panel::inputRefused, this, [this](ui::PanelItem*, const QString& text) {
        message(text, QStringLiteral("Contrôle"));
    });
    // The spouse and the children open and close through their ticks only.
    connect(
        &panel_, &ui::Panel::propertyChanged, this,
        [this](ui::PanelItem* item, ui::ItemProperty p) {
            if (p != ui::ItemProperty::Expanded || !item)
                return;
            const QString key = item->key();
            if ((key == QLatin1String("ConjointOuiNon") || key == QLatin1String("OD_enfants")) &&
                item->isExpanded() != item->isChecked())
                QMetaObject::invokeMethod(
                    this, [item] { item->setExpanded(item->isChecked()); }, Qt::QueuedConnection);
        });
}

void MembersForm::applyPreferences() {
    core::UserSettings* user = env_.services.settings;
    if (!user)
        return;
    for (const SheetSection& s : sheetSections()) {
        QString stored = user->value(kSectionsKey, s.key);
        // The options window names the bank section after its caption.
        if (stored.isEmpty() && s.key == QLatin1String("RIB"))
            stored = user->value(kSectionsKey, QStringLiteral("R.I.B."));
        if (!isOn(stored))
            continue;
        if (s.key == QLatin1String("Revenus") && settings_.incomesGuarded)
            continue;
        sections_.setChecked(s.key, true);
    }
}

// ----- the list

QDate MembersForm::periodStart() const {
    return core::readDate(upper_.text(kPeriod), clock_->today());
}

qint64 MembersForm::selectedKey() const {
    const ui::GroupedList& grid = list_->list();
    const int row = grid.currentRow();
    return row >= 0 && grid.isDataRow(row) ? grid.rowKey(row) : 0;
}

void MembersForm::queryList() {
    MemberListRequest request;
    request.periodStart = periodStart();
    request.shown = shownColumns(upper_, columns_);
    request.searchColumn = lower_.require(kSearchColumn).caption();
    request.searchText = lower_.text(kSearch);
    for (const QString& key : kStatuses)
        if (key != QLatin1String("tous") && lower_.isChecked(key))
            request.statuses.insert(key);
    request.filter = filter_;
    for (int i = 0; i < 3; ++i) {
        const ui::PanelItem* entry = upper_.item(columns_[MemberColumnIndex::Extra1 + i].caption);
        if (!extras_.columns[i].procedure.isEmpty() && entry && entry->isChecked())
            request.extraMacros[i] = extras_.columns[i].procedure;
    }
    request.activitiesFrom = core::readDate(settings_.activitiesFrom);
    request.activitiesTo = core::readDate(settings_.activitiesTo);
    core::StatusService* status = env_.services.status;
    if (status)
        status->setBusy(true);
    MemberListResult result = queryMemberList(*env_.conn, *clock_, settings_, columns_, request,
                                              env_.services.macros, env_.services.message);
    if (status)
        status->setBusy(false);
    if (!result.ran)
        return;
    auto ticked = [this](int entry) {
        const ui::PanelItem* item = upper_.item(columns_[entry].caption);
        return item && item->isChecked();
    };
    fillMacroListColumns(result.load.data, env_.services.macros, settings_, request.periodStart,
                         ticked(MemberColumnIndex::Subsidy),
                         ticked(MemberColumnIndex::RemainingAllowance));
    list_->setData(std::move(result.load.data));
    // Only the chosen columns show; the extra columns left with their design captions never do,
    // nor the member number while the organisation keeps it behind its menu entry.
    ui::GroupedList& grid = list_->list();
    QSet<int> shown(request.shown.begin(), request.shown.end());
    const bool numberHidden = upper_.require(QStringLiteral("OD_reference")).isVisible() &&
                              !upper_.isChecked(QStringLiteral("OD_reference"));
    for (int n = 0; n < columns_.size(); ++n) {
        const int c = grid.columnIndex(columns_[n].caption);
        if (c < 0)
            continue;
        bool hide = !shown.contains(n);
        if (n >= MemberColumnIndex::Extra1 && n <= MemberColumnIndex::Extra3)
            hide = columns_[n].caption.startsWith(QLatin1Char('#')) ||
                   extras_.columns[n - MemberColumnIndex::Extra1].procedure.isEmpty();
        if (n == MemberColumnIndex::Number && numberHidden)
            hide = true;
        if (n == MemberColumnIndex::Count)
            hide = true;
        grid.setColumnHidden(c, hide);
    }
    list_->refresh();
    list_->selectRowByKey(lEnrFiche_);
}

void MembersForm::fillSearchColumns() {
    ui::PanelItem& field = lower_.require(kSearchColumn);
    field.clearSubItems();
    core::UserSettings* user = env_.services.settings;
    for (int n = 0; n < columns_.size(); ++n) {
        const bool always = n == MemberColumnIndex::Name || n == MemberColumnIndex::FirstNames ||
                            n == MemberColumnIndex::Number;
        if (always || (user && isStoredChoice(user->value(kCaption, columns_[n].caption))))
            field.addSubItem(MenuCommand, QStringLiteral("champ_") + QString::number(n),
                             columns_[n].caption);
    }
}

void MembersForm::searchChanged(bool committed) {
    // A member number is searched once entered; any other column at each change.
    const bool byNumber = lower_.require(kSearchColumn).caption() == settings_.numberCaption;
    if (committed != byNumber)
        return;
    lEnrFiche_ = selectedKey();
    queryList();
    if (list_->list().currentRow() < 0 && list_->list().recordCount() > 0)
        list_->list().setCurrentRow(0);
}

void MembersForm::searchEnter() {
    list_->FlexGrid()->setFocus(Qt::OtherFocusReason);
    if (selectedKey() != 0) {
        int key = ui::kKeyEnter;
        list_->fgKeydDown(key);
    }
}

void MembersForm::requestPick(const QString& label) {
    list_->commands().setPendingPick(label);
    if (search_ && search_->isVisible()) {
        search_->setFocus(Qt::OtherFocusReason);
        search_->selectAll();
    }
}

void MembersForm::completePick(const ui::AskingSheet& asking, const ui::PickedRow& row) {
    if (!env_.pickShell)
        return;
    ui::PickedRow picked = row;
    picked.memberNumber = memberNumberFromCell(
        row.memberNumber, upper_.isChecked(QStringLiteral("OD_reference_code_barres")));
    activity::completeMemberPick(*context_, *env_.pickShell, asking, picked);
}

void MembersForm::upperBarClicked(ui::PanelItem* item) {
    if (!item)
        return;
    const QString key = item->key();
    if (key == QLatin1String("ID_Unload")) {
        // The shell closes the register and shows the previous window, else the home page.
        sheet_.requestUnload(1);
    } else if (key == QLatin1String("REVENU_bouton")) {
        const QString procedure = item->tag().toString();
        if (procedure.isEmpty())
            return;
        QList<QString> numbers;
        const ui::GroupedList& grid = list_->list();
        const int numberColumn = grid.columnIndex(settings_.numberCaption);
        const QList<qint64> keys = grid.selectedKeys();
        for (int r = 0; r < grid.displayRowCount(); ++r)
            if (grid.isDataRow(r) && (keys.isEmpty() || keys.contains(grid.rowKey(r))))
                numbers << grid.cellText(r, numberColumn);
        runIncomeMacro(env_.services.macros, procedure, numbers, periodStart(),
                       memberYears(*env_.conn, *clock_, periodStart()).reference, [this](int p) {
                           if (env_.services.status)
                               env_.services.status->showProgress(p);
                       });
        queryList();
    } else if (key == QLatin1String("OD_reference")) {
        queryList();
    } else if (key == QLatin1String("OD_reference_code_barres")) {
        queryList();
    } else if (key == QLatin1String("xls")) {
        exportList();
    } else if (key == QLatin1String("liste")) {
        printListPreview();
    } else if (key == QLatin1String("CléRIB")) {
        checkRibKeys();
    } else if (key == QLatin1String("import")) {
        output::FileChooser& files = fileChooser();
        output::FileDialogRequest request;
        request.mode = output::FileDialogRequest::Mode::Open;
        request.title = QStringLiteral("Importation des données OD");
        request.folder = env_.dataFolder;
        request.filter = QStringLiteral("Excel (*.xls *.xlsx)");
        request.mustExist = true;
        const QString path = files.choose(request);
        if (!path.isEmpty() && staff_->load(path))
            sheet_.setMode(ui::FourthTabMode);
    } else if (key == QLatin1String("Interligne")) {
        lineSpacing(0);
    } else if (key == QLatin1String("Interligne+")) {
        lineSpacing(150);
    } else if (key == QLatin1String("Interligne-")) {
        lineSpacing(-150);
    } else {
        columnTicked(item);
    }
}

void MembersForm::columnTicked(ui::PanelItem* item) {
    int entry = -1;
    for (int n = 0; n < columns_.size(); ++n)
        if (columns_[n].caption == item->key())
            entry = n;
    if (entry < 0)
        return;
    if (item->isChecked() && !settings_.password.isEmpty() &&
        columnNeedsPassword(entry, item->key(), env_.modulesOnlyUser) && !askPassword()) {
        item->setChecked(false);
        return;
    }
    if (core::UserSettings* user = env_.services.settings)
        user->setValue(kCaption, item->key(),
                       item->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
    if (!upper_.isChecked(QStringLiteral("ne_pas_actualiser"))) {
        lEnrFiche_ = selectedKey();
        queryList();
        onMenuRefresh();
    }
}

void MembersForm::lowerBarClicked(ui::PanelItem* item) {
    if (!item)
        return;
    const QString key = item->key();
    if (kStatuses.contains(key)) {
        onMenuAction(QStringLiteral("ID_Actualiser"));
    } else if (key == QLatin1String("filtrer")) {
        toggleFilter();
    } else if (item->owner() && item->owner()->key() == kSearchColumn) {
        ui::PanelItem& field = lower_.require(kSearchColumn);
        field.setCaption(item->caption());
        field.setTooltip(item->caption());
        searchChanged(field.caption() != settings_.numberCaption ? false : true);
    }
}

void MembersForm::toggleFilter() {
    ui::PanelItem& button = lower_.require(QStringLiteral("filtrer"));
    ui::GroupedList& grid = list_->list();
    if (filter_.active) {
        filter_ = {};
        button.setCaption(QStringLiteral("Filtrer"));
        button.setImage(QStringLiteral("Filtrer"));
    } else if (grid.recordCount() > 0 && grid.currentRow() >= 0) {
        const int position = grid.currentColumn();
        const int column =
            position >= 0 && position < grid.columnCount() ? grid.columnAt(position) : 0;
        const QString header = grid.data().column(column).key;
        int entry = 0;
        for (int n = 0; n < columns_.size(); ++n)
            if (columns_[n].caption == header)
                entry = n;
        filter_.active = true;
        filter_.column = entry;
        filter_.value = grid.cellValue(grid.currentRow(), column);
        QString shown = grid.cellText(grid.currentRow(), column);
        if (entry == MemberColumnIndex::Number) {
            shown = memberNumberFromCell(
                shown, upper_.isChecked(QStringLiteral("OD_reference_code_barres")));
            filter_.value = shown;
        }
        button.setCaption(header + QStringLiteral(" = ") + shown);
        button.setImage(QStringLiteral("Filtrer2"));
    }
    lEnrFiche_ = selectedKey();
    queryList();
    onMenuRefresh();
}

void MembersForm::printListPreview() {
    const ui::GroupedList& grid = list_->list();
    if (grid.recordCount() == 0)
        return;
    QString state;
    for (int i = 0; i < kStatuses.size(); ++i)
        if (lower_.isChecked(kStatuses[i]))
            state = lower_.require(kStatuses[i]).caption();
    output::ListPrintSettings print;
    print.title = memberListTitle(state, upper_.text(kPeriod)) + QLatin1Char('\n');
    print.orientation = upper_.isChecked(QStringLiteral("orPortrait")) ? QPageLayout::Portrait
                                                                       : QPageLayout::Landscape;
    std::unique_ptr<output::Document> document =
        output::printList(ui::printableList(grid), kCaption, {}, print, env_.services.status);
    if (!document)
        return;
    preview_->setDocument(std::move(*document));
    sheet_.setMode(ui::PreviewMode);
}

void MembersForm::exportList() {
    const ui::GroupedList& grid = list_->list();
    if (grid.recordCount() == 0 || !env_.services.message)
        return;
    output::FileChooser& files = fileChooser();
    const QString path = files.choose(output::excelFileRequest(env_.dataFolder));
    const output::ExcelExportResult r = output::exportGridToExcel(
        output::toPrintableGrid(ui::printableList(grid)), path, false, *env_.services.message);
    if (r.openRequested && env_.openFile)
        env_.openFile(r.path);
}

void MembersForm::checkRibKeys() {
    const QList<qint64> wrong = membersWithWrongRibKey(*env_.conn);
    ui::GroupedList& grid = list_->list();
    std::vector<int> keep;
    const ui::ListData& data = grid.data();
    for (int r = 0; r < data.rowCount(); ++r)
        if (wrong.contains(data.key(r)))
            keep.push_back(r);
    if (keep.empty()) {
        message(QStringLiteral("Tous les R.I.B. des Adhérents sont valides."),
                QStringLiteral("Fichier Adhérents"));
        return;
    }
    // The list shows the wrong members only, until it is queried again.
    ui::ListData only = data;
    only.keepRows(keep);
    const qint64 first = only.key(0);
    list_->setData(std::move(only));
    list_->selectRowByKey(first);
    if (env_.services.message &&
        env_.services.message->timedMsgBox(
            QStringLiteral("Voulez-vous le modifier ?"), core::MsgKind::YesNo, core::MsgAnswer::No,
            wrongRibTitle(int(keep.size())), 30) == core::MsgAnswer::Yes) {
        onMenuAction(kModify);
        sections_.setChecked(QStringLiteral("RIB"), true);
        ui::focusSheetItem(panel_, QStringLiteral("OD_rib_ets"));
    } else {
        list_->FlexGrid()->setFocus(Qt::OtherFocusReason);
    }
}

void MembersForm::lineSpacing(int change) {
    if (list_->list().recordCount() < 2)
        return;
    rowHeight_ =
        change == 0 ? kMinRowTwips : std::clamp(rowHeight_ + change, kMinRowTwips, kMaxRowTwips);
    list_->FlexGrid()->verticalHeader()->setDefaultSectionSize(list_->twips(rowHeight_));
}

void MembersForm::focusSelectedTab() {
    if (!frame_)
        return;
    if (env_.focusExplorer)
        env_.focusExplorer();
    if (env_.currentNavigatorId && env_.currentNavigatorId() != kNavigatorId)
        return;
    if (sheet_.mode() == ui::ListMode && search_ && search_->isVisible()) {
        search_->setFocus(Qt::OtherFocusReason);
        search_->selectAll();
    } else if (sheet_.mode() == ui::SheetMode && sheetView_->isVisible()) {
        sheetView_->setFocus(Qt::OtherFocusReason);
    }
}

// ----- commands

void MembersForm::onMenuAction(const QString& command) {
    if (env_.services.status)
        env_.services.status->showStatusMessage();
    if (command == QLatin1String("ID_Annuler")) {
        cancel();
    } else if (command == QLatin1String("ID_Actualiser")) {
        lEnrFiche_ = selectedKey();
        queryList();
        onMenuRefresh();
        focusSelectedTab();
    } else if (command == QLatin1String("ID_Imprimer")) {
        preview_->print();
    } else if (command == QLatin1String("ID_Pdf")) {
        if (!preview_->documentLayout())
            return;
        output::FileChooser& files = fileChooser();
        const QString path = files.choose(output::pdfFileRequest(env_.dataFolder));
        QString error;
        if (path.isEmpty())
            return;
        if (!output::writePdf(*preview_->documentLayout(), path, &error))
            message(error, kCaption);
        else if (env_.openFile)
            env_.openFile(path);
    } else if (command == QLatin1String("ID_Fermer")) {
        closeTab();
    } else if (command == QLatin1String("ID_Supprimer")) {
        deleteSelected();
    } else if (command == kNew || command == kModify || command == kView) {
        openMember(command);
    } else if (command == QLatin1String("ID_Enregistrer")) {
        save();
    }
}

void MembersForm::onMenuRefresh() {
    const int tab = sheet_.mode();
    if (env_.setMemberViews) {
        if (env_.modulesOnlyUser || tab == ui::SheetMode)
            env_.setMemberViews({QStringLiteral("Liste")});
        else
            env_.setMemberViews({QStringLiteral("Liste"), QStringLiteral("Historique"),
                                 QStringLiteral("Règlements")});
    }
    if (env_.band) {
        if (tab == ui::FourthTabMode) {
            ui::listStandardCommands(*env_.band, true);
        } else {
            ui::FormCommandState state;
            state.mode = tab;
            state.listRows = list_->list().recordCount();
            state.withheld = {QStringLiteral("ID_Aperçu")};
            state.currentCommand = sModeFiche_;
            state.modified = bModifie_;
            state.readOnlyUser = env_.readOnlyUser;
            ui::setCommandMode(*env_.band, state);
            if (bModifie_)
                env_.band->enableItems({QStringLiteral("ID_Enregistrer")}, true);
        }
        env_.band->enableItems({ui::kDeleteCommand}, tab == ui::ListMode &&
                                                         list_->list().recordCount() > 0 &&
                                                         !env_.readOnlyUser);
    }
    if (!firstRefresh_ && search_ && search_->isVisible()) {
        firstRefresh_ = true;
        search_->setFocus(Qt::OtherFocusReason);
    }
}

void MembersForm::openMember(const QString& command) {
    if (command != kNew && selectedKey() == 0)
        return;
    if (!sModeFiche_.isEmpty() && sModeFiche_ != kView)
        return;  // a member is open for input: it is saved or cancelled first
    const MemberYears years = memberYears(*env_.conn, *clock_, periodStart());
    if (!years.hasReference()) {
        if (env_.services.message)
            env_.services.message->timedMsgBox(
                QStringLiteral("L'année de déclaration de l'impôt est obligatoire !"),
                core::MsgKind::Ok, core::MsgAnswer::Ok,
                QStringLiteral("Contrôle de la Table 'Référence Impôt sur les revenus'"), 30);
        return;
    }
    if (command == kNew) {
        lEnrFiche_ = selectedKey();
        editor_.beginNew();
        doc_ = newMemberRecord(years);
        list_->appendBlankRow();
    } else {
        const qint64 enr = selectedKey();
        if (command == kModify) {
            const ui::GroupedList& grid = list_->list();
            const QString cell =
                grid.cellText(grid.currentRow(), grid.columnIndex(settings_.numberCaption));
            const QString title =
                QStringLiteral("Modification du ") + settings_.numberCaption + QLatin1Char(' ') +
                memberNumberFromCell(cell,
                                     upper_.isChecked(QStringLiteral("OD_reference_code_barres")));
            if (!editor_.beginModify(enr, title))
                return;
        }
        std::optional<MemberRecord> loaded = loadMemberRecord(*env_.conn, enr, years);
        if (!loaded) {
            editor_.cancel();
            return;
        }
        lEnrFiche_ = enr;
        doc_ = std::move(loaded);
    }
    sModeFiche_ = command;
    panel_.setTag(command == kView ? QString() : QStringLiteral("X"));
    ui::PanelItem& number = panel_.require(QStringLiteral("OD_matricule"));
    number.setItemType(command == kNew ? TextWithButton : HiddenValue);
    number.setVisible(command == kNew);
    loadSheet();
    showForInput();
}

void MembersForm::loadSheet() {
    bChargement_ = true;
    core::StatusService* status = env_.services.status;
    if (status)
        status->showProgress(100, QStringLiteral("Requête en cours"));
    title_.require(QStringLiteral("ID_action"))
        .setCaption(QLatin1Char(' ') + sModeFiche_.mid(3) + QLatin1Char(' '));
    title_.require(QStringLiteral("OD_rum"))
        .setVisible(sModeFiche_ == kNew || sModeFiche_ == kModify);
    for (const QString& key :
         {QStringLiteral("OD_age_exact"), QStringLiteral("CONJOINT_age_exact")})
        panel_.require(key).setCaption({});
    for (int n = 1; n <= kSheetChildren; ++n)
        panel_.require(QStringLiteral("ENFANT_age_exact") + QString::number(n)).setCaption({});
    fillMemberSheet(*env_.conn, panel_, type_, *doc_, clock_->today());
    // What the ticks open: the spouse, the children and their groups, the album.
    for (const QString& key : {QStringLiteral("ConjointOuiNon"), QStringLiteral("OD_enfants")})
        itemClicked(panel_.item(key));
    if (sections_.isChecked(QStringLiteral("Enfants")))
        showChildGroups(panel_, panel_.isChecked(QStringLiteral("OD_enfants"))
                                    ? childCountOf(panel_.text(QStringLiteral("NombreEnfants")))
                                    : 0);
    resetAlbum(panel_, album_);
    showPhoto(albumPhotoName(panel_, album_));
    rebuildHeader(panel_, type_, settings_.interimCaption);
    bChargement_ = false;
    refreshEntitlements();
    if (status)
        status->showStatusMessage();
}

void MembersForm::refreshEntitlements() {
    const bool shown = (settings_.coef1 || settings_.familyQuotient || settings_.leisureAllowance ||
                        settings_.specific) &&
                       !env_.modulesOnlyUser;
    entitlementsBar_->setVisible(shown);
    if (!shown)
        return;
    const EntitlementValues v =
        entitlementValues(env_.services.macros, settings_,
                          panel_.text(QStringLiteral("OD_matricule")).trimmed(), periodStart());
    auto show = [this](const char* key, bool on, const QString& caption) {
        ui::PanelItem& item = entitlements_.require(QString::fromUtf8(key));
        item.setVisible(on);
        item.setCaption(caption);
    };
    show("coef1", v.showCoef1, QStringLiteral("Coefficient : ") + v.coef1);
    show("AllocationLoisirs", v.showAllowance,
         QStringLiteral("Allocation Loisirs : ") + v.allowance);
    show("QuotientFamilial", v.showQuotient, QStringLiteral("Quotient Familial : ") + v.quotient);
    show("specifique", v.showSpecific, v.specific);
}

void MembersForm::showForInput() {
    sheet_.setMode(ui::SheetMode);
    panel_.require(QStringLiteral("ID")).setExpanded(true);
    QString key = QStringLiteral("OD_matricule");
    if (sModeFiche_ != kNew)
        if (ui::PanelItem* next =
                panel_.at(panel_.require(QStringLiteral("OD_genre")).position() + 1))
            key = next->key();
    ui::focusSheetItem(panel_, key);
    editor_.session();
    onMenuRefresh();
}

void MembersForm::save() {
    if ((sModeFiche_ != kNew && sModeFiche_ != kModify) || !doc_)
        return;
    if (!sheetView_->commitEdit())
        return;
    MemberCheckContext context{settings_, periodStart(), sModeFiche_ == kModify ? lEnrFiche_ : 0,
                               &*doc_};
    const MemberCheck check = checkMemberSheet(*env_.conn, panel_, type_, context);
    if (!check.passed()) {
        if (!check.section.isEmpty())
            sections_.setChecked(check.section, true);
        if (check.childGroup > 0)
            if (ui::PanelItem* group =
                    panel_.item(QStringLiteral("ENFANT") + QString::number(check.childGroup))) {
                group->setVisible(true);
                group->setExpanded(true);
            }
        ui::focusSheetItem(panel_, check.key);
        if (env_.services.message)
            env_.services.message->timedMsgBox(check.message, core::MsgKind::Ok,
                                               core::MsgAnswer::Ok, kCheckTitle, 30);
        return;
    }
    try {
        readMemberSheet(panel_, type_, *doc_);
    } catch (const data::DbError& e) {
        message(e.message(), kCheckTitle);
        return;
    }
    const QString later = laterReferenceYear(*env_.conn, periodStart(), doc_->years.reference);
    if (!editor_.save(*doc_, later, kCaption).saved())
        return;  // said by the editor; the record stays open
    lEnrFiche_ = doc_->member.value(QStringLiteral("Enr")).toLongLong();
    bModifie_ = false;
    sModeFiche_.clear();
    panel_.setTag(QString());
    doc_.reset();
    queryList();
    sheet_.setMode(ui::ListMode);
    onMenuRefresh();
    focusSelectedTab();
}

void MembersForm::cancel() {
    bool* quitting = env_.quitInProgress;
    if (bModifie_ && env_.services.message) {
        const int seconds = activity::ActivitySettings::load(*env_.conn).saveQuestionSeconds;
        bool timedOut = false;
        const core::MsgAnswer answer = env_.services.message->timedMsgBox(
            QStringLiteral("Voulez-vous enregistrer les modifications ?"),
            core::MsgKind::YesNoCancel, core::MsgAnswer::No, kCaption, seconds, &timedOut);
        if (quitting && !timedOut)
            *quitting = false;
        if (answer == core::MsgAnswer::Cancel) {
            sheetView_->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (answer == core::MsgAnswer::Yes) {
            save();
            return;
        }
    }
    sheetView_->commitEdit(true);
    bModifie_ = false;
    if (!sModeFiche_.isEmpty()) {
        if (sModeFiche_ == kNew)
            list_->removeBlankRows();
        editor_.cancel();
        sModeFiche_.clear();
        panel_.setTag(QString());
        doc_.reset();
    }
    list_->selectRowByKey(lEnrFiche_);
    sheet_.setMode(ui::ListMode);
    onMenuRefresh();
    focusSelectedTab();
    if (quitting && *quitting && env_.quitContinues)
        env_.quitContinues();
}

void MembersForm::deleteSelected() {
    const qint64 enr = selectedKey();
    if (enr != 0 && env_.services.message) {
        lEnrFiche_ = enr;
        const ui::GroupedList& grid = list_->list();
        const int row = grid.currentRow();
        const QString first = grid.cellText(row, grid.columnIndex(QStringLiteral("Prénoms")));
        const QString name = grid.cellText(row, grid.columnIndex(QStringLiteral("Nom")));
        const QString number = grid.cellText(row, grid.columnIndex(settings_.numberCaption));
        const QString who =
            first + QLatin1Char(' ') + name + QStringLiteral(" (") + number + QLatin1Char(')');
        if (env_.services.message->timedMsgBox(
                QStringLiteral("Voulez-vous supprimer l'enregistrement : ") + who +
                    QStringLiteral(" ?"),
                core::MsgKind::OkCancel, core::MsgAnswer::Cancel, kCaption,
                30) == core::MsgAnswer::Ok &&
            deleteMember(*env_.conn, *env_.services.message, enr,
                         QStringLiteral("Suppression impossible de ") + who)) {
            queryList();
            onMenuRefresh();
        }
    }
    focusSelectedTab();
}

void MembersForm::closeTab() {
    if (sheet_.mode() == ui::FourthTabMode && staff_->pages()->currentIndex() == 1)
        staff_->pages()->setCurrentIndex(0);
    else
        sheet_.setMode(ui::ListMode);
    onMenuRefresh();
    focusSelectedTab();
}

// ----- the sheet's items

void MembersForm::sectionTicked(ui::PanelItem* item) {
    if (!item)
        return;
    const QString key = item->key();
    if (item->isChecked() && key == QLatin1String("Revenus")) {
        if (type_.isChecked(QStringLiteral("OD_exterieur"))) {
            item->setChecked(false);
            return;
        }
        if (settings_.incomesGuarded && !askPassword()) {
            item->setChecked(false);
            return;
        }
    }
    showSection(panel_, key, item->isChecked());
    if (key == QLatin1String("Album Photos"))
        albumBox_->setVisible(item->isChecked());
}

bool MembersForm::askPassword() {
    if (env_.askPassword)
        return env_.askPassword(settings_.password);
    return passwordWindow(this, settings_.password, env_.services.message);
}

void MembersForm::itemCommitted(ui::PanelItem* item) {
    if (!item || bChargement_ || sModeFiche_.isEmpty() || sModeFiche_ == kView)
        return;
    if (item->key() == QLatin1String("REVENU_annee")) {
        const QString member = panel_.text(QStringLiteral("OD_matricule")).trimmed();
        showIncomesOfYear(*env_.conn, panel_, member, item->text());
        if (doc_)
            doc_->incomes = loadIncomes(*env_.conn, member, item->text());
        return;
    }
    tidyCommittedValue(panel_, *item, {settings_, periodStart(), clock_->today(), &album_});
}

void MembersForm::itemChanged(ui::PanelItem* item, ui::Origin) {
    if (!item)
        return;
    const QString key = item->key();
    if (key == QLatin1String("OD_activite_exclus"))
        item->setExpanded(item->isChecked());
    if (key == QLatin1String("OD_mutuelle_tarif"))
        trimTariffChoice(*item);
    if (key == QLatin1String("OD_nom") || key == QLatin1String("OD_prenoms") ||
        key == QLatin1String("OD_genre") || key == QLatin1String("OD_matricule"))
        rebuildHeader(panel_, type_, settings_.interimCaption);
    if (sheet_.mode() != ui::SheetMode || bChargement_ || sModeFiche_ == kView || key.isEmpty())
        return;
    markModified();
    if (key == QLatin1String("NombreEnfants"))
        showChildGroups(panel_, childCountOf(item->text()));
    else if (key.startsWith(QLatin1String("ENFANT_a_charge")) ||
             key.startsWith(QLatin1String("ENFANT_situation")) ||
             key.startsWith(QLatin1String("CONJOINT_situation")))
        tagFromChosenEntry(*item);
}

void MembersForm::itemClicked(ui::PanelItem* item) {
    if (!item)
        return;
    const QString key = item->key();
    if (key == QLatin1String("OD_activite_exclus"))
        item->setExpanded(item->isChecked());
    if (key != QLatin1String("ConjointOuiNon") && key != QLatin1String("OD_enfants"))
        return;
    item->setExpanded(item->isChecked());
    item->setTag(item->isChecked());
    if (key == QLatin1String("ConjointOuiNon")) {
        album_.require(QStringLiteral("Conjoint")).setVisible(item->isChecked());
        return;
    }
    if (item->isChecked()) {
        panel_.require(QStringLiteral("NombreEnfants")).setVisible(true);
        if (sections_.isChecked(QStringLiteral("Enfants")))
            showChildGroups(panel_, childCountOf(panel_.text(QStringLiteral("NombreEnfants"))));
        album_.require(QStringLiteral("Enfant")).setVisible(true);
    } else {
        album_.require(QStringLiteral("Enfant")).setVisible(false);
    }
}

void MembersForm::buttonPressed(ui::PanelItem* item) {
    if (!item || sModeFiche_.isEmpty() || sModeFiche_ == kView)
        return;
    const QString key = item->key();
    auto apply = [&](const ButtonResult& r) {
        if (r.ok())
            item->setValue(r.value, ui::Origin::User);
        else
            message(r.message, kCheckTitle);
    };
    if (key == QLatin1String("OD_matricule")) {
        if (sModeFiche_ != kNew)
            return;
        if (std::optional<ButtonResult> r = nextMemberNumber(*env_.conn, settings_.numberLength))
            apply(*r);
    } else if (key == QLatin1String("OD_iban_code")) {
        apply(ibanButton(panel_.text(QStringLiteral("OD_rib_ets")),
                         panel_.text(QStringLiteral("OD_rib_guichet")),
                         panel_.text(QStringLiteral("OD_rib_compte")),
                         panel_.text(QStringLiteral("OD_rib_cle"))));
    } else if (key == QLatin1String("OD_rib_beneficiaire")) {
        item->setValue(accountHolder(panel_.text(QStringLiteral("OD_genre")),
                                     panel_.text(QStringLiteral("OD_nom")),
                                     panel_.text(QStringLiteral("OD_prenoms"))),
                       ui::Origin::User);
    } else if (key.contains(QLatin1String("_photo"))) {
        output::FileChooser& files = fileChooser();
        output::FileDialogRequest request;
        request.mode = output::FileDialogRequest::Mode::Open;
        request.title = QStringLiteral("Sélectionner une Photo");
        request.folder = settings_.photoFolder.isEmpty() ? env_.dataFolder : settings_.photoFolder;
        request.filter = QStringLiteral("Tous les fichiers image (*.jpg *.bmp *.gif)");
        request.mustExist = true;
        const QString chosen = files.choose(request);
        if (chosen.isEmpty())
            return;
        apply(photoName(settings_.photoFolder, chosen));
        showPhoto(albumPhotoName(panel_, album_));
    }
}

void MembersForm::titleBarClicked(ui::PanelItem* item) {
    if (!item || sModeFiche_.isEmpty() || sModeFiche_ == kView)
        return;
    if (item->key() == QLatin1String("OD_matricule")) {
        ui::PanelItem& number = panel_.require(QStringLiteral("OD_matricule"));
        number.setItemType(TextWithButton);
        number.setVisible(true);
        ui::focusSheetItem(panel_, number.key());
    } else if (item->key() == QLatin1String("OD_rum")) {
        panel_.setChecked(QStringLiteral("OD_rum_seqtp"), true, ui::Origin::User);
        panel_.setValue(QStringLiteral("OD_rum"), drawMandateReference(*env_.conn, *clock_),
                        ui::Origin::User);
        panel_.setValue(QStringLiteral("OD_rum_date"), core::formatFrenchDate(clock_->today()),
                        ui::Origin::User);
    }
}

void MembersForm::typePanelClicked(ui::PanelItem* item) {
    if (!item)
        return;
    const QString key = item->key();
    if (key == QLatin1String("Replier") || key == QLatin1String("Déplier")) {
        for (ui::PanelItem* group : panel_.items())
            if (group->itemType() == Group && group->isVisible())
                group->setExpanded(key == QLatin1String("Déplier"));
    } else if (key == QLatin1String("OD_exterieur")) {
        sections_.setChecked(QStringLiteral("Revenus"), false);
    } else if (key == QLatin1String("SoldePrestations")) {
        runBenefitsBalance(env_.services.macros, panel_.text(QStringLiteral("OD_matricule")),
                           periodStart());
    }
}

void MembersForm::markModified() {
    if (bModifie_ || sModeFiche_.isEmpty() || sModeFiche_ == kView || bChargement_)
        return;
    bModifie_ = true;
    if (env_.band) {
        bool mark = false;
        ui::markModified(*env_.band, mark);
    }
}

void MembersForm::showPhoto(const QString& name) {
    const QString path = photoPath(settings_.photoFolder, name);
    QPixmap picture;
    if (!path.isEmpty() && picture.load(path))
        photo_->setPixmap(
            picture.scaled(photo_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        photo_->clear();
}

output::FileChooser& MembersForm::fileChooser() {
    if (env_.files)
        return *env_.files;
    if (!qtFiles_)
        qtFiles_ = std::make_unique<ui::QtFileChooser>(this);
    return *qtFiles_;
}

void MembersForm::message(const QString& text, const QString& title) {
    if (env_.services.message && !text.isEmpty())
        env_.services.message->timedMsgBox(text, core::MsgKind::Ok, core::MsgAnswer::Ok, title, 30);
}

}  // namespace qm::members
