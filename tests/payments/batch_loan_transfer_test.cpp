#include <QFile>
#include <QTemporaryDir>

#include "payments/batches/loan_transfer_run.h"
#include "payments_fixture.h"
#include "rules/activity_registry/activity_registry.h"
#include "sepa_file_checks.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/list/grouped_list.h"
#include "ui/model/panel/item_types.h"

namespace qm::payments::test {
namespace {

using core::MsgAnswer;
using Status = SepaRunOutcome::Status;
using namespace ui::ItemType;

const QString kIban = QStringLiteral("FR7630006000011234567890189");

class ListSheet : public ui::ActivitySheetBase {
public:
    void onMenuAction(const QString& command, bool) override { commands << command; }
    QStringList commands;
};

// An activity known only here: what it pays, when a registration counts as paid, its till line
// and the column that keeps the amount are its own, so the run can follow nothing but this data.
rules::ActivityTransfer testActivity() {
    rules::ActivityTransfer t;
    t.productTable = QStringLiteral("REMBTS");
    t.amount = QStringLiteral("ACTIVITES.TOTAL_ce");
    t.unpaid = QStringLiteral("ACTIVITES.NOTE IS NULL");
    t.remittance = QStringLiteral("ACTIVITES.ACTIVITE_lieu");
    t.account = QStringLiteral("REMBTS.REMBT_charge_compte");
    t.accountLabel = QStringLiteral("REMBTS.REMBT_charge_intitule");
    t.bodyAccount = QStringLiteral("REMBTS.REMBT_organisme_compte");
    t.bodyLabel = QStringLiteral("REMBTS.REMBT_organisme_intitule");
    t.entryLabel = QStringLiteral("%1 %2 - Essai %3");
    t.entryDetail = QStringLiteral("REMBTS.REMBT_etablissement");
    t.bankLabel = QStringLiteral("Lot %1");
    t.posting.linePrefix = QStringLiteral("Test ");
    t.posting.tillLabel = QStringLiteral("Essai");
    t.posting.tillSign = 1;
    t.posting.amountColumn = QStringLiteral("ADULTE_ticket1");
    t.posting.paymentLine = false;
    return t;
}

// A list of registrations with its filter bar, a bank with SEPA data and members with and
// without bank data.
class LoanTransfers : public PaymentsDb {
protected:
    void SetUp() override {
        PaymentsDb::SetUp();
        if (IsSkipped())
            return;
        addRow("MODES_reglement", {{"MODE_id", QStringLiteral("BQS")},
                                   {"MODE_libelle", QStringLiteral("Banque SEPA")},
                                   {"MODE_virement", 1},
                                   {"MODE_compte2", QStringLiteral("512100")},
                                   {"MODE_intitule2", QStringLiteral("Banque SEPA")},
                                   {"MODE_journal2", QStringLiteral("BS")},
                                   {"MODE_virement_nom", QString::fromUtf8("CSE Démo")},
                                   {"MODE_virement_iban", kIban},
                                   {"MODE_virement_bic", QStringLiteral("BNPAFRPP")}});
        conn().exec(QStringLiteral("UPDATE OD SET OD_iban_code = ?, OD_iban_bic = ?, "
                                   "OD_rib_beneficiaire = ?"),
                    {kIban, QStringLiteral("agrifrpp"), QStringLiteral("DUPONT Marie")});
        addRow("OD", {{"OD_matricule", QStringLiteral("2000")},
                      {"OD_nom", QStringLiteral("SANSBIC")},
                      {"OD_iban_code", kIban},
                      {"OD_rib_beneficiaire", QStringLiteral("SANSBIC")}});
        filters.add(CheckBox, QStringLiteral("reste"), QString::fromUtf8("Non soldées"))
            ->setChecked(true);
        filters.add(Button, QStringLiteral("Virements"), QStringLiteral(" Virements"));
        filters.add(Heading, QStringLiteral("Etat"), QStringLiteral(" Etat"));
        filters.add(CheckBox, QStringLiteral("EtatTout"), QStringLiteral("Tout"))->setChecked(true);
        filters.add(CheckBox, QStringLiteral("EtatVirements"), QStringLiteral("Virements"))
            ->setImage(QStringLiteral("Virement"));
        filters.add(Text, QStringLiteral("EtatDate"))->setVisible(false);
        filters.add(CheckBox, QStringLiteral("filtrer"), QStringLiteral("Lieu : Plage"))
            ->setImage(QStringLiteral("Filtrer2"));
        state = {0, false, true, 3, QStringLiteral("Plage"), true};
        form.sheet = &sheet;
        form.list = &list;
        form.sideBars[1] = &filters;
        form.batches = &batches;
        target = dir.filePath(QStringLiteral("lot.xml"));
        input.target = target;
    }
    qint64 row(const char* code, const char* member, qint64 onProduct, Money amount,
               std::initializer_list<std::pair<const char*, QVariant>> extra = {}) {
        const qint64 enr = addRow("ACTIVITES", {{"ACTIVITE_table", QString::fromUtf8(code)},
                                                {"ACTIVITE_matricule", QString::fromUtf8(member)},
                                                {"ACTIVITE_id", onProduct},
                                                {"ACCORD_etat", 1},
                                                {"TOTAL_ce", QVariant::fromValue(amount)}});
        for (const auto& [column, value] : extra)
            conn().exec(QStringLiteral("UPDATE ACTIVITES SET %1 = ? WHERE Enr = ?")
                            .arg(QString::fromUtf8(column)),
                        {value, enr});
        return enr;
    }
    void select(const QList<qint64>& keys) {
        ui::ListData d({ui::ListColumn::text("Lieu")});
        for (qint64 k : keys) d.setText(d.appendRow(k), 0, QString::number(k));
        list.setData(std::move(d));
        list.regroup();
        for (int r = 0; r < list.displayRowCount(); ++r) list.setRowSelected(r, true);
    }
    SepaRunOutcome pay(const rules::ActivityTransfer& activity, const QList<qint64>& keys,
                       std::initializer_list<MsgAnswer> answers) {
        select(keys);
        services.message.clear();
        for (MsgAnswer a : answers) services.message.answer(a);
        SepaRunContext context{conn(), services.message, services.clock, nullptr};
        return WriteLoanCreditTransfer(context, form, state, activity, input);
    }
    QByteArray targetBytes() {
        QFile f(target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void expectValidFile(SepaFileFacts* facts) {
        const QByteArray bytes = targetBytes();
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(fileFaults(bytes, facts), QStringList());
        if (!schemaFolder().isEmpty()) {
            EXPECT_EQ(schemaErrors(bytes, QStringLiteral("pain.001.001.03.xsd")), QString());
        }
    }
    Money sum(const QString& sql, const QVariantList& binds = {}) {
        return Money::fromRaw(scalar(sql, binds).toLongLong());
    }
    Money bankLine() {
        return sum(
            QStringLiteral("SELECT SUM(ECRITURE_montant) FROM compta.ECRITURES WHERE "
                           "ECRITURE_compte LIKE '512100%'"));
    }
    // Everything a run writes: entry lines, payment lines, till lines, marks.
    qint64 written() {
        return count(QStringLiteral("SELECT COUNT(*) FROM compta.ECRITURES")) +
               count(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES_reglements")) +
               count(QStringLiteral("SELECT COUNT(*) FROM CAISSES")) +
               count(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES WHERE COMMANDE_date IS NOT "
                                    "NULL"));
    }
    ui::PanelItem& item(const char* key) { return filters.require(QString::fromUtf8(key)); }

    QTemporaryDir dir;
    QString target;
    SepaRunInput input{QStringLiteral("20/03/2024"),
                       QStringLiteral("BQS"),
                       QStringLiteral("VIR-0324"),
                       QStringLiteral("Remboursements mars"),
                       {}};
    ListSheet sheet;
    ui::GroupedList list;
    ui::Panel filters;
    ui::PaymentBatches batches;
    activity::ActivityListForm form;
    ui::ActivityListState state;
};

TEST_P(LoanTransfers, PaysEachRegistrationAsItsActivitySaysAndShowsTheBatch) {
    if (IsSkipped())
        return;
    const qint64 a = row("ESSAI", "1234", product, Money::fromUnits(40),
                         {{"ACTIVITE_lieu", QStringLiteral("Plage")}});
    const qint64 b = row("ESSAI", "1234", product, Money::fromRaw(250049));  // 25.0049
    const qint64 paid =
        row("ESSAI", "1234", product, Money::fromUnits(30), {{"NOTE", QStringLiteral("payé")}});
    const qint64 zero = row("ESSAI", "1234", product, Money());
    const qint64 noBic = row("ESSAI", "2000", product, Money::fromUnits(10));
    const SepaRunOutcome out =
        pay(testActivity(), {a, paid, b, zero, noBic, 0, a}, {MsgAnswer::Yes, MsgAnswer::Yes});
    ASSERT_EQ(out.status, Status::Committed) << out.message.toStdString();

    // One transaction per registration, even for one member; the others listed with why.
    EXPECT_EQ(out.transactions, 2);
    EXPECT_EQ(out.total, Money::fromCents(6500));
    EXPECT_EQ(
        out.skipped,
        (QStringList{
            QStringLiteral("Adhérent 1234 DUPONT Marie, inscription n° %1 : déjà "
                           "payée")
                .arg(paid),
            QStringLiteral("Adhérent 1234 DUPONT Marie, inscription n° %1 : aucun "
                           "montant à payer")
                .arg(zero),
            QStringLiteral("Adhérent 2000 SANSBIC, inscription n° %1 : BIC absent").arg(noBic)}));
    SepaFileFacts facts;
    expectValidFile(&facts);
    EXPECT_EQ(facts.amounts, (QList<Money>{Money::fromUnits(40), Money::fromCents(2500)}));
    const QByteArray bytes = targetBytes();
    EXPECT_TRUE(bytes.contains("<Ustrd>Plage</Ustrd>"));
    EXPECT_TRUE(bytes.contains("<Ustrd>Remboursements mars</Ustrd>")) << "no remittance: label";

    // The books and the registrations hold the same figures as the file.
    EXPECT_EQ(bankLine(), -facts.controlSum);
    EXPECT_EQ(sum(QStringLiteral("SELECT SUM(ECRITURE_montant) FROM compta.ECRITURES WHERE "
                                 "ECRITURE_libelle = ?"),
                  {QStringLiteral("Test Marie DUPONT - Essai Mutuelle sport")}),
              facts.controlSum);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM compta.ECRITURES WHERE "
                                   "ECRITURE_libelle = ?"),
                    {QStringLiteral("Test Lot Remboursements mars")}),
              1);
    EXPECT_EQ(sum(QStringLiteral("SELECT SUM(CAISSE_montant) FROM CAISSES WHERE CAISSE_table = "
                                 "'Essai'")),
              facts.controlSum)
        << "the till line's label and sign";
    EXPECT_EQ(sum(QStringLiteral("SELECT ADULTE_ticket1 FROM ACTIVITES WHERE Enr = ?"), {b}),
              Money::fromCents(2500));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES_reglements")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES WHERE COMMANDE_etat = 2 AND "
                                   "ADULTE_talon1 = 'VIR-0324'")),
              2);

    // The list shows the batch just paid.
    EXPECT_TRUE(item("EtatVirements").isChecked());
    EXPECT_EQ(item("Etat").caption(), QStringLiteral(" Virements"));
    EXPECT_EQ(item("EtatDate").value().toString(), input.date);
    EXPECT_TRUE(item("EtatDate").isVisible());
    EXPECT_FALSE(state.bFilter);
    EXPECT_EQ(state.iFilterColumn, 0);
    EXPECT_TRUE(state.sFilterValue.isEmpty());
    EXPECT_EQ(item("filtrer").caption(), QStringLiteral("Filtrer"));
    EXPECT_EQ(item("filtrer").image(), QStringLiteral("Filtrer"));
    EXPECT_FALSE(item("reste").isChecked());
    EXPECT_FALSE(item("Virements").isVisible());
    EXPECT_FALSE(state.bBusy);
}

