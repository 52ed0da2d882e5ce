#include "accounting/entry/quick_entry.h"

#include "accounting/entry_writer.h"
#include "accounting/files/accounting_context.h"
#include "activity/sql_names.h"
#include "core/services/clock.h"
#include "core/services/message_service.h"
#include "data/batch_writer.h"
#include "data/db_error.h"
#include "rules/expression.h"
#include "ui/model/dates/date_services.h"

namespace qm::accounting {

using core::Money;
using core::MsgAnswer;
using core::MsgKind;
using data::Db;

namespace {

const QString kComptes = QStringLiteral("COMPTES");
const QString kLines = QStringLiteral("ECRITURES");

Money absolute(Money m) {
    return m < Money() ? -m : m;
}

}  // namespace

const QuickDef& quickDef(QuickKind kind) {
    static const QList<QuickDef> defs{
        {QuickKind::Sales, QStringLiteral("frmComptaSaisieVentes"),
         QStringLiteral("Saisie des Ventes"), 7211, QStringLiteral("Ventes"),
         QStringLiteral("Compte Client :"), QStringLiteral("Compte de produits"), 10},
        {QuickKind::Receipts, QStringLiteral("frmComptaSaisieEncaissements"),
         QStringLiteral("Saisie des Encaissements"), 7212, QString::fromUtf16(u"Trésorerie"),
         QString::fromUtf16(u"Compte Trésorerie :"), QStringLiteral("Compte client"), 200},
        {QuickKind::Purchases, QStringLiteral("frmComptaSaisieAchats"),
         QStringLiteral("Saisie des Achats"), 7213, QStringLiteral("Achats"),
         QStringLiteral("Compte Fournisseur :"), QStringLiteral("Compte de charges"), 10},
        {QuickKind::Payments, QString::fromUtf16(u"frmComptaSaisieRèglements"),
         QString::fromUtf16(u"Saisie des Règlements"), 7214, QString::fromUtf16(u"Trésorerie"),
         QString::fromUtf16(u"Compte Trésorerie :"), QStringLiteral("Compte fournisseur"), 10},
    };
    return defs[int(kind)];
}

QuickEntry::QuickEntry(QuickKind kind, AccountingContext& context, core::Services services)
    : def_(quickDef(kind)), context_(context), services_(services) {
    clear();
}

void QuickEntry::clear() {
    header_ = QuickHeader{};
    lines_ = QList<QuickLine>(def_.lineCount);
    modified_ = false;
}

QString QuickEntry::amountText(const QString& typed) {
    const Money m = absolute(rules::evalMoneyExpression(typed.trimmed()));
    return m.isZero() ? QString() : m.toString(Money::Format::Standard);
}

void QuickEntry::setHeaderAmount(const QString& typed) {
    header_.amount = amountText(typed);
    modified_ = true;
}

void QuickEntry::setLineAmount(int line, const QString& typed) {
    lines_[line].amount = amountText(typed);
    modified_ = true;
}

Money QuickEntry::headerAmount() const {
    return rules::evalMoneyExpression(header_.amount.trimmed()).rounded(2);
}

Money QuickEntry::lineAmount(int line) const {
    return rules::evalMoneyExpression(lines_[line].amount.trimmed()).rounded(2);
}

bool QuickEntry::headerIsDebit() const {
    return def_.kind == QuickKind::Sales || def_.kind == QuickKind::Receipts;
}

void QuickEntry::fillLineAmount(int line) {
    Money others;
    for (int i = 0; i < lines_.size(); ++i)
        if (i != line)
            others += lineAmount(i);
    lines_[line].amount = amountText((headerAmount() - others).toString(Money::Format::Standard));
    modified_ = true;
}

void QuickEntry::fillLineLabel(int line) {
    lines_[line].label = header_.label;
    modified_ = true;
}

QuickEntry::Totals QuickEntry::totals() const {
    Money lines;
    for (int i = 0; i < lines_.size(); ++i) lines += lineAmount(i);
    return headerIsDebit() ? Totals{headerAmount(), lines} : Totals{lines, headerAmount()};
}

QuickEntry::AccountPanel QuickEntry::accountPanel(const QString& account, bool headerMode) const {
    AccountPanel panel;
    const QString code = account.trimmed();
    if (code.isEmpty())
        return panel;
    data::Connection& conn = context_.connection();
    const activity::SqlNames n(conn.dialect());
    auto c = [&](const char* col) { return n.col(kComptes, QString::fromLatin1(col), Db::Compta); };
    auto e = [&](const char* col) { return n.col(kLines, QString::fromLatin1(col), Db::Compta); };
    data::Query q =
        conn.query(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %6 = ?")
                       .arg(c("COMPTE_intitule"), c("COMPTE_analytique"), c("COMPTE_analytique2"),
                            n.table(kComptes, Db::Compta), c("COMPTE_exercice"), c("COMPTE_id")),
                   {context_.code(), code});
    if (!q.next())
        return panel;
    panel.found = true;
    panel.label = q.value(0).toString();
    panel.analytic = q.value(1).toLongLong() != 0;
    panel.defaultAnalytic = q.value(2).toString().trimmed();
    panel.balance =
        Money::fromRaw(conn.scalar(QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3 = ? AND %4 = ?")
                                       .arg(e("ECRITURE_montant"), n.table(kLines, Db::Compta),
                                            e("ECRITURE_exercice"), e("ECRITURE_compte")),
                                   {context_.code(), code})
                           .toLongLong());
    // What this entry is about to write on it, with the signs of the save.
    if (headerMode) {
        panel.balance += headerIsDebit() ? headerAmount() : -headerAmount();
    } else {
        for (int i = 0; i < lines_.size(); ++i)
            if (lines_[i].account.trimmed() == code)
                panel.balance += headerIsDebit() ? -lineAmount(i) : lineAmount(i);
    }
    return panel;
}

std::optional<int> QuickEntry::checkHeader() const {
    const QDate today = services_.clock ? services_.clock->today() : QDate::currentDate();
    if (header_.journal.trimmed().isEmpty())
        return 0;
    if (!QDate::fromString(ui::normaliseDateText(header_.date.trimmed(), today),
                           QStringLiteral("dd/MM/yyyy"))
             .isValid())
        return 1;
    if (header_.account.trimmed().isEmpty())
        return 2;
    if (headerAmount().isZero())
        return 3;
    if (header_.label.trimmed().isEmpty())
        return 4;
    return std::nullopt;
}

std::optional<std::pair<int, int>> QuickEntry::checkLines() const {
    for (int i = 0; i < lines_.size(); ++i) {
        const QuickLine& l = lines_[i];
        if (l.account.trimmed().isEmpty() && l.amount.trimmed().isEmpty())
            continue;
        if (l.account.trimmed().isEmpty())
            return std::make_pair(i, 1);
        if (lineAmount(i).isZero())
            return std::make_pair(i, 2);
    }
    return std::nullopt;
}

QList<std::pair<QString, QString>> QuickEntry::journals() const {
    data::Connection& conn = context_.connection();
    const activity::SqlNames n(conn.dialect());
    const QString t = QStringLiteral("JOURNAUX");
    auto j = [&](const char* col) { return n.col(t, QString::fromLatin1(col), Db::Compta); };
    QList<std::pair<QString, QString>> list;
    data::Query q =
        conn.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 = ? ORDER BY %1")
                       .arg(j("JOURNAUX_id"), j("JOURNAUX_libelle"), n.table(t, Db::Compta),
                            j("JOURNAUX_exercice"), j("JOURNAUX_type")),
                   {context_.code(), def_.journalType});
    while (q.next()) list.append({q.value(0).toString(), q.value(1).toString()});
    return list;
}

