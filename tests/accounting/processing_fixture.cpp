#include "accounting/processing_fixture.h"

namespace qm::accounting::test {

void ProcessingTest::SetUp() {
    LedgerTest::SetUp();
    if (IsSkipped())
        return;
    journal(QStringLiteral("VT"), QStringLiteral("Ventes"));
    journal(QStringLiteral("BQ"), QStringLiteral("Banque"));
    account(QStringLiteral("706000"), QStringLiteral("Prestations de services"));
    account(QStringLiteral("512000"), QStringLiteral("Banque"));
    account(QStringLiteral("411DUP"), QStringLiteral("DUPONT Jean"), true, false, true);
    account(QStringLiteral("401ACME"), QStringLiteral("ACME"), true, true, false);
}

void ProcessingTest::journal(const QString& code, const QString& label) {
    insert(QStringLiteral("JOURNAUX"),
           {{"JOURNAUX_exercice", "2024"}, {"JOURNAUX_id", code}, {"JOURNAUX_libelle", label}},
           data::Db::Compta);
}

void ProcessingTest::account(const QString& id, const QString& label, bool lettrable, bool supplier,
                             bool customer) {
    insert(QStringLiteral("COMPTES"),
           {{"COMPTE_exercice", "2024"},
            {"COMPTE_id", id},
            {"COMPTE_intitule", label},
            {"COMPTE_lettrable", lettrable},
            {"COMPTE_fournisseur", supplier},
            {"COMPTE_client", customer}},
           data::Db::Compta);
}

qint64 ProcessingTest::line(const Row& r) {
    QVariantMap v{{"ECRITURE_exercice", "2024"},
                  {"ECRITURE_journal", r.journal},
                  {"ECRITURE_date", r.date},
                  {"ECRITURE_compte", r.account},
                  {"ECRITURE_montant", QVariant::fromValue(r.amount)},
                  {"ECRITURE_piece", r.piece},
                  {"ECRITURE_libelle", r.label},
                  {"ECRITURE_type", r.type}};
    if (r.cle > 0)
        v.insert(QStringLiteral("ECRITURE_cle"), r.cle);
    if (!r.letter.isEmpty())
        v.insert(QStringLiteral("ECRITURE_lettrage"), r.letter);
    if (r.letterDate.isValid())
        v.insert(QStringLiteral("ECRITURE_lettrage_date"), r.letterDate);
    const qint64 enr = insert(QStringLiteral("ECRITURES"), v, data::Db::Compta);
    if (r.cle == -1)
        db.conn().exec(QStringLiteral("UPDATE compta.ECRITURES SET ECRITURE_cle = ? WHERE Enr = ?"),
                       {enr, enr});
    return enr;
}

qint64 ProcessingTest::entry(const QDate& date, const QString& debit, const QString& credit,
                             Money amount, const QString& type, const QString& journal,
                             const QString& piece) {
    Row r;
    r.date = date;
    r.type = type;
    r.piece = piece;
    if (!journal.isEmpty())
        r.journal = journal;
    r.account = debit;
    r.amount = amount;
    const qint64 first = line(r);
    r.cle = first;
    r.account = credit;
    r.amount = -amount;
    line(r);
    return first;
}

QVariant ProcessingTest::value(const QString& sql, const QVariantList& binds) {
    return db.conn().scalar(sql, binds);
}

}  // namespace qm::accounting::test
