#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "activities/ticketing/ticketing_settings.h"
#include "activity/product_settings_form.h"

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

// What the window does for the show lines; the parts left empty do nothing.
struct ShowLinesView {
    std::function<void(int tab)> showLinesTab;  // 1 the lines, 2 the tariff panel
    std::function<void()> linesChanged;         // the lines were filled again, or one line changed
    std::function<void()> commitPendingEdit;
};

// The ticketing settings: the establishments as product settings (list, sheet with its accounts
// and macro, edit protocol, deletion with their shows unless registrations use them), with the
// grid of an establishment's shows and the tariff panel of one show, saved with it in one
// transaction. "ID_Dupliquer" duplicates the establishment from the list and the selected show
// from the sheet; "ID_Suivant" and "ID_Précédent" go to the tariff panel and back.
class TicketingSettingsForm : public activity::ProductSettingsForm {
public:
    TicketingSettingsForm(data::Connection& conn, core::Services services, QString activityCode);

    ui::Panel& tariff() { return tariff_; }
    int linesTab() const { return linesTab_; }
    void setLinesView(ShowLinesView view) { linesView_ = std::move(view); }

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

    QString previewTitle() const override;
    void commitPendingEdit() override;

protected:
    void buildPanel(ui::Panel& panel) override;
    std::optional<core::CheckFailure> check(const QHash<QString, QString>& panel) override;
    QString entered(const QString& key, const QString& text) const override;
    bool ownCommand(const QString& command) override;
    void duplicated() override;
    void loadAlongside(qint64 enr) override;
    std::optional<QString> saveAlongside(qint64 enr) override;
    int registrations(qint64 enr) override;
    void deleteAlongside(qint64 enr) override;

private:
    void loadSubscriberCaptions();
    void openTariff();
    void closeTariff();
    void tariffEntered(ui::PanelItem& item);
    void computeFamilyCosts(int onlyClass);
    void linesChanged();

    ui::Panel tariff_;
    QList<ShowLine> lines_;
    ShowLinesView linesView_;
    int currentLine_ = -1;
    int linesTab_ = 1;
};

}  // namespace qm::activities::ticketing
