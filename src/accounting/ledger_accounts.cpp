#include "accounting/ledger_accounts.h"

#include "data/catalogue/catalogue.h"
#include "data/record.h"

namespace qm::accounting {

namespace {

const QString kJournaux = QStringLiteral("JOURNAUX");
const QString kComptes = QStringLiteral("COMPTES");
const QString kTiers = QStringLiteral("TIERS");
const QString kModes = QStringLiteral("MODES_reglement");
const QString kMembers = QStringLiteral("OD");

const data::TableDef& compta(const QString& table) {
    return *data::Catalogue::instance().table(table, data::Db::Compta);
}

QString key(const QString& year, const QString& code) {
    return year + QChar(0x1f) + code;
}

// A text for a column of a Compta table, cut to its size.
QVariant cut(const QString& table, const QString& column, const QString& text) {
    return cutToColumn(text, table, column);
}

void stampCreation(data::Record& row, const Ledger& l) {
    row.setValue(QStringLiteral("Cree_le"), l.now);
    row.setValue(QStringLiteral("Cree_poste"), l.conn.identity().workstation.left(50));
    row.setValue(QStringLiteral("Cree_par"), l.conn.identity().user.left(50));
}

// Adds the row unless another workstation has just added the same one (same year and code, not
// yet visible here): the new row's Enr, or 0 when the other's stands.
qint64 insertUnlessThere(Ledger& l, const data::Record& row, const QStringList& key) {
    const data::Dialect& d = l.conn.dialect();
    QStringList columns;
    QVariantList values;
    for (const QString& name : row.fieldNames()) {
        if (name == QStringLiteral("Enr") || !row.isModified(name))
            continue;
        columns << d.ident(name);
        values << row.value(name);
    }
    QStringList conflict;
    for (const QString& k : key) conflict << d.ident(k);
    data::Query q = l.sql.query(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) DO NOTHING RETURNING %5")
            .arg(d.tableRef(row.table().name, data::Db::Compta), columns.join(u','),
                 QStringList(columns.size(), QStringLiteral("?")).join(u','), conflict.join(u','),
                 d.ident(QStringLiteral("Enr"))),
        values);
    return q.next() ? q.value(0).toLongLong() : 0;
}

}  // namespace

QString LedgerAccounts::ensureJournal(const QString& year, const QString& code, QString* label,
                                      const QString& type) {
    if (year.isEmpty() || code.isEmpty())
        return {};
    const QString k = key(year, code);
    const activity::SqlNames n = l_.names();
    auto c = [&](const char* col) {
        return n.col(kJournaux, QString::fromLatin1(col), data::Db::Compta);
    };
    const auto seen = l_.lookups->journals.constFind(k);
    if (journals_.contains(k)) {
        // made or found by this work already
    } else if (seen != l_.lookups->journals.cend()) {
        if (label)
            *label = *seen;
    } else {
        data::Query q =
            l_.sql.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                             .arg(c("JOURNAUX_libelle"), n.table(kJournaux, data::Db::Compta),
                                  c("JOURNAUX_exercice"), c("JOURNAUX_id")),
                         {year, code});
        if (q.next()) {
            l_.lookups->found(l_.lookups->journals, u'J', k, q.value(0).toString(),
                              l_.conn.transactionSerial());
            if (label)
                *label = q.value(0).toString();
        } else {
            data::Record row(compta(kJournaux));
            row.setValue(QStringLiteral("JOURNAUX_exercice"), year);
            row.setValue(QStringLiteral("JOURNAUX_id"), code);
            row.setValue(
                QStringLiteral("JOURNAUX_libelle"),
                cut(kJournaux, QStringLiteral("JOURNAUX_libelle"), label ? *label : QString()));
            row.setValue(QStringLiteral("JOURNAUX_type"),
                         cut(kJournaux, QStringLiteral("JOURNAUX_type"), type));
            row.setValue(QStringLiteral("JOURNAUX_gestion"), true);
            stampCreation(row, l_);
            insertUnlessThere(l_, row,
                              {QStringLiteral("JOURNAUX_exercice"), QStringLiteral("JOURNAUX_id")});
            l_.lookups->made.insert(u'J' + k, l_.conn.transactionSerial());
        }
        journals_.insert(k);
    }
    return code;
}

