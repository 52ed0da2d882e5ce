#pragma once

#include <QStyledItemDelegate>

namespace qm::ui {

// Draws the cells that are more than text: the outline of a grouped list (a fold mark before
// each group caption, the lines indented by level), member photos and media covers from their
// files, and bar codes of the "Code Barres" column drawn by zint. Pictures and bar codes are kept
// in the pixmap cache, so scrolling does not read files or encode again.
class ListCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit ListCellDelegate(QObject* parent = nullptr);

    // Indentation of one outline level, in pixels.
    static int indentation();
    // The fold mark of a group heading drawn in a cell of the outline column.
    static QRect foldMarkRect(const QRect& cell, int level);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    void paintOutline(QPainter* painter, QStyleOptionViewItem& opt, const QModelIndex& index) const;
    void paintPicture(QPainter* painter, const QStyleOptionViewItem& opt, const QString& path,
                      const QModelIndex& index) const;
    void paintBarcode(QPainter* painter, const QStyleOptionViewItem& opt,
                      const QString& text) const;
};

}  // namespace qm::ui
