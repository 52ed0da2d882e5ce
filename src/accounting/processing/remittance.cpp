#include "accounting/processing/remittance.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "accounting/entry_writer.h"
#include "accounting/ledger_accounts.h"
#include "accounting/posting_years.h"
#include "data/batch_writer.h"
#include "data/catalogue/catalogue.h"
#include "rules/settings_reads.h"

namespace qm::accounting::processing {

using core::Money;

namespace {

const QString kLines = QStringLiteral("ECRITURES");
const QString kRemits = QStringLiteral("REMISES");
const QString kAccounts = QStringLiteral("COMPTES");
constexpr qsizetype kChunk = 500;

struct Names {
    explicit Names(Ledger& l) : n(l.names()) {}
    activity::SqlNames n;
    QString e(const char* col) const {
        return n.col(kLines, QString::fromLatin1(col), data::Db::Compta);
    }
    QString r(const char* col) const {
        return n.col(kRemits, QString::fromLatin1(col), data::Db::Compta);
    }
    QString a(const char* col) const {
        return n.col(kAccounts, QString::fromLatin1(col), data::Db::Compta);
    }
    QString lines() const { return n.table(kLines, data::Db::Compta); }
    QString remits() const { return n.table(kRemits, data::Db::Compta); }
    QString accounts() const { return n.table(kAccounts, data::Db::Compta); }
};

QString marks(qsizetype n) {
    return QStringList(n, QStringLiteral("?")).join(QLatin1Char(','));
}

// Runs `fn` on the list in parts small enough for one statement's parameters.
template <typename Fn>
void inChunks(const QList<qint64>& ids, Fn fn) {
    for (qsizetype from = 0; from < ids.size(); from += kChunk) fn(ids.mid(from, kChunk));
}

QString currentYear(Ledger& l) {
    return l.settings.folder.isEmpty() ? l.folder.year : l.settings.folder;
}

// The label form of carry-forward lines: their former date "dd/MM/yy", " - ", and more text.
bool isCarriedForward(const QString& label) {
    if (label.size() <= 11 || label.at(2) != u'/' || label.at(5) != u'/' ||
        label.mid(8, 3) != QStringLiteral(" - "))
        return false;
    return QDate::fromString(label.left(8), QStringLiteral("dd/MM/yy")).isValid();
}

bool isRemittanceReversal(const QString& label) {
    return label.contains(QStringLiteral("Ext. Remise Chèques"));
}

bool sameRemittance(const QDate& date, const QString& bank, qint64 number,
                    const RemittanceKey& key) {
    return date == key.date && bank == key.bank && number == key.number;
}

// The REMISES row of each cheque line among `ids`: (day, bank, number, bank line, clearing line).
struct RemitRow {
    QDate date;
    QString bank;
    qint64 number = 0;
    qint64 bankLine = 0;
    qint64 clearingLine = 0;
};

QHash<qint64, RemitRow> remitRows(Ledger& l, const Names& x, const QList<qint64>& ids) {
    QHash<qint64, RemitRow> out;
    inChunks(ids, [&](const QList<qint64>& part) {
        QVariantList binds;
        for (qint64 id : part) binds << id;
        data::Query q =
            l.conn.query(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7 WHERE %1 IN (%8)")
                             .arg(x.r("REMISE_id"), x.r("REMISE_date"), x.r("REMISE_banque"),
                                  x.r("REMISE_numero"), x.r("REMISE_ecriture1"),
                                  x.r("REMISE_ecriture2"), x.remits(), marks(part.size())),
                         binds);
        while (q.next())
            out.insert(q.value(0).toLongLong(), {q.date(QStringLiteral("REMISE_date")),
                                                 q.text(QStringLiteral("REMISE_banque")),
                                                 q.integer(QStringLiteral("REMISE_numero")),
                                                 q.integer(QStringLiteral("REMISE_ecriture1")),
                                                 q.integer(QStringLiteral("REMISE_ecriture2"))});
    });
    return out;
}

// A former line of a validated remittance.
struct FormerLine {
    qint64 enr = 0;
    QString account, label, piece, analytic, pointage;
    Money amount;
    QDate reconciled;
};

QList<FormerLine> formerLines(Ledger& l, const Names& x, qint64 bankLine, qint64 clearingLine) {
    data::Query q = l.conn.query(
        QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8 FROM %9 WHERE %1 IN (?, ?)")
            .arg(x.e("Enr"), x.e("ECRITURE_compte"), x.e("ECRITURE_montant"),
                 x.e("ECRITURE_libelle"), x.e("ECRITURE_piece"), x.e("ECRITURE_analytique"),
                 x.e("ECRITURE_pointage"), x.e("ECRITURE_rapprochement"), x.lines()),
        {bankLine, clearingLine});
    QHash<qint64, FormerLine> found;
    while (q.next()) {
        FormerLine f;
        f.enr = q.value(0).toLongLong();
        f.account = q.text(QStringLiteral("ECRITURE_compte"));
        f.amount = q.money(2);
        f.label = q.text(QStringLiteral("ECRITURE_libelle"));
        f.piece = q.text(QStringLiteral("ECRITURE_piece"));
        f.analytic = q.text(QStringLiteral("ECRITURE_analytique"));
        f.pointage = q.text(QStringLiteral("ECRITURE_pointage"));
        f.reconciled = q.date(QStringLiteral("ECRITURE_rapprochement"));
        found.insert(f.enr, f);
    }
    // The clearing line first, as its reversal comes first.
    QList<FormerLine> out;
    for (qint64 enr : {clearingLine, bankLine})
        if (enr != 0 && found.contains(enr))
            out << found.value(enr);
    return out;
}

struct Found {
    RemittanceCheck check;
    qint64 bankLine = 0, clearingLine = 0;
    QString receipts, receiptsLabel;
};

Found examine(Ledger& l, const RemittanceRequest& r) {
    const Names x(l);
    Found f;
    RemittanceCheck& c = f.check;
    const QString current = currentYear(l);
    auto refuse = [&](const QString& text, const QString& title) {
        c.refusal = text;
        c.refusalTitle = title;
        return f;
    };
    if (l.settings.agencyYears) {
        c.year = current;
    } else {
        QString previous;
        c.year =
            r.key.date.isValid() ? FindExerciceAndPrevious(l, r.key.date, &previous) : QString();
        if (c.year.isEmpty())
            return refuse(QStringLiteral("Le dossier comptable n'est pas retrouvé !"),
                          QStringLiteral("Contrôle"));
        if (c.year != current) {
            if (previous != current)
                return refuse(
                    QStringLiteral("Le dossier comptable %1 ne peut être imputé !").arg(c.year),
                    QStringLiteral("Contrôle"));
            c.nextYear = c.year;
        }
    }
    if (r.key.bank.isEmpty()) {
        c.silent = true;
        return f;
    }
    c.journal = l.conn
                    .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                .arg(x.a("COMPTE_banque_journal"), x.accounts(), x.a("COMPTE_id"),
                                     x.a("COMPTE_exercice")),
                            {r.key.bank, c.year})
                    .toString()
                    .trimmed();
    if (c.journal.isEmpty()) {
        c.silent = true;
        return f;
    }

