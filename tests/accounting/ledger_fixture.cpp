#include "accounting/ledger_fixture.h"

#include <QMap>
#include <QSet>

#include "data/catalogue/catalogue.h"
#include "data/record.h"

namespace qm::accounting::test {

void LedgerTest::SetUp() {
    EngineTest::SetUp();
    if (IsSkipped())
        return;
    data::Connection& c = db.conn();
    statements = std::make_unique<data::PreparedStatements>(c);
    addYear(QStringLiteral("2024"), QDate(2024, 1, 1), QDate(2024, 12, 31));
    insert(QStringLiteral("OD"), {{"OD_matricule", "1234"},
                                  {"OD_nom", "DUPONT"},
                                  {"OD_prenoms", "Jean"},
                                  {"OD_residence_commune", "LYON"},
                                  {"OD_agence", "NORD"}});
    insert(QStringLiteral("MODES_reglement"), {{"MODE_id", "CHQ"},
                                               {"MODE_libelle", "Chèque"},
                                               {"MODE_compte1", "511200"},
                                               {"MODE_intitule1", "Chèques à encaisser"},
                                               {"MODE_journal1", "BQ"},
                                               {"MODE_compte2", "512000"},
                                               {"MODE_intitule2", "Banque"},
                                               {"MODE_journal2", "BQ2"}});
    insert(QStringLiteral("MODES_reglement"), {{"MODE_id", "VIR"},
                                               {"MODE_compte1", "512100"},
                                               {"MODE_journal1", "BQ3"},
                                               {"MODE_compte2", "512100"},
                                               {"MODE_journal2", "BQ3"}});
    c.exec(QStringLiteral("UPDATE LICENCE SET COMPTA_dossier = ?, COMPTA_journal_produit_code = ?, "
                          "COMPTA_journal_produit_libelle = ?, COMPTA_journal_charge_code = ?, "
                          "COMPTA_journal_charge_libelle = ?, QMR_sans_compta = 0"),
           {QStringLiteral("2024"), QStringLiteral("VT"), QStringLiteral("Ventes"),
            QStringLiteral("AC"), QStringLiteral("Achats")});
    setOptions(false, true, true);
}

void LedgerTest::TearDown() {
    ledger.reset();
    statements.reset();
}

void LedgerTest::setOptions(bool cashBasis, bool memberAccounts, bool draftEntries) {
    db.conn().exec(QStringLiteral("UPDATE LICENCE SET COMPTA_encaissement_decaissement = ?, "
                                  "COMPTA_detail = ?, COMPTA_type_ecriture = ?"),
                   {cashBasis, memberAccounts, draftEntries});
    AccountingSettings s = AccountingSettings::load(db.conn());
    AccountingFolder f = LoadAccountingFolder(db.conn(), s.folder).value_or(AccountingFolder{});
    ledger.reset(
        new Ledger{db.conn(), *statements, s, f, QDateTime(QDate(2024, 3, 15), QTime(10, 0))});
}

void LedgerTest::addYear(const QString& code, const QDate& start, const QDate& end, int overlap,
                         bool transfer, bool closed) {
    insert(QStringLiteral("DOSSIERS"),
           {{"DOSSIER_exercice", code},
            {"DOSSIER_date_debut", start},
            {"DOSSIER_date_fin", end},
            {"DOSSIER_chevauchement", overlap},
            {"DOSSIER_transfert", transfer ? 1 : 0},
            {"DOSSIER_cloture", closed ? 1 : 0}},
           data::Db::Compta);
}

qint64 LedgerTest::insert(const QString& table, const QVariantMap& values, data::Db which) {
    data::Record r(*data::Catalogue::instance().table(table, which));
    for (auto it = values.begin(); it != values.end(); ++it) r.setValue(it.key(), it.value());
    return r.insert(db.conn());
}

qint64 LedgerTest::registration(int state, const QDate& accord, Money family, Money council,
                                const QString& member) {
    QVariantMap v{{"ACTIVITE_table", "Billetterie"},
                  {"ACTIVITE_matricule", member},
                  {"ACCORD_etat", state},
                  {"ACTIVITE_analytique", "AN1"},
                  {"TOTAL_famille", QVariant::fromValue(family)},
                  {"TOTAL_ce", QVariant::fromValue(council)}};
    if (accord.isValid())
        v.insert(QStringLiteral("ACCORD_date"), accord);
    return insert(QStringLiteral("ACTIVITES"), v);
}

qint64 LedgerTest::paymentRow(qint64 reg, const QString& type, const QDate& date, Money amount,
                              const QString& mode, const QString& piece, int line2) {
    QVariantMap v{{"REGLEMENT_id", reg},
                  {"REGLEMENT_type", type},
                  {"REGLEMENT_montant", QVariant::fromValue(amount)},
                  {"REGLEMENT_mode", mode},
                  {"REGLEMENT_piece", piece}};
    if (date.isValid())
        v.insert(QStringLiteral("REGLEMENT_date"), date);
    if (line2 > 0)
        v.insert(QStringLiteral("REGLEMENT_ligne2"), line2);
    return insert(QStringLiteral("ACTIVITES_reglements"), v);
}

void LedgerTest::setRow(qint64 row, const QString& column, const QVariant& value) {
    db.conn().exec(
        QStringLiteral("UPDATE ACTIVITES_reglements SET %1 = ? WHERE Enr = ?").arg(column),
        {value, row});
}

void LedgerTest::setRegistration(qint64 reg, const QString& column, const QVariant& value) {
    db.conn().exec(QStringLiteral("UPDATE ACTIVITES SET %1 = ? WHERE Enr = ?").arg(column),
                   {value, reg});
}

QVariant LedgerTest::registrationValue(qint64 reg, const QString& column) {
    return db.conn().scalar(QStringLiteral("SELECT %1 FROM ACTIVITES WHERE Enr = ?").arg(column),
                            {reg});
}

qint64 LedgerTest::reference(qint64 row) {
    return db.conn()
        .scalar(QStringLiteral("SELECT REGLEMENT_compta FROM ACTIVITES_reglements WHERE Enr = ?"),
                {row})
        .toLongLong();
}

SheetPosting LedgerTest::sale() const {
    SheetPosting p;
    p.label = QStringLiteral("DUPONT Jean Concert");
    p.piece = QStringLiteral("FA 24-00001");
    p.accounts.product = QStringLiteral("706100");
    p.accounts.productLabel = QStringLiteral("Billetterie");
    p.accounts.charge = QStringLiteral("604100");
    p.accounts.body = QStringLiteral("ORG");
    p.accounts.bodyLabel = QStringLiteral("Organisme");
    return p;
}

PostingOutcome LedgerTest::post(qint64 reg, const SheetPosting& request) {
    data::Transaction t = db.conn().transaction();
    const PostingOutcome out = PostActivitySheet(*ledger, reg, request);
    if (out.posted)
        t.commit();
    else
        t.rollback();
    return out;
}

QList<Line> LedgerTest::lines(const QString& where, const QVariantList& binds) {
    data::Query q = db.conn().query(
        QStringLiteral("SELECT Enr, ECRITURE_cle, ECRITURE_ligne, ECRITURE_numero, "
                       "ECRITURE_exercice, ECRITURE_journal, ECRITURE_compte, ECRITURE_type, "
                       "ECRITURE_libelle, ECRITURE_piece, ECRITURE_analytique, ECRITURE_date, "
                       "ECRITURE_montant, ECRITURE_extourne FROM compta.ECRITURES %1 ORDER BY Enr")
            .arg(where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where),
        binds);
    QList<Line> out;
    while (q.next()) {
        Line l;
        l.enr = q.value(0).toLongLong();
        l.cle = q.value(1).toLongLong();
        l.ligne = q.value(2).toLongLong();
        l.numero = q.value(3).toLongLong();
        l.year = q.value(4).toString();
        l.journal = q.value(5).toString();
        l.account = q.value(6).toString();
        l.type = q.value(7).toString();
        l.label = q.value(8).toString();
        l.piece = q.value(9).toString();
        l.analytic = q.value(10).toString();
        l.date = q.date(QStringLiteral("ECRITURE_date"));
        l.amount = q.money(12);
        l.reversed = q.value(13).toLongLong() != 0;
        out.append(l);
    }
    return out;
}

int LedgerTest::lineCount() {
    return db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM compta.ECRITURES")).toInt();
}

QString LedgerTest::snapshot() {
    QString out;
    const QList<QPair<QString, data::Db>> tables{
        {QStringLiteral("ECRITURES"), data::Db::Compta},
        {QStringLiteral("JOURNAUX"), data::Db::Compta},
        {QStringLiteral("COMPTES"), data::Db::Compta},
        {QStringLiteral("TIERS"), data::Db::Compta},
        {QStringLiteral("DOSSIERS"), data::Db::Compta},
        {QStringLiteral("ACTIVITES"), data::Db::Gestion},
        {QStringLiteral("ACTIVITES_reglements"), data::Db::Gestion},
        {QStringLiteral("CAISSES"), data::Db::Gestion}};
    for (const auto& [table, which] : tables) {
        data::Query q = db.conn().query(QStringLiteral("SELECT * FROM %1 ORDER BY 1")
                                            .arg(db.conn().dialect().tableRef(table, which)));
        out += table + QLatin1Char('\n');
        while (q.next()) {
            for (int i = 0; i < q.columnCount(); ++i)
                out += q.value(i).toString() + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
    }
    return out;
}

void LedgerTest::expectInvariants(const QList<Line>& before) {
    const QList<Line> now = lines();
    QMap<qint64, Money> sums;
    QMap<qint64, QString> heads;
    QSet<QString> numbers;
    QSet<QString> open;
    data::Query y = db.conn().query(QStringLiteral(
        "SELECT DOSSIER_exercice FROM compta.DOSSIERS WHERE DOSSIER_transfert <> 0 AND "
        "(DOSSIER_cloture IS NULL OR DOSSIER_cloture = 0)"));
    while (y.next()) open.insert(y.value(0).toString());
    QMap<qint64, Line> old;
    for (const Line& l : before) old.insert(l.enr, l);
    for (const Line& l : now) {
        EXPECT_NE(l.cle, 0) << "line " << l.enr << " has no entry key";
        sums[l.cle] += l.amount;
        const QString head = l.year + u'|' + l.journal + u'|' + l.date.toString(Qt::ISODate);
        if (heads.contains(l.cle))
            EXPECT_EQ(heads[l.cle], head) << "entry " << l.cle << " mixes years, journals or dates";
        heads[l.cle] = head;
        const QString number = l.year + u'|' + l.journal + u'|' +
                               l.date.toString(QStringLiteral("yyyyMM")) + u'|' +
                               QString::number(l.ligne);
        EXPECT_FALSE(numbers.contains(number))
            << "line number used twice: " << number.toStdString();
        numbers.insert(number);
        if (!old.contains(l.enr))
            EXPECT_TRUE(open.contains(l.year))
                << "line " << l.enr << " in year " << l.year.toStdString();
    }
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        EXPECT_TRUE(it.value().isZero()) << "entry " << it.key() << " does not balance";
    QMap<qint64, Line> current;
    for (const Line& l : now) current.insert(l.enr, l);
    for (const Line& l : before) {
        if (l.type != QStringLiteral("V") && open.contains(l.year))
            continue;
        ASSERT_TRUE(current.contains(l.enr)) << "validated or closed line " << l.enr << " deleted";
        const Line& c = current[l.enr];
        EXPECT_TRUE(c.account == l.account && c.amount == l.amount && c.date == l.date &&
                    c.journal == l.journal && c.year == l.year && c.type == l.type)
            << "validated or closed line " << l.enr << " rewritten";
    }
}

}  // namespace qm::accounting::test
