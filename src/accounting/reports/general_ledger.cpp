#include "accounting/reports/general_ledger.h"

#include "data/dialect.h"
#include "output/xlsx_stream.h"

namespace qm::accounting::reports {

namespace {

using data::Dialect;

struct Selection {
    QString sql;
    QVariantList binds;
};

QString debitExpr() {
    return QStringLiteral("CASE WHEN e.ECRITURE_montant > 0 THEN e.ECRITURE_montant END");
}
QString creditExpr() {
    return QStringLiteral("CASE WHEN e.ECRITURE_montant < 0 THEN -e.ECRITURE_montant END");
}

// The general-ledger selection: the lines, and for the general ledger the grouped lines and the
// centralisation of suppliers and customers. Lines whose account the year's chart lacks are kept
// (under their code, marked missing), so that the ledger's totals are those of its lines.
Selection selection(data::Connection& conn, const AccountingFolder& folder,
                    const GeneralLedgerRequest& r, bool byAccountOnly) {
    const Dialect& d = conn.dialect();
    const QString base = QStringLiteral(
                             "%1 e LEFT JOIN %2 c ON c.COMPTE_id = e.ECRITURE_compte AND "
                             "c.COMPTE_exercice = e.ECRITURE_exercice")
                             .arg(d.tableRef(QStringLiteral("ECRITURES"), data::Db::Compta),
                                  d.tableRef(QStringLiteral("COMPTES"), data::Db::Compta));
    const QString remises = QStringLiteral(" LEFT JOIN %1 r ON r.REMISE_id = e.Enr")
                                .arg(d.tableRef(QStringLiteral("REMISES"), data::Db::Compta));
    Where year;
    year.add(QStringLiteral("e.ECRITURE_exercice = ?"), {folder.year});
    year.add(periodCondition(QStringLiteral("e.ECRITURE_date"), r.from, r.to));
    year.add(entryTypeCondition(QStringLiteral("e.ECRITURE_type"), r.draft, r.validated));
    year.add(codeRangeCondition(QStringLiteral("e.ECRITURE_compte"), r.first, r.last));

    const QString empty = Dialect::literal(QString());
    const QString generalKind = QStringLiteral("%1 = 0 AND %2 = 0")
                                    .arg(d.nullToZero(QStringLiteral("c.COMPTE_fournisseur")),
                                         d.nullToZero(QStringLiteral("c.COMPTE_client")));
    const QString missing = QStringLiteral("CASE WHEN c.COMPTE_id IS NULL THEN 1 ELSE 0 END");
    const QString sums = QStringLiteral("SUM(%1), SUM(%2)").arg(debitExpr(), creditExpr());

    Selection s;
    // Lines.
    Where detail = year;
    if (r.groupLettered)
        detail.add(QStringLiteral("%1 = %2").arg(
            d.nullToZero(QStringLiteral("LENGTH(e.ECRITURE_lettrage)")), QStringLiteral("0")));
    if (r.groupRemittances)
        detail.add(QStringLiteral("(r.REMISE_date IS NULL OR e.ECRITURE_compte <> ?)"),
                   {r.receiptAccount});
    if (r.groupReconciled)
        detail.add(QStringLiteral("e.ECRITURE_rapprochement IS NULL"));
    switch (r.kind) {
        case AccountKind::General:
            detail.add(generalKind);
            break;
        case AccountKind::Suppliers:
            detail.add(QStringLiteral("c.COMPTE_fournisseur = ?"), {1});
            break;
        case AccountKind::Customers:
            detail.add(QStringLiteral("c.COMPTE_client = ?"), {1});
            break;
        case AccountKind::None:
            break;
    }
    s.sql = QStringLiteral(
                "SELECT 0 AS kind, e.ECRITURE_compte AS compte, c.COMPTE_intitule AS intitule, "
                "%1 AS missing, e.ECRITURE_type AS typ, e.ECRITURE_date AS dat, "
                "e.ECRITURE_journal AS journal, e.ECRITURE_piece AS piece, "
                "e.ECRITURE_libelle AS libelle, %2 AS debit, %3 AS credit FROM %4%5 WHERE %6")
                .arg(missing, debitExpr(), creditExpr(), base,
                     r.groupRemittances ? remises : QString(), detail.sql());
    s.binds = detail.binds();

    if (r.kind == AccountKind::General) {
        auto branch = [&](int kind, const QString& account, const QString& label,
                          const QString& date, const QString& journal, const QString& piece,
                          const QString& text, const QString& from, const Where& where,
                          const QString& groupBy) {
            s.sql +=
                QStringLiteral(
                    " UNION ALL SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9, %10 "
                    "FROM %11 WHERE %12 GROUP BY %13")
                    .arg(QString::number(kind), account, label,
                         QStringLiteral("MAX(%1)").arg(missing), empty, date, journal, piece, text)
                    .arg(sums, from, where.sql(), groupBy);
            s.binds << where.binds();
        };
        if (r.groupLettered) {
            Where w = year;
            w.add(QStringLiteral("%1 > 0").arg(
                d.nullToZero(QStringLiteral("LENGTH(e.ECRITURE_lettrage)"))));
            w.add(generalKind);
            branch(1, QStringLiteral("e.ECRITURE_compte"), QStringLiteral("MAX(c.COMPTE_intitule)"),
                   QStringLiteral("MAX(e.ECRITURE_date)"), empty, empty,
                   Dialect::literal(QStringLiteral("Regroupement des écritures lettrées")), base, w,
                   QStringLiteral("e.ECRITURE_compte"));
        }
        if (r.groupRemittances) {
            Where w = year;
            w.add(QStringLiteral("r.REMISE_date IS NOT NULL"));
            w.add(QStringLiteral("e.ECRITURE_compte = ?"), {r.receiptAccount});
            branch(2, QStringLiteral("e.ECRITURE_compte"), QStringLiteral("MAX(c.COMPTE_intitule)"),
                   QStringLiteral("r.REMISE_date"), QStringLiteral("e.ECRITURE_journal"),
                   QStringLiteral("r.REMISE_libelle"),
                   d.concat({Dialect::literal(QStringLiteral("Remise Chèques ")),
                             QStringLiteral("r.REMISE_libelle")}),
                   base + remises, w,
                   QStringLiteral("e.ECRITURE_compte, r.REMISE_date, e.ECRITURE_journal, "
                                  "r.REMISE_libelle"));
        }
        if (r.groupReconciled) {
            Where w = year;
            w.add(QStringLiteral("e.ECRITURE_rapprochement IS NOT NULL"));
            branch(3, QStringLiteral("e.ECRITURE_compte"), QStringLiteral("MAX(c.COMPTE_intitule)"),
                   QStringLiteral("e.ECRITURE_rapprochement"), empty, empty,
                   Dialect::literal(QStringLiteral("Rapprochement bancaire")), base, w,
                   QStringLiteral("e.ECRITURE_compte, e.ECRITURE_rapprochement"));
        }
        Where suppliers = year;
        suppliers.add(QStringLiteral("c.COMPTE_fournisseur = ?"), {1});
        branch(4, Dialect::literal(QStringLiteral("401000")),
               Dialect::literal(QStringLiteral("Fournisseurs et comptes rattachés")),
               QStringLiteral("MIN(e.ECRITURE_date)"), empty, empty,
               Dialect::literal(QStringLiteral("Centralisation Fournisseurs")), base, suppliers,
               d.monthKey(QStringLiteral("e.ECRITURE_date")));
        Where customers = year;
        customers.add(QStringLiteral("c.COMPTE_client = ?"), {1});
        // The customer root is the year's setting: bound, not written into the statement.
        s.sql += QStringLiteral(
                     " UNION ALL SELECT 5, CAST(? AS VARCHAR(20)), %1, MAX(%2), %3, "
                     "MIN(e.ECRITURE_date), %3, %3, %4, %5 FROM %6 WHERE %7 GROUP BY %8")
                     .arg(Dialect::literal(QStringLiteral("Clients et comptes rattachés")), missing,
                          empty, Dialect::literal(QStringLiteral("Centralisation Clients")), sums,
                          base, customers.sql(), d.monthKey(QStringLiteral("e.ECRITURE_date")));
        s.binds << QVariant(folder.customerRoot + QStringLiteral("000"));
        s.binds << customers.binds();
    }
    s.sql += byAccountOnly ? QStringLiteral(" ORDER BY compte")
                           : QStringLiteral(" ORDER BY compte, dat, piece");
    return s;
}

LedgerRow readRow(data::Query& q) {
    LedgerRow row;
    row.kind = LedgerRow::Kind(q.value(0).toInt());
    row.account = q.value(1).toString();
    row.missing = q.value(3).toInt() != 0;
    row.label = row.missing ? missingAccountLabel() : q.value(2).toString();
    row.type = q.value(4).toString();
    row.date = data::dateFromStorage(q.value(5));
    if (row.kind == LedgerRow::Kind::Suppliers || row.kind == LedgerRow::Kind::Customers)
        row.date = QDate(row.date.year(), row.date.month(), 1);
    row.journal = q.value(6).toString();
    row.piece = q.value(7).toString();
    row.text = q.value(8).toString();
    row.debit = q.money(9);
    row.credit = q.money(10);
    return row;
}

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

QString kindWord(AccountKind kind) {
    switch (kind) {
        case AccountKind::General:
            return QStringLiteral("Général");
        case AccountKind::Suppliers:
            return QStringLiteral("Fournisseurs");
        case AccountKind::Customers:
            return QStringLiteral("Clients");
        case AccountKind::None:
            break;
    }
    return {};
}

}  // namespace

QString missingAccountLabel() {
    return QStringLiteral("(compte absent du plan comptable)");
}

qint64 readGeneralLedger(data::Connection& conn, const AccountingFolder& folder,
                         const GeneralLedgerRequest& request,
                         const std::function<void(const LedgerRow&)>& visit,
                         const RowObserver& observer) {
    const Selection s = selection(conn, folder, request, false);
    data::Query q = streamQuery(conn, s.sql, s.binds);
    qint64 n = 0;
    while (q.next()) {
        visit(readRow(q));
        ++n;
        if (observer && !observer(n))
            throw ReportStopped{};
    }
    return n;
}

output::ReportDocument printGeneralLedger(data::Connection& conn, const AccountingFolder& folder,
                                          const GeneralLedgerRequest& request,
                                          const ReportFrameInfo& frame,
                                          const RowObserver& observer) {
    const bool general = request.kind == AccountKind::General;
    const QString title = QStringLiteral("Grand Livre ") + kindWord(request.kind);
    const QString yearLine = QStringLiteral("Exercice %1 en Euro").arg(folder.year);
    output::ReportLayoutSpec spec = reportLayout(QStringLiteral("Edition du Grand Livre"),
                                                 {{300, Qt::AlignLeft},
                                                  {800, Qt::AlignLeft},
                                                  {900, Qt::AlignLeft},
                                                  {1200, Qt::AlignLeft},
                                                  {4100, Qt::AlignLeft},
                                                  {1200, Qt::AlignRight},
                                                  {1200, Qt::AlignRight},
                                                  {1500, Qt::AlignRight}},
                                                 frame);
    spec.pageHeaderRows = movementHeadingRows(QStringLiteral("Journal"));
    output::ReportBuilder b(spec);
    if (general)
        b.setTitle(title);
    else
        b.setTitle(
            QStringLiteral("%1\n%2\n\nComptes %3").arg(title, yearLine, kindWord(request.kind)));

    Movement account, klass, group, grand;
    QString current;
    bool open = false;
    int currentClass = -1;
    QString classText;

    auto carry = [&](int) {
        output::CarryRows c;
        if (account.isZero())
            return c;
        const QStringList amounts{amountText(account.debit), amountText(account.credit),
                                  balanceText(account.balance())};
        output::TableRow foot = totalRow(QStringLiteral("à Reporter"), 5, amounts, false);
        output::TableRow head = totalRow(QStringLiteral("Report"), 5, amounts, false);
        c.atFoot = foot;
        c.atHead = head;
        return c;
    };
    auto classOf = [](const QString& id) {
        return !id.isEmpty() && id.at(0).isDigit() ? id.at(0).digitValue() : 0;
    };
    auto closeAccount = [&](const QString* next) {
        b.addRow(totalRow(QStringLiteral("Total Compte"), 5,
                          {amountText(account.debit), amountText(account.credit),
                           balanceText(account.balance())}));
        if (!request.pagePerAccount)
            b.addRow(emptyRow());
        b.endBlock();
        if (!general) {
            grand += account;
            account = {};
            return;
        }
        klass += account;
        account = {};
        const int nextClass = next ? classOf(*next) : -2;
        if (nextClass != currentClass) {
            b.addRow(emptyRow());
            b.addRow(totalRow(
                QStringLiteral("Classe ") + classText, 5,
                {amountText(klass.debit), amountText(klass.credit), balanceText(klass.balance())},
                true, kBlue));
            b.addRow(emptyRow());
            group += klass;
            klass = {};
            const bool bilan = currentClass >= 1 && currentClass <= 5;
            if (!next || (bilan && (nextClass < 1 || nextClass > 5))) {
                b.addRow(emptyRow());
                b.addRow(totalRow(bilan ? QStringLiteral("Comptes de Bilan")
                                        : QStringLiteral("Comptes de Gestion"),
                                  5,
                                  {amountText(group.debit), amountText(group.credit),
                                   balanceText(group.balance())},
                                  true, kBlue));
                b.addRow(emptyRow());
                grand += group;
                group = {};
            }
            if (next)
                b.newPage();
        }
    };
    auto openAccount = [&](const LedgerRow& row) {
        if (general) {
            const int c = classOf(row.account);
            if (c != currentClass) {
                currentClass = c;
                const QString label =
                    classLabel(row.account.isEmpty() ? QChar() : row.account.at(0));
                if (!label.isEmpty())
                    classText = label;
                b.setTitle(QStringLiteral("%1\n%2\n\nComptes de %3")
                               .arg(title, yearLine,
                                    c >= 1 && c <= 5 ? QStringLiteral("Bilan")
                                                     : QStringLiteral("Gestion")));
            }
        }
        if (request.pagePerAccount)
            b.newPage();
        current = row.account;
        const QString name = row.label;
        b.beginBlock(row.account + QLatin1Char(' ') + name, row.account, name, carry);
    };

    const qint64 rows = readGeneralLedger(
        conn, folder, request,
        [&](const LedgerRow& row) {
            if (!open || row.account != current) {
                if (open)
                    closeAccount(&row.account);
                openAccount(row);
                open = true;
            }
            // The carry rows of a break before this line hold the totals without it.
            Movement after = account;
            after.debit += row.debit;
            after.credit += row.credit;
            const bool grouped = row.kind != LedgerRow::Kind::Line;
            b.addRow(textRow(
                {grouped ? QString() : row.type, row.date.toString(QStringLiteral("dd/MM/yy")),
                 row.journal, row.piece, row.text, amountText(row.debit), amountText(row.credit),
                 balanceText(after.balance())},
                {false, false, false, false, false, true, true, true}));
            account = after;
        },
        observer);
    if (rows == 0)
        return {};
    closeAccount(nullptr);
    b.addRow(emptyRow());
    b.addRow(totalRow(
        QStringLiteral("Totaux Grand Livre ") +
            (general ? QStringLiteral("Comptes généraux") : kindWord(request.kind)),
        5, {amountText(grand.debit), amountText(grand.credit), balanceText(grand.balance())}, true,
        kRed));
    b.addRow(emptyRow());
    const QString tocWord = general ? QStringLiteral("Généraux") : kindWord(request.kind);
    return b.finish(
        request.toc,
        QStringLiteral("%1\n%2\n\nSommaire des Comptes %3").arg(title, yearLine, tocWord));
}

qint64 exportGeneralLedger(data::Connection& conn, const AccountingFolder& folder,
                           const GeneralLedgerRequest& request, const QString& path,
                           QString* error) {
    const Selection s = selection(conn, folder, request, true);
    data::Query q = streamQuery(conn, s.sql, s.binds);
    std::unique_ptr<output::StreamedWorkbook> book;
    while (q.next()) {
        if (!book)
            book = std::make_unique<output::StreamedWorkbook>(path, QStringLiteral("Grand Livre"));
        const LedgerRow row = readRow(q);
        book->addRow({row.account, row.label,
                      row.kind == LedgerRow::Kind::Line ? row.type : QString(),
                      row.date.toString(QStringLiteral("yyyyMMdd")), row.journal, row.piece,
                      row.text, row.debit != Money() ? QVariant::fromValue(row.debit) : QVariant(),
                      row.credit != Money() ? QVariant::fromValue(row.credit) : QVariant()});
    }
    if (!book)
        return 0;
    const qint64 n = book->rowCount();
    if (!book->close(error))
        return -1;
    return n;
}

}  // namespace qm::accounting::reports
