#include "payments/windows/allocation_window.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/demo/demo_data.h"
#include "data/connection.h"
#include "payments/payments_fixture.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/widgets/output_view/preview_view.h"

namespace qm::payments::test {

namespace {

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The user's keys on the grid: Space on "à Régler" ticks it, typing into "Règlement" then Enter
// gives it an amount.
void tick(QTableWidget& grid, int row) {
    grid.setFocus();
    grid.setCurrentCell(row, AllocationWindow::Ticked);
    QTest::keyClick(grid.viewport(), Qt::Key_Space);
    settle();
}

void typeAmount(QTableWidget& grid, int row, const QString& text) {
    grid.setFocus();
    grid.setCurrentCell(row, AllocationWindow::Allocated);
    QTest::keyClick(&grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
}

class AllocationView : public PaymentsDb {
protected:
    void SetUp() override {
        PaymentsDb::SetUp();
        if (IsSkipped())
            return;
        show =
            addRow("BILLETTERIES", {{"BILLETTERIE_etablissement", QString::fromUtf8("Théâtre")},
                                    {"BILLETTERIE_produit_compte", QStringLiteral("706100")},
                                    {"BILLETTERIE_organisme_compte", QStringLiteral("411THEA")}});
        env.conn = &conn();
        env.services = services.services();
        env.band = &band;
        env.statusBar = &status;
    }
    qint64 ticketing(int family) {
        return addRow("ACTIVITES",
                      {{"ACTIVITE_table", QStringLiteral("Billetterie")},
                       {"ACTIVITE_matricule", QStringLiteral("1234")},
                       {"ACTIVITE_id", show},
                       {"ACTIVITE_inscription", QDate(2024, 3, 1)},
                       {"ACCORD_etat", 1},
                       {"TOTAL_famille", QVariant::fromValue(Money::fromUnits(family))}});
    }
    static AllocationMember marie() {
        return {QStringLiteral("1234"), QStringLiteral("Marie"), QStringLiteral("DUPONT")};
    }

    qint64 show = 0;
    ui::CommandBand band;
    ui::StatusBarModel status;
    members::MemberWindowEnvironment env;
};

}  // namespace

TEST_P(AllocationView, TicksTypedArithmeticRemainderProposalAndPosting) {
    if (IsSkipped())
        return;
    ticketing(30);
    ticketing(40);
    ticketing(50);
    AllocationWindow w(env, &marie);
    w.resize(1000, 600);
    w.show();
    w.sheet().onMenuAction(QStringLiteral("ID_Actualiser"));
    settle();
    QTableWidget& grid = *w.grid();
    ASSERT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(w.memberLabel()->text(), QStringLiteral("Marie DUPONT - 1234"));
    EXPECT_EQ(grid.item(3, AllocationWindow::Activity)->text(),
              QString::fromUtf8("En attente en €"));
    EXPECT_EQ(grid.item(3, AllocationWindow::Rest)->text(), QStringLiteral("120"));
    // Right after a load nothing remains to allocate: the save is offered.
    EXPECT_TRUE(band.isOffered(QStringLiteral("ID_Enregistrer")));

    tick(grid, 0);
    EXPECT_EQ(grid.item(0, AllocationWindow::Allocated)->text(),
              Money::fromUnits(30).toString(Money::Format::Currency));
    typeAmount(grid, 1, QStringLiteral("100/5"));
    EXPECT_EQ(grid.item(1, AllocationWindow::Allocated)->text(),
              Money::fromUnits(20).toString(Money::Format::Currency));
    EXPECT_EQ(grid.item(1, AllocationWindow::Balance)->text(), QStringLiteral("20"));
    // Only the allocation can be typed: keys on "Activité" change nothing.
    grid.setCurrentCell(2, AllocationWindow::Activity);
    QTest::keyClicks(&grid, QStringLiteral("99"));
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.item(2, AllocationWindow::Activity)->text(), QStringLiteral("Billetterie"));
    EXPECT_EQ(w.remainder()->text(),
              u' ' + (-Money::fromUnits(50)).toString(Money::Format::Standard) + u' ');
    EXPECT_FALSE(band.isOffered(QStringLiteral("ID_Enregistrer")));
    EXPECT_EQ(grid.item(3, AllocationWindow::Allocated)->text(), QStringLiteral("50"));

    // A typed zero empties the row again; typing it back restores the allocation.
    typeAmount(grid, 1, QStringLiteral("0"));
    EXPECT_EQ(grid.item(1, AllocationWindow::Allocated)->text(), QString());
    EXPECT_EQ(grid.item(1, AllocationWindow::Balance)->text(), QString());
    tick(grid, 1);
    typeAmount(grid, 1, QStringLiteral("20"));

    // The amount button proposes the payment from the allocation.
    ASSERT_TRUE(w.paymentPanel().userPressButton(
        w.paymentPanel().item(QStringLiteral("REGLEMENT_montant"))));
    settle();
    ui::Panel& p = w.paymentPanel();
    EXPECT_EQ(p.text(QStringLiteral("REGLEMENT_montant")),
              Money::fromUnits(50).toString(Money::Format::Standard));
    EXPECT_EQ(p.text(QStringLiteral("REGLEMENT_date")), QStringLiteral("15/03/2024"));
    EXPECT_EQ(p.text(QStringLiteral("REGLEMENT_mode")), QStringLiteral("CHQ"));
    EXPECT_EQ(p.text(QStringLiteral("REGLEMENT_libelle")), QStringLiteral("Billetterie"));
    EXPECT_TRUE(band.isOffered(QStringLiteral("ID_Enregistrer")));