bool LedgerAccounts::accountExists(const QString& year, const QString& code, QString* label) {
    const QString k = key(year, code);
    for (const QHash<QString, QString>* known : {&accounts_, &l_.lookups->accounts}) {
        if (const auto it = known->constFind(k); it != known->cend()) {
            if (label)
                *label = *it;
            return true;
        }
    }
    const activity::SqlNames n = l_.names();
    auto c = [&](const char* col) {
        return n.col(kComptes, QString::fromLatin1(col), data::Db::Compta);
    };
    data::Query q = l_.sql.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                     .arg(c("COMPTE_intitule"), n.table(kComptes, data::Db::Compta),
                                          c("COMPTE_exercice"), c("COMPTE_id")),
                                 {year, code});
    if (!q.next())
        return false;
    accounts_.insert(k, q.value(0).toString());
    l_.lookups->found(l_.lookups->accounts, u'C', k, q.value(0).toString(),
                      l_.conn.transactionSerial());
    if (label)
        *label = q.value(0).toString();
    return true;
}

qint64 LedgerAccounts::addAccount(const QString& year, const QString& code, const QString& label,
                                  bool thirdParty, bool customer, bool supplier) {
    data::Record row(compta(kComptes));
    const QString name = label.isEmpty() ? QStringLiteral("X") : label;
    row.setValue(QStringLiteral("COMPTE_exercice"), year);
    row.setValue(QStringLiteral("COMPTE_id"), code);
    row.setValue(QStringLiteral("COMPTE_intitule"),
                 cut(kComptes, QStringLiteral("COMPTE_intitule"), name));
    row.setValue(QStringLiteral("COMPTE_sens"),
                 thirdParty ? QStringLiteral("D") : QStringLiteral("C"));
    if (thirdParty)
        row.setValue(QStringLiteral("COMPTE_lettrable"), true);
    if (customer)
        row.setValue(QStringLiteral("COMPTE_client"), true);
    if (supplier)
        row.setValue(QStringLiteral("COMPTE_fournisseur"), true);
    row.setValue(QStringLiteral("COMPTE_date_creation"), l_.now);
    stampCreation(row, l_);
    const qint64 enr = insertUnlessThere(
        l_, row, {QStringLiteral("COMPTE_exercice"), QStringLiteral("COMPTE_id")});
    accounts_.insert(key(year, code), row.value(QStringLiteral("COMPTE_intitule")).toString());
    l_.lookups->made.insert(u'C' + key(year, code), l_.conn.transactionSerial());
    return enr;
}

QString LedgerAccounts::ensureAccount(const QString& year, const QString& code, QString* label) {
    if (code.isEmpty() || year.isEmpty())
        return {};
    if (!accountExists(year, code, label))
        addAccount(year, code, label ? *label : QString(), false, false, false);
    return code;
}

QString LedgerAccounts::ensureThirdPartyAccount(const QString& year, const QString& code,
                                                const QString& label, bool supplier) {
    if (code.isEmpty() || year.isEmpty())
        return {};
    const QString root = supplier ? l_.folder.supplierRoot : l_.folder.customerRoot;
    const int length = supplier ? l_.folder.supplierLength : l_.folder.customerLength;
    QString rest = code;
    if (rest.startsWith(root))
        rest = rest.mid(root.size());
    const QString built = (root + rest.trimmed()).left(length).trimmed();
    if (accountExists(year, built, nullptr))
        return built;
    // The account and its third party come together or not at all.
    data::Transaction t = l_.conn.transaction();
    const qint64 enr = addAccount(year, built, label, true, !supplier, supplier);
    if (enr == 0)
        return built;  // another workstation has just made it, with its third party
    data::Record tiers(compta(kTiers));
    tiers.setValue(QStringLiteral("TIERS_id"), enr);
    tiers.setValue(QStringLiteral("TIERS_nom"), cut(kTiers, QStringLiteral("TIERS_nom"),
                                                    label.isEmpty() ? QStringLiteral("X") : label));
    tiers.insert(l_.conn);
    t.commit();
    return built;
}

QString LedgerAccounts::memberAccountCode(const QString& member, bool noSpace) const {
    const QString number = member.trimmed();
    if (number.isEmpty())
        return {};
    const int length =
        std::min(l_.folder.customerLength,
                 data::maxTextLength(kComptes, QStringLiteral("COMPTE_id"), data::Db::Compta));
    const QString spaced = l_.folder.customerRoot + QLatin1Char(' ') + number;
    const QString joined = l_.folder.customerRoot + number;
    if (!noSpace && spaced.size() <= length)
        return spaced;
    // Cutting the number would give two members the same account.
    return joined.size() <= length ? joined : QString();
}

