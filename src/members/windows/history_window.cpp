#include "members/windows/history_window.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/dates.h"
#include "core/services/clock.h"
#include "core/services/message_service.h"
#include "data/connection.h"
#include "members/member_settings.h"
#include "members/statistics/statistics_period.h"
#include "members/windows/field_tool_bar.h"
#include "members/windows/statistics_bar_fields.h"
#include "output/document_layout.h"
#include "output/document_mailer.h"
#include "output/document_render.h"
#include "output/email_statements.h"
#include "output/file_dialogs.h"
#include "output/list_printing.h"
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

namespace qm::members {

namespace {

using namespace ui::ItemType;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

const QString kCaption = QString::fromUtf8("Historique des activités");

const char* const kColumnItems[] = {"Commission",    "Analytique",   "Points",
                                    "Alloc. n-1",    "Alloc. n",     "Participation",
                                    "Coût adhérent", "Autres part.", "Coût total"};

}  // namespace

void HistorySheet::onMenuAction(const QString& command, bool) {
    window_.onMenuAction(command);
}

void HistorySheet::onMenuRefresh() {
    window_.onMenuRefresh();
}

void HistorySheet::onModeChanged(ui::FormMode, ui::Origin origin) {
    if (origin == ui::Origin::User)
        window_.onMenuRefresh();
}

HistoryWindow::HistoryWindow(const MemberWindowEnvironment& env, CurrentMember currentMember,
                             QWidget* parent)
    : QWidget(parent), env_(env), currentMember_(std::move(currentMember)), sheet_(*this) {
    setObjectName(QStringLiteral("frmHistorique"));
    setWindowTitle(kCaption);
    sheet_.setCaption(kCaption);
    sheet_.setNavigatorId(100);
    data::Connection& conn = *env_.conn;
    const QString allowance =
        rules::getLicenceSetting(conn, QStringLiteral("OD_allocationLoisirs")).trimmed();
    allowanceMode_ = allowance == QLatin1String("1") || allowance == QLatin1String("-1") ||
                     allowance.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                     allowance == QLatin1String("Vrai");
    procedures_[0] = rules::getLicenceSetting(conn, QStringLiteral("CE_allocationNP"));
    procedures_[1] = rules::getLicenceSetting(conn, QStringLiteral("CE_allocationLoisirs"));
    procedures_[2] = rules::getLicenceSetting(conn, u("CE_allocationUtilisées"));

    loading_ = true;
    buildBars();
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSActiveTabs1"));
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new FieldToolBar(&top_);
    top->setObjectName(QStringLiteral("SmartUI1_0"));
    memberLabel_ = new QLabel;
    memberLabel_->setObjectName(QStringLiteral("membre"));
    memberLabel_->setFrameShape(QFrame::StyledPanel);
    memberLabel_->setMinimumWidth(260);
    top->setItemWidget(QStringLiteral("membre"), memberLabel_);
    layout->addWidget(top);
    auto* criteria = new FieldToolBar(&criteria_);
    criteria->setObjectName(QStringLiteral("SmartUI1_1"));
    addDateField(*criteria, criteria_, QStringLiteral("date_debut"));
    addDateField(*criteria, criteria_, QStringLiteral("date_fin"));
    addDateField(*criteria, criteria_, QStringLiteral("date3"));
    layout->addWidget(criteria);
    list_ = makeWindowList(env_, this, this);
    list_->setData(ui::ListData(history::historyColumns(allowanceMode_)));
    layout->addWidget(list_, 1);
    tabs_->addTab(page, QStringLiteral("Liste"));
    preview_ = new ui::PreviewView;
    tabs_->addTab(preview_, QString::fromUtf8("Aperçu"));
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(tabs_);

    connect(&top_, &ui::Panel::clicked, this, [this](ui::PanelItem* item) {
        if (!loading_)
            barClicked(item);
    });
    connect(&criteria_, &ui::Panel::clicked, this, [this](ui::PanelItem* item) {
        if (!loading_)
            barClicked(item);
    });
    connect(&criteria_, &ui::Panel::valueCommitted, this, [this](ui::PanelItem*) {
        if (!loading_)
            queryHistory();
    });
    connect(tabs_, &QTabWidget::currentChanged, this,
            [this](int index) { sheet_.setMode(ui::FormMode(index + 1), ui::Origin::User); });
    loading_ = false;
    showTab(1);
}

HistoryWindow::~HistoryWindow() = default;

void HistoryWindow::buildBars() {
    top_.add(Heading, QStringLiteral("membre"));
    ui::PanelItem* columns =
        top_.add(DropDownMenu, QStringLiteral("Colonnes"), QStringLiteral(" Colonnes "));
    for (const char* key : kColumnItems) {
        if (QByteArray(key) == "Alloc. n-1")
            columns->addSubItem(Separator);
        ui::PanelItem* entry = columns->addSubItem(MenuTick, u(key), u(key));
        entry->setChecked(storedTick(env_.services.settings, kCaption, u(key)));
        if (u(key).startsWith(QStringLiteral("Alloc.")))
            entry->setVisible(allowanceMode_);
    }

    const statistics::ActivitiesPeriod period = statistics::activitiesPeriod(*env_.conn);
    criteria_.add(Heading, {}, QStringLiteral("Période du "));
    criteria_.add(TextDropDown, QStringLiteral("date_debut"))
        ->setValue(core::formatFrenchDate(period.from));
    criteria_.add(Heading, {}, QStringLiteral("au"));
    criteria_.add(TextDropDown, QStringLiteral("date_fin"))
        ->setValue(core::formatFrenchDate(period.to));
    criteria_.add(Separator);
    criteria_.add(Button, QStringLiteral("Email"), QStringLiteral("Courriel"));
    criteria_.add(Separator);
    ui::PanelItem* schedule = criteria_.add(ToggleButton, QStringLiteral("option3"),
                                            u("En tenant compte de l'échéancier à partir du "));
    schedule->setTooltip(u("En tenant compte des échéances futures"));
    const QDate today = env_.services.clock ? env_.services.clock->today() : QDate::currentDate();
    ui::PanelItem* date3 = criteria_.add(TextDropDown, QStringLiteral("date3"));
    date3->setValue(core::formatFrenchDate(today));
    date3->setTooltip(u("Date de prise en compte des échéances futures"));
}

void HistoryWindow::barClicked(ui::PanelItem* item) {
    if (!item)
        return;
    const QString key = item->key();
    if (key == QLatin1String("Email")) {
        mailStatement();
    } else if (key == QLatin1String("option3")) {
        queryHistory();
    } else if (item->itemType() == MenuTick) {
        storeTick(env_.services.settings, kCaption, key, item->isChecked());
        queryHistory();
    }
}

void HistoryWindow::queryHistory() {
    if (env_.statusBar)
        env_.statusBar->showProgress(0, QStringLiteral("Requête en cours"));
    history::HistoryRequest request;
    request.member = currentMember_ ? currentMember_() : history::HistoryMember{};
    request.fromText = criteria_.text(QStringLiteral("date_debut"));
    request.toText = criteria_.text(QStringLiteral("date_fin"));
    request.scheduleOn = criteria_.isChecked(QStringLiteral("option3"));
    request.scheduleText = criteria_.text(QStringLiteral("date3"));
    request.allowanceMode = allowanceMode_;
    for (const char* key : kColumnItems)
        if (top_.isChecked(u(key)))
            request.checked.insert(u(key));
    request.procedureNotTaken = procedures_[0];
    request.procedureLeisure = procedures_[1];
    request.procedureUsed = procedures_[2];
    core::SystemClock system;
    const core::Clock& clock =
        env_.services.clock ? static_cast<const core::Clock&>(*env_.services.clock) : system;
    result_ = history::queryHistory(*env_.conn, clock, request, env_.services.macros,
                                    env_.services.message);
    memberLabel_->setText(result_.member.reference.isEmpty() ? QString() : result_.member.label());
    list_->setData(result_.data);
    const ui::Panel& top = top_;
    list_->list().applySideBarVisibility([&top](const QString& key) -> std::optional<bool> {
        const ui::PanelItem* entry = top.item(key);
        if (!entry || entry->itemType() != MenuTick)
            return std::nullopt;
        return entry->isChecked();
    });
    list_->Update();
    if (list_->list().recordCount() > 0)
        list_->list().setCurrentRow(0);
    if (env_.statusBar)
        env_.statusBar->showStatusMessage();
}

void HistoryWindow::showTab(int tab) {
    showWindowTab(*tabs_, sheet_, tab);
    onMenuRefresh();
}

void HistoryWindow::onMenuRefresh() {
    if (!env_.band)
        return;
    ui::listStandardCommands(*env_.band, false);
    if (sheet_.mode() == 1) {
        env_.band->enableItems({QStringLiteral("ID_Actualiser")}, true);
        if (list_->list().recordCount() > 0)
            env_.band->enableItems({QString::fromUtf8("ID_Aperçu")}, true);
    } else {
        env_.band->enableItems(
            {QStringLiteral("ID_Imprimer"), QStringLiteral("ID_Pdf"), QStringLiteral("ID_Fermer")},
            true);
    }
}

output::Document HistoryWindow::statement() const {
    // The statement of the member the grid was filled for.
    const QString header =
        history::statementHeader(result_, criteria_.text(QStringLiteral("date_debut")),
                                 criteria_.text(QStringLiteral("date_fin")));
    output::ListPrintSettings settings;
    settings.title = header + QChar('\n');
    settings.orientation = QPageLayout::Landscape;
    output::Document document =
        output::printGrid(output::toPrintableGrid(ui::printableList(list_->list()), settings),
                          QPageLayout::Landscape, output::GridPrintStyle::History);
    document.name = kCaption;
    output::FrameOptions frame;
    frame.statementLogo = true;
    output::applyPageFrame(document, output::FrameSettings{}, frame);
    return document;
}

void HistoryWindow::onMenuAction(const QString& command) {
    if (command == QLatin1String("ID_Actualiser")) {
        queryHistory();
        onMenuRefresh();
    } else if (command == u("ID_Aperçu")) {
        if (list_->list().recordCount() == 0)
            return;
        preview_->setDocument(statement());
        showTab(2);
    } else if (previewCommand(command, *preview_, env_, kCaption, this)) {
    } else if (command == QLatin1String("ID_Fermer")) {
        showTab(1);
    }
}

void HistoryWindow::mailStatement() {
    data::Connection& conn = *env_.conn;
    const bool smtp = rules::isGmailEnabled(conn);
    output::MailSettings mail;
    mail.emailingFolder = rules::getLicenceSetting(conn, QStringLiteral("EMAILING"));
    mail.dataFolder = env_.dataFolder;
    mail.channel = smtp ? output::MailChannel::Smtp : output::MailChannel::DesktopClient;
    ui::QtFileChooser qt(this);
    output::DocumentMailer mailer(mail, env_.services, env_.files ? env_.files : &qt);
    const QString subject = history::historyMailSubject(
        rules::getLicenceSetting(conn, QStringLiteral("LICENCE_nom")),
        criteria_.text(QStringLiteral("date_debut")), criteria_.text(QStringLiteral("date_fin")));
    history::mailHistory(
        conn, result_,
        [this, smtp](const QString& body) -> std::optional<history::MailChoice> {
            output::EmailForm form(smtp);
            form.caption = history::kHistoryMailCaption;
            form.text = body;
            ui::EmailDialog dialog(form, window());
            dialog.exec();
            if (!form.accepted())
                return std::nullopt;
            return history::MailChoice{form.text, form.drafts, form.deliveryReceipt,
                                       form.readReceipt};
        },
        [&](const QString& address, const history::MailChoice& choice) {
            output::PdfMail m;
            m.recipient = address;
            m.subject = subject;
            m.body = choice.body;
            m.options = {choice.drafts, choice.deliveryReceipt, choice.readReceipt};
            m.attachmentName = QStringLiteral("Historique CSE");
            m.member = result_.member.reference;
            const output::DocumentLayout layout(statement());
            return mailer.emailPdf(layout, m) == output::DocumentMailer::Outcome::Sent;
        },
        env_.services.message);
}

}  // namespace qm::members