TEST_P(LoanTransfers, APostingFailureOrANoLeavesNothingBehind) {
    if (IsSkipped())
        return;
    const qint64 third = row("ESSAI", "1234", productNoBody, Money::fromUnits(12));
    const QList<qint64> keys = {row("ESSAI", "1234", product, Money::fromUnits(40)),
                                row("ESSAI", "1234", product, Money::fromUnits(30)), third};
    const SepaRunOutcome failed = pay(testActivity(), keys, {MsgAnswer::Yes, MsgAnswer::Yes});
    EXPECT_EQ(failed.status, Status::Failed);
    EXPECT_TRUE(failed.message.contains(QStringLiteral("n° %1").arg(third)))
        << failed.message.toStdString();

    for (auto answers : {std::initializer_list<MsgAnswer>{MsgAnswer::No},
                         std::initializer_list<MsgAnswer>{MsgAnswer::Yes, MsgAnswer::No}})
        EXPECT_EQ(pay(testActivity(), keys.mid(0, 2), answers).status, Status::Cancelled);

    EXPECT_EQ(written(), 0);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(item("reste").isChecked()) << "the side bar is left as it was";
    EXPECT_TRUE(state.bFilter);
}

// The three activities of the registry that pay by transfer: what qualifies, what is written on
// the registration, and a second run over the same rows finds nothing left to pay.
TEST_P(LoanTransfers, TheRegistryActivitiesPayOnceEach) {
    if (IsSkipped())
        return;
    const qint64 loanProduct =
        addRow("PRETS", {{"PRET_type", QStringLiteral("Auto")},
                         {"PRET_produit_compte", QStringLiteral("274000")},
                         {"PRET_organisme_compte", QStringLiteral("401PRET")},
                         {"PRET_organisme_intitule", QStringLiteral("Prêts")}});
    const qint64 campProduct =
        addRow("CAERES", {{"CAERE_charge_compte", QStringLiteral("647100")},
                          {"CAERE_organisme_compte", QStringLiteral("401CAMP")},
                          {"CAERE_organisme_intitule", QStringLiteral("Centre")}});
    const qint64 refundProduct =
        addRow("REMBTS", {{"REMBT_etablissement", QStringLiteral("Optique du Centre")},
                          {"REMBT_charge_compte", QStringLiteral("647200")},
                          {"REMBT_organisme_compte", QStringLiteral("401OPT")},
                          {"REMBT_organisme_intitule", QStringLiteral("Optique")}});
    struct Case {
        const char* code;
        std::function<QList<qint64>()> rows;  // the one to pay first
        const char* remittance;
        const char* till;
        Money ticket2;  // what ADULTE_ticket2 holds afterwards
        int paymentLines;
    } cases[] = {
        {"Prêt",
         [&] {
             return QList<qint64>{row("Prêt", "1234", loanProduct, Money(),
                                      {{"PRET_emprunt", QVariant::fromValue(Money::fromUnits(800))},
                                       {"ADULTE_talon1", QStringLiteral("  ")}}),
                                  row("Prêt", "1234", loanProduct, Money(),
                                      {{"PRET_emprunt", QVariant::fromValue(Money::fromUnits(500))},
                                       {"ADULTE_talon1", QStringLiteral("VIR-0124")}})};
         },
         "Remboursements mars", "Virement", Money::fromUnits(800), 0},
        {"CAERE",
         [&] {
             return QList<qint64>{row("CAERE", "1234", campProduct, Money::fromUnits(60),
                                      {{"ACTIVITE_lieu", QStringLiteral("Plage")}})};
         },
         "Plage", "Rembt", Money::fromUnits(60), 1},
        {"REMBT",
         [&] {
             return QList<qint64>{
                 row("REMBT", "1234", refundProduct, Money::fromUnits(45),
                     {{"ACTIVITE_option", QStringLiteral("Lunettes")},
                      {"ADULTE_ticket2", QVariant::fromValue(Money::fromUnits(12))}})};
         },
         "Optique du Centre - Lunettes", "Rembt", Money::fromUnits(12), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const rules::ActivityDescriptor* activity = rules::findActivity(QString::fromUtf8(c.code));
        ASSERT_TRUE(activity && activity->transfer.offered());
        const QList<qint64> keys = c.rows();
        const Money bankBefore = bankLine();
        QFile::remove(target);
        const SepaRunOutcome out = pay(activity->transfer, keys, {MsgAnswer::Yes, MsgAnswer::Yes});
        ASSERT_EQ(out.status, Status::Committed) << out.message.toStdString();
        EXPECT_EQ(out.transactions, 1);
        SepaFileFacts facts;
        expectValidFile(&facts);
        EXPECT_TRUE(
            targetBytes().contains((QStringLiteral("<Ustrd>") + QString::fromUtf8(c.remittance) +
                                    QStringLiteral("</Ustrd>"))
                                       .toUtf8()));
        EXPECT_EQ(bankLine() - bankBefore, -facts.controlSum);
        EXPECT_EQ(sum(QStringLiteral("SELECT -SUM(CAISSE_montant) FROM CAISSES WHERE "
                                     "CAISSE_table = ? AND CAISSE_enr = ?"),
                      {QString::fromUtf8(c.till), keys.first()}),
                  facts.controlSum);
        EXPECT_EQ(sum(QStringLiteral("SELECT ADULTE_ticket2 FROM ACTIVITES WHERE Enr = ?"),
                      {keys.first()}),
                  c.ticket2);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES_reglements WHERE "
                                       "REGLEMENT_type = 'RB' AND REGLEMENT_id = ?"),
                        {keys.first()}),
                  c.paymentLines);
        const SepaRunOutcome again = pay(activity->transfer, keys, {});
        EXPECT_EQ(again.status, Status::Refused);
        EXPECT_TRUE(again.message.startsWith(QStringLiteral("Aucune inscription à payer")));
    }
}

QM_ON_EVERY_ENGINE(LoanTransfers);

}  // namespace
}  // namespace qm::payments::test
