#include "accounting/entry/journal_month.h"

#include <QHash>
#include <QMap>
#include <algorithm>

#include "accounting/entry_writer.h"
#include "accounting/files/accounting_context.h"
#include "activity/sql_names.h"
#include "core/services/clock.h"
#include "core/services/message_service.h"
#include "data/batch_writer.h"
#include "data/catalogue/catalogue.h"
#include "data/db_error.h"
#include "data/edit_session.h"
#include "data/query.h"
#include "data/record.h"
#include "rules/expression.h"

namespace qm::accounting {

using core::Money;
using core::MsgAnswer;
using core::MsgKind;
using data::Db;

namespace {

const QString kLines = QStringLiteral("ECRITURES");
const QString kJournaux = QStringLiteral("JOURNAUX");
const QString kRemises = QStringLiteral("REMISES");
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

QDate monthStart(const QDate& d) {
    return QDate(d.year(), d.month(), 1);
}

QDate monthEnd(const QDate& d) {
    return monthStart(d).addMonths(1).addDays(-1);
}

Money cellAmount(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    const Money m = rules::evalMoneyExpression(t);
    return m < Money() ? -m : m;
}

QString standard(Money m) {
    return m.isZero() ? QString() : m.toString(Money::Format::Standard);
}

// The columns the save compares and writes.
bool sameContent(const JournalLine& a, const JournalLine& b) {
    return a.day == b.day && a.account == b.account && a.amount() == b.amount() &&
           a.piece == b.piece && a.label == b.label && a.analytic == b.analytic &&
           a.dueDate == b.dueDate;
}

QVariant textOrNull(const QString& text, const QString& column) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    const int size = data::maxTextLength(kLines, column, Db::Compta);
    return size > 0 ? t.left(size) : t;
}

}  // namespace

bool JournalLine::isProtected() const {
    return type == QLatin1String("G") || type == QLatin1String("V") ||
           !lettering.trimmed().isEmpty() || reconciled.isValid() || inRemittance;
}

Money JournalLine::amount() const {
    const Money c = cellAmount(credit).rounded(2);
    if (!c.isZero())
        return -c;
    return cellAmount(debit).rounded(2);
}

bool JournalLine::isBlank() const {
    return cellAmount(debit).isZero() && cellAmount(credit).isZero();
}

void lockJournalMonthNumbering(data::Connection& conn, const QString& year, const QString& journal,
                               const QDate& month) {
    data::PreparedStatements sql(conn);
    takeLineNumbers(sql, {{year, journal, month, 0}});
}

QList<JournalMonthRow> journalMonthList(AccountingContext& context) {
    QList<JournalMonthRow> rows;
    data::Connection& conn = context.connection();
    const AccountingFolder& f = context.folder();
    if (!conn.isComptaOpen() || !f.startDate.isValid() || !f.windowEnd.isValid())
        return rows;
    const activity::SqlNames n(conn.dialect());
    auto j = [&](const char* c) { return n.col(kJournaux, QString::fromLatin1(c), Db::Compta); };
    auto e = [&](const char* c) { return n.col(kLines, QString::fromLatin1(c), Db::Compta); };
    QList<QPair<QString, QString>> journals;
    {
        data::Query q =
            conn.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %2, %1")
                           .arg(j("JOURNAUX_id"), j("JOURNAUX_libelle"),
                                n.table(kJournaux, Db::Compta), j("JOURNAUX_exercice")),
                       {f.year});
        while (q.next()) journals.append({q.value(0).toString(), q.value(1).toString()});
    }
    if (journals.isEmpty())
        return rows;
    struct Movement {
        qint64 lines = 0;
        Money debit, credit;
    };
    QHash<QString, Movement> movements;  // yyyyMM|journal
    {
        // Grouped by journal and day, the order of the journals' index, and added up by month
        // here: no date expression is computed on every line.
        const QString amount = e("ECRITURE_montant");
        data::Query q = conn.query(
            QStringLiteral("SELECT %1, %2, COUNT(*), SUM(CASE WHEN %3 > 0 THEN %3 ELSE 0 END), "
                           "SUM(CASE WHEN %3 < 0 THEN -%3 ELSE 0 END) FROM %4 WHERE %5 = ? "
                           "GROUP BY %2, %1")
                .arg(e("ECRITURE_date"), e("ECRITURE_journal"), amount, n.table(kLines, Db::Compta),
                     e("ECRITURE_exercice")),
            {f.year});
        while (q.next()) {
            const QDate day = data::dateFromStorage(q.value(0));
            Movement& m = movements[day.toString(QStringLiteral("yyyyMM")) + QLatin1Char('|') +
                                    q.value(1).toString()];
            m.lines += q.value(2).toLongLong();
            m.debit += Money::fromRaw(q.value(3).toLongLong());
            m.credit += Money::fromRaw(q.value(4).toLongLong());
        }
    }
    for (QDate m = monthStart(f.startDate); m <= monthStart(f.windowEnd); m = m.addMonths(1)) {
        const QString key = m.toString(QStringLiteral("yyyyMM")) + QLatin1Char('|');
        for (const auto& [code, label] : journals) {
            JournalMonthRow row{m, code, label};
            const auto it = movements.constFind(key + code);
            if (it != movements.cend()) {
                row.lines = it->lines;
                row.debit = it->debit;
                row.credit = it->credit;
            }
            rows.append(row);
        }
    }
    return rows;
}

