#pragma once

#include <QFrame>
#include <QStringList>

class QListWidget;

namespace qm::ui {

// The entries of a drop-down list, shown under the item once the list-opening handlers have
// filled it, the current value's entry marked. A popup (an outside click closes it) deleted when
// closed.
class EntryListPopup : public QFrame {
    Q_OBJECT

public:
    EntryListPopup(const QStringList& captions, int current, QWidget* parent = nullptr);
    QListWidget* list() const { return list_; }
    // New entries while the list is open (a handler refilled it).
    void setEntries(const QStringList& captions, int current);
    // Chooses the entry at that row (from 0), as a click on it does.
    void choose(int row);

signals:
    void chosen(int row);

private:
    QListWidget* list_;
    bool done_ = false;
};

}  // namespace qm::ui