    // The ticked cheques must still wait on the receipts account, or be of this remittance.
    const auto [receipts, receiptsLabel] = ReceiptsAccount(l);
    f.receipts = receipts;
    f.receiptsLabel = receiptsLabel;
    if (!r.ticked.isEmpty() && receipts.isEmpty())
        return refuse(QStringLiteral("Le compte des chèques à encaisser n'est pas paramétré : la "
                                     "remise ne peut être validée !"),
                      QStringLiteral("Contrôle"));
    const QHash<qint64, RemitRow> rows = remitRows(l, x, r.ticked + r.unticked);
    QSet<qint64> waiting;
    inChunks(r.ticked, [&](const QList<qint64>& part) {
        QVariantList binds{current, receipts};
        for (qint64 id : part) binds << id;
        data::Query q = l.conn.query(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? AND %5 > 0 AND "
                           "COALESCE(%6, 0) = 0 AND %1 IN (%7)")
                .arg(x.e("Enr"), x.lines(), x.e("ECRITURE_exercice"), x.e("ECRITURE_compte"),
                     x.e("ECRITURE_montant"), x.e("ECRITURE_extourne"), marks(part.size())),
            binds);
        while (q.next()) waiting.insert(q.value(0).toLongLong());
    });
    for (qint64 id : r.ticked) {
        if (!waiting.contains(id))
            return refuse(QStringLiteral("Un chèque coché n'est plus en attente sur le compte %1 "
                                         "(ligne n° %2) : actualisez la liste.")
                              .arg(receipts)
                              .arg(id),
                          QStringLiteral("Contrôle"));
        const auto it = rows.constFind(id);
        if (it != rows.cend() && !sameRemittance(it->date, it->bank, it->number, r.key))
            return refuse(QStringLiteral("Le chèque de la ligne n° %1 appartient à la remise n° %2 "
                                         "du %3 : il ne peut être remis une seconde fois.")
                              .arg(id)
                              .arg(it->number)
                              .arg(it->date.toString(QStringLiteral("dd/MM/yyyy"))),
                          QStringLiteral("Contrôle"));
    }

