#pragma once

#include <QTableWidget>

#include "activities/ticketing/ticketing_settings_form.h"
#include "activity/windows/product_settings_window.h"

class QTabWidget;
class QToolButton;

namespace qm::activities::ticketing {

// The grid of the show lines: one row per line, the cells the user edits.
class ShowLinesGrid : public QTableWidget {
    Q_OBJECT

public:
    explicit ShowLinesGrid(int columns, QWidget* parent = nullptr);
    bool isEditing() const;
    // The text being typed in a cell reaches the cell.
    void commitEditing();
};

// `frmBilletterieParam`: the product settings window of the establishments, with the grid of an
// establishment's shows and the tariff panel of one show below its sheet, and the duplication of
// a show on the sheet's toolbar.
class TicketingSettingsWindow : public activity::ProductSettingsWindow {
    Q_OBJECT

public:
    TicketingSettingsWindow(const activity::ActivityWindowEnvironment& env, int navigatorId,
                            QWidget* parent = nullptr);
    ~TicketingSettingsWindow() override;

    TicketingSettingsForm& form() { return *form_; }
    ui::PanelView* tariffView() const { return tariffView_; }
    ShowLinesGrid* lines() const { return lines_; }
    QTabWidget* linesTabs() const { return linesTabs_; }
    QToolButton* duplicateLineButton() const { return duplicateLine_; }

    void onMenuAction(const QString& command) override;
    void onMenuRefresh() override;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    void fillLines();
    void cellEdited(int row, int column);

    TicketingSettingsForm* form_ = nullptr;
    int fillingLines_ = 0;
    QToolButton* duplicateLine_ = nullptr;
    QTabWidget* linesTabs_ = nullptr;
    ShowLinesGrid* lines_ = nullptr;
    ui::PanelView* tariffView_ = nullptr;
};

// The factory of the window for the shell's registration.
activity::ActivityHostedWindow makeTicketingSettingsWindow(
    const activity::ActivityWindowEnvironment& env, int navigatorId, QWidget* parent);

}  // namespace qm::activities::ticketing