JournalMonthEntry::JournalMonthEntry(AccountingContext& context, core::Services services)
    : context_(context), services_(services) {}

JournalMonthEntry::~JournalMonthEntry() {
    data::releaseLock(lock_);
}

QString JournalMonthEntry::columnKey(Column column) {
    static const char16_t* keys[] = {u"Jour",  u"Compte",  u"Débit",      u"Crédit",
                                     u"Pièce", u"Libellé", u"Analytique", u"Echéance"};
    return QString::fromUtf16(keys[int(column)]);
}

QString JournalMonthEntry::caption() const {
    return QStringLiteral("Saisie des Ecritures");
}

bool JournalMonthEntry::isManagementJournal(const QString& journal, qint64* enr) const {
    data::Connection& conn = context_.connection();
    const activity::SqlNames n(conn.dialect());
    auto j = [&](const char* c) { return n.col(kJournaux, QString::fromLatin1(c), Db::Compta); };
    data::Query q = conn.query(QStringLiteral("SELECT Enr, %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                   .arg(j("JOURNAUX_gestion"), n.table(kJournaux, Db::Compta),
                                        j("JOURNAUX_exercice"), j("JOURNAUX_id")),
                               {context_.code(), journal});
    if (!q.next())
        return true;
    *enr = q.value(0).toLongLong();
    return q.value(1).isNull() || q.value(1).toLongLong() != 0;
}

bool JournalMonthEntry::open(const QString& journal, const QDate& month, bool forEntry) {
    if (!confirmLeave())
        return false;
    close();
    qint64 enr = 0;
    const bool management = isManagementJournal(journal, &enr);
    journal_ = journal;
    month_ = monthStart(month);
    if (forEntry && !management) {
        if (!data::lockRecord(context_.connection(), *services_.message, lock_, kJournaux, enr,
                              QStringLiteral("Modification du journal ") + journal))
            return false;
        journalEnr_ = enr;
        const std::optional<data::Record> row = data::Record::load(
            context_.connection(), *data::Catalogue::instance().table(kJournaux, Db::Compta), enr);
        if (!row) {
            data::releaseLock(lock_);
            return false;
        }
        storedCount_ = row->value(QStringLiteral("Modifie_nombre")).toLongLong();
        storedSeconds_ = row->value(QStringLiteral("Modifie_temps")).toLongLong();
        mode_ = Mode::Entry;
    } else {
        mode_ = Mode::View;
    }
    load();
    if (mode_ == Mode::Entry)
        appendLine();
    modified_ = false;
    start_ = services_.clock ? services_.clock->now() : QDateTime::currentDateTime();
    return true;
}

