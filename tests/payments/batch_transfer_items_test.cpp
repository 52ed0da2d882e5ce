#include "payments/batches/transfer_batches.h"

#include "payments_fixture.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/list/grouped_list.h"
#include "ui/model/panel/item_types.h"

namespace qm::payments::test {

namespace {

using namespace ui::ItemType;

const QString kIban = QStringLiteral("FR7630006000011234567890189");

class ListSheet : public ui::ActivitySheetBase {
public:
    void onMenuAction(const QString&, bool) override {}
};

// A list whose selected rows hold registrations of members with and without bank data; the batch
// items reach it through the side bar's shared commands.
class TransferItems : public PaymentsDb {
protected:
    void SetUp() override {
        PaymentsDb::SetUp();
        if (IsSkipped())
            return;
        conn().exec(QStringLiteral("UPDATE OD SET OD_iban_code = ?, OD_iban_bic = ?, "
                                   "OD_rib_beneficiaire = ?"),
                    {kIban, QStringLiteral("AGRIFRPP"), QStringLiteral("DUPONT")});
        addRow("OD", {{"OD_matricule", QStringLiteral("2000")},
                      {"OD_nom", QStringLiteral("SANSBIC")},
                      {"OD_iban_code", kIban},
                      {"OD_iban_bic", QStringLiteral("  ")},
                      {"OD_rib_beneficiaire", QStringLiteral("SANSBIC")}});
        form.sheet = &sheet;
        form.list = &list;
        form.sideBars[1] = &filters;
        form.batches = &batches;
    }
    qint64 row(const char* member, std::initializer_list<std::pair<const char*, QVariant>> extra) {
        const qint64 enr = addRow("ACTIVITES", {{"ACTIVITE_table", QStringLiteral("REMBT")},
                                                {"ACTIVITE_matricule", QString::fromUtf8(member)},
                                                {"ACTIVITE_id", product},
                                                {"ACCORD_etat", 1}});
        for (const auto& [column, value] : extra)
            conn().exec(QStringLiteral("UPDATE ACTIVITES SET %1 = ? WHERE Enr = ?")
                            .arg(QString::fromUtf8(column)),
                        {value, enr});
        return enr;
    }
    void showKeys(const QList<qint64>& keys) {
        ui::ListData d({ui::ListColumn::text("Bénéficiaire")});
        for (qint64 k : keys) d.setText(d.appendRow(k), 0, QString::number(k));
        list.setData(std::move(d));
        list.regroup();
        for (int r = 0; r < list.displayRowCount(); ++r) list.setRowSelected(r, true);
    }
    // Installs the item's batch, clicks it; the caption of the dialog it opened, empty when none.
    QString click(const QString& key, TransferBatch::Kind kind) {
        QString caption;
        batches.setHandler(
            key, std::make_shared<TransferBatch>(
                     form, conn(), services.clock, kind,
                     [&caption](BatchDialog& dialog, ui::SheetBase&) {
                         caption = dialog.panel().item(dialog.key("SelectedRows"))->caption();
                         return false;  // "Abandon"
                     },
                     [this](BatchDialog&, ui::ActivityListState&) { ++runs; }));
        ui::PanelItem* item = filters.item(key) ? filters.item(key) : filters.add(Button, key, key);
        activity::HandleActivityCommand(form, 1, *item, state);
        return caption;
    }
    static Money units(int n) { return Money::fromUnits(n); }

