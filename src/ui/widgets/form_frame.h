#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QTabWidget;
class QVBoxLayout;
class QHBoxLayout;

namespace qm::ui {

class SheetBase;

// The frame of a hosted form: the main tabs list / sheet / preview (and a fourth tab where the
// form has one) over the form's SheetBase, whose mode is the selected tab both ways. The list tab
// stacks the form's side bars above its list; the sheet tab shows the record (its pages, on
// activity sheets) with the summary grid beside it.
class FormFrame : public QWidget {
    Q_OBJECT

public:
    explicit FormFrame(SheetBase& sheet, QWidget* parent = nullptr);
    ~FormFrame() override;

    SheetBase& sheet() const { return sheet_; }
    QTabWidget* mainTabs() const { return tabs_; }

    // The list tab: side bars on top in the order added, the list under them.
    void setListView(QWidget* list);
    int addSideBar(QWidget* bar);
    QWidget* sideBar(int index) const;
    int sideBarCount() const { return int(sideBars_.size()); }
    // A bar is shown only while its tag is empty: a form hides an optional bar by tagging it.
    void setSideBarTag(int index, const QString& tag);
    QString sideBarTag(int index) const;

    // The sheet tab: one panel (settings forms) or the record's pages (activity sheets, whose
    // page follows the sheet's), with the summary grid on the right.
    void setSheetView(QWidget* panel, QWidget* summary = nullptr);
    void setRecordPages(QTabWidget* pages, QWidget* summary = nullptr);
    QTabWidget* recordPages() const { return pages_; }

    void setPreviewView(QWidget* preview);
    void setFourthView(QWidget* view, const QString& caption);

    // Puts the keyboard focus on the explorer and then, when this form is the navigator's current
    // module, on the control of the selected tab: the list; the record's pages and the panel of
    // the page shown (or the single panel); the preview. Hidden controls are passed over.
    void focusSelectedTab(QWidget* explorer, int currentNavigatorId);

    // For a form that closes: the owners of the models release them (clearingControls), then
    // lists, inputs and texts of the frame are emptied and pending events run.
    void clearFormControls();

signals:
    void clearingControls();

private:
    void showMode();
    void tabSelected(int index);
    void setSheetContent(QWidget* content, QWidget* summary);

    SheetBase& sheet_;
    QTabWidget* tabs_;
    QWidget* listPage_;
    QVBoxLayout* barsLayout_;
    QVBoxLayout* listLayout_;
    QWidget* sheetPage_;
    QHBoxLayout* sheetLayout_;
    QWidget* previewPage_;
    QHBoxLayout* previewLayout_;
    QWidget* fourthPage_ = nullptr;

    struct Bar {
        QPointer<QWidget> widget;
        QString tag;
    };
    QList<Bar> sideBars_;
    QPointer<QWidget> list_;
    QWidget* panel_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget* summary_ = nullptr;
    QWidget* preview_ = nullptr;
    QWidget* fourth_ = nullptr;
    bool syncing_ = false;
};

}  // namespace qm::ui