void JournalMonthEntry::load() {
    lines_.clear();
    data::Connection& conn = context_.connection();
    const activity::SqlNames n(conn.dialect());
    auto e = [&](const char* c) { return n.qcol(kLines, QString::fromLatin1(c), Db::Compta); };
    data::Query q = conn.query(
        QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12 FROM %13 LEFT "
                       "JOIN %14 ON %11 = %15 WHERE %16 = ? AND %17 = ? AND %3 >= ? AND %3 <= ? "
                       "ORDER BY %3, %18, %11")
            .arg(e("ECRITURE_type"), e("ECRITURE_lettrage"), e("ECRITURE_date"),
                 e("ECRITURE_compte"), e("ECRITURE_montant"), e("ECRITURE_piece"),
                 e("ECRITURE_libelle"), e("ECRITURE_analytique"), e("ECRITURE_echeance"))
            .arg(e("ECRITURE_rapprochement"), n.qcol(kLines, QStringLiteral("Enr"), Db::Compta),
                 n.qcol(kRemises, QStringLiteral("REMISE_id"), Db::Compta),
                 n.table(kLines, Db::Compta), n.table(kRemises, Db::Compta),
                 n.qcol(kRemises, QStringLiteral("REMISE_id"), Db::Compta), e("ECRITURE_exercice"),
                 e("ECRITURE_journal"), e("ECRITURE_ligne")),
        {context_.code(), journal_, month_, monthEnd(month_)});
    while (q.next()) {
        JournalLine l;
        l.type = q.value(0).toString();
        l.lettering = q.value(1).toString();
        l.day = QStringLiteral("%1").arg(data::dateFromStorage(q.value(2)).day(), 2, 10,
                                         QLatin1Char('0'));
        l.account = q.value(3).toString();
        const Money amount = Money::fromRaw(q.value(4).toLongLong());
        if (amount > Money())
            l.debit = standard(amount);
        else
            l.credit = standard(-amount);
        l.piece = q.value(5).toString();
        l.label = q.value(6).toString();
        l.analytic = q.value(7).toString();
        const QDate due = data::dateFromStorage(q.value(8));
        l.dueDate = due.isValid() ? due.toString(kDateFormat) : QString();
        l.reconciled = data::dateFromStorage(q.value(9));
        l.enr = q.value(10).toLongLong();
        l.inRemittance = !q.value(11).isNull();
        lines_.append(l);
    }
    loaded_ = lines_;
}

QDate JournalMonthEntry::lineDate(const JournalLine& line) const {
    bool ok = false;
    const int day = line.day.trimmed().toInt(&ok);
    return ok ? QDate(month_.year(), month_.month(), day) : QDate();
}

bool JournalMonthEntry::canEdit(int row, Column column) const {
    if (mode_ != Mode::Entry || row < 0 || row >= lines_.size())
        return false;
    const JournalLine& l = lines_[row];
    if (l.isProtected())
        return false;
    if (column == Column::Analytic) {
        const AccountInfo info = accountInfo(l.account.trimmed());
        return info.found && info.analytic && info.defaultAnalytic.isEmpty();
    }
    if (column == Column::DueDate) {
        const QString account = l.account.trimmed();
        const AccountingFolder& f = context_.folder();
        return !account.isEmpty() && (account.contains(f.supplierRoot.trimmed()) ||
                                      account.contains(f.customerRoot.trimmed()));
    }
    return true;
}

bool JournalMonthEntry::setCell(int row, Column column, const QString& text) {
    if (!canEdit(row, column))
        return false;
    JournalLine& l = lines_[row];
    const QString t = text.trimmed();
    switch (column) {
        case Column::Debit:
        case Column::Credit: {
            const QString value = standard(cellAmount(t));
            (column == Column::Debit ? l.debit : l.credit) = value;
            if (!value.isEmpty())
                (column == Column::Debit ? l.credit : l.debit).clear();
            break;
        }
        case Column::Day:
            l.day = t.isEmpty() ? t : QStringLiteral("%1").arg(t.toInt(), 2, 10, QLatin1Char('0'));
            break;
        case Column::Account:
            l.account = t;
            break;
        case Column::Piece:
            l.piece = t;
            break;
        case Column::Label:
            l.label = t;
            break;
        case Column::Analytic:
            l.analytic = t.section(QLatin1String("->"), 0, 0).trimmed();
            break;
        case Column::DueDate:
            l.dueDate = t;
            break;
    }
    if (column == Column::Account) {
        const AccountInfo info = accountInfo(l.account);
        if (info.found && info.analytic && !info.defaultAnalytic.isEmpty())
            l.analytic = info.defaultAnalytic;
    }
    modified_ = true;
    return true;
}

