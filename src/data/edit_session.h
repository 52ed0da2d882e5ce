#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <functional>

#include "data/locks.h"
#include "data/record.h"

namespace qm::core {
class MessageService;
}

namespace qm::data {

// What the stamps of a save take from its edit: whether it modifies a row, when the user began,
// and for a modification the row's edit count and seconds as read when it was locked (Null: 0).
struct EditStamps {
    bool modification = false;
    QDateTime start;
    qint64 storedCount = 0;
    qint64 storedSeconds = 0;
};

// The eight row stamps, which only a save writes.
bool isStampColumn(const QString& column);

// Writes the stamps of the row being saved (not the row itself): creation stamps for a new row,
// modification stamps otherwise; the seconds since `start` (0 when the clock went back) are added
// to Modifie_temps. User and workstation names are cut to their columns' size.
void StampRecord(Record& row, const EditStamps& edit, const Identity& who, const QDateTime& now);

// The edit of one row by one window, from "ID_Nouveau" or "ID_Modifier" to the save or the
// cancel: the row's edit lock held all along a modification, and the save as one transaction —
// the save lock for a new row, the check that nobody saved the row meanwhile, the window's values,
// the stamps, the rows that go with it. A save that fails writes nothing, says why, and leaves the
// edit going with its row lock, so that the user can correct and save again.
class RecordEditSession {
public:
    // The window's part of a save, inside its transaction; a step throws DbError (with a French
    // text) to make the save fail.
    struct SaveSteps {
        // Writes the window's values into the row, before the stamps and the write.
        std::function<void(Record& row)> fill;
        // Writes what goes with the row once it has its key (children, audit copy, posting).
        std::function<void(qint64 enr)> afterWrite;
    };
    enum class SaveStatus { Saved, GaveUp, Failed };
    struct SaveOutcome {
        SaveStatus status = SaveStatus::Failed;
        qint64 enr = 0;   // Saved: the row's key
        QString message;  // Failed: what the user was shown
        bool saved() const { return status == SaveStatus::Saved; }
    };

    RecordEditSession() = default;

    // A new row of `table` (a duplicate too) begins at `start`; a row lock still held goes.
    void beginNew(const TableDef& table, const QDateTime& start);
    // The modification of row `enr` of `table` begins at `start`: takes the row's edit lock (while
    // another workstation holds it, asks under `title`, naming it, whether to try again) and reads
    // its edit count and seconds. False, with nothing held and no edit, when the user gave up or
    // the row is gone.
    bool beginModify(Connection& conn, core::MessageService& messages, const TableDef& table,
                     qint64 enr, const QDateTime& start, const QString& title);
    // Ends the edit without saving; the row lock goes.
    void end();

    bool isEditing() const { return table_ != nullptr; }
    bool isModification() const { return isEditing() && stamps_.modification; }
    // The row being modified; 0 for a new one.
    qint64 enr() const { return enr_; }
    const EditStamps& stamps() const { return stamps_; }
    const Lock& rowLock() const { return rowLock_; }

    // Saves the edit at `now`. A new row waits for the save lock, asking whether to try again
    // (Cancel: GaveUp, nothing shown). A modified row must still exist with the edit count read
    // when it was locked. Saved: committed, the edit ended and its lock released. Failed: rolled
    // back, "L'enregistrement ne peut être effectué :" and the reason shown under `title`, the
    // edit and its row lock kept.
    SaveOutcome save(Connection& conn, core::MessageService& messages, const QDateTime& now,
                     const QString& title, const SaveSteps& steps);

private:
    const TableDef* table_ = nullptr;
    qint64 enr_ = 0;
    EditStamps stamps_;
    Lock rowLock_;
};

}  // namespace qm::data
