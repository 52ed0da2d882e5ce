#include "accounting/processing_fec_checker.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace qm::accounting::test {

namespace {

const QStringList kZones{"JournalCode", "JournalLib",    "EcritureNum", "EcritureDate", "CompteNum",
                         "CompteLib",   "CompAuxNum",    "CompAuxLib",  "PieceRef",     "PieceDate",
                         "EcritureLib", "Debit",         "Credit",      "EcritureLet",  "DateLet",
                         "ValidDate",   "Montantdevise", "Idevise"};
enum Zone {
    JournalCode,
    JournalLib,
    EcritureNum,
    EcritureDate,
    CompteNum,
    CompteLib,
    CompAuxNum,
    CompAuxLib,
    PieceRef,
    PieceDate,
    EcritureLib,
    Debit,
    Credit,
    EcritureLet,
    DateLet,
    ValidDate,
    Montantdevise,
    Idevise
};

}  // namespace

// Independent of the code under test.
QString fromLatin9(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const uchar b = uchar(c);
        switch (b) {
            case 0xA4:
                out += QChar(0x20AC);
                break;
            case 0xA6:
                out += QChar(0x0160);
                break;
            case 0xA8:
                out += QChar(0x0161);
                break;
            case 0xB4:
                out += QChar(0x017D);
                break;
            case 0xB8:
                out += QChar(0x017E);
                break;
            case 0xBC:
                out += QChar(0x0152);
                break;
            case 0xBD:
                out += QChar(0x0153);
                break;
            case 0xBE:
                out += QChar(0x0178);
                break;
            default:
                out += QChar(b);
        }
    }
    return out;
}

namespace {

QDate day(const QString& text) {
    static const QRegularExpression eight(QStringLiteral("^[0-9]{8}$"));
    return eight.match(text).hasMatch() ? QDate::fromString(text, QStringLiteral("yyyyMMdd"))
                                        : QDate();
}

// Cents of "1234,50"; nullopt when not written so.
std::optional<qint64> cents(const QString& text) {
    static const QRegularExpression amount(QStringLiteral("^([0-9]+),([0-9]{2})$"));
    const QRegularExpressionMatch m = amount.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toLongLong() * 100 + m.captured(2).toLongLong();
}

}  // namespace