    // A former validation: through the first ticked cheque that has a row, or, nothing ticked,
    // the first cheque shown that has one.
    for (const QList<qint64>* list : {&r.ticked, &r.unticked}) {
        for (qint64 id : *list) {
            const auto it = rows.constFind(id);
            if (it == rows.cend() || !sameRemittance(it->date, it->bank, it->number, r.key))
                continue;
            f.bankLine = it->bankLine;
            f.clearingLine = it->clearingLine;
            break;
        }
        if (f.bankLine != 0 || !r.ticked.isEmpty())
            break;
    }
    if (f.bankLine == 0)
        return f;
    c.modifies = true;
    for (const FormerLine& former : formerLines(l, x, f.bankLine, f.clearingLine))
        if (former.reconciled.isValid())
            return refuse(RemittanceReconciledMessage(former.reconciled),
                          QStringLiteral("Contrôle de cohérence"));
    return f;
}

}  // namespace

QPair<QString, QString> ReceiptsAccount(Ledger& ledger) {
    return {
        rules::getLicenceSetting(ledger.conn, QStringLiteral("COMPTA_compte_encaissement_code"))
            .trimmed(),
        rules::getLicenceSetting(ledger.conn, QStringLiteral("COMPTA_compte_encaissement_libelle"))
            .trimmed()};
}

QList<QPair<QString, QString>> RemittanceBanks(Ledger& ledger, const QString& year) {
    const Names x(ledger);
    data::Query q = ledger.conn.query(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %1 LIKE '5%' AND %5 IS NOT NULL "
                       "AND %5 <> '' ORDER BY %5, %1")
            .arg(x.a("COMPTE_id"), x.a("COMPTE_intitule"), x.accounts(), x.a("COMPTE_exercice"),
                 x.a("COMPTE_banque_journal")),
        {year});
    QList<QPair<QString, QString>> out;
    while (q.next()) out.append({q.value(0).toString(), q.text(QStringLiteral("COMPTE_intitule"))});
    return out;
}

QPair<QString, QString> DefaultRemittanceBank(Ledger& ledger, const QString& year) {
    const Names x(ledger);
    data::Query q = ledger.conn.query(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %1 LIKE '5%' AND %5 IS NOT NULL "
                       "AND %5 <> '' AND %6 = 1 ORDER BY %1")
            .arg(x.a("COMPTE_id"), x.a("COMPTE_intitule"), x.accounts(), x.a("COMPTE_exercice"),
                 x.a("COMPTE_banque_journal"), x.a("COMPTE_banque_defaut")),
        {year});
    if (!q.next())
        return {};
    return {q.value(0).toString(), q.text(QStringLiteral("COMPTE_intitule"))};
}

