#include "accounting/reports/unlettered_entries.h"

#include "data/dialect.h"

namespace qm::accounting::reports {

namespace {

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

QString kindWord(AccountKind kind) {
    switch (kind) {
        case AccountKind::General:
            return QStringLiteral("Généraux");
        case AccountKind::Suppliers:
            return QStringLiteral("Fournisseurs");
        case AccountKind::Customers:
            return QStringLiteral("Clients");
        case AccountKind::None:
            break;
    }
    return {};
}

int classOf(const QString& id) {
    return !id.isEmpty() && id.at(0).isDigit() ? id.at(0).digitValue() : 0;
}

}  // namespace

output::ReportDocument printUnletteredEntries(data::Connection& conn,
                                              const AccountingFolder& folder,
                                              const UnletteredRequest& r,
                                              const ReportFrameInfo& frame,
                                              const RowObserver& observer) {
    const data::Dialect& d = conn.dialect();
    Where w;
    w.add(QStringLiteral("e.ECRITURE_exercice = ?"), {folder.year});
    w.add(QStringLiteral("c.COMPTE_lettrable = ?"), {1});
    w.add(QStringLiteral("(e.ECRITURE_lettrage IS NULL OR e.ECRITURE_lettrage = '')"));
    w.add(periodCondition(QStringLiteral("e.ECRITURE_date"), r.from, r.to));
    w.add(entryTypeCondition(QStringLiteral("e.ECRITURE_type"), r.draft, r.validated));
    w.add(codeRangeCondition(QStringLiteral("c.COMPTE_id"), r.first, r.last));
    w.add(accountKindCondition(r.kind, QStringLiteral("c.")));
    // Lines of one date keep the order they were written in.
    const QString sql =
        QStringLiteral(
            "SELECT c.COMPTE_id, c.COMPTE_intitule, e.ECRITURE_type, e.ECRITURE_date, "
            "e.ECRITURE_journal, e.ECRITURE_piece, e.ECRITURE_libelle, e.ECRITURE_montant "
            "FROM %1 c JOIN %2 e ON c.COMPTE_id = e.ECRITURE_compte AND "
            "c.COMPTE_exercice = e.ECRITURE_exercice WHERE %3 "
            "ORDER BY c.COMPTE_id, e.ECRITURE_date, e.Enr")
            .arg(d.tableRef(QStringLiteral("COMPTES"), data::Db::Compta),
                 d.tableRef(QStringLiteral("ECRITURES"), data::Db::Compta), w.sql());

    const bool general = r.kind == AccountKind::General;
    const QString word = kindWord(r.kind);
    const QString yearLine = QStringLiteral("Exercice %1 en Euro").arg(folder.year);
    const QString title =
        QStringLiteral("Ecritures non Lettrées\n%1\n\nComptes %2").arg(yearLine, word);
    output::ReportLayoutSpec spec =
        reportLayout(QStringLiteral("Edition des Ecritures non lettrées"),
                     {{400, Qt::AlignLeft},
                      {1000, Qt::AlignLeft},
                      {1000, Qt::AlignLeft},
                      {1200, Qt::AlignLeft},
                      {3800, Qt::AlignLeft},
                      {1200, Qt::AlignRight},
                      {1200, Qt::AlignRight},
                      {1400, Qt::AlignRight}},
                     frame);
    spec.pageHeaderRows = movementHeadingRows(QStringLiteral("Journal"));
    output::ReportBuilder b(spec);
    b.setTitle(r.kind == AccountKind::None ? QStringLiteral("Ecritures non Lettrées") : title);

    Movement account, klass, grand;
    QString current;
    bool open = false;
    int currentClass = -1;
    QString classText;
    auto totals = [](const Movement& m) {
        return QStringList{amountText(m.debit), amountText(m.credit), balanceText(m.balance())};
    };
    auto carry = [&](int) {
        output::CarryRows c;
        if (account.isZero())
            return c;
        c.atFoot = totalRow(QStringLiteral("à Reporter"), 5, totals(account), false);
        c.atHead = totalRow(QStringLiteral("Report"), 5, totals(account), false);
        return c;
    };
    auto closeAccount = [&](const QString* next) {
        b.addRow(totalRow(QStringLiteral("Total Compte"), 5, totals(account)));
        b.addRow(emptyRow());
        b.endBlock();
        if (!general) {
            grand += account;
            account = {};
            return;
        }
        klass += account;
        account = {};
        if (next && classOf(*next) == currentClass)
            return;
        b.addRow(emptyRow());
        b.addRow(totalRow(QStringLiteral("Classe ") + classText, 5, totals(klass), true, kBlue));
        b.addRow(emptyRow());
        grand += klass;
        klass = {};
        const bool bilan = currentClass >= 1 && currentClass <= 5;
        if (!next || (bilan && (classOf(*next) < 1 || classOf(*next) > 5)))
            b.addRow(emptyRow());
        if (next)
            b.newPage();
    };

    data::Query q = streamQuery(conn, sql, w.binds());
    qint64 n = 0;
    while (q.next()) {
        const QString id = q.value(0).toString();
        if (!open || id != current) {
            if (open)
                closeAccount(&id);
            open = true;
            current = id;
            if (general && classOf(id) != currentClass) {
                currentClass = classOf(id);
                const QString label = classLabel(id.isEmpty() ? QChar() : id.at(0));
                if (!label.isEmpty())
                    classText = label;
            }
            const QString name = q.value(1).toString();
            b.beginBlock(id + QLatin1Char(' ') + name, id, name, carry);
        }
        const Movement m = Movement::of(q.money(7));
        Movement after = account;
        after += m;
        const QDate date = data::dateFromStorage(q.value(3));
        b.addRow(textRow(
            {q.value(2).toString(), date.toString(QStringLiteral("dd/MM/yy")),
             q.value(4).toString(), q.value(5).toString().left(10), q.value(6).toString().left(30),
             amountText(m.debit), amountText(m.credit), balanceText(after.balance())},
            {false, false, false, false, false, true, true, true}));
        account = after;  // after the row: a break before it carries the totals without it
        ++n;
        if (observer && !observer(n))
            throw ReportStopped{};
    }
    if (!open)
        return {};
    closeAccount(nullptr);
    b.addRow(emptyRow());
    b.addRow(totalRow(QStringLiteral("Totaux des Comptes ") + word, 5, totals(grand), true, kRed));
    b.addRow(emptyRow());
    return b.finish(r.toc, QStringLiteral("Ecritures non Lettrées\n%1\n\nSommaire des Comptes %2")
                               .arg(yearLine, word));
}

}  // namespace qm::accounting::reports