QStringList checkFec(const QString& path, const FecExpectation& x) {
    QStringList faults;
    auto fault = [&](int line, const QString& what) {
        if (faults.size() < 50)
            faults << QStringLiteral("line %1: %2").arg(line).arg(what);
    };
    if (x.legal) {
        const QString name = x.siren + QStringLiteral("FEC") +
                             x.end.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".txt");
        if (QFileInfo(path).fileName() != name)
            faults << QStringLiteral("file name %1, expected %2")
                          .arg(QFileInfo(path).fileName(), name);
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read %1").arg(path)};
    const QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        faults << QStringLiteral("byte-order mark");
    for (const char c : bytes) {
        const uchar b = uchar(c);
        if ((b >= 0x80 && b < 0xA0) || (b < 0x20 && b != '\t' && b != '\r' && b != '\n')) {
            faults << QStringLiteral("byte 0x%1 is no ISO-8859-15 text").arg(b, 2, 16);
            break;
        }
    }
    QByteArray body = bytes;
    if (body.endsWith("\r\n"))
        body.chop(2);
    const QList<QByteArray> rows = body.split('\n');
    QMap<QString, QSet<QString>> journals, dates;
    QMap<QString, qint64> balance;
    QList<QString> numberOrder;
    qint64 totalDebit = 0, totalCredit = 0, count = 0;
    bool openingsOver = false;
    for (int i = 0; i < rows.size(); ++i) {
        QByteArray raw = rows[i];
        const bool last = i == rows.size() - 1;
        if (!last && !raw.endsWith('\r')) {
            fault(i + 1, QStringLiteral("line end is not CR LF"));
        } else if (!last) {
            raw.chop(1);
        }
        if (raw.contains('\r'))
            fault(i + 1, QStringLiteral("CR inside the line"));
        const QStringList zones = fromLatin9(raw).split(QLatin1Char('\t'));
        if (i == 0) {
            if (zones != kZones)
                fault(1, QStringLiteral("first line is not the 18 zone names in order"));
            continue;
        }
        ++count;
        if (zones.size() != 18) {
            fault(i + 1, QStringLiteral("%1 zones").arg(zones.size()));
            continue;
        }
        const QString number = zones[EcritureNum];
        const bool draft = !x.legal && number.startsWith(u'B');
        QList<int> required{JournalCode, JournalLib, EcritureNum, EcritureDate, CompteNum,
                            CompteLib,   PieceRef,   PieceDate,   EcritureLib};
        if (!draft)
            required << ValidDate;
        for (int z : required)
            if (zones[z].trimmed().isEmpty())
                fault(i + 1, kZones[z] + QStringLiteral(" empty"));
        const QDate entry = day(zones[EcritureDate]);
        if (!entry.isValid())
            fault(i + 1, QStringLiteral("EcritureDate %1").arg(zones[EcritureDate]));
        else if (entry < x.start || entry > x.end)
            fault(i + 1, QStringLiteral("EcritureDate outside the year"));
        for (int z : {PieceDate, DateLet, ValidDate})
            if (!zones[z].isEmpty() && !day(zones[z]).isValid())
                fault(i + 1, kZones[z] + QStringLiteral(" is no AAAAMMJJ date"));
        const std::optional<qint64> debit = cents(zones[Debit]);
        const std::optional<qint64> credit = cents(zones[Credit]);
        if (!debit || !credit) {
            fault(i + 1, QStringLiteral("Debit/Credit not written as 0,00"));
            continue;
        }
        if (zones[CompAuxNum].isEmpty() != zones[CompAuxLib].isEmpty())
            fault(i + 1, QStringLiteral("CompAuxNum without CompAuxLib or the reverse"));
        if (!zones[DateLet].isEmpty() && zones[EcritureLet].isEmpty())
            fault(i + 1, QStringLiteral("DateLet without EcritureLet"));
        if (zones[Montantdevise].isEmpty() != zones[Idevise].isEmpty())
            fault(i + 1, QStringLiteral("Montantdevise without Idevise or the reverse"));
        if (x.legal && (number.isEmpty() || !number.front().isDigit()))
            fault(i + 1, QStringLiteral("EcritureNum %1 in a legal file").arg(number));
        journals[number].insert(zones[JournalCode]);
        dates[number].insert(zones[EcritureDate]);
        balance[number] += *debit - *credit;
        if (numberOrder.isEmpty() || numberOrder.last() != number)
            numberOrder << number;
        if (!x.openingJournal.isEmpty()) {
            if (zones[JournalCode] != x.openingJournal)
                openingsOver = true;
            else if (openingsOver)
                fault(i + 1, QStringLiteral("opening entry after other entries"));
        }
        totalDebit += *debit;
        totalCredit += *credit;
    }
    for (auto it = balance.cbegin(); it != balance.cend(); ++it) {
        if (it.value() != 0)
            faults << QStringLiteral("entry %1 does not balance").arg(it.key());
        if (journals[it.key()].size() != 1 || dates[it.key()].size() != 1)
            faults << QStringLiteral("entry %1 spans several journals or dates").arg(it.key());
    }
    if (totalDebit != totalCredit)
        faults << QStringLiteral("file does not balance");
    if (QSet<QString>(numberOrder.begin(), numberOrder.end()).size() != numberOrder.size())
        faults << QStringLiteral("an entry's lines are not together");
    qint64 previous = 0;
    for (const QString& n : numberOrder) {
        if (!n.front().isDigit())
            continue;
        const qint64 v = n.toLongLong();
        if (x.legal ? v != previous + 1 : v <= previous)
            faults << QStringLiteral("EcritureNum %1 after %2").arg(v).arg(previous);
        previous = v;
    }
    if (x.lines && *x.lines != count)
        faults << QStringLiteral("%1 lines, the ledger holds %2").arg(count).arg(*x.lines);
    if (x.debit && x.debit->rounded(2).raw() / 100 != totalDebit)
        faults << QStringLiteral("Debit total %1 cents").arg(totalDebit);
    if (x.credit && x.credit->rounded(2).raw() / 100 != totalCredit)
        faults << QStringLiteral("Credit total %1 cents").arg(totalCredit);
    return faults;
}

}  // namespace qm::accounting::test
