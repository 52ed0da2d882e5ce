#include "payments/cheque_letter_batch.h"

#include <QDir>

#include "payments/report_layout.h"
#include "payments_fixture.h"
#include "ui/model/frame/sheet_base.h"
#include "ui/model/list/grouped_list.h"
#include "ui/model/panel/item_types.h"

namespace qm::payments::test {

namespace {

using namespace ui::ItemType;

class NoPrinter : public LetterPrinter {
public:
    QStringList printerNames() const override { return {}; }
    bool print(const output::Document&, const QString&, QString*) override { return false; }
};

class ListSheet : public ui::ActivitySheetBase {
public:
    void onMenuAction(const QString& command, bool) override { commands << command; }
    QStringList commands;
};

// A refund list: its grid of registration keys and the two side-bar panels the batch reaches.
class ChequeLetterBatchTest : public PaymentsDb {
protected:
    void SetUp() override {
        PaymentsDb::SetUp();
        if (IsSkipped())
            return;
        dataFolder = folder().isEmpty() ? QDir::tempPath() : folder();
        ASSERT_TRUE(writeDefaultReportLayout(dataFolder, nullptr));
        main.add(CheckBox, QStringLiteral("dot"), QStringLiteral("Publipostage"));
        filters.add(CheckBox, QStringLiteral("reste"), QString::fromUtf8("Non soldées"));
        filters
            .add(Button, QString::fromUtf8("Lettres Chèque"), QString::fromUtf8("Lettres Chèque"))
            ->setVisible(false);
        filters.add(Button, QStringLiteral("Virements"), QStringLiteral(" Virements"))
            ->setVisible(false);
        filters.add(Heading, QStringLiteral("Etat"), QStringLiteral(" Etat"));
        filters.add(Text, QStringLiteral("EtatDate"))->setVisible(false);
        form.sheet = &sheet;
        form.list = &list;
        form.sideBars[0] = &main;
        form.sideBars[1] = &filters;
        form.batches = &batches;
    }
    void showKeys(const QList<qint64>& keys) {
        ui::ListData d({ui::ListColumn::text("Bénéficiaire")});
        for (qint64 k : keys) d.setText(d.appendRow(k), 0, QString::number(k));
        list.setData(std::move(d));
        list.regroup();
        for (int row = 0; row < list.displayRowCount(); ++row) list.setRowSelected(row, true);
    }
    // Installs the batch; `dialog` plays the user's part in the dialog.
    std::shared_ptr<ChequeLetterBatch> install(ChequeLetterBatch::ShowDialog dialog) {
        ChequeLetterContext context{conn(), services.message, services.clock, dataFolder, &printer};
        auto batch = std::make_shared<ChequeLetterBatch>(form, context, ChequeLetterKind::Refund,
                                                         std::move(dialog));
        batches.setHandler(QString::fromUtf8("Lettres Chèque"), batch);
        return batch;
    }
    void clickItem(ui::Panel& panel, int bar, const QString& key) {
        ui::PanelItem& item = panel.require(key);
        if (item.itemType() == CheckBox)
            item.setChecked(!item.isChecked(), ui::Origin::User);
        activity::HandleActivityCommand(form, bar, item, state);
    }

