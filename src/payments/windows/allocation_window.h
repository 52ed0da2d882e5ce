#pragma once

#include <QComboBox>
#include <QWidget>
#include <functional>

#include "core/services/clock.h"
#include "members/windows/member_windows.h"
#include "payments/allocation.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/panel/panel.h"

class QLabel;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

namespace qm::ui {
class PanelView;
class PreviewView;
}  // namespace qm::ui

namespace qm::payments {

// The members list's current row as the allocation starts from it.
struct AllocationMember {
    QString number;
    QString firstNames;
    QString name;
};

class AllocationWindow;

class AllocationSheet : public ui::SheetBase {
    Q_OBJECT

public:
    explicit AllocationSheet(AllocationWindow& window) : window_(window) {}
    void onMenuAction(const QString& command, bool byEmail = false) override;
    void onMenuRefresh() override;
    void onEdition() override;

protected:
    void onModeChanged(ui::FormMode previous, ui::Origin origin) override;

private:
    AllocationWindow& window_;
};

// A member picker of the tool bar: its list is rebuilt each time it opens.
class MemberPicker : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;
    void showPopup() override;

signals:
    void aboutToOpen();
};

// The members' view "Règlements" (`frmVentilationsRèglement`, "Ventilations des Règlements"):
// one payment of the register's current member, and of up to two more members picked, spread
// over their unsettled registrations; the grid takes ticks and typed amounts (arithmetic allowed),
// the remainder follows, the amount button proposes the payment from the allocation, the
// statement goes to the preview and the save posts the payment.
class AllocationWindow : public QWidget {
    Q_OBJECT

public:
    using CurrentMember = std::function<AllocationMember()>;

    // Grid columns, as shown.
    enum Column { Activity, File, Paid, Family, Rest, Ticked, Allocated, Balance, ColumnCount };

    AllocationWindow(const members::MemberWindowEnvironment& env, CurrentMember currentMember,
                     QWidget* parent = nullptr);
    ~AllocationWindow() override;

    ui::SheetBase& sheet() { return sheet_; }
    ui::Panel& toolBar() { return top_; }
    ui::Panel& paymentPanel() { return payment_; }
    ui::PanelView* paymentView() const { return paymentView_; }
    QTableWidget* grid() const { return grid_; }
    QLabel* remainder() const { return reste_; }
    QLabel* memberLabel() const { return memberLabel_; }
    MemberPicker* picker(int index) const { return index == 0 ? od_ : od2_; }
    QTabWidget* tabs() const { return tabs_; }
    ui::PreviewView* preview() const { return preview_; }
    const AllocationGrid& allocation() const { return allocation_; }

    void onMenuAction(const QString& command);
    void onMenuRefresh();
    void onEdition();
    // The candidates of the member set, a fresh grid and an empty payment.
    void loadCandidates();

private:
    void buildToolBar();
    void buildPaymentPanel();
    void showTab(int tab);
    void fillGrid();
    void recomputeAllocation();
    void cellChanged(QTableWidgetItem* cell);
    void proposePayment();
    void fillPicker(MemberPicker& picker);
    void setRemainderText(const QString& text);
    void post();

    members::MemberWindowEnvironment env_;
    CurrentMember currentMember_;
    core::SystemClock systemClock_;
    AllocationSheet sheet_;
    ui::Panel top_, payment_;
    AllocationMember member_;
    AllocationGrid allocation_;
    bool filling_ = false;

    QTabWidget* tabs_ = nullptr;
    QLabel* memberLabel_ = nullptr;
    MemberPicker* od_ = nullptr;
    MemberPicker* od2_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QLabel* reste_ = nullptr;
    ui::PanelView* paymentView_ = nullptr;
    ui::PreviewView* preview_ = nullptr;
};

using AllocationWindowFactory = std::function<members::MemberHostedWindow(
    const members::MemberWindowEnvironment& env, AllocationWindow::CurrentMember currentMember,
    QWidget* parent)>;

// The view "Règlements" of the members register (navigator item 100); the shell lends it the
// register's environment and its current row.
void registerAllocationView(
    const std::function<void(int navigatorId, const QString& view, AllocationWindowFactory)>& add);

}  // namespace qm::payments