QList<std::pair<QString, QString>> QuickEntry::accounts(const QString& where,
                                                        const QVariantList& binds) const {
    data::Connection& conn = context_.connection();
    const activity::SqlNames n(conn.dialect());
    auto c = [&](const char* col) { return n.col(kComptes, QString::fromLatin1(col), Db::Compta); };
    QList<std::pair<QString, QString>> list;
    QVariantList all{context_.code()};
    all += binds;
    data::Query q =
        conn.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 ORDER BY %1")
                       .arg(c("COMPTE_id"), c("COMPTE_intitule"), n.table(kComptes, Db::Compta),
                            c("COMPTE_exercice"), where),
                   all);
    while (q.next()) list.append({q.value(0).toString(), q.value(1).toString()});
    return list;
}

namespace {

QString flagCondition(const data::Dialect& d, const char* column) {
    return activity::SqlNames(d).col(QStringLiteral("COMPTES"), QString::fromLatin1(column),
                                     Db::Compta) +
           QStringLiteral(" <> 0");
}

QString classCondition(const data::Dialect& d) {
    return activity::SqlNames(d).col(QStringLiteral("COMPTES"), QStringLiteral("COMPTE_id"),
                                     Db::Compta) +
           QStringLiteral(" LIKE ?");
}

}  // namespace

QList<std::pair<QString, QString>> QuickEntry::headerAccounts() const {
    const data::Dialect& d = context_.connection().dialect();
    switch (def_.kind) {
        case QuickKind::Sales:
            return accounts(flagCondition(d, "COMPTE_client"), {});
        case QuickKind::Purchases:
            return accounts(flagCondition(d, "COMPTE_fournisseur"), {});
        default:
            return accounts(classCondition(d), {QStringLiteral("5%")});
    }
}

