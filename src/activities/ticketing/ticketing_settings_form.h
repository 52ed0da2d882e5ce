#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>

#include "activities/ticketing/ticketing_settings.h"
#include "core/check_failure.h"
#include "core/services/services.h"
#include "ui/model/commands/list_form_commands.h"
#include "ui/model/list/list_data.h"
#include "ui/model/panel/panel.h"

namespace qm::data {
class Connection;
}

namespace qm::activities::ticketing {

// A column of the show lines grid that the user sees; the others are typed in the tariff panel.
struct ShowColumn {
    enum Kind { Text, Tick, Date, Genre };
    QString column;
    QString header;
    int width = 0;  // twips
    Kind kind = Text;
};
const QList<ShowColumn>& showColumns();

// The lines the grid offers for an establishment (more when it already holds more shows).
inline constexpr int kShowLines = 300;

// A tariff class of a show: its price, its participation and the family cost shown for it.
struct TariffClass {
    QString price;
    QString share;
    QString cost;
};
const std::array<TariffClass, 5>& tariffClasses();

// Where the drop-down lists of accounts and analytic codes come from: each answers entries made
// of the code, " -> " and the label, separated by ";". Missing: the list stays empty.
struct SettingsListSources {
    std::function<QString()> operatingAccounts;
    std::function<QString()> customerAccounts;
    std::function<QString()> analyticCodes;
};

// What the window does for the form; the parts left empty do nothing.
struct SettingsView {
    std::function<void(int tab)> showTab;       // 1 list, 2 sheet, 3 preview
    std::function<void(int tab)> showLinesTab;  // 1 the lines, 2 the tariff panel
    std::function<void(const QString& key)> focusItem;
    std::function<void()> focusSheet;
    std::function<void()> refreshCommands;
    std::function<void()> listReloaded;
    std::function<void()> linesChanged;  // the lines were filled again, or one line changed
    std::function<void()> commitPendingEdit;
    std::function<void()> previewList;
    std::function<void()> printPreview;
    std::function<void()> savePreviewAsPdf;
    std::function<void()> quitContinues;
};

// The ticketing settings: the list of establishments (all, or those still open), the sheet of one
// establishment with its accounts and macro, the grid of its shows and the tariff panel of one
// show; saved with its shows in one transaction under the record edit protocol, deleted with its
// shows unless registrations use them.
class TicketingSettingsForm : public ui::ListForm {
public:
    TicketingSettingsForm(data::Connection& conn, core::Services services, QString activityCode);
    ~TicketingSettingsForm() override;

    // Builds the panels, reads the settings and the list (latest start first).
    void start();

    data::Connection& connection() const { return conn_; }
    ui::Panel& product() { return product_; }
    ui::Panel& tariff() { return tariff_; }
    const ui::ListData& rows() const { return rows_; }
    qint64 selectedKey() const { return selected_; }
    void select(qint64 enr) { selected_ = enr; }
    // "En cours": only the establishments whose end date is today or later, or empty.
    bool currentOnly() const { return currentOnly_; }
    void setCurrentOnly(bool on);

    const QString& mode() const { return state_.mode; }
    bool isModified() const { return state_.modified; }
    bool inEdit() const { return state_.inEdit; }
    bool isLoading() const { return loading_ > 0; }
    int tab() const { return tab_; }
    int linesTab() const { return linesTab_; }
    bool editable() const { return state_.edit.isEditing(); }
    // Whether the body account items are shown (no detailed customer accounts, no cash basis).
    bool bodyAccountShown() const { return bodyShown_; }

    void setView(SettingsView view) { view_ = std::move(view); }
    void setListSources(SettingsListSources sources) { sources_ = std::move(sources); }
    void setReadOnlyUser(bool on) { readOnlyUser_ = on; }
    void setQuitFlag(bool* quitInProgress) { quitInProgress_ = quitInProgress; }
    void setSaveQuestionSeconds(int seconds) { saveQuestionSeconds_ = seconds; }

    // The window interface: every command of the bands, the double click and the Delete key.
    // "ID_Dupliquer" duplicates the establishment from the list and the selected show from the
    // sheet.
    void onMenuAction(const QString& command);

    // ----- the show lines
    int lineCount() const { return int(lines_.size()); }
    const ShowLine& line(int i) const { return lines_.at(i); }
    int currentLine() const { return currentLine_; }
    void setCurrentLine(int i) { currentLine_ = i; }
    // The text a cell shows: dates "dd MMM yyyy", ticks empty.
    QString cellText(int i, const QString& column) const;
    bool cellTicked(int i, const QString& column) const;
    // The user's entry in a cell (trimmed and read as the column reads it; a date that does not
    // read is emptied) or a tick; outside edit nothing changes.
    void setCell(int i, const QString& column, const QString& text);
    void setTick(int i, const QString& column, bool on);
    // The genres of every show, for the genre cell's list.
    QStringList genres() const;
    // Empties the line after the question (its show goes at the save); outside edit nothing.
    void deleteLine(int i);
    // Copies the current line to the first empty one as a new show; outside edit nothing.
    void duplicateLine();

    // ui::ListForm
    QString caption() const override;
    std::optional<core::CheckFailure> onControle() override;
    void onQuery() override;
    void onMenuRefresh() override;
    void onDisplayRecord(const QString& recordKey) override;
    void showTab(int tab) override;
    void focusSheetItem(const QString& key) override;
    void focusSheet() override;
    void commitPendingEdit() override;
    QList<QPair<QString, QVariant>> sheetValues() const override;
    void previewList() override;
    void printPreview() override;
    void savePreviewAsPdf() override;
    void continueQuit() override;
    void writeAlongside(qint64 enr) override;

private:
    void buildPanels();
    void wirePanels();
    void loadEstablishment(qint64 enr);
    void loadSubscriberCaptions();
    void openTariff();
    void closeTariff();
    void tariffEntered(ui::PanelItem& item);
    void computeFamilyCosts(int onlyClass);
    void productChanged(ui::PanelItem& item);
    void remove();
    void changed();
    void linesChanged();
    QString rowText(qint64 enr, int column) const;

    data::Connection& conn_;
    core::Services services_;
    QString code_;
    ui::Panel product_;
    ui::Panel tariff_;
    ui::ListData rows_;
    QList<ShowLine> lines_;
    ui::ListFormState state_;
    ui::ListFormCommands commands_;
    SettingsView view_;
    SettingsListSources sources_;
    qint64 selected_ = 0;
    int currentLine_ = -1;
    int tab_ = 1;
    int linesTab_ = 1;
    int loading_ = 0;
    bool currentOnly_ = false;
    bool bodyShown_ = true;
    bool readOnlyUser_ = false;
    bool* quitInProgress_ = nullptr;
    int saveQuestionSeconds_ = 30;
};

}  // namespace qm::activities::ticketing
