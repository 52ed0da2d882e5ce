#include "accounting/registration_removal.h"

#include "accounting/entry_writer.h"
#include "accounting/ledger_accounts.h"
#include "accounting/posted_entries.h"
#include "accounting/posting_years.h"
#include "core/services/message_service.h"
#include "data/catalogue/catalogue.h"
#include "data/locks.h"

namespace qm::accounting {

namespace {

const QString kActivites = QStringLiteral("ACTIVITES");
const QString kLog = QStringLiteral("ACTIVITES_log");
const QString kRows = QStringLiteral("ACTIVITES_reglements");
const QString kTill = QStringLiteral("CAISSES");
const QString kRefused = QStringLiteral("La suppression ne peut être effectuée !");

// Deletes the rows of `parent` chosen by `where` (on the parent, with its binds) and, first,
// every row of the tables that point to them.
void deleteWithChildren(Ledger& l, const QString& parent, const QString& where,
                        const QVariantList& binds) {
    const activity::SqlNames n = l.names();
    for (const data::TableDef& t : data::Catalogue::instance().tables(data::Db::Gestion))
        for (const data::ForeignKeyDef& fk : t.foreignKeys)
            if (fk.refTable == parent)
                l.conn.exec(
                    QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT %3 FROM %4 WHERE %5)")
                        .arg(n.table(t.name), n.col(t.name, fk.column), n.col(parent, fk.refColumn),
                             n.table(parent), where),
                    binds);
    l.conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(n.table(parent), where), binds);
}

struct Reference {
    qint64 enr = 0;
    QString reason;  // the refusal of its kind
};

QList<Reference> referencesOf(Ledger& l, qint64 r) {
    const activity::SqlNames n = l.names();
    QList<Reference> refs;
    data::Query q =
        l.conn.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                         .arg(n.col(kActivites, QStringLiteral("FACTURE_compta")),
                              n.col(kActivites, QStringLiteral("AVOIR_compta")),
                              n.table(kActivites), n.col(kActivites, QStringLiteral("Enr"))),
                     {r});
    if (q.next()) {
        if (q.value(0).toLongLong() != 0)
            refs.append({q.value(0).toLongLong(),
                         QStringLiteral("La facture ne peut pas être supprimée.")});
        if (q.value(1).toLongLong() != 0)
            refs.append(
                {q.value(1).toLongLong(), QStringLiteral("L'avoir ne peut pas être supprimé.")});
    }
    data::Query p = l.conn.query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %1 <> 0 ORDER BY %4")
            .arg(n.col(kRows, QStringLiteral("REGLEMENT_compta")), n.table(kRows),
                 n.col(kRows, QStringLiteral("REGLEMENT_id")), n.col(kRows, QStringLiteral("Enr"))),
        {r});
    while (p.next())
        refs.append({p.value(0).toLongLong(),
                     QStringLiteral("Des règlements ne peuvent pas être supprimés.")});
    return refs;
}

struct Plan {
    QString refusal;
    int deleted = 0;
    int reversed = 0;
};

// What removing the entries would do: lines deleted, lines reversed, or the refusal.
Plan plan(Ledger& l, const QList<Reference>& refs, const PostingYears& years) {
    Plan p;
    for (const Reference& ref : refs) {
        const PostedEntry e = ReadPostedEntry(l, ref.enr);
        if (!e.exists()) {
            p.refusal = ref.reason;
            return p;
        }
        if (e.referenced.reversed)
            continue;  // reversed already: nothing left to undo
        const QList<PostedLine>& own = e.own;
        bool frozen = false;
        for (const PostedLine& line : own) {
            if (line.isMarked()) {
                p.refusal = ref.reason;
                return p;
            }
            frozen = frozen || line.type == QStringLiteral("V") || !years.year(line.year);
        }
        (frozen ? p.reversed : p.deleted) += int(own.size());
    }
    return p;
}

}  // namespace