ChequeList LoadCheques(Ledger& ledger, const RemittanceKey& key) {
    ChequeList out;
    if (!key.date.isValid())
        return out;
    const Names x(ledger);
    const QString year = currentYear(ledger);
    const QString receipts = ReceiptsAccount(ledger).first;
    const QString head =
        QStringLiteral(
            "SELECT e.%1, e.%2, e.%3, e.%4, e.%5, e.%6, r.%7 AS remit, r.%8, r.%9, "
            "r.%10 FROM %11 e ")
            .arg(x.e("Enr"), x.e("ECRITURE_date"), x.e("ECRITURE_libelle"),
                 x.e("ECRITURE_analytique"), x.e("ECRITURE_montant"), x.e("ECRITURE_piece"),
                 x.r("Enr"), x.r("REMISE_date"), x.r("REMISE_banque"), x.r("REMISE_numero"),
                 x.lines());
    const QString join =
        QStringLiteral("JOIN %1 r ON r.%2 = e.%3 ").arg(x.remits(), x.r("REMISE_id"), x.e("Enr"));
    const QString notReversal =
        QStringLiteral("COALESCE(e.%1, 0) = 0").arg(x.e("ECRITURE_extourne"));
    auto read = [&](data::Query q) {
        while (q.next()) {
            Cheque c;
            c.enr = q.value(0).toLongLong();
            c.date = q.date(QStringLiteral("ECRITURE_date"));
            c.label = q.text(QStringLiteral("ECRITURE_libelle"));
            c.analytic = q.text(QStringLiteral("ECRITURE_analytique"));
            c.amount = q.money(4);
            c.piece = q.text(QStringLiteral("ECRITURE_piece"));
            if (isRemittanceReversal(c.label) || isCarriedForward(c.label))
                continue;
            if (q.integer(QStringLiteral("remit")) > 0) {
                c.ticked = true;
                c.frozen = !sameRemittance(q.date(QStringLiteral("REMISE_date")),
                                           q.text(QStringLiteral("REMISE_banque")),
                                           q.integer(QStringLiteral("REMISE_numero")), key);
            }
            out.cheques << c;
        }
    };
    if (!receipts.isEmpty())
        read(ledger.conn.query(
            head + QStringLiteral("LEFT ") + join +
                QStringLiteral("WHERE e.%1 = ? AND e.%2 = ? AND e.%3 > 0 AND e.%4 <= ? AND (r.%5 "
                               "IS NULL OR r.%5 > ?) AND %6")
                    .arg(x.e("ECRITURE_exercice"), x.e("ECRITURE_compte"), x.e("ECRITURE_montant"),
                         x.e("ECRITURE_date"), x.r("REMISE_date"), notReversal),
            {year, receipts, key.date, key.date}));
    read(ledger.conn.query(
        head + join +
            QStringLiteral("WHERE e.%1 = ? AND r.%2 = ? AND r.%3 = ? AND r.%4 = "
                           "? AND r.%5 = 1 AND %6")
                .arg(x.e("ECRITURE_exercice"), x.r("REMISE_date"), x.r("REMISE_banque"),
                     x.r("REMISE_numero"), x.r("REMISE_validation"), notReversal),
        {year, key.date, key.bank, key.number}));
    std::stable_sort(out.cheques.begin(), out.cheques.end(), [](const Cheque& a, const Cheque& b) {
        if (a.date != b.date)
            return a.date > b.date;
        return a.label > b.label;
    });
    data::Query label = ledger.conn.query(
        QStringLiteral("SELECT r.%1 FROM %2 r JOIN %3 e ON r.%4 = e.%5 WHERE e.%6 = ? AND r.%7 = "
                       "? AND r.%8 = ? AND r.%9 = ? AND r.%10 = 1 AND %11")
            .arg(x.r("REMISE_libelle"), x.remits(), x.lines(), x.r("REMISE_id"), x.e("Enr"),
                 x.e("ECRITURE_exercice"), x.r("REMISE_date"), x.r("REMISE_banque"),
                 x.r("REMISE_numero"), x.r("REMISE_validation"), notReversal),
        {year, key.date, key.bank, key.number});
    if (label.next()) {
        out.validated = true;
        out.label = label.text(QStringLiteral("REMISE_libelle"));
    }
    return out;
}