bool JournalMonthEntry::fillCell(int row, Column column) {
    if (mode_ != Mode::Entry || row < 0 || row >= lines_.size() || lines_[row].isProtected())
        return false;
    JournalLine& l = lines_[row];
    const Totals t = totals();
    if (column == Column::Debit) {
        if (t.credit <= t.debit)
            return false;
        return setCell(row, column, standard(cellAmount(l.debit) + t.credit - t.debit));
    }
    if (column == Column::Credit) {
        if (t.debit <= t.credit)
            return false;
        return setCell(row, column, standard(cellAmount(l.credit) + t.debit - t.credit));
    }
    if (row == 0 || !canEdit(row, column))
        return false;
    const JournalLine& above = lines_[row - 1];
    QString text;
    switch (column) {
        case Column::Day:
            text = above.day;
            break;
        case Column::Account:
            text = above.account;
            break;
        case Column::Piece:
            text = above.piece;
            break;
        case Column::Label:
            text = above.label;
            break;
        case Column::Analytic:
            text = above.analytic;
            break;
        case Column::DueDate:
            text = above.dueDate;
            break;
        default:
            break;
    }
    return setCell(row, column, text);
}

void JournalMonthEntry::appendLine() {
    JournalLine l;
    if (!lines_.isEmpty())
        l.day = lines_.last().day;
    lines_.append(l);
}

void JournalMonthEntry::insertLine(int row) {
    if (mode_ != Mode::Entry)
        return;
    lines_.insert(std::clamp(row, 0, int(lines_.size())), JournalLine{});
}

bool JournalMonthEntry::removeLines(const QList<int>& rows) {
    if (mode_ != Mode::Entry)
        return false;
    QList<int> removable;
    for (int r : rows)
        if (r >= 0 && r < lines_.size() && !lines_[r].isProtected() && !removable.contains(r))
            removable << r;
    if (removable.isEmpty())
        return false;
    const MsgAnswer answer = services_.message->timedMsgBox(
        QString::fromUtf16(u"Voulez-vous supprimer les écritures sélectionnées ?"), MsgKind::YesNo,
        MsgAnswer::No, caption(), 30);
    if (answer != MsgAnswer::Yes)
        return false;
    std::sort(removable.begin(), removable.end(), std::greater<int>());
    for (int r : removable) lines_.removeAt(r);
    if (lines_.isEmpty())
        appendLine();
    modified_ = true;
    return true;
}

JournalMonthEntry::Totals JournalMonthEntry::totals() const {
    Totals t;
    for (const JournalLine& l : lines_) {
        const Money m = l.amount();
        if (m > Money())
            t.debit += m;
        else
            t.credit -= m;
    }
    return t;
}

std::optional<JournalMonthEntry::Column> JournalMonthEntry::checkLine(int row) const {
    const JournalLine& l = lines_[row];
    if (l.day.trimmed().isEmpty() || !lineDate(l).isValid())
        return Column::Day;
    if (l.account.trimmed().isEmpty())
        return Column::Account;
    if (l.isBlank())
        return Column::Credit;
    if (l.label.trimmed().isEmpty())
        return Column::Label;
    return std::nullopt;
}

