#pragma once

#include <functional>

#include "accounting/windows/processing_windows.h"
#include "accounting/windows/report_frame_window.h"

namespace qm::accounting {

// frmComptaFec: the audit file of entries (FEC) of the working exercice, written into a chosen
// folder. "Validées" alone over the whole year gives the file due to the administration, under
// its legal name; any other choice a working export. Every question (a file to replace, lines
// the file would be refused for) comes before anything is written; after a run the window closes.
class AuditFileWindow : public ReportFrameWindow {
    Q_OBJECT

public:
    static constexpr int kNavigatorId = 7409;
    using FolderChooser = std::function<QString(const QString& start)>;

    AuditFileWindow(AccountingContext& context, core::Services services,
                    activity::WindowSession session = {}, QWidget* parent = nullptr);

    bool isLocked() const { return !lock_.isHeld(); }
    // How the folder is chosen; the system's folder dialog unless set (tests).
    void setFolderChooser(FolderChooser chooser) { chooseFolder_ = std::move(chooser); }

protected:
    void addTrailingOptions() override;
    reports::NoTypePolicy noTypePolicy() const override {
        return reports::NoTypePolicy::ValidatedTicked;
    }
    bool execute() override;

private:
    bool ask(const QString& text);

    FolderChooser chooseFolder_;
    ModuleLock lock_;
};

}  // namespace qm::accounting