QString RemittanceChangeQuestion() {
    return QStringLiteral(
        "Attention ! la remise de chèques a déjà été effectuée,\nsi vous souhaitez la modifier "
        ":\n\n1) Assurez-vous que la remise de chèques n'a pas été rapprochée bancairement.\n2) "
        "Des écritures d'extourne vont être imputées.\n\nSouhaitez-vous malgré tout poursuivre ?");
}

QString RemittanceReconciledMessage(const QDate& day) {
    return QStringLiteral(
               "La remise de chèques ne peut être modifiée car\nelle a déjà été pointée lors du "
               "rapprochement\nbancaire du %1\n")
        .arg(day.toString(QStringLiteral("dd/MM/yyyy")));
}

QString RemittanceNextYearQuestion(const QString& year) {
    return QStringLiteral(
               "Attention ! Les écritures seront générées pour le dossier %1\n\nVoulez-vous "
               "valider ?")
        .arg(year);
}

RemittanceCheck CheckRemittance(Ledger& ledger, const RemittanceRequest& request) {
    return examine(ledger, request).check;
}

std::optional<RemittanceOutcome> ValidateRemittance(Ledger& ledger, const RemittanceRequest& r,
                                                    const RemittanceConsent& consent) {
    const Names x(ledger);
    data::Transaction t = ledger.conn.transaction();
    const Found f = examine(ledger, r);
    const RemittanceCheck& c = f.check;
    if (!c.refusal.isEmpty())
        throw Refused(c.refusal);
    if (c.silent)
        return std::nullopt;
    if ((!c.nextYear.isEmpty() && !consent.nextYear) || (c.modifies && !consent.modification))
        throw Refused(
            QStringLiteral("La remise de chèques a changé depuis la question posée : "
                           "recommencez la validation."));

    RemittanceOutcome out;
    LedgerAccounts accounts(ledger);
    EntryWriter writer(ledger);
    if (c.modifies) {
        Entry reversal{c.year, c.journal, r.key.date, QStringLiteral("V"), true, {}};
        for (const FormerLine& former : formerLines(ledger, x, f.bankLine, f.clearingLine)) {
            QString title = QStringLiteral("X");
            EntryLine line;
            line.account = accounts.ensureAccount(c.year, former.account, &title);
            line.amount = -former.amount;
            line.label = QStringLiteral("Ext. ") + former.label;
            line.piece = former.piece;
            line.analytic = former.analytic;
            line.pointage = former.pointage;
            reversal.lines << line;
        }
        if (!reversal.lines.isEmpty()) {
            writer.add(reversal);
            out.reversed = true;
        }
    }
    // One sum for both lines: the ticked cheques as stored.
    inChunks(r.ticked, [&](const QList<qint64>& part) {
        QVariantList binds;
        for (qint64 id : part) binds << id;
        data::Query q = ledger.conn.query(
            QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3 IN (%4)")
                .arg(x.e("ECRITURE_montant"), x.lines(), x.e("Enr"), marks(part.size())),
            binds);
        if (q.next())
            out.total += q.money(0);
    });
    int entry = -1;
    if (!out.total.isZero()) {
        const QString label = r.label.trimmed();
        const QString text = (QStringLiteral("Remise Chèques ") + label).trimmed();
        QString bankTitle = QStringLiteral("Banque");
        QString receiptsTitle = f.receiptsLabel;
        Entry e{c.year, c.journal, r.key.date, QStringLiteral("V"), false, {}};
        e.lines << EntryLine{accounts.ensureAccount(c.year, r.key.bank, &bankTitle),
                             out.total,
                             text,
                             label,
                             {},
                             {},
                             0};
        e.lines << EntryLine{accounts.ensureAccount(c.year, f.receipts, &receiptsTitle),
                             -out.total,
                             text,
                             label,
                             {},
                             {},
                             0};
        entry = writer.add(e);
    }
    writer.write();
    if (entry >= 0) {
        out.bankLine = writer.lineKey(entry, 0);
        out.clearingLine = writer.lineKey(entry, 1);
    }

    // The REMISES rows: the ticked cheques point to the new lines, the unticked ones of this
    // remittance leave it.
    const QString label = cutToColumn(r.label, kRemits, QStringLiteral("REMISE_libelle"));
    inChunks(r.ticked, [&](const QList<qint64>& part) {
        QVariantList binds{r.key.date, r.key.bank,   r.key.number,
                           label,      out.bankLine, out.clearingLine};
        for (qint64 id : part) binds << id;
        ledger.sql.exec(
            QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ?, %5 = ?, %6 = 1, %7 "
                           "= ?, %8 = ? WHERE %9 IN (%10)")
                .arg(x.remits(), x.r("REMISE_date"), x.r("REMISE_banque"), x.r("REMISE_numero"),
                     x.r("REMISE_libelle"), x.r("REMISE_validation"), x.r("REMISE_ecriture1"),
                     x.r("REMISE_ecriture2"), x.r("REMISE_id"), marks(part.size())),
            binds);
    });
    const QHash<qint64, RemitRow> rows = remitRows(ledger, x, r.ticked);
    data::BatchInsert insert(
        ledger.sql, *data::Catalogue::instance().table(kRemits, data::Db::Compta),
        {QStringLiteral("REMISE_id"), QStringLiteral("REMISE_date"),
         QStringLiteral("REMISE_numero"), QStringLiteral("REMISE_banque"),
         QStringLiteral("REMISE_libelle"), QStringLiteral("REMISE_validation"),
         QStringLiteral("REMISE_ecriture1"), QStringLiteral("REMISE_ecriture2")});
    for (qint64 id : r.ticked)
        if (!rows.contains(id))
            insert.add({id, r.key.date, r.key.number, r.key.bank, label, true, out.bankLine,
                        out.clearingLine});
    insert.write();
    inChunks(r.unticked, [&](const QList<qint64>& part) {
        QVariantList binds{r.key.date, r.key.bank, r.key.number};
        for (qint64 id : part) binds << id;
        ledger.sql.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ? AND %4 = ? AND %5 "
                                       "IN (%6)")
                            .arg(x.remits(), x.r("REMISE_date"), x.r("REMISE_banque"),
                                 x.r("REMISE_numero"), x.r("REMISE_id"), marks(part.size())),
                        binds);
    });
    t.commit();
    return out;
}

