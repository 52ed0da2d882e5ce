#include "accounting/processing/lettering.h"

#include <QMap>
#include <QSet>

#include "accounting/posted_entries.h"
#include "data/connection.h"

namespace qm::accounting::processing {

using core::Money;

namespace {

const QString kLines = QStringLiteral("ECRITURES");
const QString kAccounts = QStringLiteral("COMPTES");

QString marks(qsizetype n) {
    return QStringList(n, QStringLiteral("?")).join(QLatin1Char(','));
}

QString impossible(const QString& why) {
    return QStringLiteral("Validation impossible !\n\n") + why;
}

}  // namespace

QList<QPair<QString, QString>> LettrableAccounts(Ledger& ledger, const QString& year) {
    const activity::SqlNames n = ledger.names();
    auto a = [&](const char* col) {
        return n.col(kAccounts, QString::fromLatin1(col), data::Db::Compta);
    };
    data::Query q = ledger.conn.query(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 = 1 ORDER BY %1")
            .arg(a("COMPTE_id"), a("COMPTE_intitule"), n.table(kAccounts, data::Db::Compta),
                 a("COMPTE_exercice"), a("COMPTE_lettrable")),
        {year});
    QList<QPair<QString, QString>> out;
    while (q.next()) out.append({q.value(0).toString(), q.text(QStringLiteral("COMPTE_intitule"))});
    return out;
}

LetteringLoad LoadLettering(Ledger& ledger, const LetteringRequest& r) {
    LetteringLoad out;
    if (r.account.isEmpty())
        return out;
    const activity::SqlNames n = ledger.names();
    auto e = [&](const char* col) {
        return n.col(kLines, QString::fromLatin1(col), data::Db::Compta);
    };
    auto a = [&](const char* col) {
        return n.col(kAccounts, QString::fromLatin1(col), data::Db::Compta);
    };
    const QVariant last = ledger.conn.scalar(
        QStringLiteral("SELECT COALESCE(%1, '') FROM %2 WHERE %3 = ? AND %4 = ? AND %5 = 1")
            .arg(a("COMPTE_lettre"), n.table(kAccounts, data::Db::Compta), a("COMPTE_exercice"),
                 a("COMPTE_id"), a("COMPTE_lettrable")),
        {r.year, r.account});
    if (!last.isValid())
        return out;  // not a lettrable account of the year
    out.nextCode = last.toString();
    NextLetteringCode(out.nextCode);

    QStringList where{QStringLiteral("%1 = ?").arg(e("ECRITURE_exercice")),
                      QStringLiteral("%1 = ?").arg(e("ECRITURE_compte"))};
    QVariantList binds{r.year, r.account};
    where << (r.mode == LetteringMode::ToLetter ? QStringLiteral("COALESCE(%1, '') = ''")
                                                : QStringLiteral("COALESCE(%1, '') <> ''"))
                 .arg(e("ECRITURE_lettrage"));
    if (r.filter) {
        if (r.filterCode.isEmpty()) {
            where << QStringLiteral("COALESCE(%1, '') = ''").arg(e("ECRITURE_lettrage"));
        } else {
            where << QStringLiteral("%1 = ?").arg(e("ECRITURE_lettrage"));
            binds << r.filterCode;
        }
    }
    if (r.from.isValid()) {
        where << QStringLiteral("%1 >= ?").arg(e("ECRITURE_date"));
        binds << r.from;
    }
    if (r.to.isValid()) {
        where << QStringLiteral("%1 <= ?").arg(e("ECRITURE_date"));
        binds << r.to;
    }
    data::Query q = ledger.conn.query(
        QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11 FROM %12 WHERE %13 "
                       "ORDER BY %3, %1, %4")
            .arg(e("Enr"), e("ECRITURE_type"), e("ECRITURE_date"), e("ECRITURE_journal"),
                 e("ECRITURE_libelle"), e("ECRITURE_montant"), e("ECRITURE_pointage"),
                 e("ECRITURE_lettrage"), e("ECRITURE_piece"), e("ECRITURE_analytique"),
                 e("ECRITURE_compte"), n.table(kLines, data::Db::Compta),
                 where.join(QStringLiteral(" AND "))),
        binds);
    while (q.next()) {
        LetteringLine l;
        l.enr = q.value(0).toLongLong();
        l.type = q.text(QStringLiteral("ECRITURE_type"));
        l.date = q.date(QStringLiteral("ECRITURE_date"));
        l.journal = q.text(QStringLiteral("ECRITURE_journal"));
        l.label = q.text(QStringLiteral("ECRITURE_libelle"));
        const Money amount = q.money(5);
        l.debit = amount > Money() ? amount : Money();
        l.credit = amount < Money() ? -amount : Money();
        l.pointage = q.text(QStringLiteral("ECRITURE_pointage"));
        l.storedCode = q.text(QStringLiteral("ECRITURE_lettrage"));
        l.piece = q.text(QStringLiteral("ECRITURE_piece"));
        l.analytic = q.text(QStringLiteral("ECRITURE_analytique"));
        out.lines.append(l);
    }
    return out;
}