JournalMonthEntry::AccountInfo JournalMonthEntry::accountInfo(const QString& account) const {
    AccountInfo info;
    if (account.trimmed().isEmpty())
        return info;
    data::Connection& conn = context_.connection();
    const activity::SqlNames n(conn.dialect());
    const QString comptes = QStringLiteral("COMPTES");
    auto c = [&](const char* col) { return n.col(comptes, QString::fromLatin1(col), Db::Compta); };
    auto e = [&](const char* col) { return n.col(kLines, QString::fromLatin1(col), Db::Compta); };
    data::Query q =
        conn.query(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %6 = ?")
                       .arg(c("COMPTE_intitule"), c("COMPTE_analytique"), c("COMPTE_analytique2"),
                            n.table(comptes, Db::Compta), c("COMPTE_exercice"), c("COMPTE_id")),
                   {context_.code(), account.trimmed()});
    if (!q.next())
        return info;
    info.found = true;
    info.label = q.value(0).toString();
    info.analytic = q.value(1).toLongLong() != 0;
    info.defaultAnalytic = q.value(2).toString().trimmed();
    // The exercice's movements but this journal-month's, which the grid holds.
    info.balance = Money::fromRaw(
        conn.scalar(
                QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3 = ? AND %4 = ? AND NOT (%5 = ? "
                               "AND %6 >= ? AND %6 <= ?)")
                    .arg(e("ECRITURE_montant"), n.table(kLines, Db::Compta), e("ECRITURE_exercice"),
                         e("ECRITURE_compte"), e("ECRITURE_journal"), e("ECRITURE_date")),
                {context_.code(), account.trimmed(), journal_, month_, monthEnd(month_)})
            .toLongLong());
    for (const JournalLine& l : lines_)
        if (l.account.trimmed() == account.trimmed())
            info.balance += l.amount();
    return info;
}

