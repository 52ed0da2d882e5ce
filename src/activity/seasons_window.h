#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "activity/activity_context.h"
#include "activity/stamps.h"
#include "core/check_failure.h"
#include "data/edit_session.h"

namespace qm::activity {

// One row of a seasons list: the four columns and the key.
struct SeasonRow {
    QDate start;
    QDate end;
    QString year;
    QString season;
    qint64 enr = 0;
};

// The checks made before a season is saved; the first failure names its message and item.
std::optional<core::CheckFailure> CheckSeasonSheet(ui::Panel& sheet, const QDate& today);

// Empties the SAISON_ items and, for a row number other than 0, fills them from that SAISONS row
// (numbers as plain text, 0 left empty; yes/no as ticks).
void LoadSeasonItems(data::Connection& conn, ui::Panel& sheet, qint64 enr);

// Normalises an item the user leaves: dates, count ceilings (evaluated, 0 or beyond 32767 empty),
// participation ceilings (currency, 0 empty). `datesAsTyped` is the family-stay window's variant.
void FormatSeasonItem(ui::PanelItem& item, bool datesAsTyped = false);

// The controller of a seasons window ("Paramétrage des Saisons et Plafonds - " and the activity's
// name) over the SAISONS rows of one activity code: list, new, duplicate, modify under a row lock,
// view, save (the save lock for a new row), cancel with its question, delete after confirmation.
// The widgets come apart; they show `rows()` and `sheet()` and send the commands here.
class SeasonsWindow {
public:
    SeasonsWindow(ActivityContext& ctx, ui::Panel& sheet, QString activityCode, QString caption);

    const QString& caption() const { return caption_; }
    const QString& mode() const { return mode_; }
    bool isDirty() const { return dirty_; }
    qint64 recordNumber() const { return enr_; }
    bool isLoading() const { return loading_; }
    // The list, latest season first.
    const QList<SeasonRow>& rows() const { return rows_; }
    qint64 selectedKey() const { return selected_; }
    void select(qint64 enr) { selected_ = enr; }
    ui::Panel& sheet() { return sheet_; }
    // The list tab (1) or the sheet tab (2).
    int tab() const { return tab_; }
    // Whether the application's quit must go on after a cancel answered by the countdown.
    bool quitMustGoOn() const { return quitGoesOn_; }

    void onQuery();
    // The first change of an item while editing sets the dirty flag (not while loading).
    void itemChanged();
    // "ID_Nouveau", "ID_Dupliquer", "ID_Modifier", "ID_Visualiser", "ID_Enregistrer",
    // "ID_Annuler", "ID_Supprimer", "ID_Actualiser", "ID_Fermer". `quitting` says the quit of the
    // application sent the cancel.
    void HandleSeasonsCommand(const QString& command, bool quitting = false);

private:
    QString startText(qint64 enr) const;
    void save();
    void remove();
    void endEdit();

    ActivityContext& ctx_;
    ui::Panel& sheet_;
    QString code_;
    QString caption_;
    QString mode_;
    bool dirty_ = false;
    bool loading_ = false;
    bool quitGoesOn_ = false;
    int tab_ = 1;
    qint64 enr_ = 0;
    qint64 selected_ = 0;
    data::RecordEditSession edit_;
    QList<SeasonRow> rows_;
};

}  // namespace qm::activity
