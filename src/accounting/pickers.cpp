#include "accounting/pickers.h"

#include "rules/activity_registry/activity_registry.h"

namespace qm::accounting {

namespace {

const QString kComptes = QStringLiteral("COMPTES");
const QString kJournaux = QStringLiteral("JOURNAUX");
const QString kActivites = QStringLiteral("ACTIVITES");

QString joined(data::Query& q, bool dropDown, bool codeOnly) {
    QString out;
    while (q.next()) {
        const QString code = q.value(0).toString();
        const QString label = q.value(1).toString();
        if (dropDown)
            out += QLatin1Char(';') + (codeOnly ? code : code + QStringLiteral(" -> ") + label);
        else
            out += QLatin1Char('|') + code + QLatin1Char('\t') + label;
    }
    return out;
}

}  // namespace

QString PickAccounts(Ledger& l, AccountFilter filter, bool dropDown) {
    const activity::SqlNames n = l.names();
    const QString id = n.col(kComptes, QStringLiteral("COMPTE_id"), data::Db::Compta);
    QString where;
    QVariantList binds{l.settings.folder};
    auto prefix = [&](QStringList digits) {
        QStringList tests;
        for (const QString& d : digits) {
            tests << id + QStringLiteral(" LIKE ?");
            binds << d + QLatin1Char('%');
        }
        where = QLatin1Char('(') + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    };
    bool codeOnly = false;
    switch (filter) {
        case AccountFilter::All:
            dropDown = false;
            break;
        case AccountFilter::ThirdParty:
            prefix({QStringLiteral("4")});
            break;
        case AccountFilter::IncomePlain:
            codeOnly = true;
            [[fallthrough]];
        case AccountFilter::Income:
            prefix({QStringLiteral("7")});
            break;
        case AccountFilter::Expense:
            prefix({QStringLiteral("6")});
            break;
        case AccountFilter::Fee:
            where = id + QStringLiteral(" >= ? AND ") + id + QStringLiteral(" <= ?");
            binds << QStringLiteral("622005") << QStringLiteral("622095");
            break;
        case AccountFilter::Operating:
            prefix({QStringLiteral("6"), QStringLiteral("7")});
            break;
        case AccountFilter::Cash:
            prefix({QStringLiteral("5")});
            break;
        case AccountFilter::CustomerPlain:
            codeOnly = true;
            [[fallthrough]];
        case AccountFilter::Customer:
            where = n.col(kComptes, QStringLiteral("COMPTE_client"), data::Db::Compta) +
                    QStringLiteral(" <> 0");
            break;
        case AccountFilter::Supplier:
            where = n.col(kComptes, QStringLiteral("COMPTE_fournisseur"), data::Db::Compta) +
                    QStringLiteral(" <> 0");
            break;
        case AccountFilter::ThirdPartyOrIncome:
            prefix({QStringLiteral("4"), QStringLiteral("7")});
            break;
        case AccountFilter::FixedAsset:
            prefix({QStringLiteral("2")});
            break;
    }
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                      .arg(id, n.col(kComptes, QStringLiteral("COMPTE_intitule"), data::Db::Compta),
                           n.table(kComptes, data::Db::Compta),
                           n.col(kComptes, QStringLiteral("COMPTE_exercice"), data::Db::Compta));
    if (!where.isEmpty())
        sql += QStringLiteral(" AND ") + where;
    sql += QStringLiteral(" ORDER BY ") + id;
    data::Query q = l.conn.query(sql, binds);
    return joined(q, dropDown, codeOnly).mid(1);
}

QString PickJournal(Ledger& l, const QString& type, bool dropDown) {
    const activity::SqlNames n = l.names();
    auto c = [&](const char* col) {
        return n.col(kJournaux, QString::fromLatin1(col), data::Db::Compta);
    };
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                      .arg(c("JOURNAUX_id"), c("JOURNAUX_libelle"),
                           n.table(kJournaux, data::Db::Compta), c("JOURNAUX_exercice"));
    QVariantList binds{l.settings.folder};
    if (!type.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(c("JOURNAUX_type"));
        binds << type;
    }
    sql += QStringLiteral(" ORDER BY ") + c("JOURNAUX_id");
    data::Query q = l.conn.query(sql, binds);
    return joined(q, dropDown, true);
}

namespace {

enum class Item { Account, Label, Wording };

QString activityItem(const data::Dialect& d, Item item, const QString& alias) {
    const activity::SqlNames n(d);
    const QString table = n.qcol(kActivites, QStringLiteral("ACTIVITE_table"));
    QString sql = QStringLiteral("CASE");
    for (const rules::ActivityDescriptor& a : rules::activities()) {
        const rules::AccountingColumns& c = a.accounting;
        const QString& column = item == Item::Account ? c.account
                                : item == Item::Label ? c.label
                                                      : c.wording;
        if (column.isEmpty())
            continue;
        const QString when =
            QStringLiteral(" WHEN %1 = %2 THEN ").arg(table, data::Dialect::literal(a.code));
        if (c.table.isEmpty())
            sql += when + n.qcol(kActivites, column);
        else
            sql += when + QStringLiteral("(SELECT %1 FROM %2 WHERE %3 = %4)")
                              .arg(n.qcol(c.table, column), n.table(c.table),
                                   n.qcol(c.table, QStringLiteral("Enr")),
                                   n.qcol(kActivites, QStringLiteral("ACTIVITE_id")));
    }
    return sql + QStringLiteral(" ELSE ' ' END AS ") + d.ident(alias);
}

}  // namespace

QString SqlActivityAccount(const data::Dialect& d) {
    return activityItem(d, Item::Account, QStringLiteral("COMPTA_compte"));
}

QString SqlActivityAccountLabel(const data::Dialect& d) {
    return activityItem(d, Item::Label, QStringLiteral("COMPTA_intitulé"));
}

QString SqlActivityLabel(const data::Dialect& d) {
    return activityItem(d, Item::Wording, QStringLiteral("COMPTA_libelle"));
}

}  // namespace qm::accounting
