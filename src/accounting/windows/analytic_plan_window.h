#pragma once

#include <QWidget>

#include "activity/windows/window_session.h"
#include "core/services/services.h"
#include "ui/model/frame/sheet_base.h"

class QStackedWidget;
class QTreeWidget;

namespace qm::ui {
class PreviewView;
}

namespace qm::accounting {

class AccountingContext;
class AnalyticPlanWindow;

class AnalyticPlanSheet : public ui::SheetBase {
    Q_OBJECT

public:
    explicit AnalyticPlanSheet(AnalyticPlanWindow& window) : window_(window) {}
    void onMenuAction(const QString& command, bool byEmail = false) override;
    void onMenuRefresh() override;

private:
    AnalyticPlanWindow& window_;
};

// frmComptaAnalytique: the analytic plan of the working exercice as a tree of its structure
// and values, read once when the window opens; previewed and printed.
class AnalyticPlanWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kNavigatorId = 7006;

    AnalyticPlanWindow(AccountingContext& context, core::Services services,
                       activity::WindowSession session = {}, QWidget* parent = nullptr);
    ~AnalyticPlanWindow() override;

    ui::SheetBase& sheet() { return sheet_; }
    QTreeWidget* tree() const { return tree_; }
    ui::PreviewView* preview() const { return preview_; }
    int tab() const;
    void onMenuAction(const QString& command);
    void onMenuRefresh();

private:
    void showTab(int tab);

    AccountingContext& context_;
    core::Services services_;
    activity::WindowSession session_;
    AnalyticPlanSheet sheet_;
    QStackedWidget* pages_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    ui::PreviewView* preview_ = nullptr;
};

}  // namespace qm::accounting
