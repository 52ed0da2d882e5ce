#include "accounting/files_fixture.h"

#include "data/catalogue/catalogue.h"
#include "data/record.h"

namespace qm::accounting::test {

void AccountsTest::SetUp() {
    EngineTest::SetUp();
    if (IsSkipped())
        return;
    db.conn().exec(QStringLiteral("UPDATE LICENCE SET COMPTA_dossier = ?"),
                   {QStringLiteral("2024")});
    insert(QStringLiteral("DOSSIERS"), {{"DOSSIER_exercice", "2024"},
                                        {"DOSSIER_date_debut", QDate(2024, 1, 1)},
                                        {"DOSSIER_date_fin", QDate(2024, 12, 31)},
                                        {"DOSSIER_chevauchement", 2},
                                        {"DOSSIER_transfert", 1}});
    addJournal(QStringLiteral("AC"), QStringLiteral("Achats"), QStringLiteral("Achats"));
    addJournal(QStringLiteral("VT"), QStringLiteral("Ventes"), QStringLiteral("Ventes"));
    addJournal(QStringLiteral("BQ"), QStringLiteral("Banque"), QString::fromUtf16(u"Trésorerie"));
    addJournal(QStringLiteral("PO"), QStringLiteral("Postes de gestion"), QStringLiteral("Ventes"),
               true);
    addAccount(QStringLiteral("401000"), QStringLiteral("Fournisseurs"));
    addAccount(QStringLiteral("401DUPONT"), QStringLiteral("Dupont fournitures"), false, true);
    addAccount(QStringLiteral("411MARTIN"), QStringLiteral("Martin"), true);
    addAccount(QStringLiteral("512000"), QStringLiteral("Banque"));
    addAccount(QStringLiteral("606300"), QStringLiteral("Fournitures"));
    addAccount(QStringLiteral("607000"), QStringLiteral("Achats de marchandises"));
    addAccount(QStringLiteral("706000"), QStringLiteral("Prestations"));
    addAccount(QStringLiteral("708000"), QStringLiteral("Produits annexes"));
    context = std::make_unique<AccountingContext>(db.conn());
}

void AccountsTest::TearDown() {
    context.reset();
}

qint64 AccountsTest::insert(const QString& table, const QVariantMap& values) {
    data::Record r(*data::Catalogue::instance().table(table, data::Db::Compta));
    for (auto it = values.begin(); it != values.end(); ++it) r.setValue(it.key(), it.value());
    return r.insert(db.conn());
}

qint64 AccountsTest::addJournal(const QString& code, const QString& label, const QString& type,
                                bool management, const QString& year) {
    return insert(QStringLiteral("JOURNAUX"), {{"JOURNAUX_exercice", year},
                                               {"JOURNAUX_id", code},
                                               {"JOURNAUX_libelle", label},
                                               {"JOURNAUX_type", type},
                                               {"JOURNAUX_gestion", management}});
}

qint64 AccountsTest::addAccount(const QString& code, const QString& label, bool customer,
                                bool supplier, const QString& year) {
    return insert(QStringLiteral("COMPTES"), {{"COMPTE_exercice", year},
                                              {"COMPTE_id", code},
                                              {"COMPTE_intitule", label},
                                              {"COMPTE_client", customer},
                                              {"COMPTE_fournisseur", supplier}});
}

qint64 AccountsTest::addLine(const QString& journal, const QDate& date, const QString& account,
                             core::Money amount, const QString& type, const QString& piece,
                             qint64 number, const QVariantMap& extra) {
    QVariantMap v{{"ECRITURE_exercice", "2024"},
                  {"ECRITURE_journal", journal},
                  {"ECRITURE_date", date},
                  {"ECRITURE_compte", account},
                  {"ECRITURE_montant", QVariant::fromValue(amount)},
                  {"ECRITURE_type", type},
                  {"ECRITURE_libelle", QStringLiteral("Ligne ") + account},
                  {"ECRITURE_piece", piece},
                  {"ECRITURE_ligne", number}};
    for (auto it = extra.begin(); it != extra.end(); ++it) v.insert(it.key(), it.value());
    return insert(QStringLiteral("ECRITURES"), v);
}

QString AccountsTest::lineText(qint64 enr) {
    const auto row = data::Record::load(
        db.conn(),
        *data::Catalogue::instance().table(QStringLiteral("ECRITURES"), data::Db::Compta), enr);
    if (!row)
        return QStringLiteral("(none)");
    QStringList parts;
    for (const QString& f : row->fieldNames())
        parts << f + QLatin1Char('=') + data::valueText(row->value(f));
    return parts.join(u'|');
}

qint64 AccountsTest::count(const QString& table, const QString& where, const QVariantList& binds) {
    const QString ref = db.conn().dialect().tableRef(table, data::Db::Compta);
    return db.conn()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2")
                    .arg(ref, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                binds)
        .toLongLong();
}

QVariant AccountsTest::value(const QString& table, const QString& column, qint64 enr) {
    const QString ref = db.conn().dialect().tableRef(table, data::Db::Compta);
    return db.conn().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Enr = ?").arg(column, ref),
                            {enr});
}

core::Services AccountsTest::services() {
    core::Services s;
    s.message = &messages;
    s.clock = &clock;
    return s;
}

}  // namespace qm::accounting::test
