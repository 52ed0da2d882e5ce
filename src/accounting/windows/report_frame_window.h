#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "accounting/reports/report_filter.h"
#include "accounting/reports/report_frame.h"
#include "activity/windows/window_session.h"
#include "core/services/services.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/panel/panel.h"

class QStackedWidget;
class QToolButton;

namespace qm::output {
class FileChooser;
struct Document;
}  // namespace qm::output

namespace qm::ui {
class PanelView;
class PreviewView;
class QtFileChooser;
}  // namespace qm::ui

namespace qm::accounting {

class AccountingContext;
class ReportFrameWindow;

class ReportFrameSheet : public ui::SheetBase {
    Q_OBJECT

public:
    explicit ReportFrameSheet(ReportFrameWindow& window) : window_(window) {}
    void onMenuAction(const QString& command, bool byEmail = false) override;
    void onMenuRefresh() override;

private:
    ReportFrameWindow& window_;
};

// What a report window is: its name, caption, navigator id, the title of its side bar and the
// entry of the explorer it goes back to when closed.
struct ReportWindowDef {
    QString objectName;
    QString caption;
    int navigatorId = 0;
    QString sideTitle;
    int closeFallback = 7400;
    bool excel = false;       // the side bar offers " Exportation Excel"
    bool resultPage = false;  // a result page between the options and the preview
};

// The frame of the accounting report and statement windows: the options page (side bar and
// option panel), an optional result page and the preview. "ID_Exécuter" runs the report; while it
// runs every command is withdrawn and closing the window asks whether to stop it. A run that
// finds nothing leaves the pages as they were and says so in the status bar.
class ReportFrameWindow : public QWidget {
    Q_OBJECT

public:
    ReportFrameWindow(ReportWindowDef def, AccountingContext& context, core::Services services,
                      activity::WindowSession session, QWidget* parent = nullptr);
    ~ReportFrameWindow() override;

    ui::SheetBase& sheet() { return sheet_; }
    ui::Panel& options() { return options_; }
    ui::PanelView* optionsView() const { return optionsView_; }
    ui::PreviewView* preview() const { return preview_; }
    QToolButton* closeButton() const { return close_; }
    QToolButton* excelButton() const { return excel_; }
    // 0 options, 1 result (when the window has one), then the preview.
    int page() const;
    int previewPage() const { return def_.resultPage ? 2 : 1; }
    bool isRunning() const { return running_; }
    // Tests and the shell's dialogs: where PDF and Excel files go.
    void setFileChooser(output::FileChooser* files) { files_ = files; }

    virtual void onMenuAction(const QString& command);
    virtual void onMenuRefresh();
    // The side bar's close item: asks to stop a run under way, then leaves.
    void closeWindow();

    // The message of the status bar after a run that found nothing.
    static QString nothingFoundText();

protected:
    // The window's own option items: before the period, between the period and the entry types
    // (its code range), after the entry types.
    virtual void addLeadingOptions() {}
    virtual void addRangeOptions() {}
    virtual void addTrailingOptions() {}
    // The entry-type choice when neither box is ticked.
    virtual reports::NoTypePolicy noTypePolicy() const = 0;
    virtual QString validatedCaption() const { return QStringLiteral("Validées"); }
    // False for a report that reads no entries (its panel has no entry types).
    virtual bool hasEntryTypes() const { return true; }
    // Runs the report; false when it found nothing.
    virtual bool execute() = 0;
    virtual bool exportExcel() { return true; }
    // "ID_Aperçu" on the result page.
    virtual void showPreviewFromResult() {}
    virtual void clearResult() {}

    // Builds the option panel and shows the options page: the last step of a window's
    // constructor, once its own options can be added.
    void buildOptions();
    // The panel's period and entry types once read by the filter rules, written back into it.
    reports::NormalisedOptions readPeriodAndTypes();
    // The frame printed on every page, with this range ("J" ranges name journals).
    reports::ReportFrameInfo frameInfo(const QString& first, const QString& last,
                                       bool journals) const;
    // Called by the report as it reads rows: lets the window breathe; false once asked to stop.
    reports::RowObserver observer();
    void showDocument(std::shared_ptr<const output::Document> document);
    void showPage(int page);
    output::FileChooser& fileChooser();
    void say(const QString& text) const;

    AccountingContext& context_;
    core::Services services_;
    activity::WindowSession session_;
    ReportWindowDef def_;
    QStackedWidget* pages_ = nullptr;
    QWidget* resultHost_ = nullptr;  // the result page, filled by the window

private:
    void run(const std::function<bool()>& work);
    void itemEdited(ui::PanelItem* item);

    ReportFrameSheet sheet_;
    ui::Panel options_;
    ui::PanelView* optionsView_ = nullptr;
    ui::PreviewView* preview_ = nullptr;
    QToolButton* close_ = nullptr;
    QToolButton* excel_ = nullptr;
    output::FileChooser* files_ = nullptr;
    std::unique_ptr<ui::QtFileChooser> qtFiles_;
    bool running_ = false;
    bool stop_ = false;
    bool closeAfterRun_ = false;
};

// Adds a bold group caption to a panel.
void addOptionGroup(ui::Panel& panel, const QString& caption);

}  // namespace qm::accounting
