// The batch sheets on screen: the column chooser kept per user, rows selected with the keyboard,
// and a direct-debit batch run from the side bar through its dialog.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "data/connection.h"
#include "payments/payments_fixture.h"
#include "payments/windows/batch_sheet_window.h"
#include "rules/bank_details.h"
#include "ui/model/list/grouped_list.h"
#include "ui/widgets/list_view/vs_flex_group.h"

namespace qm::payments::test {
namespace {

using core::MsgAnswer;

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

QString ibanFor(int n) {
    const QString bban =
        QStringLiteral("3000600001%1").arg(n, 11, 10, QChar(u'0')) + QStringLiteral("00");
    const int check = 98 - rules::mod97(bban + QStringLiteral("FR00"));
    return QStringLiteral("FR%1").arg(check, 2, 10, QChar(u'0')) + bban;
}

class BatchSheetWindowTest : public PaymentsDb {
protected:
    void SetUp() override {
        PaymentsDb::SetUp();
        if (IsSkipped())
            return;
        services.settings.setUser(QStringLiteral("ANNE"));
        addRow("MODES_reglement",
               {{"MODE_id", QStringLiteral("BQS")},
                {"MODE_virement", 1},
                {"MODE_compte2", QStringLiteral("512100")},
                {"MODE_intitule2", QStringLiteral("Banque SEPA")},
                {"MODE_journal2", QStringLiteral("BS")},
                {"MODE_virement_nom", QString::fromUtf8("CSE Démo")},
                {"MODE_virement_emetteur", QStringLiteral("123456")},
                {"MODE_virement_banque", QStringLiteral("30006")},
                {"MODE_virement_guichet", QStringLiteral("00001")},
                {"MODE_virement_compte", QStringLiteral("00000000001")},
                {"MODE_virement_iban", ibanFor(1)},
                {"MODE_virement_bic", QStringLiteral("BNPAFRPP")},
                {"MODE_ics", QStringLiteral("FR72ZZZ123456")},
                {"MODE_virement_fichier", dir.filePath(QStringLiteral("lot.xml"))}});
        const qint64 vouchers =
            addRow("ANCV", {{"ANCV_etablissement", QStringLiteral("Chèques vacances")},
                            {"ANCV_produit_compte", QStringLiteral("706100")},
                            {"ANCV_produit_intitule", QStringLiteral("Ventes ANCV")}});
        int n = 10;
        for (const char* name : {"ARNAUD", "BLANC", "CARON"}) {
            const QString number = QString::number(++n);
            addRow("OD", {{"OD_matricule", number},
                          {"OD_nom", QString::fromLatin1(name)},
                          {"OD_prenoms", QStringLiteral("Alex")},
                          {"OD_rib_beneficiaire", QString::fromLatin1(name)},
                          {"OD_iban_code", ibanFor(n)},
                          {"OD_iban_bic", QStringLiteral("AGRIFRPP")},
                          {"OD_prelevement_autorisation", 1},
                          {"OD_rum", QStringLiteral("M-") + number},
                          {"OD_rum_date", QDate(2023, 1, 1)}});
            addRow("ACTIVITES", {{"ACTIVITE_table", QStringLiteral("ANCV")},
                                 {"ACTIVITE_id", vouchers},
                                 {"ACTIVITE_matricule", number},
                                 {"ACTIVITE_inscription", QDate(2024, 2, 1)},
                                 {"ACCORD_etat", 1},
                                 {"TOTAL_famille", QVariant::fromValue(Money::fromUnits(n * 10))},
                                 {"TOTAL_total", QVariant::fromValue(Money::fromUnits(n * 10))}});
        }
    }

    std::unique_ptr<BatchSheetWindow> open(BatchSheetKind kind) {
        activity::ActivityWindowEnvironment env;
        env.conn = &conn();
        env.services = services.services();
        auto w = std::make_unique<BatchSheetWindow>(kind, env);
        w->resize(1100, 600);
        w->show();
        settle();
        return w;
    }
    static void click(ui::Panel& strip, const QString& key, bool tick = false) {
        ui::PanelItem* item = strip.item(key);
        if (tick)
            item->setChecked(!item->isChecked(), ui::Origin::User);
        emit strip.clicked(item);
    }