LetteringSheet::LetteringSheet(LetteringMode mode, QList<LetteringLine> lines, QString code)
    : mode_(mode), lines_(std::move(lines)) {
    setCode(code);
    for (const LetteringLine& l : lines_)
        shown_ << (mode_ == LetteringMode::Lettered ? l.storedCode : QString());
}

void LetteringSheet::toggle(int row) {
    if (row < 0 || row >= lines_.size())
        return;
    modified_ = true;
    if (mode_ == LetteringMode::ToLetter) {
        shown_[row] = shown_[row].isEmpty() ? code_ : QString();
        return;
    }
    const QString stored = lines_[row].storedCode;
    const QString now = shown_[row].isEmpty() ? stored : QString();
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].storedCode == stored)
            shown_[i] = now;
}

int LetteringSheet::tickedCount() const {
    int n = 0;
    for (const QString& s : shown_) n += s.isEmpty() ? 0 : 1;
    return n;
}

Money LetteringSheet::tickedDebit() const {
    Money sum;
    for (int i = 0; i < lines_.size(); ++i)
        if (!shown_[i].isEmpty())
            sum += lines_[i].debit;
    return sum;
}

Money LetteringSheet::tickedCredit() const {
    Money sum;
    for (int i = 0; i < lines_.size(); ++i)
        if (!shown_[i].isEmpty())
            sum += lines_[i].credit;
    return sum;
}

QString LetteringSheet::tickedBalanceText() const {
    return FormatBalance(tickedDebit(), tickedCredit());
}

QStringList LetteringSheet::unbalancedCodes() const {
    QMap<QString, Money> sums;
    for (int i = 0; i < lines_.size(); ++i)
        if (!shown_[i].isEmpty())
            sums[shown_[i]] += lines_[i].amount();
    QStringList out;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        if (!it.value().isZero())
            out << it.key();
    return out;
}

bool LetteringSheet::canSave() const {
    if (mode_ == LetteringMode::ToLetter)
        return tickedCount() > 0 && unbalancedCodes().isEmpty();
    return tickedCount() < lines_.size();
}

