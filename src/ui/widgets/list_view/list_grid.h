#pragma once

#include <QTableView>

namespace qm::ui {

class VsFlexGroup;

// The grid of a grouped list: a table view whose keys, double-clicks, right clicks, header
// presses and drops go to its control, which passes them to the list's commands and the group
// bar.
class ListGrid : public QTableView {
    Q_OBJECT

public:
    explicit ListGrid(VsFlexGroup& owner);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool headerEvent(QEvent* event);

    VsFlexGroup& owner_;
    // A press on a header: its section and where, until it is released or becomes a drag.
    int pressedSection_ = -1;
    QPoint pressPos_;
    // A press near a section's edge resizes the column: the header handles it.
    bool headerResizing_ = false;
};

}  // namespace qm::ui