    QString dataFolder;
    NoPrinter printer;
    ListSheet sheet;
    ui::GroupedList list;
    ui::Panel main, filters;
    ui::PaymentBatches batches;
    activity::ActivityListForm form;
    ui::ActivityListState state;
};

}  // namespace

TEST_P(ChequeLetterBatchTest, TheUnpaidTickShowsTheBatchItemsThatTheSettingsAllow) {
    if (IsSkipped())
        return;
    struct Case {
        bool lc, transfers, unpaid, lettersShown, transfersShown;
    };
    const Case cases[] = {{false, true, true, false, true},
                          {false, true, false, false, false},
                          {true, false, true, true, false},
                          {true, true, false, false, false}};
    for (const Case& c : cases) {
        conn().exec(QStringLiteral("UPDATE LICENCE SET LC = ?, VIREMENT = ?"),
                    {int(c.lc), int(c.transfers)});
        batches.loadSettings(conn());
        filters.item(QStringLiteral("reste"))->setChecked(!c.unpaid);
        clickItem(filters, 1, QStringLiteral("reste"));
        EXPECT_EQ(filters.item(QString::fromUtf8("Lettres Chèque"))->isVisible(), c.lettersShown)
            << c.lc << c.transfers << c.unpaid;
        EXPECT_EQ(filters.item(QStringLiteral("Virements"))->isVisible(), c.transfersShown)
            << c.lc << c.transfers << c.unpaid;
    }
}

TEST_P(ChequeLetterBatchTest, CountsCaptionsPrintsAndShowsTheLettersState) {
    if (IsSkipped())
        return;
    const qint64 a = refund(product, Money::fromUnits(40));
    const qint64 b = refund(product, Money::fromCents(2550));
    const qint64 paid = refund(product, Money::fromUnits(10));
    addRow("ACTIVITES_reglements",
           {{"REGLEMENT_id", paid}, {"REGLEMENT_type", QStringLiteral("EC")}});
    showKeys({a, paid, b});
    QString caption;
    install([&](ChequeLetterDialog& dialog, ui::SheetBase& owner) {
        EXPECT_EQ(&owner, &sheet);
        caption = dialog.panel().item(QStringLiteral("LC_SelectedRows"))->caption();
        type(dialog.panel(), "LC_banque", QStringLiteral("Banque Populaire"));
        dialog.panel().item(QStringLiteral("LC_mode"))->setValue(QStringLiteral("CHQ"));
        type(dialog.panel(), "LC_numero", QStringLiteral("000451"));
        type(dialog.panel(), "LC_date", QStringLiteral("20/03/2024"));
        return dialog.confirm();
    });
    filters.item(QStringLiteral("reste"))->setChecked(true);
    services.message.answer(core::MsgAnswer::Yes);

    clickItem(filters, 1, QString::fromUtf8("Lettres Chèque"));
    EXPECT_EQ(caption, QString::fromUtf8("2 Lettres Chèque à éditer"));
    EXPECT_TRUE(state.bBatchDone);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES_reglements WHERE "
                                   "REGLEMENT_type = 'RB'")),
              2);
    EXPECT_EQ(filters.text(QStringLiteral("Etat")), QStringLiteral(" Lettres chèque"));
    EXPECT_EQ(filters.item(QStringLiteral("Etat"))->image(), QString::fromUtf8("Chèque"));
    EXPECT_TRUE(filters.item(QStringLiteral("EtatDate"))->isVisible());
    EXPECT_EQ(filters.text(QStringLiteral("EtatDate")), QStringLiteral("20/03/2024"));
    EXPECT_FALSE(filters.isChecked(QStringLiteral("reste")));
    EXPECT_TRUE(main.isChecked(QStringLiteral("dot")));

    // One letter left to print gives the singular caption; abandoning writes nothing.
    const qint64 c = refund(product, Money::fromUnits(15));
    showKeys({a, c});
    install([&](ChequeLetterDialog& dialog, ui::SheetBase&) {
        caption = dialog.panel().item(QStringLiteral("LC_SelectedRows"))->caption();
        return false;
    });
    state.bBatchDone = false;
    clickItem(filters, 1, QString::fromUtf8("Lettres Chèque"));
    EXPECT_EQ(caption, QString::fromUtf8("Une Lettre Chèque à éditer"));
    EXPECT_FALSE(state.bBatchDone);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES_reglements WHERE "
                                   "REGLEMENT_id = ?"),
                    {c}),
              0);
}

TEST_P(ChequeLetterBatchTest, NothingQualifyingOpensNoDialog) {
    if (IsSkipped())
        return;
    const qint64 noPayee = refund(product, Money::fromUnits(10), QString());
    bool opened = false;
    install([&](ChequeLetterDialog&, ui::SheetBase&) { return opened = true; });
    for (const QList<qint64>& keys : {QList<qint64>{}, QList<qint64>{noPayee}}) {
        showKeys(keys);
        clickItem(filters, 1, QString::fromUtf8("Lettres Chèque"));
    }
    // Rows shown but none selected.
    showKeys({refund(product, Money::fromUnits(10))});
    list.setRowSelected(0, false);
    clickItem(filters, 1, QString::fromUtf8("Lettres Chèque"));
    EXPECT_FALSE(opened);
    EXPECT_FALSE(state.bBatchDone);
    EXPECT_EQ(services.message.count(), 0);
}

QM_ON_EVERY_ENGINE(ChequeLetterBatchTest);

}  // namespace qm::payments::test
