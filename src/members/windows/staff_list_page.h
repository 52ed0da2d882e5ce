#pragma once

#include <QWidget>

#include "members/staff_list.h"
#include "ui/model/panel/panel.h"

class QTabWidget;

namespace qm::core {
class MessageService;
}
namespace qm::data {
class Connection;
}
namespace qm::ui {
class VsFlexGroup;
}

namespace qm::members {

// The fourth tab of the register: the company's staff list read from a workbook (page 1) and,
// after "Analyse", the people of it who have no member of the same name (page 2). Only shown and
// compared: nothing of it is written.
class StaffListPage : public QWidget {
    Q_OBJECT

public:
    StaffListPage(data::Connection& conn, QWidget* parent = nullptr);

    // Reads the workbook into page 1 and shows it; false (the list kept as it was) when the file
    // is no workbook.
    bool load(const QString& path);
    // Fills page 2 and shows it.
    void analyse();

    QTabWidget* pages() const { return pages_; }
    ui::VsFlexGroup* staffGrid() const { return staff_; }
    ui::VsFlexGroup* missingGrid() const { return missing_; }
    ui::Panel& staffBar() { return staffBar_; }
    ui::Panel& missingBar() { return missingBar_; }
    const StaffList& list() const { return list_; }

private:
    data::Connection& conn_;
    StaffList list_;
    ui::Panel staffBar_, missingBar_;
    QTabWidget* pages_;
    ui::VsFlexGroup* staff_;
    ui::VsFlexGroup* missing_;
};

}  // namespace qm::members
