#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QVariantMap>

#include "accounting/ledger.h"
#include "core/money.h"
#include "data/catalogue/catalogue.h"
#include "data/record.h"
#include "support/test_database.h"

namespace qm::accounting::reports::test {

using core::Money;

inline Money eur(double units) {
    return Money::fromDouble(units);
}

// An entry line as the tests write it.
struct LineSpec {
    QString account{};
    double amount = 0;
    QDate date{};
    QString journal = QStringLiteral("OD");
    QString type = QStringLiteral("V");
    QString label = QStringLiteral("Ecriture");
    QString piece{};
    QString analytic{};
    QString lettering{};
    QString year = QStringLiteral("2024");
};

// A small book written straight into the ledger tables: the year 2024 (previous year 2023), its
// chart and journals, and entry lines added by the tests.
class ReportBookTest : public qm::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        folder.year = QStringLiteral("2024");
        folder.startDate = QDate(2024, 1, 1);
        folder.endDate = QDate(2024, 12, 31);
        folder.previousYear = QStringLiteral("2023");
        insert(QStringLiteral("DOSSIERS"), {{"DOSSIER_exercice", "2023"},
                                            {"DOSSIER_date_debut", QDate(2023, 1, 1)},
                                            {"DOSSIER_date_fin", QDate(2023, 12, 31)}});
        insert(QStringLiteral("DOSSIERS"), {{"DOSSIER_exercice", "2024"},
                                            {"DOSSIER_date_debut", QDate(2024, 1, 1)},
                                            {"DOSSIER_date_fin", QDate(2024, 12, 31)},
                                            {"DOSSIER_exercice_precedent", "2023"}});
    }

    data::Connection& conn() { return db.conn(); }

    qint64 insert(const QString& table, const QVariantMap& values) {
        data::Record r(*data::Catalogue::instance().table(table, data::Db::Compta));
        for (auto it = values.begin(); it != values.end(); ++it) r.setValue(it.key(), it.value());
        return r.insert(db.conn());
    }

    enum Flag { General = 0, Supplier = 1, Customer = 2, Lettrable = 4 };
    void account(const QString& id, const QString& label, int flags = General,
                 const QString& year = QStringLiteral("2024")) {
        insert(QStringLiteral("COMPTES"), {{"COMPTE_exercice", year},
                                           {"COMPTE_id", id},
                                           {"COMPTE_intitule", label},
                                           {"COMPTE_fournisseur", (flags & Supplier) ? 1 : 0},
                                           {"COMPTE_client", (flags & Customer) ? 1 : 0},
                                           {"COMPTE_lettrable", (flags & Lettrable) ? 1 : 0}});
    }
    void journal(const QString& id, const QString& label,
                 const QString& year = QStringLiteral("2024")) {
        insert(QStringLiteral("JOURNAUX"),
               {{"JOURNAUX_exercice", year}, {"JOURNAUX_id", id}, {"JOURNAUX_libelle", label}});
    }
    qint64 line(const LineSpec& s) {
        QVariantMap v{{"ECRITURE_exercice", s.year},
                      {"ECRITURE_journal", s.journal},
                      {"ECRITURE_date", s.date.isValid() ? s.date : QDate(2024, 3, 10)},
                      {"ECRITURE_ligne", ++lineNumber},
                      {"ECRITURE_compte", s.account},
                      {"ECRITURE_montant", QVariant::fromValue(eur(s.amount))},
                      {"ECRITURE_libelle", s.label},
                      {"ECRITURE_type", s.type}};
        if (!s.piece.isEmpty())
            v.insert(QStringLiteral("ECRITURE_piece"), s.piece);
        if (!s.analytic.isEmpty())
            v.insert(QStringLiteral("ECRITURE_analytique"), s.analytic);
        if (!s.lettering.isEmpty())
            v.insert(QStringLiteral("ECRITURE_lettrage"), s.lettering);
        return insert(QStringLiteral("ECRITURES"), v);
    }
    // A balanced entry of two lines: `amount` debited on the first account, credited on the second.
    void entry(const QString& debit, const QString& credit, double amount, LineSpec spec = {}) {
        spec.account = debit;
        spec.amount = amount;
        line(spec);
        spec.account = credit;
        spec.amount = -amount;
        line(spec);
    }

    qm::test::TestDatabase db;
    AccountingFolder folder;
    int lineNumber = 0;
};

}  // namespace qm::accounting::reports::test