JournalMonthEntry::SaveResult JournalMonthEntry::save() {
    SaveResult result;
    if (mode_ != Mode::Entry)
        return result;
    // The lines to save: all but an empty last line.
    QList<JournalLine> toSave = lines_;
    if (!toSave.isEmpty() && toSave.last().isBlank() && toSave.last().enr == 0)
        toSave.removeLast();
    for (int r = 0; r < toSave.size(); ++r) {
        if (const std::optional<Column> c = checkLine(r)) {
            result.row = r;
            result.column = c;
            return result;
        }
    }
    Totals t;
    for (const JournalLine& l : toSave) {
        const Money m = l.amount();
        (m > Money() ? t.debit : t.credit) += (m > Money() ? m : -m);
    }
    if (t.debit != t.credit) {
        result.message = QString::fromUtf16(
            u"Le journal n'est pas équilibré pour ce mois : les écritures ne peuvent être "
            u"enregistrées.");
        services_.message->timedMsgBox(result.message, MsgKind::Ok, MsgAnswer::Ok, caption(), 30);
        return result;
    }

    data::Connection& conn = context_.connection();
    const activity::SqlNames n(conn.dialect());
    auto e = [&](const char* c) { return n.col(kLines, QString::fromLatin1(c), Db::Compta); };
    const QString lines = n.table(kLines, Db::Compta);
    const QString year = context_.code();
    const QDate first = month_, last = monthEnd(month_);
    try {
        data::Transaction tx = conn.transaction();
        lockJournalMonthNumbering(conn, year, journal_, month_);

        // Nobody saved this journal meanwhile (its lock may have been lost).
        const data::TableDef& journals = *data::Catalogue::instance().table(kJournaux, Db::Compta);
        std::optional<data::Record> journalRow = data::Record::load(conn, journals, journalEnr_);
        if (!journalRow ||
            journalRow->value(QStringLiteral("Modifie_nombre")).toLongLong() != storedCount_)
            throw data::DbError(QString::fromUtf16(
                u"Ce journal a été modifié sur un autre poste depuis le début de votre saisie : "
                u"vos modifications ne peuvent être enregistrées."));

        // What the month holds now: the lines that may still be written.
        QHash<qint64, bool> writable;
        {
            data::Query q = conn.query(
                QStringLiteral("SELECT %1.Enr, %2, %3, %4, %5 FROM %1 LEFT JOIN %6 ON %1.Enr = %7 "
                               "WHERE %8 = ? AND %9 = ? AND %10 >= ? AND %10 <= ?")
                    .arg(lines, e("ECRITURE_type"), e("ECRITURE_lettrage"),
                         e("ECRITURE_rapprochement"),
                         n.qcol(kRemises, QStringLiteral("REMISE_id"), Db::Compta),
                         n.table(kRemises, Db::Compta),
                         n.qcol(kRemises, QStringLiteral("REMISE_id"), Db::Compta),
                         e("ECRITURE_exercice"), e("ECRITURE_journal"))
                    .arg(e("ECRITURE_date")),
                {year, journal_, first, last});
            while (q.next()) {
                JournalLine now;
                now.type = q.value(1).toString();
                now.lettering = q.value(2).toString();
                now.reconciled = data::dateFromStorage(q.value(3));
                now.inRemittance = !q.value(4).isNull();
                writable.insert(q.value(0).toLongLong(), !now.isProtected());
            }
        }
        const QString changedElsewhere = QString::fromUtf16(
            u"Des écritures de ce mois ont été validées, lettrées, rapprochées ou supprimées sur "
            u"un autre poste : vos modifications ne peuvent être enregistrées.");

        QHash<qint64, const JournalLine*> kept;
        for (const JournalLine& l : toSave)
            if (l.enr != 0)
                kept.insert(l.enr, &l);
        // Removed lines: only unprotected keyed drafts go.
        QVariantList removed;
        for (const JournalLine& old : loaded_) {
            if (kept.contains(old.enr) || old.isProtected())
                continue;
            if (!writable.value(old.enr, false))
                throw data::DbError(changedElsewhere);
            removed << old.enr;
        }
        for (const QVariant& enr : removed)
            conn.exec(QStringLiteral("DELETE FROM %1 WHERE Enr = ?").arg(lines), {enr});
        // Changed lines: updated in place, their Enr and number kept.
        for (const JournalLine& old : loaded_) {
            const JournalLine* now = kept.value(old.enr);
            if (!now || old.isProtected() || sameContent(old, *now))
                continue;
            if (!writable.value(old.enr, false))
                throw data::DbError(changedElsewhere);
            conn.exec(
                QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ?, %5 = ?, %6 = ?, %7 = ?, "
                               "%8 = ? WHERE Enr = ?")
                    .arg(lines, e("ECRITURE_date"), e("ECRITURE_compte"), e("ECRITURE_montant"),
                         e("ECRITURE_piece"), e("ECRITURE_libelle"), e("ECRITURE_analytique"),
                         e("ECRITURE_echeance")),
                {lineDate(*now), now->account.trimmed(), QVariant::fromValue(now->amount()),
                 textOrNull(now->piece, QStringLiteral("ECRITURE_piece")),
                 textOrNull(now->label, QStringLiteral("ECRITURE_libelle")),
                 textOrNull(now->analytic, QStringLiteral("ECRITURE_analytique")),
                 QDate::fromString(now->dueDate.trimmed(), kDateFormat), old.enr});
        }
        // New lines, numbered after the month's last number.
        int added = 0;
        for (const JournalLine& l : toSave)
            if (l.enr == 0)
                ++added;
        qint64 number = 0;
        if (added > 0) {
            data::PreparedStatements sql(conn);
            number = takeLineNumbers(sql, {{year, journal_, month_, added}}).first();
        }
        const data::TableDef& lineTable = *data::Catalogue::instance().table(kLines, Db::Compta);
        for (const JournalLine& l : toSave) {
            if (l.enr != 0)
                continue;
            data::Record row(lineTable);
            row.setValue(QStringLiteral("ECRITURE_exercice"), year);
            row.setValue(QStringLiteral("ECRITURE_journal"), journal_);
            row.setValue(QStringLiteral("ECRITURE_ligne"), ++number);
            row.setValue(QStringLiteral("ECRITURE_type"), QStringLiteral("B"));
            row.setValue(QStringLiteral("ECRITURE_date"), lineDate(l));
            row.setValue(QStringLiteral("ECRITURE_compte"), l.account.trimmed());
            row.setValue(QStringLiteral("ECRITURE_montant"), QVariant::fromValue(l.amount()));
            row.setValue(QStringLiteral("ECRITURE_piece"),
                         textOrNull(l.piece, QStringLiteral("ECRITURE_piece")));
            row.setValue(QStringLiteral("ECRITURE_libelle"),
                         textOrNull(l.label, QStringLiteral("ECRITURE_libelle")));
            row.setValue(QStringLiteral("ECRITURE_analytique"),
                         textOrNull(l.analytic, QStringLiteral("ECRITURE_analytique")));
            const QDate due = QDate::fromString(l.dueDate.trimmed(), kDateFormat);
            if (due.isValid())
                row.setValue(QStringLiteral("ECRITURE_echeance"), due);
            row.insert(conn);
        }
        // Every keyed draft of the month takes the key of its (date, piece) group.
        {
            struct Draft {
                qint64 enr, cle;
                QString group;
            };
            QList<Draft> drafts;
            QHash<QString, qint64> groupKey;
            // Lettered, reconciled or remitted drafts are never written.
            data::Query q = conn.query(
                QStringLiteral(
                    "SELECT %4.Enr, %1, %2, %3 FROM %4 LEFT JOIN %8 ON %4.Enr = %9 WHERE %5 "
                    "= ? AND %6 = ? AND %1 >= ? AND %1 <= ? AND %7 = ? AND COALESCE(%10, "
                    "'') = '' AND %11 IS NULL AND %9 IS NULL")
                    .arg(e("ECRITURE_date"), e("ECRITURE_piece"), e("ECRITURE_cle"), lines,
                         e("ECRITURE_exercice"), e("ECRITURE_journal"), e("ECRITURE_type"),
                         n.table(kRemises, Db::Compta),
                         n.qcol(kRemises, QStringLiteral("REMISE_id"), Db::Compta))
                    .arg(e("ECRITURE_lettrage"), e("ECRITURE_rapprochement")),
                {year, journal_, first, last, QStringLiteral("B")});
            while (q.next()) {
                Draft d{q.value(0).toLongLong(), q.value(3).toLongLong(),
                        data::dateFromStorage(q.value(1)).toString(Qt::ISODate) + QLatin1Char('|') +
                            q.value(2).toString().trimmed()};
                qint64& k = groupKey[d.group];
                if (k == 0 || d.enr < k)
                    k = d.enr;
                drafts.append(d);
            }
            QMap<qint64, QVariantList> updates;
            for (const Draft& d : drafts)
                if (d.cle != groupKey.value(d.group))
                    updates[groupKey.value(d.group)] << d.enr;
            for (auto it = updates.cbegin(); it != updates.cend(); ++it) {
                QStringList marks;
                for (qsizetype i = 0; i < it.value().size(); ++i) marks << QStringLiteral("?");
                QVariantList binds{it.key()};
                binds += it.value();
                conn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE Enr IN (%3)")
                              .arg(lines, e("ECRITURE_cle"), marks.join(u',')),
                          binds);
            }
        }
        // The journal's row carries the stamps of the entry.
        data::StampRecord(*journalRow, {true, start_, storedCount_, storedSeconds_},
                          conn.identity(),
                          services_.clock ? services_.clock->now() : QDateTime::currentDateTime());
        journalRow->update(conn);
        tx.commit();
    } catch (const data::DbError& error) {
        result.message =
            QStringLiteral("L'enregistrement ne peut être effectué :\n\n") + error.message();
        services_.message->timedMsgBox(result.message, MsgKind::Ok, MsgAnswer::Ok, caption(), 30);
        return result;
    }
    result.saved = true;
    close();
    return result;
}

bool JournalMonthEntry::askToSave(bool* proceed) {
    const core::MsgResult r = services_.message->ask(
        {QStringLiteral("Voulez-vous enregistrer les modifications ?"), caption(),
         MsgKind::YesNoCancel, MsgAnswer::No, questionSeconds_, false});
    if (quitInProgress_ && !(r.answer == MsgAnswer::No && r.timedOut))
        *quitInProgress_ = false;
    if (r.answer == MsgAnswer::Cancel) {
        *proceed = false;
        return false;
    }
    *proceed = true;
    return r.answer == MsgAnswer::Yes;
}

bool JournalMonthEntry::cancel() {
    return confirmLeave();
}

bool JournalMonthEntry::confirmLeave() {
    if (mode_ == Mode::Entry && modified_) {
        bool proceed = false;
        if (askToSave(&proceed))
            return save().saved;
        if (!proceed)
            return false;
    }
    close();
    return true;
}

void JournalMonthEntry::close() {
    data::releaseLock(lock_);
    mode_ = Mode::Closed;
    modified_ = false;
    journalEnr_ = 0;
    storedCount_ = storedSeconds_ = 0;
}

}  // namespace qm::accounting
