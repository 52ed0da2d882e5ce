#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/services/services.h"

namespace qm::activity {
class AccountingServices;
class PickShell;
}  // namespace qm::activity
namespace qm::data {
class Connection;
}
namespace qm::output {
class FileChooser;
}
namespace qm::ui {
class CommandBand;
class Panel;
class SheetBase;
class StatusBarModel;
}  // namespace qm::ui

namespace qm::members {

// What the shell lends the members register while it is hosted. Null parts are missing (tests,
// a window shown alone).
struct MemberWindowEnvironment {
    data::Connection* conn = nullptr;
    core::Services services;
    ui::CommandBand* band = nullptr;
    ui::StatusBarModel* statusBar = nullptr;
    bool readOnlyUser = false;       // UTIL_consultation
    bool modulesOnlyUser = false;    // UTIL_modules_uniquement
    bool* quitInProgress = nullptr;  // the main window's quit flag
    QString dataFolder;              // where the file dialogs open
    // The sheets that ask for a member, as the pick hands one back to them.
    activity::PickShell* pickShell = nullptr;
    // The views of the explorer's group "Adhérents" ("Liste", "Historique", "Règlements").
    std::function<void(const QStringList& views)> setMemberViews;
    // The explorer takes the focus; the navigator id of its current item.
    std::function<void()> focusExplorer;
    std::function<int()> currentNavigatorId;
    // A cancel asked by the quit was settled by the countdown: the quit goes on.
    std::function<void()> quitContinues;
    // The file dialogs (PDF, workbook, photo, staff list); the Qt one when null.
    output::FileChooser* files = nullptr;
    // The password window; the register's own when empty. True when the right password was typed.
    std::function<bool(const QString& password)> askPassword;
    // A file to open with the desktop's program (a PDF, a workbook).
    std::function<void(const QString& path)> openFile;
    // The accounting the member pick works with, made on the register's connection; none when
    // empty.
    std::function<std::shared_ptr<activity::AccountingServices>(data::Connection& conn)> accounting;
};

// A hosted window of the domain: the widget, its window interface and the record panel whose
// tag "X" marks a member in edit.
struct MemberHostedWindow {
    QWidget* widget = nullptr;
    ui::SheetBase* sheet = nullptr;
    ui::Panel* recordPanel = nullptr;
    std::function<bool()> inEdit;
};

using MemberWindowFactory =
    std::function<MemberHostedWindow(const MemberWindowEnvironment& env, QWidget* parent)>;

// The register `frmOD` for navigator item 100, view "Liste", and its view "Historique"; the
// queries page (2000) and the member query (2001), the statistics (3000) and the commissions
// (5001).
void registerMemberWindows(
    const std::function<void(int navigatorId, const QString& view, MemberWindowFactory)>& add);

}  // namespace qm::members