void SaveLettering(Ledger& ledger, const QString& year, const QString& account,
                   const LetteringSheet& sheet, const QString& storedCode) {
    const activity::SqlNames n = ledger.names();
    auto e = [&](const char* col) {
        return n.col(kLines, QString::fromLatin1(col), data::Db::Compta);
    };
    auto a = [&](const char* col) {
        return n.col(kAccounts, QString::fromLatin1(col), data::Db::Compta);
    };
    const QString lines = n.table(kLines, data::Db::Compta);
    const QString onAccount =
        QStringLiteral("%1 = ? AND %2 = ?").arg(e("ECRITURE_exercice"), e("ECRITURE_compte"));
    const QStringList unbalanced = sheet.unbalancedCodes();
    if (sheet.mode() == LetteringMode::ToLetter && !unbalanced.isEmpty())
        throw Refused(impossible(QStringLiteral("Les lignes du lettrage « %1 » ne s'équilibrent "
                                                "pas.")
                                     .arg(unbalanced.first())));

    data::Transaction t = ledger.conn.transaction();
    if (sheet.mode() == LetteringMode::ToLetter) {
        QMap<QString, QList<qint64>> byCode;
        for (int i = 0; i < sheet.lines().size(); ++i)
            if (!sheet.shownCode(i).isEmpty())
                byCode[sheet.shownCode(i)].append(sheet.lines()[i].enr);
        for (auto it = byCode.cbegin(); it != byCode.cend(); ++it) {
            const QString code = cutToColumn(it.key(), kLines, QStringLiteral("ECRITURE_lettrage"));
            int written = 0;
            for (qsizetype from = 0; from < it.value().size(); from += 500) {
                const QList<qint64> part = it.value().mid(from, 500);
                QVariantList binds{code, ledger.today(), year, account};
                for (qint64 enr : part) binds << enr;
                written += ledger.sql.exec(
                    QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 AND COALESCE(%2, '') = "
                                   "'' AND %5 IN (%6)")
                        .arg(lines, e("ECRITURE_lettrage"), e("ECRITURE_lettrage_date"), onAccount,
                             e("Enr"), marks(part.size())),
                    binds);
            }
            if (written != it.value().size())
                throw Refused(impossible(QStringLiteral(
                    "Une ligne cochée a quitté le compte ou a été lettrée depuis son affichage.")));
        }
        // The whole code must cancel out, with the lines that already bore it.
        if (!byCode.isEmpty()) {
            QVariantList binds{year, account};
            for (const QString& code : byCode.keys())
                binds << cutToColumn(code, kLines, QStringLiteral("ECRITURE_lettrage"));
            const QVariant bad = ledger.conn.scalar(
                QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %1 IN (%4) GROUP BY %1 HAVING "
                               "SUM(%5) <> 0 ORDER BY %1")
                    .arg(e("ECRITURE_lettrage"), lines, onAccount, marks(byCode.size()),
                         e("ECRITURE_montant")),
                binds);
            if (bad.isValid())
                throw Refused(
                    impossible(QStringLiteral("Les lignes du lettrage « %1 » ne s'équilibrent pas.")
                                   .arg(bad.toString())));
        }
    } else {
        QList<qint64> unticked;
        QSet<QString> codes;
        for (int i = 0; i < sheet.lines().size(); ++i)
            if (sheet.shownCode(i).isEmpty()) {
                unticked << sheet.lines()[i].enr;
                codes.insert(sheet.lines()[i].storedCode);
            }
        int found = 0;
        for (qsizetype from = 0; from < unticked.size(); from += 500) {
            const QList<qint64> part = unticked.mid(from, 500);
            QVariantList binds{year, account};
            for (qint64 enr : part) binds << enr;
            found += ledger.conn
                         .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND %3 IN (%4)")
                                     .arg(lines, onAccount, e("Enr"), marks(part.size())),
                                 binds)
                         .toInt();
        }
        if (found != unticked.size())
            throw Refused(impossible(
                QStringLiteral("Une ligne décochée a quitté le compte depuis son affichage.")));
        if (!codes.isEmpty()) {
            QVariantList binds{year, account};
            for (const QString& code : codes) binds << code;
            ledger.sql.exec(QStringLiteral("UPDATE %1 SET %2 = NULL, %3 = NULL WHERE %4 AND %2 IN "
                                           "(%5)")
                                .arg(lines, e("ECRITURE_lettrage"), e("ECRITURE_lettrage_date"),
                                     onAccount, marks(codes.size())),
                            binds);
        }
    }
    ledger.sql.exec(
        QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND %4 = ?")
            .arg(n.table(kAccounts, data::Db::Compta), a("COMPTE_lettre"), a("COMPTE_exercice"),
                 a("COMPTE_id")),
        {cutToColumn(storedCode, kAccounts, QStringLiteral("COMPTE_lettre")), year, account});
    t.commit();
}

}  // namespace qm::accounting::processing
