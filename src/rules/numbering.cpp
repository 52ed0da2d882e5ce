#include "rules/numbering.h"

#include "core/dates.h"
#include "data/connection.h"
#include "rules/db_support.h"

namespace qm::rules {

namespace {

QVariant incrementCounter(data::Connection& conn, int year, const QString& type) {
    // One statement reads and writes the counter: no other workstation can slip in between.
    return conn.scalar(QStringLiteral("UPDATE PIECES SET PIECE_numero = COALESCE(PIECE_numero, 0) "
                                      "+ 1 WHERE PIECE_annee = ? AND PIECE_type = ? "
                                      "RETURNING PIECE_numero"),
                       {year, type});
}

}  // namespace

int nextPieceNumber(data::Connection& conn, const QString& year, const QString& type) {
    if (year.isEmpty())
        return 0;
    const int y = int(numberOf(year));
    data::Transaction tx = conn.transaction();
    QVariant number = incrementCounter(conn, y, type);
    if (!number.isValid()) {
        // The series starts; a workstation that created it first wins and we count after it.
        conn.exec(QStringLiteral("INSERT INTO PIECES (PIECE_annee, PIECE_type, PIECE_numero) "
                                 "VALUES (?, ?, 0) ON CONFLICT DO NOTHING"),
                  {y, type});
        number = incrementCounter(conn, y, type);
    }
    tx.commit();
    return number.toInt();
}

QString pieceNumberText(const QString& type, int year, int number) {
    return QStringLiteral("%1 %2-%3")
        .arg(type)
        .arg(year % 100, 2, 10, QLatin1Char('0'))
        .arg(number, 5, 10, QLatin1Char('0'));
}

bool saveChequeLetterNumber(data::Connection& conn, const QString& bank, const QString& mode,
                            const QString& number, const QString& date) {
    const QDate day = core::readDate(date);
    const QVariant storedDate = day.isValid() ? QVariant(day) : QVariant();
    data::Transaction tx = conn.transaction();
    const QVariant enr = conn.scalar(
        QStringLiteral("SELECT Enr FROM LC_numeros WHERE LC_banque = ? ORDER BY Enr"), {bank});
    qint64 kept = enr.toLongLong();
    if (enr.isValid()) {
        conn.exec(QStringLiteral("UPDATE LC_numeros SET LC_banque = ?, LC_mode = ?, "
                                 "LC_numero = ?, LC_date = ?, LC_defaut = 1 WHERE Enr = ?"),
                  {bank, mode, number, storedDate, enr});
    } else {
        kept = conn.insert(QStringLiteral("INSERT INTO LC_numeros (LC_banque, LC_mode, LC_numero, "
                                          "LC_date, LC_defaut) VALUES (?, ?, ?, ?, 1)"),
                           {bank, mode, number, storedDate});
    }
    // One default bank: the one used last, so that the dialog proposes its sequence.
    conn.exec(QStringLiteral("UPDATE LC_numeros SET LC_defaut = 0 WHERE Enr <> ? AND LC_defaut <> 0"),
              {kept});
    tx.commit();
    return true;
}

}  // namespace qm::rules
