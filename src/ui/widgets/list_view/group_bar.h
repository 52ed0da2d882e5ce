#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

class QLabel;
class QMimeData;
class QSlider;

namespace qm::ui {

class VsFlexGroup;

// The strip above a grouped list: one button per group level, in a staircase joined by elbow
// lines, outermost first, and on the right the outline slider that opens the groups to a depth.
// Without a level it shows the hint instead. Column headers dragged here become levels, placed
// by where they are dropped; a button dragged sideways reorders the levels, dragged onto the
// grid ends its level, clicked reverses its level's order. Escape cancels a drag.
class GroupBar : public QWidget {
    Q_OBJECT

public:
    explicit GroupBar(VsFlexGroup& owner);

    // The height of the header row, from which every size of the bar derives.
    int headerHeight() const;
    // 2 × header height, and half a header height more for each level after the second.
    int barHeight() const;
    // The staircase place of a level's button.
    QRect buttonRect(int level) const;
    // The level whose button is at a point of the bar; -1 for none.
    int levelAt(const QPoint& pos) const;
    // Where a level dropped with its left edge at x goes among the others.
    int levelForLeft(int left, int ignoredLevel = -1) const;

    QLabel* hint() const { return hint_; }
    QSlider* slider() const { return slider_; }

    // Lays the buttons and the slider out after the levels changed.
    void relayout();

    // Drags carry these texts.
    static QString mimeType();
    static QMimeData* headerDrag(int section, int grabX);
    static QMimeData* levelDrag(int level, int grabX);
    // What a drag carries: kind 'h' (header, value: its section) or 'l' (level); grabX the
    // pointer's offset from the dragged button's left edge.
    struct Dragged {
        char kind = 0;
        int value = -1;
        int grabX = 0;
    };
    static Dragged dragged(const QMimeData* mime);

    // A picture of a button with that caption, for the drag.
    QPixmap buttonPixmap(const QString& caption) const;
    int buttonWidth(const QString& caption) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void paintButton(QPainter& painter, const QRect& rect, const QString& caption,
                     int sortState) const;
    void placeSlider();

    VsFlexGroup& owner_;
    QLabel* hint_;
    QSlider* slider_;
    int pressedLevel_ = -1;
    QPoint pressPos_;
};

}  // namespace qm::ui
