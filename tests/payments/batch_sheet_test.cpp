#include <QSet>

#include "core/services/clock.h"
#include "data/connection.h"
#include "payments/batches/batch_dialog.h"
#include "payments/batches/batch_sheet.h"
#include "payments_fixture.h"
#include "ui/model/loader/grid_loader.h"

namespace qm::payments::test {
namespace {

// Two members: 100 with every bank field and an authorised debit, 200 without the RIB key nor
// the authorisation; registrations of both sheets around the period 2024-01-01 .. 2024-03-15.
class BatchSheetQuery : public PaymentsDb {
protected:
    void SetUp() override {
        PaymentsDb::SetUp();
        if (IsSkipped())
            return;
        addRow("OD", {{"OD_matricule", QStringLiteral("100")},
                      {"OD_nom", QStringLiteral("ARNAUD")},
                      {"OD_prenoms", QStringLiteral("Léa")},
                      {"OD_rib_beneficiaire", QStringLiteral("ARNAUD Léa")},
                      {"OD_rib_organisme", QStringLiteral("Banque")},
                      {"OD_rib_ets", QStringLiteral("30006")},
                      {"OD_rib_guichet", QStringLiteral("00001")},
                      {"OD_rib_compte", QStringLiteral("12345678901")},
                      {"OD_rib_cle", QStringLiteral("12")},
                      {"OD_iban_code", QStringLiteral("FR7630006000011234567890189")},
                      {"OD_iban_bic", QStringLiteral("AGRIFRPP")},
                      {"OD_prelevement_autorisation", 1}});
        addRow("OD", {{"OD_matricule", QStringLiteral("200")},
                      {"OD_nom", QStringLiteral("BLANC")},
                      {"OD_prenoms", QStringLiteral("Jo")},
                      {"OD_rib_beneficiaire", QStringLiteral("BLANC Jo")},
                      {"OD_rib_organisme", QStringLiteral("Banque")},
                      {"OD_rib_ets", QStringLiteral("30006")},
                      {"OD_rib_guichet", QStringLiteral("00001")},
                      {"OD_rib_compte", QStringLiteral("12345678902")},
                      {"OD_iban_code", QStringLiteral("FR7630006000011234567890289")},
                      {"OD_iban_bic", QStringLiteral("AGRIFRPP")}});
        transfer = reg("REMBT", "100", QDate(2024, 3, 15), 1, Money::fromUnits(100), Money(), 2024);
        transferDone = reg("MA", "100", QDate(2024, 2, 1), 1, Money::fromUnits(50), Money(), 0);
        setBatch(transferDone, 1, QDate(2024, 3, 1));
        reg("REMBT", "100", QDate(2023, 12, 31), 1, Money::fromUnits(80), Money(), 2023);  // before
        reg("REMBT", "100", QDate(2024, 3, 16), 1, Money::fromUnits(80), Money(), 2024);   // after
        reg("REMBT", "100", QDate(2024, 3, 1), 0, Money::fromUnits(80), Money(),
            2024);  // in progress
        reg("REMBT", "200", QDate(2024, 3, 1), 1, Money::fromUnits(80), Money(),
            2024);  // no RIB key
        debit = reg("ANCV", "100", QDate(2024, 1, 1), 1, Money(), Money::fromUnits(200), 2024);
        addRow("ACTIVITES_reglements",
               {{"REGLEMENT_id", debit},
                {"REGLEMENT_type", QStringLiteral("EC")},
                {"REGLEMENT_echeance_montant", QVariant::fromValue(Money::fromUnits(60))},
                {"REGLEMENT_echeance_date", QDate(2024, 3, 10)},
                {"REGLEMENT_montant", QVariant::fromValue(Money())},
                {"REGLEMENT_compta", 0}});
        debitDone = reg("ANCV", "100", QDate(2024, 2, 12), 1, Money(), Money::fromCents(1250), 0);
        setBatch(debitDone, 7, QDate(2024, 3, 5));
        reg("ANCV", "200", QDate(2024, 2, 1), 1, Money(), Money::fromUnits(90),
            2024);  // not authorised
        reg("ACD", "100", QDate(2024, 2, 1), 1, Money(), Money::fromUnits(40),
            2024);  // module unticked
    }

    qint64 reg(const char* table, const char* member, const QDate& on, int state, Money ce,
               Money family, int year) {
        return addRow("ACTIVITES", {{"ACTIVITE_table", QString::fromUtf8(table)},
                                    {"ACTIVITE_matricule", QString::fromUtf8(member)},
                                    {"ACTIVITE_inscription", on},
                                    {"ACCORD_etat", state},
                                    {"ACTIVITE_annee", year ? QVariant(year) : QVariant()},
                                    {"TOTAL_ce", QVariant::fromValue(ce)},
                                    {"TOTAL_famille", QVariant::fromValue(family)},
                                    {"TOTAL_total", QVariant::fromValue(ce + family)}});
    }
    void setBatch(qint64 enr, int state, const QDate& date) {
        conn().exec(QStringLiteral(
                        "UPDATE ACTIVITES SET COMMANDE_etat = ?, COMMANDE_date = ? WHERE Enr = ?"),
                    {state, date, enr});
    }

