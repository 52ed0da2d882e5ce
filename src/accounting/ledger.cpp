#include "accounting/ledger.h"

#include "data/catalogue/catalogue.h"

namespace qm::accounting {

namespace {

const QString kLicence = QStringLiteral("LICENCE");
const QString kDossiers = QStringLiteral("DOSSIERS");

}  // namespace

AccountingSettings AccountingSettings::load(data::Connection& conn) {
    const activity::SqlNames n(conn.dialect());
    const QStringList columns{
        QStringLiteral("COMPTA_dossier"),
        QStringLiteral("COMPTA_encaissement_decaissement"),
        QStringLiteral("COMPTA_detail"),
        QStringLiteral("COMPTA_type_ecriture"),
        QStringLiteral("COMPTA_journal_produit_code"),
        QStringLiteral("COMPTA_journal_produit_libelle"),
        QStringLiteral("COMPTA_journal_charge_code"),
        QStringLiteral("COMPTA_journal_charge_libelle"),
        QStringLiteral("CE_allocationCompte"),
        QStringLiteral("CE_allocationIntitulé"),
        QStringLiteral("QMR_sans_compta"),
        QStringLiteral("COMPTA_dossier_inclus_code_agence"),
        QStringLiteral("COMPTA_dossier2"),
    };
    QStringList select;
    for (const QString& c : columns) select << n.col(kLicence, c);
    data::Query q =
        conn.query(QStringLiteral("SELECT %1 FROM %2").arg(select.join(u','), n.table(kLicence)));
    AccountingSettings s;
    if (!q.next())
        return s;
    s.folder = q.value(0).toString().trimmed();
    s.cashBasis = q.value(1).toLongLong() != 0;
    s.memberAccounts = q.value(2).toLongLong() != 0;
    s.draftEntries = q.value(3).toLongLong() != 0;
    s.salesJournal = q.value(4).toString();
    s.salesJournalLabel = q.value(5).toString();
    s.chargeJournal = q.value(6).toString();
    s.chargeJournalLabel = q.value(7).toString();
    s.allocationAccount = q.value(8).toString();
    s.allocationLabel = q.value(9).toString();
    s.withoutAccounting = q.value(10).toLongLong() != 0;
    s.agencyYears = q.value(11).toLongLong() != 0;
    s.agencySuffix = q.value(12).toString();
    return s;
}

QString AccountingSettings::agencyYear(const QString& agency) const {
    return agencyYears ? agency.trimmed() + agencySuffix : QString();
}

std::optional<AccountingFolder> LoadAccountingFolder(data::Connection& conn, const QString& year) {
    if (!conn.isComptaOpen() || year.trimmed().isEmpty())
        return std::nullopt;
    const activity::SqlNames n(conn.dialect());
    auto c = [&](const char* column) {
        return n.col(kDossiers, QString::fromLatin1(column), data::Db::Compta);
    };
    data::Query q = conn.query(
        QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9 FROM %10 WHERE %11 = ?")
            .arg(c("DOSSIER_date_debut"), c("DOSSIER_date_fin"), c("DOSSIER_chevauchement"),
                 c("DOSSIER_longueur_comptes"), c("DOSSIER_longueur_fournisseurs"),
                 c("DOSSIER_longueur_clients"), c("DOSSIER_racine_fournisseurs"),
                 c("DOSSIER_racine_clients"), c("DOSSIER_exercice_precedent"))
            .arg(n.table(kDossiers, data::Db::Compta), c("DOSSIER_exercice")),
        {year});
    AccountingFolder f;
    f.year = year;
    if (q.next()) {
        f.startDate = data::dateFromStorage(q.value(0));
        f.endDate = data::dateFromStorage(q.value(1));
        f.windowEnd = addMonths(f.endDate, int(q.value(2).toLongLong()));
        f.generalLength = int(q.value(3).toLongLong());
        f.supplierLength = int(q.value(4).toLongLong());
        f.customerLength = int(q.value(5).toLongLong());
        f.supplierRoot = q.value(6).isNull() ? QString() : q.value(6).toString();
        f.customerRoot = q.value(7).isNull() ? QString() : q.value(7).toString();
        f.previousYear = q.value(8).toString();
    }
    if (f.generalLength == 0)
        f.generalLength = 6;
    if (f.supplierLength == 0)
        f.supplierLength = 12;
    if (f.customerLength == 0)
        f.customerLength = 12;
    if (f.supplierRoot.trimmed().isEmpty())
        f.supplierRoot = QStringLiteral("401");
    if (f.customerRoot.trimmed().isEmpty())
        f.customerRoot = QStringLiteral("411");
    return f;
}

QString cutToColumn(const QString& text, const QString& table, const QString& column) {
    const int size = data::maxTextLength(table, column, data::Db::Compta);
    return size > 0 ? text.left(size) : text;
}

QDate addMonths(const QDate& date, int months) {
    // QDate::addMonths keeps the day and falls back to the last day of a shorter month.
    return date.isValid() ? date.addMonths(months) : date;
}

}  // namespace qm::accounting