bool LoadRemittanceBank(Ledger& ledger, const QString& bank, RemittanceLetter& letter) {
    const Names x(ledger);
    data::Query q = ledger.conn.query(
        QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7 WHERE %8 = ? AND %9 = ?")
            .arg(x.a("COMPTE_banque_nom"), x.a("COMPTE_banque_contact"),
                 x.a("COMPTE_banque_adresse"), x.a("COMPTE_banque_code_postal"),
                 x.a("COMPTE_banque_commune"), x.a("COMPTE_banque_rib"), x.accounts(),
                 x.a("COMPTE_exercice"), x.a("COMPTE_id")),
        {currentYear(ledger), bank});
    if (!q.next())
        return false;
    letter.bankName = q.text(QStringLiteral("COMPTE_banque_nom"));
    letter.contact = q.text(QStringLiteral("COMPTE_banque_contact"));
    letter.address = q.text(QStringLiteral("COMPTE_banque_adresse"));
    letter.postcode = q.text(QStringLiteral("COMPTE_banque_code_postal"));
    letter.city = q.text(QStringLiteral("COMPTE_banque_commune"));
    letter.rib = q.text(QStringLiteral("COMPTE_banque_rib"));
    return true;
}

QString ChequeIssuer(const QString& label) {
    const qsizetype dash = label.indexOf(QStringLiteral(" - "));
    return dash < 0 ? label : label.left(dash).trimmed();
}