    ui::GridLoadResult load(BatchSheetKind kind, const BatchSheetFilters& filters,
                            const ui::SelectionFilter& cell = {},
                            const QSet<QString>& unticked = {}) {
        const QList<BatchColumn> columns = batchColumns(conn().dialect(), kind);
        const ui::GridLoadRequest request = buildBatchSheetQuery(
            conn().dialect(), kind, columns, unticked, filters, services.clock, cell);
        return ui::loadGridFromQuery(conn(), request, nullptr, &services.message);
    }
    static int column(BatchSheetKind kind, const QString& caption) {
        const QList<BatchColumn> columns =
            batchColumns(*data::Dialect::create(data::Engine::SQLite), kind);
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].entry.caption == caption)
                return i;
        return -1;
    }

    qint64 transfer = 0, transferDone = 0, debit = 0, debitDone = 0;
};

QSet<qint64> keys(const ui::GridLoadResult& r) {
    QSet<qint64> k;
    for (int row = 0; row < r.data.rowCount(); ++row) k.insert(r.data.key(row));
    return k;
}

TEST_P(BatchSheetQuery, FiltersSelectTheRegistrationsTheyName) {
    if (IsSkipped())
        return;
    using K = BatchSheetKind;
    const QDate from(2024, 1, 1), to(2024, 3, 15);
    struct Case {
        const char* name;
        K kind;
        std::function<void(BatchSheetFilters&, ui::SelectionFilter&)> set;
        std::function<QSet<qint64>()> expected;
    };
    const QStringList transfers{QStringLiteral("MA"), QStringLiteral("REMBT")};
    const QStringList debits{QStringLiteral("ANCV"), QStringLiteral("VENTES")};
    auto cell = [](K kind, const char* caption, const QVariant& value) {
        ui::SelectionFilter f;
        f.active = true;
        f.column = column(kind, QString::fromUtf8(caption));
        f.value = value;
        return f;
    };
    const std::vector<Case> cases = {
        {"period, both ends included", K::Transfers, [](auto&, auto&) {},
         [&] {
             return QSet<qint64>{transfer, transferDone};
         }},
        {"no module ticked", K::Transfers, [](BatchSheetFilters& f, auto&) { f.modules.clear(); },
         [] { return QSet<qint64>{}; }},
        {"day of registration", K::Transfers,
         [](BatchSheetFilters& f, auto&) {
             f.registrations = ui::RegistrationPeriod::Day;
             f.reference = QDate(2024, 2, 1);
         },
         [&] { return QSet<qint64>{transferDone}; }},
        {"transfer batches write state 1", K::Transfers,
         [](BatchSheetFilters& f, auto&) { f.batchState = true; },
         [&] { return QSet<qint64>{transferDone}; }},
        {"transfer batch of another day", K::Transfers,
         [](BatchSheetFilters& f, auto&) {
             f.batchState = true;
             f.batchDate = QDate(2024, 3, 2);
         },
         [] { return QSet<qint64>{}; }},
        {"direct-debit batches write state 7", K::DirectDebits,
         [](BatchSheetFilters& f, auto&) {
             f.batchState = true;
             f.batchDate = QDate(2024, 3, 5);
         },
         [&] { return QSet<qint64>{debitDone}; }},
        {"direct debits: authorised members of the ticked modules", K::DirectDebits,
         [](auto&, auto&) {},
         [&] {
             return QSet<qint64>{debit, debitDone};
         }},
        {"cell on 0 keeps the empty ones", K::Transfers,
         [&](auto&, ui::SelectionFilter& c) {
             c = cell(K::Transfers, "Année", QStringLiteral("0"));
         },
         [&] { return QSet<qint64>{transferDone}; }},
        {"empty cell", K::Transfers,
         [&](auto&, ui::SelectionFilter& c) { c = cell(K::Transfers, "Année", QString()); },
         [&] { return QSet<qint64>{transferDone}; }},
        {"decimal comma", K::DirectDebits,
         [&](auto&, ui::SelectionFilter& c) {
             c = cell(K::DirectDebits, "Coût total", QStringLiteral("12,5"));
         },
         [&] { return QSet<qint64>{debitDone}; }},
        {"amount of the batch", K::DirectDebits,
         [&](auto&, ui::SelectionFilter& c) {
             c = cell(K::DirectDebits, "Prélèvement", QStringLiteral("60,00"));
         },
         [&] { return QSet<qint64>{debit}; }},
        {"a wording column compares its expression", K::Transfers,
         [&](auto&, ui::SelectionFilter& c) {
             c = cell(K::Transfers, "Activité", QStringLiteral("Mutuelle sport"));
         },
         [] { return QSet<qint64>{}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatchSheetFilters f;
        f.periodStart = from;
        f.periodEnd = to;
        f.modules = c.kind == K::Transfers ? transfers : debits;
        f.collectionDate = QDate(2024, 3, 15);
        ui::SelectionFilter cellFilter;
        c.set(f, cellFilter);
        const ui::GridLoadResult r = load(c.kind, f, cellFilter);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(keys(r), c.expected());
    }
    EXPECT_EQ(services.message.count(), 0) << services.message.lastText().toStdString();
}

TEST_P(BatchSheetQuery, AmountIsTheDueInstalmentsElseTheUnpaidShare) {
    if (IsSkipped())
        return;
    BatchSheetFilters f;
    f.modules = {QStringLiteral("ANCV")};
    const int amount = column(BatchSheetKind::DirectDebits, QString::fromUtf8("Prélèvement"));
    for (const auto& [on, expected] : {std::pair{QDate(2024, 3, 10), Money::fromUnits(60)},
                                       std::pair{QDate(2024, 3, 9), Money::fromUnits(200)}}) {
        f.collectionDate = on;
        const ui::GridLoadResult r = load(BatchSheetKind::DirectDebits, f);
        bool found = false;
        for (int row = 0; row < r.data.rowCount(); ++row)
            if (r.data.key(row) == debit) {
                found = true;
                EXPECT_EQ(r.data.value(row, amount).value<Money>(), expected)
                    << on.toString().toStdString();
            }
        EXPECT_TRUE(found);
    }
    // An unticked column is not read; the name and the amounts are whatever the chooser says.
    const QList<BatchColumn> cols = batchColumns(conn().dialect(), BatchSheetKind::DirectDebits);
    QSet<QString> all;
    for (const BatchColumn& c : cols) all.insert(c.entry.caption);
    const ui::GridLoadResult r = load(BatchSheetKind::DirectDebits, f, {}, all);
    ASSERT_GT(r.data.rowCount(), 0);
    EXPECT_FALSE(
        r.data.value(0, column(BatchSheetKind::DirectDebits, QString::fromUtf8("Adhérent")))
            .toString()
            .isEmpty());
    EXPECT_TRUE(
        r.data.value(0, column(BatchSheetKind::DirectDebits, QStringLiteral("Date"))).isNull());
}

TEST_P(BatchSheetQuery, DialogTakesTheBankOfTheListAndNeedsReferenceAndDate) {
    if (IsSkipped())
        return;
    addRow("MODES_reglement", {{"MODE_id", QStringLiteral("BQS")},
                               {"MODE_virement", 1},
                               {"MODE_compte2", QStringLiteral("512100")},
                               {"MODE_intitule2", QStringLiteral("Banque SEPA")},
                               {"MODE_journal2", QStringLiteral("BS")},
                               {"MODE_virement_fichier", QStringLiteral("/tmp/lot.xml")}});
    addRow("MODES_reglement", {{"MODE_id", QStringLiteral("BQ2")},
                               {"MODE_virement", 1},
                               {"MODE_compte2", QStringLiteral("512200")},
                               {"MODE_intitule2", QStringLiteral("Autre banque")},
                               {"MODE_journal2", QStringLiteral("B2")}});
    BatchDialog dialog(conn(), BatchDialog::Kind::DirectDebit, QDate(2024, 3, 15));
    ui::Panel& p = dialog.panel();
    ui::PanelItem* bank = p.item(QStringLiteral("PRELEVEMENT_banque"));
    bool cancel = false;
    emit p.listOpening(bank, cancel);
    // The cheque mode pays no transfers: only the two banks are offered.
    EXPECT_EQ(bank->entryCaptions(),
              (QStringList{QStringLiteral("Autre banque"), QStringLiteral("Banque SEPA")}));
    type(p, "PRELEVEMENT_reference", QStringLiteral("LOT-1"));
    type(p, "PRELEVEMENT_banque", QStringLiteral("Banque inconnue"));
    EXPECT_FALSE(dialog.confirm());
    type(p, "PRELEVEMENT_banque", QStringLiteral("Banque SEPA"));
    EXPECT_EQ(p.text(QStringLiteral("PRELEVEMENT_fichier")), QStringLiteral("/tmp/lot.xml"));
    // A bank without a file name keeps the file of the first.
    type(p, "PRELEVEMENT_banque", QStringLiteral("Autre banque"));
    EXPECT_EQ(p.text(QStringLiteral("PRELEVEMENT_fichier")), QStringLiteral("/tmp/lot.xml"));
    dialog.setDateText(QStringLiteral("pas une date"));
    EXPECT_FALSE(dialog.confirm());
    dialog.setDateText(QStringLiteral("20/03/2024"));
    ASSERT_TRUE(dialog.confirm());
    const SepaRunInput in = dialog.values();
    EXPECT_EQ(in.bank, QStringLiteral("BQ2"));
    EXPECT_EQ(in.reference, QStringLiteral("LOT-1"));
    EXPECT_EQ(in.date, QStringLiteral("20/03/2024"));
}

QM_ON_EVERY_ENGINE(BatchSheetQuery);

}  // namespace
}  // namespace qm::payments::test