QString LedgerAccounts::ensureMemberAccount(const QString& year, const QString& member,
                                            bool noSpace) {
    if (member.trimmed().isEmpty() || year.isEmpty())
        return {};
    const QString code = memberAccountCode(member, noSpace);
    if (code.isEmpty())
        return {};
    if (accountExists(year, code, nullptr))
        return code;
    const activity::SqlNames n = l_.names();
    auto m = [&](const char* col) { return n.col(kMembers, QString::fromLatin1(col)); };
    data::Query q = l_.sql.query(
        QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8 FROM %9 WHERE %10 = ?")
            .arg(m("OD_nom"), m("OD_prenoms"), m("OD_residence_adresse"),
                 m("OD_residence_code_postal"), m("OD_residence_commune"), m("OD_residence_pays"),
                 m("OD_contact_telephone"), m("OD_contact_email"), n.table(kMembers))
            .arg(m("OD_matricule")),
        {member.toUpper()});
    if (!q.next())
        return {};
    const QString name = q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    const QStringList values{q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                             q.value(5).toString(), q.value(6).toString(), q.value(7).toString()};
    data::Transaction t = l_.conn.transaction();
    const qint64 enr = addAccount(year, code, name, true, true, false);
    if (enr == 0)
        return code;
    data::Record tiers(compta(kTiers));
    tiers.setValue(QStringLiteral("TIERS_id"), enr);
    tiers.setValue(QStringLiteral("TIERS_nom"), cut(kTiers, QStringLiteral("TIERS_nom"), name));
    const QStringList columns{
        QStringLiteral("TIERS_adresse"),   QStringLiteral("TIERS_code_postal"),
        QStringLiteral("TIERS_commune"),   QStringLiteral("TIERS_pays"),
        QStringLiteral("TIERS_telephone"), QStringLiteral("TIERS_e_mail")};
    for (int i = 0; i < columns.size(); ++i)
        tiers.setValue(columns[i], cut(kTiers, columns[i], values[i]));
    tiers.insert(l_.conn);
    t.commit();
    return code;
}

QString LedgerAccounts::ensureEntryAccount(const QString& year, const QString& code,
                                           const QString& label, bool noSpace) {
    if (code.isEmpty())
        return {};
    const QString root = l_.folder.customerRoot;
    if (code.startsWith(root)) {
        const QString member = code.mid(root.size()).trimmed();
        if (member.isEmpty())
            return {};
        // A member account of the same form already in the year is taken as it is.
        if (!year.isEmpty() && accountExists(year, code, nullptr))
            return code;
        return ensureMemberAccount(year, member, noSpace);
    }
    QString l = label;
    return ensureAccount(year, code, &l);
}

QString LedgerAccounts::counterpartAccount(const QString& year, const ProductAccounts& accounts,
                                           const QString& member, bool charge) {
    if (l_.settings.cashBasis) {
        QString label = charge ? accounts.chargeLabel : accounts.productLabel;
        return ensureAccount(year, charge ? accounts.charge : accounts.product, &label);
    }
    if (l_.settings.memberAccounts)
        return ensureMemberAccount(year, member, false);
    return ensureThirdPartyAccount(year, accounts.body, accounts.bodyLabel, charge);
}

void LedgerAccounts::knowMode(const QString& code, const PaymentMode& mode) {
    modes_.insert(code, mode);
}

const PaymentMode& LedgerAccounts::mode(const QString& code) {
    auto it = modes_.find(code);
    if (it != modes_.end())
        return *it;
    PaymentMode m;
    if (!code.isEmpty()) {
        const activity::SqlNames n = l_.names();
        auto c = [&](const char* col) { return n.col(kModes, QString::fromLatin1(col)); };
        data::Query q = l_.sql.query(
            QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7 WHERE %8 = ?")
                .arg(c("MODE_compte1"), c("MODE_intitule1"), c("MODE_journal1"), c("MODE_compte2"),
                     c("MODE_intitule2"), c("MODE_journal2"), n.table(kModes), c("MODE_id")),
            {code});
        if (q.next()) {
            m.exists = true;
            for (int side = 0; side < 2; ++side) {
                m.account[side] = q.value(side * 3).toString();
                const QString label = q.value(side * 3 + 1).toString();
                m.label[side] = label.isEmpty() ? QStringLiteral("X") : label;
                m.journal[side] = q.value(side * 3 + 2).toString();
            }
        }
    }
    return *modes_.insert(code, m);
}

}  // namespace qm::accounting
