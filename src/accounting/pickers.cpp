#include "accounting/pickers.h"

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

struct ActivityAccounts {
    const char* code;
    const char* table;
    const char* account;
    const char* label;
    const char* wording;
};

// The product table of each activity and its columns; an empty account means none.
constexpr ActivityAccounts kActivities[] = {
    {"Cinéma", "CINEMAS", "CINEMA_produit_compte", "CINEMA_produit_intitule",
     "CINEMA_etablissement"},
    {"Billetterie2", "BILLETTERIES_tickets", "BILLETTERIE_produit_compte",
     "BILLETTERIE_produit_intitule", "BILLETTERIE_etablissement"},
    {"Locations", "LOCATIONS", "LOCATION_produit_compte", "LOCATION_produit_intitule",
     "LOCATION_lieu"},
    {"ACD", "ACD", "ACD_produit_compte", "ACD_produit_intitule", "ACD_libelle"},
    {"ANCV", "ANCV", "ANCV_produit_compte", "ANCV_produit_intitule", "ANCV_etablissement"},
    {"REMBT", "REMBTS", "REMBT_charge_compte", "REMBT_charge_intitule", "REMBT_etablissement"},
    {"MA", "MA", "", "", "MA_description"},
    {"CD", "CD", "CD_produit_compte", "CD_produit_intitule", "CD_affectation"},
};

enum class Item { Account, Label, Wording };

QString activityItem(const data::Dialect& d, Item item, const QString& alias) {
    const activity::SqlNames n(d);
    const QString table = n.qcol(kActivites, QStringLiteral("ACTIVITE_table"));
    QString sql = QStringLiteral("CASE");
    for (const ActivityAccounts& a : kActivities) {
        const char* column = item == Item::Account ? a.account
                             : item == Item::Label ? a.label
                                                   : a.wording;
        if (!*column)
            continue;
        const QString product = QString::fromLatin1(a.table);
        sql += QStringLiteral(" WHEN %1 = %2 THEN (SELECT %3 FROM %4 WHERE %5 = %6)")
                   .arg(table, data::Dialect::literal(QString::fromUtf8(a.code)),
                        n.qcol(product, QString::fromLatin1(column)), n.table(product),
                        n.qcol(product, QStringLiteral("Enr")),
                        n.qcol(kActivites, QStringLiteral("ACTIVITE_id")));
    }
    if (item == Item::Wording)
        sql += QStringLiteral(" WHEN %1 = %2 THEN %3")
                   .arg(table, data::Dialect::literal(QStringLiteral("VENTES")),
                        n.qcol(kActivites, QStringLiteral("ADULTE_carte1")));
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