output::Document RemittanceLetterDocument(const RemittanceLetter& letter) {
    using namespace output;
    Document doc;
    doc.name = QStringLiteral("Remise de chèques");
    doc.page.margins = QMarginsF(720, 1440, 360, 720);
    const FontStyle base;
    auto paragraph = [&](const QString& text, double size, bool bold = false, double indent = 0) {
        Paragraph p;
        p.text = text;
        p.font = base.withSize(size).withBold(bold);
        p.indentLeft = indent;
        doc.add(p);
    };
    paragraph(QStringLiteral("\n\n") + letter.organisation, 16, true);
    // The bank's address sits in the window of the envelope, 12.3 cm from the sheet's edge.
    const double indent = cm(12.3) - doc.page.margins.left();
    doc.add(Spacer{cm(1)});
    paragraph(letter.bankName, 10, true, indent);
    paragraph(QStringList{letter.contact, letter.address,
                          (letter.postcode + QLatin1Char(' ') + letter.city.toUpper()).trimmed()}
                  .join(QLatin1Char('\n')),
              10, false, indent);
    paragraph(QStringLiteral("\n\n\nObjet :"), 11);
    paragraph(QStringLiteral("Remise de chèques à l'encaissement"), 11, true);
    QString subject = QStringLiteral("Remise n° %1").arg(letter.number);
    if (!letter.label.isEmpty())
        subject += QStringLiteral(" - ") + letter.label;
    paragraph(subject, 11, true);
    paragraph(QStringLiteral("\n%1, le %2").arg(letter.town, letter.dateText), 11);
    paragraph(QStringLiteral("\nMadame, Monsieur,\n\n"), 11);
    paragraph(QStringLiteral("Nous vous prions de bien vouloir trouver ci-joint la liste des "
                             "chèques à créditer sur notre compte dont le RIB est le suivant : ") +
                  letter.rib + QStringLiteral("\n\n"),
              11);

    Table table;
    table.font = base.withSize(8.25);
    table.columns = {{cm(1.8), Qt::AlignRight},
                     {cm(7), Qt::AlignLeft},
                     {cm(3.5), Qt::AlignLeft},
                     {cm(3), Qt::AlignRight}};
    TableRow header;
    for (const QString& h : {QString(), QStringLiteral("Nom de l'émetteur"),
                             QStringLiteral("N° de chèque"), QStringLiteral("Montant en €")})
        header.cells.push_back(textCell(h, 1, Qt::AlignCenter));
    header.bold = true;
    table.headerRows.push_back(header);
    Money total;
    int count = 0;
    for (const Cheque& c : letter.cheques) {
        if (!c.ticked || c.frozen)
            continue;
        ++count;
        total += c.amount;
        TableRow row;
        row.cells = {textCell(QString::number(count)), textCell(ChequeIssuer(c.label)),
                     textCell(c.piece), textCell(c.amount.toString())};
        table.rows.push_back(row);
    }
    TableRow totals;
    totals.bold = true;
    totals.cells = {textCell(QStringLiteral("Totaux")), textCell(QString::number(count)),
                    textCell(QString()), textCell(total.toString())};
    table.rows.push_back(totals);
    table.indentLeft = std::max(0.0, (doc.printableWidth() - table.width()) / 2);
    doc.add(table);
    return doc;
}

}  // namespace qm::accounting::processing