bool DeleteActivityEntries(Ledger& l, core::MessageService& messages, qint64 r) {
    data::Lock rowLock;
    if (!data::lockRecord(l.conn, messages, rowLock, kActivites, r, QStringLiteral("Suppression")))
        return false;
    auto refuse = [&](const QString& reason) {
        messages.timedMsgBox(kRefused + QLatin1Char('\n') + reason, core::MsgKind::Ok,
                             core::MsgAnswer::Ok, QStringLiteral("Attention"), 30);
        return false;
    };
    {
        const PostingYears years(l, {}, PostingYears::Lock::None);
        const Plan p = plan(l, referencesOf(l, r), years);
        if (!p.refusal.isEmpty())
            return refuse(p.refusal);
        if (p.deleted + p.reversed > 0) {
            QString what;
            if (p.reversed == 0)
                what = QStringLiteral("Vous allez détruire %1 écritures en comptabilité !")
                           .arg(p.deleted);
            else if (p.deleted == 0)
                what = QStringLiteral("Vous allez extourner %1 écritures en comptabilité !")
                           .arg(p.reversed);
            else
                what = QStringLiteral(
                           "Vous allez détruire %1 écritures et en extourner %2 en "
                           "comptabilité !")
                           .arg(p.deleted)
                           .arg(p.reversed);
            if (messages.timedMsgBox(what + QStringLiteral("\nVoulez-vous continuer ?"),
                                     core::MsgKind::YesNo, core::MsgAnswer::No,
                                     QStringLiteral("Confirmation"), 30) != core::MsgAnswer::Yes)
                return false;
        }
    }
    const activity::SqlNames n = l.names();
    data::Transaction t = l.conn.transaction();
    // Read again under the transaction: nothing may have changed since the question.
    const PostingYears years(
        l, {}, l.settings.draftEntries ? PostingYears::Lock::Share : PostingYears::Lock::Update);
    const QList<Reference> refs = referencesOf(l, r);
    const Plan p = plan(l, refs, years);
    if (!p.refusal.isEmpty()) {
        t.rollback();
        return refuse(p.refusal);
    }
    LedgerAccounts accounts(l);
    EntryWriter writer(l);
    const QString year = years.find(l.today());
    try {
        for (const Reference& ref : refs) {
            const PostedEntry e = ReadPostedEntry(l, ref.enr);
            if (e.referenced.reversed)
                continue;
            const QList<PostedLine>& own = e.own;
            bool frozen = false;
            for (const PostedLine& line : own)
                frozen = frozen || line.type == QStringLiteral("V") || !years.year(line.year);
            if (!frozen) {
                int counter = 0;
                DeletePostedEntry(l, ref.enr, counter);
                continue;
            }
            if (year.isEmpty())
                throw PostingRefused(years.check(l.today()));
            ReverseEntry(l, accounts, writer, e, year, l.today(), QString());
        }
        writer.write();
    } catch (const PostingRefused& refused) {
        t.rollback();
        return refuse(refused.message().isEmpty() ? QStringLiteral("Des écritures ne peuvent pas "
                                                                   "être extournées.")
                                                  : refused.message());
    }
    deleteWithChildren(l, kLog,
                       n.col(kLog, QStringLiteral("ACTIVITE_enr")) + QStringLiteral(" = ?"), {r});
    l.conn.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                    .arg(n.table(kTill), n.col(kTill, QStringLiteral("CAISSE_enr"))),
                {r});
    deleteWithChildren(l, kActivites,
                       n.col(kActivites, QStringLiteral("Enr")) + QStringLiteral(" = ?"), {r});
    t.commit();
    return true;
}

bool DeleteActivityLog(Ledger& l, qint64 r) {
    const activity::SqlNames n = l.names();
    data::Transaction t = l.conn.transaction();
    deleteWithChildren(l, kLog,
                       n.col(kLog, QStringLiteral("ACTIVITE_enr")) + QStringLiteral(" = ?"), {r});
    deleteWithChildren(l, kActivites,
                       n.col(kActivites, QStringLiteral("Enr")) + QStringLiteral(" = ?"), {r});
    t.commit();
    return true;
}

}  // namespace qm::accounting
