#include "accounting/windows/report_frame_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "accounting/files/accounting_context.h"
#include "activity/windows/band_title.h"
#include "core/dates.h"
#include "core/services/message_service.h"
#include "core/services/status_service.h"
#include "output/document_layout.h"
#include "output/document_render.h"
#include "output/file_dialogs.h"
#include "rules/settings_reads.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/dates/date_services.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/model/panel/item_types.h"
#include "ui/widgets/output_view/preview_view.h"
#include "ui/widgets/output_view/qt_file_chooser.h"
#include "ui/widgets/panel_view/panel_view.h"

namespace qm::accounting {

using reports::NormalisedOptions;
using reports::ReportOptions;

namespace {

const QStringList& allCommands() {
    static const QStringList all{"ID_Nouveau",    "ID_Dupliquer", "ID_Modifier",   "ID_Saisie",
                                 "ID_Séparation", "ID_Annuler",   "ID_Visualiser", "ID_Imprimer",
                                 "ID_Pdf",        "ID_Fermer",    "ID_Graphique",  "ID_Aperçu",
                                 "ID_Actualiser", "ID_Exécuter",  "ID_Enregistrer"};
    return all;
}

const QString kTitle = QStringLiteral("Quilmera - Editions comptables");

}  // namespace

void addOptionGroup(ui::Panel& panel, const QString& caption) {
    ui::PanelItem* g = panel.add(ui::ItemType::Heading, {}, caption);
    g->setBold(true);
}

void ReportFrameSheet::onMenuAction(const QString& command, bool) {
    window_.onMenuAction(command);
}

void ReportFrameSheet::onMenuRefresh() {
    window_.onMenuRefresh();
}

ReportFrameWindow::ReportFrameWindow(ReportWindowDef def, AccountingContext& context,
                                     core::Services services, activity::WindowSession session,
                                     QWidget* parent)
    : QWidget(parent),
      context_(context),
      services_(services),
      session_(session),
      def_(std::move(def)),
      sheet_(*this) {
    setObjectName(def_.objectName);
    setWindowTitle(def_.caption);
    sheet_.setCaption(def_.caption);
    sheet_.setNavigatorId(def_.navigatorId);

    pages_ = new QStackedWidget;
    auto* optionsPage = new QWidget;
    auto* optionsLayout = new QVBoxLayout(optionsPage);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    auto* side = new QHBoxLayout;
    close_ = new QToolButton;
    close_->setObjectName(QStringLiteral("ID_Unload"));
    close_->setText(QStringLiteral("Fermer"));
    close_->setToolTip(QStringLiteral("Fermer (Ctrl+F4)"));
    close_->setShortcut(QKeySequence(QStringLiteral("Ctrl+F4")));
    connect(close_, &QToolButton::clicked, this, [this] { closeWindow(); });
    side->addWidget(close_);
    side->addWidget(new activity::BandTitle(def_.sideTitle), 1);
    if (def_.excel) {
        excel_ = new QToolButton;
        excel_->setObjectName(QStringLiteral("ID_Excel"));
        excel_->setText(QStringLiteral(" Exportation Excel"));
        connect(excel_, &QToolButton::clicked, this, [this] {
            if (!running_)
                run([this] { return exportExcel(); });
        });
        side->addWidget(excel_);
    }
    optionsLayout->addLayout(side);
    optionsView_ = new ui::PanelView(&options_);
    optionsView_->setObjectName(QStringLiteral("SmartUI2"));
    optionsLayout->addWidget(optionsView_, 1);
    pages_->addWidget(optionsPage);
    if (def_.resultPage) {
        resultHost_ = new QWidget;
        auto* l = new QVBoxLayout(resultHost_);
        l->setContentsMargins(0, 0, 0, 0);
        pages_->addWidget(resultHost_);
    }
    preview_ = new ui::PreviewView;
    preview_->setObjectName(QStringLiteral("vp"));
    pages_->addWidget(preview_);
    connect(pages_, &QStackedWidget::currentChanged, this, [this] { onMenuRefresh(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);

    connect(&options_, &ui::Panel::editEnded, this, [this](ui::PanelItem* i) { itemEdited(i); });
    // Another exercice: the report of the previous one has no place here.
    connect(&context_, &AccountingContext::exerciceChanged, this,
            [this] { sheet_.requestUnload(def_.closeFallback); });
    if (session_.statusBar)
        session_.statusBar->countOpenModule(true);
}

ReportFrameWindow::~ReportFrameWindow() {
    if (session_.statusBar)
        session_.statusBar->countOpenModule(false);
}

void ReportFrameWindow::buildOptions() {
    if (!options_.items().isEmpty())
        return;
    options_.setRedraw(false);
    addLeadingOptions();
    const AccountingFolder& f = context_.folder();
    addOptionGroup(options_, QStringLiteral("Période"));
    for (const auto& [key, caption, date] :
         {std::tuple{"date1", "du :\t", f.startDate}, std::tuple{"date2", "au :\t", f.endDate}}) {
        ui::PanelItem* i = options_.add(ui::ItemType::TextDropDown, QString::fromLatin1(key),
                                        QString::fromUtf8(caption));
        i->setDropDown(ui::DropDown::Date);
        if (date.isValid())
            i->setValue(core::formatFrenchDate(date));
    }
    addRangeOptions();
    if (hasEntryTypes()) {
        addOptionGroup(options_, QStringLiteral("Type d'écritures"));
        options_
            .add(ui::ItemType::CheckBox, QStringLiteral("option1"), QStringLiteral("Brouillard"))
            ->setChecked(true);
        options_.add(ui::ItemType::CheckBox, QStringLiteral("option2"), validatedCaption())
            ->setChecked(true);
    }
    addTrailingOptions();
    options_.setRedraw(true);
    showPage(0);
}

void ReportFrameWindow::itemEdited(ui::PanelItem* item) {
    const QString text = item->text().trimmed();
    if (item->key().contains(QStringLiteral("date"), Qt::CaseInsensitive))
        item->setValue(ui::normaliseDateText(text, QDate::currentDate()));
    else
        item->setValue(text);
}

int ReportFrameWindow::page() const {
    return pages_->currentIndex();
}

void ReportFrameWindow::showPage(int page) {
    pages_->setCurrentIndex(page);
    onMenuRefresh();
}

void ReportFrameWindow::onMenuRefresh() {
    if (!session_.band)
        return;
    session_.band->enableItems(allCommands(), false);
    if (running_)
        return;  // nothing is offered while a report is drawn
    const int p = page();
    if (p == 0)
        session_.band->enableItems({QStringLiteral("ID_Exécuter")}, true);
    else if (p == previewPage())
        session_.band->enableItems(
            {QStringLiteral("ID_Imprimer"), QStringLiteral("ID_Pdf"), QStringLiteral("ID_Fermer")},
            true);
    else
        session_.band->enableItems({QStringLiteral("ID_Aperçu"), QStringLiteral("ID_Fermer")},
                                   true);
}

void ReportFrameWindow::onMenuAction(const QString& command) {
    if (running_)
        return;  // a command arriving while the report is drawn waits for its end
    if (command == QStringLiteral("ID_Exécuter")) {
        run([this] { return execute(); });
    } else if (command == QStringLiteral("ID_Aperçu")) {
        if (def_.resultPage && page() == 1)
            showPreviewFromResult();
    } else if (command == QStringLiteral("ID_Imprimer")) {
        if (preview_->documentLayout())
            preview_->print();
    } else if (command == QStringLiteral("ID_Pdf")) {
        if (!preview_->documentLayout())
            return;
        const QString path =
            fileChooser().choose(output::pdfFileRequest(context_.connection().target().folder));
        if (path.isEmpty())
            return;
        if (!output::writePdf(*preview_->documentLayout(), path))
            say(QStringLiteral("Attention ! Ce fichier PDF ne peut pas être créé.\n") + path +
                QStringLiteral("\nCe fichier est peut-être déjà utilisé ?"));
    } else if (command == QStringLiteral("ID_Fermer")) {
        if (page() == previewPage()) {
            preview_->clearDocument();
            showPage(def_.resultPage && resultHost_ ? 1 : 0);
        } else if (page() == 1) {
            clearResult();
            showPage(0);
        }
    } else if (command == QStringLiteral("ID_Annuler")) {
        showPage(0);
    } else if (command == QStringLiteral("ID_Excel")) {
        if (def_.excel)
            run([this] { return exportExcel(); });
    } else if (command == QStringLiteral("ID_Unload")) {
        closeWindow();
    }
}

void ReportFrameWindow::closeWindow() {
    if (running_) {
        if (services_.message &&
            services_.message->timedMsgBox(
                QStringLiteral("Une édition est en cours.\nVoulez-vous l'arrêter et fermer la "
                               "fenêtre ?"),
                core::MsgKind::YesNo, core::MsgAnswer::No, kTitle, 0) != core::MsgAnswer::Yes)
            return;
        stop_ = true;
        closeAfterRun_ = true;
        return;
    }
    sheet_.requestUnload(def_.closeFallback);
}

QString ReportFrameWindow::nothingFoundText() {
    return QStringLiteral("Aucune écriture ne correspond aux options choisies");
}

void ReportFrameWindow::run(const std::function<bool()>& work) {
    running_ = true;
    stop_ = false;
    onMenuRefresh();
    optionsView_->setEnabled(false);
    close_->setEnabled(true);
    if (excel_)
        excel_->setEnabled(false);
    bool found = true;
    bool stopped = false;
    try {
        found = work();
    } catch (const reports::ReportStopped&) {
        stopped = true;
    } catch (const std::exception& e) {
        running_ = false;
        say(QString::fromUtf8(e.what()));
    }
    running_ = false;
    optionsView_->setEnabled(true);
    if (excel_)
        excel_->setEnabled(true);
    if (services_.status)
        services_.status->showStatusMessage(stopped ? QStringLiteral("Edition arrêtée")
                                                    : (found ? QString() : nothingFoundText()));
    onMenuRefresh();
    if (closeAfterRun_) {
        closeAfterRun_ = false;
        sheet_.requestUnload(def_.closeFallback);
    }
}

reports::RowObserver ReportFrameWindow::observer() {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [this, timer](qint64 rows) {
        // The window stays responsive: a close asked meanwhile stops the run.
        if (timer->elapsed() > 100) {
            timer->restart();
            if (services_.status)
                services_.status->showProgress(
                    -1, QStringLiteral("Aperçu en cours (%1 lignes)").arg(rows));
            QApplication::processEvents();
        }
        return !stop_;
    };
}

NormalisedOptions ReportFrameWindow::readPeriodAndTypes() {
    ReportOptions o;
    o.date1 = options_.item(QStringLiteral("date1"))->text();
    o.date2 = options_.item(QStringLiteral("date2"))->text();
    o.draft = options_.isChecked(QStringLiteral("option1"));
    o.validated = options_.isChecked(QStringLiteral("option2"));
    const NormalisedOptions n = reports::normaliseOptions(o, noTypePolicy());
    options_.setValue(QStringLiteral("date1"), n.date1);
    options_.setValue(QStringLiteral("date2"), n.date2);
    options_.setChecked(QStringLiteral("option1"), n.draft);
    options_.setChecked(QStringLiteral("option2"), n.validated);
    return n;
}

reports::ReportFrameInfo ReportFrameWindow::frameInfo(const QString& first, const QString& last,
                                                      bool journals) const {
    reports::ReportFrameInfo f;
    f.period = reports::periodLine(options_.item(QStringLiteral("date1"))->text(),
                                   options_.item(QStringLiteral("date2"))->text());
    if (!first.isNull())
        f.range = reports::rangeLine(first, last, journals);
    f.types = reports::entryTypeLine(options_.isChecked(QStringLiteral("option1")),
                                     options_.isChecked(QStringLiteral("option2")));
    try {
        const rules::LicenceSettings licence = rules::loadLicenceSettings(context_.connection());
        f.footer = rules::licenseeHeader(licence);
        f.logoPath = rules::logoPath(licence, 0);
    } catch (const std::exception&) {
        // No settings row: the pages go without the organisation's identity.
    }
    f.printedAt = QDateTime::currentDateTime();
    return f;
}

void ReportFrameWindow::showDocument(std::shared_ptr<const output::Document> document) {
    preview_->setDocument(std::make_shared<output::DocumentLayout>(std::move(document)));
    preview_->firstPage();
}

output::FileChooser& ReportFrameWindow::fileChooser() {
    if (files_)
        return *files_;
    if (!qtFiles_)
        qtFiles_ = std::make_unique<ui::QtFileChooser>(this);
    return *qtFiles_;
}

void ReportFrameWindow::say(const QString& text) const {
    if (services_.message && !text.isEmpty())
        services_.message->timedMsgBox(text, core::MsgKind::Ok, core::MsgAnswer::Ok, kTitle, 30);
}

}  // namespace qm::accounting
