#pragma once

#include <QMap>
#include <QWidget>
#include <functional>

#include "accounting/processing/year_closing.h"
#include "accounting/windows/processing_windows.h"
#include "activity/windows/window_session.h"
#include "core/services/services.h"
#include "ui/model/frame/sheet_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace qm::accounting {

class AccountingContext;

// frmComptaCloture: closes an accounting year into the next. The sheet shows the year to close
// and proposes the next year's code, dates and overlap, its identity and account settings and
// the carry-forward journal; "ID_Exécuter" checks, asks, then closes in one transaction. A
// validated closing ends the program, which opens again on the new year.
class YearClosingWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kNavigatorId = 7260;

    YearClosingWindow(AccountingContext& context, core::Services services,
                      activity::WindowSession session = {}, QWidget* parent = nullptr);
    ~YearClosingWindow() override;

    ui::SheetBase& sheet() { return sheet_; }
    bool isLocked() const { return !lock_.isHeld(); }
    // What ends the program after a validated closing.
    void setProgramEnd(std::function<void()> end) { endProgram_ = std::move(end); }

    // The sheet's fields by key (the DOSSIERS column, "2" appended for the next year's values;
    // JOURNAL_anouveau): line fields, the year chooser and the journal's combo box.
    QLineEdit* field(const QString& key) const { return fields_.value(key); }
    QComboBox* yearField() const { return year_; }
    QComboBox* journalField() const { return journal_; }

    void onMenuAction(const QString& command);
    void onMenuRefresh();

private:
    void fill();
    processing::YearClosingRequest request() const;
    void run();
    void say(const QString& text);

    AccountingContext& context_;
    core::Services services_;
    activity::WindowSession session_;
    ProcessingSheet<YearClosingWindow> sheet_;
    QComboBox* year_ = nullptr;
    QComboBox* journal_ = nullptr;
    QLabel* yearStart_ = nullptr;
    QLabel* yearEnd_ = nullptr;
    QLabel* yearOverlap_ = nullptr;
    QPlainTextEdit* address_ = nullptr;
    QMap<QString, QLineEdit*> fields_;
    std::function<void()> endProgram_;
    ModuleLock lock_;
};

}  // namespace qm::accounting