    ListSheet sheet;
    ui::GroupedList list;
    ui::Panel filters;
    ui::PaymentBatches batches;
    activity::ActivityListForm form;
    ui::ActivityListState state;
    int runs = 0;
};

}  // namespace

TEST_P(TransferItems, RefundTransfersCountOnlyUnpaidSharesOfMembersWithBankData) {
    if (IsSkipped())
        return;
    const qint64 paid = row("1234", {{"TOTAL_ce", QVariant::fromValue(units(40))}});
    addRow("ACTIVITES_reglements",
           {{"REGLEMENT_id", paid}, {"REGLEMENT_type", QStringLiteral("R")}});
    const qint64 noBic = row("2000", {{"TOTAL_ce", QVariant::fromValue(units(40))}});
    const qint64 nothingOwed = row("1234", {{"TOTAL_ce", QVariant::fromValue(Money())}});
    const qint64 good = row("1234", {{"TOTAL_ce", QVariant::fromValue(units(25))}});
    const QString key = QStringLiteral("Virements");

    showKeys({paid, noBic, nothingOwed});
    EXPECT_EQ(click(key, TransferBatch::Kind::Refunds), QString());  // nothing qualifies
    showKeys({paid, noBic, good});
    EXPECT_EQ(click(key, TransferBatch::Kind::Refunds), QStringLiteral("Un Virement à effectuer"));
    EXPECT_FALSE(state.bBatchDone);
    EXPECT_EQ(runs, 0);  // abandoned
    EXPECT_EQ(countRefundTransfers(
                  conn(), {good, row("1234", {{"TOTAL_ce", QVariant::fromValue(units(9))}})}),
              2);
    showKeys({});
    EXPECT_EQ(click(key, TransferBatch::Kind::Refunds), QString());
}

TEST_P(TransferItems, LoanTransfersSkipReceiptsAndEmptyLoansThenRunOnConfirm) {
    if (IsSkipped())
        return;
    const qint64 receipted = row("1234", {{"PRET_emprunt", QVariant::fromValue(units(1000))},
                                          {"ADULTE_talon1", QStringLiteral("R-12")}});
    const qint64 empty = row("1234", {{"PRET_emprunt", QVariant::fromValue(Money())}});
    const qint64 a = row("1234", {{"PRET_emprunt", QVariant::fromValue(units(800))},
                                  {"ADULTE_talon1", QStringLiteral("  ")}});
    const qint64 b = row("1234", {{"PRET_emprunt", QVariant::fromValue(units(300))}});
    const QString key = QString::fromUtf8("VirementsPrêts");

    showKeys({receipted, empty});
    EXPECT_EQ(click(key, TransferBatch::Kind::Loans), QString());
    showKeys({receipted, a, b});
    EXPECT_EQ(click(key, TransferBatch::Kind::Loans), QStringLiteral("2 Virements à effectuer"));

    batches.setHandler(key, std::make_shared<TransferBatch>(
                                form, conn(), services.clock, TransferBatch::Kind::Loans,
                                [](BatchDialog&, ui::SheetBase&) { return true; },
                                [this](BatchDialog&, ui::ActivityListState&) { ++runs; }));
    // A dialog closed without an accepted entry (no bank, no reference) runs nothing.
    activity::HandleActivityCommand(form, 1, *filters.item(key), state);
    EXPECT_EQ(runs, 0);
}

TEST_P(TransferItems, DirectDebitsCountFamilySharesAndWarnFromFiveHundred) {
    if (IsSkipped())
        return;
    const qint64 exactly = row("1234", {{"TOTAL_famille", QVariant::fromValue(units(500))}});
    const qint64 below = row("1234", {{"TOTAL_famille", QVariant::fromValue(units(10))}});
    const qint64 noBic = row("2000", {{"TOTAL_famille", QVariant::fromValue(units(900))}});
    const qint64 nothing = row("1234", {{"TOTAL_famille", QVariant::fromValue(Money())}});
    struct Case {
        QList<DebitListRow> rows;
        int count, large;
    };
    const Money cents49999 = Money::fromCents(49999);
    for (const Case& c :
         {Case{{{exactly, units(500)}}, 1, 1},
          Case{{{exactly, cents49999}, {below, units(10)}}, 2, 0},
          Case{{{exactly, units(500)}, {below, units(700)}, {noBic, units(900)}}, 2, 2},
          Case{{{nothing, units(600)}, {noBic, units(900)}, {0, units(900)}}, 0, 0}}) {
        const DebitCount d = countDirectDebits(conn(), c.rows);
        EXPECT_EQ(d.count, c.count);
        EXPECT_EQ(d.large, c.large);
    }
    EXPECT_TRUE(largeDebitWarning(1).startsWith(
        QStringLiteral("Un salarié sera prélevé de plus de 500 € !\n\n")));
    EXPECT_TRUE(
        largeDebitWarning(2).startsWith(QStringLiteral("Certains salariés seront prélevés")));
    EXPECT_TRUE(
        largeDebitWarning(2).endsWith(QStringLiteral("Voulez-vous continuer le traitement ?")));
}

QM_ON_EVERY_ENGINE(TransferItems);

}  // namespace qm::payments::test