    // The statement goes to the preview; closing it comes back with everything as it was.
    w.sheet().onMenuAction(QString::fromUtf8("ID_Aperçu"));
    settle();
    EXPECT_EQ(w.tabs()->currentIndex(), 1);
    EXPECT_NE(w.preview()->documentLayout(), nullptr);
    EXPECT_TRUE(band.isOffered(QStringLiteral("ID_Pdf")));
    w.sheet().onMenuAction(QStringLiteral("ID_Fermer"));
    EXPECT_EQ(w.tabs()->currentIndex(), 0);
    EXPECT_EQ(grid.item(1, AllocationWindow::Allocated)->text(),
              Money::fromUnits(20).toString(Money::Format::Currency));

    w.sheet().onMenuAction(QStringLiteral("ID_Enregistrer"));
    settle();
    EXPECT_EQ(count(QStringLiteral("SELECT CAISSE_montant FROM CAISSES")),
              Money::fromUnits(50).raw());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ACTIVITES_reglements")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT SUM(ECRITURE_montant) FROM compta.ECRITURES")), 0);
    // The settled registrations leave the grid and the payment starts empty.
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_TRUE(p.text(QStringLiteral("REGLEMENT_montant")).isEmpty());
}

TEST_P(AllocationView, PickersListEveryMemberAndAddTheirRegistrations) {
    if (IsSkipped())
        return;
    addRow("OD", {{"OD_matricule", QStringLiteral("77")},
                  {"OD_nom", QStringLiteral("ARNAUD")},
                  {"OD_prenoms", QStringLiteral("Paul")}});
    ticketing(30);
    addRow("ACTIVITES", {{"ACTIVITE_table", QStringLiteral("Billetterie")},
                         {"ACTIVITE_matricule", QStringLiteral("77")},
                         {"ACTIVITE_id", show},
                         {"ACCORD_etat", 1},
                         {"TOTAL_famille", QVariant::fromValue(Money::fromUnits(12))}});
    AllocationWindow w(env, &marie);
    w.show();
    w.sheet().onMenuAction(QStringLiteral("ID_Actualiser"));
    ASSERT_EQ(w.grid()->rowCount(), 2);

    MemberPicker& picker = *w.picker(0);
    picker.setFocus();
    QTest::keyClick(&picker, Qt::Key_F4);  // opens the list, which is rebuilt
    settle();
    EXPECT_EQ(picker.count(), 3);
    EXPECT_EQ(picker.itemText(0), QString());
    EXPECT_EQ(picker.itemText(1), QStringLiteral("ARNAUD Paul -> 77"));
    picker.hidePopup();
    picker.setCurrentIndex(0);
    QTest::keyClick(&picker, Qt::Key_Down);  // the second entry is chosen
    settle();
    EXPECT_EQ(w.toolBar().text(QStringLiteral("OD")), QStringLiteral("ARNAUD Paul -> 77"));
    EXPECT_EQ(w.grid()->rowCount(), 3);

    // A reload from the navigator forgets the picked members.
    w.sheet().onMenuAction(QStringLiteral("ID_Actualiser"));
    EXPECT_EQ(w.grid()->rowCount(), 2);
    EXPECT_EQ(w.toolBar().text(QStringLiteral("OD")), QString());
}

QM_ON_EVERY_ENGINE(AllocationView);

TEST(AllocationViewDemo, ScreenshotOfTheDemoFolder) {
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("demo"));
    core::FakeServices services;
    const app::demo::DemoResult made = app::demo::buildDemoData(folder, services.clock.today());
    ASSERT_TRUE(made.ok) << qPrintable(made.message);
    auto conn = data::Connection::open(data::DataTarget::from(folder));
    // The demo's registrations carry no state yet; accepted, they wait for their family's payment.
    // The member with the most of them is shown.
    conn->exec(QStringLiteral("UPDATE ACTIVITES SET ACCORD_etat = 1"));
    AllocationMember member;
    int most = 0;
    data::Query q = conn->query(
        QStringLiteral("SELECT OD_matricule, OD_prenoms, OD_nom FROM OD ORDER BY OD_matricule"));
    while (q.next()) {
        AllocationFilter filter;
        filter.members << q.value(0).toString();
        const int n = int(LoadAllocationCandidates(*conn, filter).size());
        if (n > most) {
            most = n;
            member = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
        }
    }
    ASSERT_GE(most, 2);

    ui::CommandBand band;
    members::MemberWindowEnvironment env;
    env.conn = conn.get();
    env.services = services.services();
    env.band = &band;
    env.dataFolder = folder;
    AllocationWindow w(env, [member] { return member; });
    w.resize(1180, 640);
    w.show();
    w.sheet().onMenuAction(QStringLiteral("ID_Actualiser"));
    settle();
    ASSERT_EQ(w.grid()->rowCount(), most + 1);
    tick(*w.grid(), 0);
    typeAmount(*w.grid(), 1, QStringLiteral("10+5"));
    ASSERT_TRUE(w.paymentPanel().userPressButton(
        w.paymentPanel().item(QStringLiteral("REGLEMENT_montant"))));
    settle();
    EXPECT_TRUE(band.isOffered(QStringLiteral("ID_Enregistrer")));

    QDir out(QStringLiteral(QM_BINARY_DIR));
    out.mkpath(QStringLiteral("screenshots"));
    const QString path = out.filePath(QStringLiteral("screenshots/allocation_view.png"));
    ASSERT_TRUE(w.grab().save(path));
}

}  // namespace qm::payments::test