QList<std::pair<QString, QString>> QuickEntry::lineAccounts() const {
    const data::Dialect& d = context_.connection().dialect();
    switch (def_.kind) {
        case QuickKind::Sales:
            return accounts(classCondition(d), {QStringLiteral("7%")});
        case QuickKind::Purchases:
            return accounts(classCondition(d), {QStringLiteral("6%")});
        case QuickKind::Receipts:
            return accounts(flagCondition(d, "COMPTE_client"), {});
        case QuickKind::Payments:
            return accounts(flagCondition(d, "COMPTE_fournisseur"), {});
    }
    return {};
}

QuickEntry::SaveResult QuickEntry::save() {
    SaveResult result;
    if ((result.headerRow = checkHeader()))
        return result;
    if ((result.lineCell = checkLines()))
        return result;
    if (!totals().balanced())
        return result;
    // Asked before anything is written: no transaction waits for the user.
    const MsgAnswer answer = services_.message->timedMsgBox(
        QString::fromUtf16(u"Voulez-vous transférer ces écritures de vente\ndans le journal ?"),
        MsgKind::YesNo, MsgAnswer::No, QStringLiteral("Confirmation"), 30);
    modified_ = false;
    if (answer != MsgAnswer::Yes)
        return result;

    const QDate today = services_.clock ? services_.clock->today() : QDate::currentDate();
    const QDate date = QDate::fromString(ui::normaliseDateText(header_.date.trimmed(), today),
                                         QStringLiteral("dd/MM/yyyy"));
    Entry entry{context_.code(), header_.journal.trimmed(), date, QStringLiteral("B"), false, {}};
    const Money a = headerAmount();
    EntryLine head{header_.account.trimmed(),
                   headerIsDebit() ? a : -a,
                   header_.label.trimmed(),
                   header_.piece.trimmed(),
                   {},
                   {}};
    const bool headerExtras = def_.kind == QuickKind::Sales || def_.kind == QuickKind::Purchases;
    if (headerExtras) {
        head.analytic = header_.analytic.trimmed();
        head.pointage = header_.pointage.trimmed();
    }
    QList<EntryLine> counterparts;
    for (int i = 0; i < lines_.size(); ++i) {
        const QuickLine& l = lines_[i];
        const Money m = lineAmount(i);
        if (l.account.trimmed().isEmpty() || m.isZero())
            continue;
        EntryLine line{l.account.trimmed(),
                       headerIsDebit() ? -m : m,
                       l.label.trimmed().isEmpty() ? header_.label.trimmed() : l.label.trimmed(),
                       header_.piece.trimmed(),
                       l.analytic.trimmed(),
                       {}};
        if (def_.kind == QuickKind::Receipts || def_.kind == QuickKind::Payments)
            line.pointage = l.pointage.trimmed();
        counterparts.append(line);
    }
    // Sales and receipts write the header line first; purchases and payments last.
    const bool headerFirst = headerIsDebit();
    if (headerFirst)
        entry.lines.append(head);
    entry.lines += counterparts;
    if (!headerFirst)
        entry.lines.append(head);
    const int headerIndex = headerFirst ? 0 : int(entry.lines.size()) - 1;

    data::Connection& conn = context_.connection();
    try {
        data::PreparedStatements statements(conn);
        Ledger ledger{conn, statements, context_.settings(), context_.folder(),
                      services_.clock ? services_.clock->now() : QDateTime::currentDateTime()};
        data::Transaction tx = conn.transaction();
        EntryWriter writer(ledger);
        writer.setKeyedByHand(true);
        const int handle = writer.add(entry);
        writer.write();
        const QDate due = QDate::fromString(ui::normaliseDateText(header_.dueDate.trimmed(), today),
                                            QStringLiteral("dd/MM/yyyy"));
        if (headerExtras && due.isValid()) {
            const activity::SqlNames n(conn.dialect());
            conn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE Enr = ?")
                          .arg(n.table(kLines, Db::Compta),
                               n.col(kLines, QStringLiteral("ECRITURE_echeance"), Db::Compta)),
                      {due, writer.lineKey(handle, headerIndex)});
        }
        result.key = writer.key(handle);
        tx.commit();
    } catch (const PostingRefused& refused) {
        result.message = refused.message().isEmpty()
                             ? QStringLiteral("Les écritures ne peuvent être transférées.")
                             : refused.message();
    } catch (const data::DbError& error) {
        result.message =
            QStringLiteral("L'enregistrement ne peut être effectué :\n\n") + error.message();
    }
    if (!result.message.isEmpty()) {
        services_.message->timedMsgBox(result.message, MsgKind::Ok, MsgAnswer::Ok, def_.caption,
                                       30);
        return result;
    }
    result.saved = true;
    clear();
    return result;
}

}  // namespace qm::accounting