    QTemporaryDir dir;
};

TEST_P(BatchSheetWindowTest, ChooserTicksAreKeptPerUser) {
    if (IsSkipped())
        return;
    {
        auto w = open(BatchSheetKind::DirectDebits);
        ui::PanelItem* date = w->strip(0).item(QStringLiteral("Date"));
        ASSERT_NE(date, nullptr);
        EXPECT_FALSE(date->isChecked());  // a new user sees the name only
        click(w->strip(0), QStringLiteral("Date"), true);
    }
    EXPECT_EQ(services.settings.value(QString::fromUtf8("Prélèvements"), QStringLiteral("Date")),
              QStringLiteral("-1"));
    {
        auto w = open(BatchSheetKind::DirectDebits);
        EXPECT_TRUE(w->strip(0).item(QStringLiteral("Date"))->isChecked());
        // The list reads the ticked column.
        const int column = 1;
        click(w->strip(2), QStringLiteral("ANCV"), true);
        ASSERT_GT(w->list()->list().recordCount(), 0);
        EXPECT_TRUE(w->list()->list().data().value(0, column).isValid());
        click(w->strip(0), QStringLiteral("Date"), true);
        EXPECT_TRUE(w->list()->list().data().value(0, column).isNull());
    }
    EXPECT_EQ(services.settings.value(QString::fromUtf8("Prélèvements"), QStringLiteral("Date")),
              QStringLiteral("0"));
    // Another user and the other sheet keep their own choices.
    services.settings.setUser(QStringLiteral("BRUNO"));
    click(open(BatchSheetKind::DirectDebits)->strip(0), QStringLiteral("Date"), true);
    services.settings.setUser(QStringLiteral("ANNE"));
    EXPECT_FALSE(
        open(BatchSheetKind::DirectDebits)->strip(0).item(QStringLiteral("Date"))->isChecked());
    EXPECT_FALSE(
        open(BatchSheetKind::Transfers)->strip(0).item(QStringLiteral("Date"))->isChecked());
}

TEST_P(BatchSheetWindowTest, DirectDebitOfTheRowsSelectedWithTheKeyboard) {
    if (IsSkipped())
        return;
    auto w = open(BatchSheetKind::DirectDebits);
    // The modules are unticked as the sheet opens: nothing is listed until one is ticked.
    EXPECT_EQ(w->list()->list().recordCount(), 0);
    click(w->strip(2), QStringLiteral("ANCV"), true);
    ASSERT_EQ(w->list()->list().recordCount(), 3);
    QTableView* grid = w->list()->FlexGrid();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    settle();
    ASSERT_EQ(w->list()->list().selectedKeys().size(), 2);
    QDir shots(QString::fromStdString(::testing::TempDir()));
    shots.mkpath(QStringLiteral("quilmera-ui"));
    ASSERT_TRUE(w->grab().save(shots.filePath(QStringLiteral("quilmera-ui/prelevements.png"))));

    QString rowsCaption;
    w->showDialog = [&](BatchDialog& dialog) {
        rowsCaption = dialog.panel().item(QStringLiteral("PRELEVEMENT_SelectedRows"))->caption();
        ui::Panel& p = dialog.panel();
        bool cancel = false;
        emit p.listOpening(p.item(QStringLiteral("PRELEVEMENT_banque")), cancel);
        type(p, "PRELEVEMENT_banque", QStringLiteral("Banque SEPA"));
        type(p, "PRELEVEMENT_reference", QStringLiteral("PRL-0324"));
        type(p, "PRELEVEMENT_libelle", QStringLiteral("Ventes mars"));
        return dialog.confirm();
    };
    QSignalSpy unload(&w->sheet(), &ui::SheetBase::unloadRequested);
    services.message.answer(MsgAnswer::Yes).answer(MsgAnswer::Yes).answer(MsgAnswer::No);
    click(w->strip(1), QString::fromUtf8("Prélèvements2"));
    EXPECT_EQ(rowsCaption, QString::fromUtf8("2 opérations traitées"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("lot.xml"))))
        << services.message.lastText().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES WHERE COMMANDE_etat = 7")), 2);
    EXPECT_EQ(unload.count(), 1);  // the sheet closes after its batch
}

TEST_P(BatchSheetWindowTest, LargeDebitsAreAskedAndNoStopsBeforeTheDialog) {
    if (IsSkipped())
        return;
    conn().exec(QStringLiteral("UPDATE ACTIVITES SET TOTAL_famille = ?"),
                {QVariant::fromValue(Money::fromUnits(500))});
    auto w = open(BatchSheetKind::DirectDebits);
    click(w->strip(2), QStringLiteral("ANCV"), true);
    w->list()->list().setCurrentRow(w->list()->list().displayRowCount() > 1 ? 1 : 0);
    bool asked = false;
    w->showDialog = [&](BatchDialog&) { return asked = true; };
    services.message.answer(MsgAnswer::No);
    click(w->strip(1), QString::fromUtf8("Prélèvements2"));
    EXPECT_EQ(services.message.lastText(),
              QString::fromUtf8("Un salarié sera prélevé de plus de 500 € !\n\nVoulez-vous "
                                "continuer le traitement ?"));
    EXPECT_FALSE(asked);
    EXPECT_TRUE(w->list()->isEnabled());
}

QM_ON_EVERY_ENGINE(BatchSheetWindowTest);

}  // namespace
}  // namespace qm::payments::test
