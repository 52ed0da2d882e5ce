// The ticketing settings on screen: establishments typed with their shows and tariffs, duplicated,
// filtered and deleted; the refusals that keep what registrations use.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "activities/activity_fixture.h"
#include "activities/ticketing/windows/ticketing_settings_window.h"
#include "app/demo/demo_data.h"
#include "core/french_format.h"
#include "data/connection.h"
#include "support/screenshots.h"
#include "ui/model/commands/command_band.h"
#include "ui/model/frame/status_bar_model.h"
#include "ui/widgets/form_frame.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/output_view/preview_view.h"
#include "ui/widgets/panel_view/panel_view.h"

using namespace qm;
using activities::ticketing::TicketingSettingsWindow;
using core::MsgAnswer;

namespace {

using qm::test::screenshotPath;

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Key presses of a text, accented letters included.
void keyText(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, widget, Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
}

// The window hosted as the shell hosts it, with its command band and status bar.
struct Hosted {
    Hosted(data::Connection& conn, core::FakeServices& services, bool readOnly = false) {
        activity::ActivityWindowEnvironment env;
        env.conn = &conn;
        env.services = services.services();
        env.session.band = &band;
        env.session.statusBar = &status;
        env.session.readOnlyUser = readOnly;
        window = std::make_unique<TicketingSettingsWindow>(env, 4661);
        window->resize(1100, 820);
        window->show();
        QApplication::setActiveWindow(window.get());
        settle();
    }
    activities::ticketing::TicketingSettingsForm& form() { return window->form(); }
    void run(const char* command) {
        window->sheet().onMenuAction(QString::fromUtf8(command));
        settle();
    }
    void select(qint64 enr) {
        window->list()->selectRowByKey(enr);
        settle();
        ASSERT_EQ(form().selectedKey(), enr);
    }
    // Types into an item of a panel view, as a click on its field and the keys do.
    static void type(ui::PanelView* view, const char* key, const QString& text) {
        ASSERT_TRUE(view->editItem(&view->panel()->require(key))) << key;
        auto* editor = qobject_cast<QLineEdit*>(view->activeEditor());
        ASSERT_NE(editor, nullptr) << key;
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        keyText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    }
    // Types into a cell of the show lines.
    void typeCell(int row, int column, const QString& text) {
        QTableWidget* grid = window->lines();
        grid->setFocus();
        grid->setCurrentCell(row, column);
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget* editor = grid->focusWidget();
        ASSERT_NE(editor, grid);
        keyText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    }
    int tab() const { return window->frame()->mainTabs()->currentIndex(); }

    ui::CommandBand band;
    ui::StatusBarModel status;
    std::unique_ptr<TicketingSettingsWindow> window;
};

class TicketingSettingsWindowTest : public activities::test::ActivityDbTest {
protected:
    QStringList shows(qint64 establishment) {
        QStringList out;
        data::Query q = db.conn().query(
            QStringLiteral("SELECT BILLETTERIE_ligne, BILLETTERIE_libelle FROM SPECTACLES WHERE "
                           "BILLETTERIE_id = ? ORDER BY BILLETTERIE_ligne, Enr"),
            {establishment});
        while (q.next()) out << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        return out;
    }
    qint64 registration(const QVariantMap& values) {
        QVariantMap v = values;
        v.insert("ACTIVITE_table", "Billetterie");
        v.insert("ACTIVITE_matricule", "M001");
        return insert("ACTIVITES", v);
    }
};

TEST_P(TicketingSettingsWindowTest, TariffEntriesGiveParticipationAndFamilyCost) {
    if (IsSkipped())
        return;
    Hosted h(db.conn(), services);
    h.select(theatre);
    h.run("ID_Modifier");
    ASSERT_EQ(h.form().mode(), "ID_Modifier");
    ASSERT_EQ(h.form().lineCount(), activities::ticketing::kShowLines);
    h.form().setCurrentLine(0);  // Le Cid: 12 and 4
    h.run("ID_Suivant");
    ASSERT_EQ(h.form().linesTab(), 2);
    ui::Panel& t = h.form().tariff();
    const auto money = [](double euros) {
        return activity::currencyText(core::Money::fromDouble(euros));
    };
    EXPECT_EQ(t.text("calcul1"), money(8));
    EXPECT_FALSE(h.band.isEnabled("ID_Enregistrer")) << "no save from the tariff panel";

    struct Case {
        const char* price;
        const char* percent;
        QString share;
        QString cost;
    };
    const QList<Case> cases = {
        {"20", "50%", money(10), money(10)},
        {"20", "0,5", money(10), money(10)},
        {"20", "50", money(1000), money(-980)},
        {"20", "", money(1000), money(-980)},  // no rate: the participation stays
        {"0", "", QString(), QString()},       // a price of 0 empties the class
    };
    for (const Case& c : cases) {
        Hosted::type(h.window->tariffView(), "BILLETTERIE_unique_ticket", c.price);
        if (*c.percent)
            Hosted::type(h.window->tariffView(), "pourcentage1", c.percent);
        EXPECT_EQ(t.text("BILLETTERIE_unique_participation"), c.share) << c.price << c.percent;
        EXPECT_EQ(t.text("calcul1"), c.cost) << c.price << c.percent;
    }
    // With a macro the single tariff's participation comes from it.
    Hosted::type(h.window->tariffView(), "BILLETTERIE_unique_ticket", "15");
    Hosted::type(h.window->tariffView(), "BILLETTERIE_unique_participation", "5");
    Hosted::type(h.window->tariffView(), "BILLETTERIE_vba", "Participation");
    Hosted::type(h.window->tariffView(), "BILLETTERIE_unique_ticket", "16");
    EXPECT_EQ(t.text("BILLETTERIE_unique_participation"), QString());
    EXPECT_EQ(t.text("calcul1"), QString());

    h.run("ID_Précédent");
    EXPECT_EQ(h.form().linesTab(), 1);
    h.run("ID_Enregistrer");
    ASSERT_EQ(services.message.count(), 0) << qPrintable(services.message.lastText());
    EXPECT_EQ(h.tab(), 0);
    const QVariantList stored = {
        scalar("SELECT BILLETTERIE_vba FROM SPECTACLES WHERE Enr = ?", {singleShow}),
        scalar("SELECT BILLETTERIE_unique_participation FROM SPECTACLES WHERE Enr = ?",
               {singleShow})};
    EXPECT_EQ(stored[0].toString(), "Participation");
    // Without the "Billetterie" tick the line's prices are stored as 0.
    EXPECT_EQ(stored[1].toLongLong(), 0);
}

TEST_P(TicketingSettingsWindowTest, DuplicatedEstablishmentGetsNewShowsAndTheSourceKeepsItsOwn) {
    if (IsSkipped())
        return;
    Hosted h(db.conn(), services);
    h.select(theatre);
    h.run("ID_Dupliquer");
    ASSERT_EQ(h.form().mode(), "ID_Nouveau");
    EXPECT_EQ(h.form().panel().tag().toString(), "X");
    EXPECT_EQ(h.form().panel().text("BILLETTERIE_etablissement"),
              QString::fromUtf8("Théâtre du Parc"));
    Hosted::type(h.window->productView(), "BILLETTERIE_etablissement", "Salle Pleyel");
    h.run("ID_Enregistrer");
    ASSERT_EQ(services.message.count(), 0) << qPrintable(services.message.lastText());
    const qint64 copy =
        scalar("SELECT Enr FROM BILLETTERIES WHERE BILLETTERIE_etablissement = 'Salle Pleyel'")
            .toLongLong();
    ASSERT_NE(copy, 0);
    EXPECT_EQ(shows(copy), (QStringList{"1 Le Cid", "2 Casse-Noisette"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPECTACLES WHERE BILLETTERIE_id = ? AND Enr IN (?, ?)",
                     {theatre, singleShow, classShow})
                  .toInt(),
              2)
        << "the source's shows stay";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPECTACLES WHERE BILLETTERIE_id = ? AND Enr IN (?, ?)",
                     {copy, singleShow, classShow})
                  .toInt(),
              0);
    EXPECT_EQ(h.form().panel().tag().toString(), QString());

    // The empty row of an unsaved "ID_Nouveau" is no source.
    h.run("ID_Nouveau");
    h.run("ID_Annuler");
    h.select(copy);
    EXPECT_EQ(h.form().mode(), QString());
}

TEST_P(TicketingSettingsWindowTest, DeletedLinesAndRefusalsOfShowsInUse) {
    if (IsSkipped())
        return;
    registration({{"ACTIVITE_id", theatre}, {"ADULTE_formule1", classShow}});
    Hosted h(db.conn(), services);
    h.select(theatre);

    // The establishment is used: no question, nothing deleted.
    QTest::keyClick(h.window->list()->FlexGrid(), Qt::Key_Delete);
    settle();
    ASSERT_EQ(services.message.count(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILLETTERIES WHERE Enr = ?", {theatre}).toInt(), 1);

    // Deleting the line of the show in use is refused at the save, which writes nothing.
    h.run("ID_Modifier");
    QTableWidget* grid = h.window->lines();
    grid->setFocus();
    grid->setCurrentCell(1, 0);
    services.message.answer(MsgAnswer::Ok);
    QTest::keyClick(grid, Qt::Key_Delete);
    settle();
    EXPECT_EQ(h.form().line(1).label(), QString());
    EXPECT_TRUE(h.form().isModified());
    h.typeCell(2, 0, "Tartuffe");
    h.run("ID_Enregistrer");
    EXPECT_TRUE(services.message.lastText().contains("Casse-Noisette"))
        << qPrintable(services.message.lastText());
    EXPECT_EQ(h.form().mode(), "ID_Modifier") << "the edit goes on";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPECTACLES WHERE BILLETTERIE_id = ?", {theatre}).toInt(),
              2)
        << "nothing written";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPECTACLES WHERE BILLETTERIE_libelle = ?", {"Tartuffe"})
                  .toInt(),
              0);

    // Once nothing uses the show, the save deletes it and numbers the lines again.
    db.conn().exec("DELETE FROM ACTIVITES");
    h.run("ID_Enregistrer");
    EXPECT_EQ(h.form().mode(), QString());
    EXPECT_EQ(shows(theatre), (QStringList{"1 Le Cid", "2 Tartuffe"}));

    // Deleting the establishment after its question takes its shows with it.
    h.select(theatre);
    const int asked = services.message.count();
    services.message.answer(MsgAnswer::Ok);
    QTest::keyClick(h.window->list()->FlexGrid(), Qt::Key_Delete);
    settle();
    ASSERT_EQ(services.message.count(), asked + 1);
    EXPECT_EQ(services.message.lastText(),
              QString::fromUtf8("Voulez-vous supprimer l'enregistrement : Théâtre du Parc du ") +
                  core::frenchLocale().toString(QDate(2024, 3, 1), "dd MMM yyyy"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILLETTERIES WHERE Enr = ?", {theatre}).toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPECTACLES WHERE BILLETTERIE_id = ?", {theatre}).toInt(),
              0);
}

TEST_P(TicketingSettingsWindowTest, CurrentEstablishmentsAndReadOnlyUser) {
    if (IsSkipped())
        return;
    const qint64 ended = insert("BILLETTERIES", {{"BILLETTERIE_etablissement", "Ancien"},
                                                 {"BILLETTERIE_date_debut", QDate(2023, 1, 1)},
                                                 {"BILLETTERIE_date_fin", QDate(2024, 3, 14)}});
    const qint64 today = insert("BILLETTERIES", {{"BILLETTERIE_etablissement", "Dernier jour"},
                                                 {"BILLETTERIE_date_debut", QDate(2023, 6, 1)},
                                                 {"BILLETTERIE_date_fin", QDate(2024, 3, 15)}});
    Hosted h(db.conn(), services, true);
    EXPECT_EQ(h.form().rows().rowCount(), 3);
    EXPECT_EQ(h.form().rows().key(0), theatre) << "latest start first";
    h.window->currentOption()->click();
    settle();
    QList<qint64> keys;
    for (int r = 0; r < h.form().rows().rowCount(); ++r) keys << h.form().rows().key(r);
    EXPECT_EQ(keys, (QList<qint64>{theatre, today}));
    EXPECT_FALSE(keys.contains(ended));

    // A user who may only read changes nothing, whichever way.
    for (const char* command : {"ID_Nouveau", "ID_Dupliquer", "ID_Modifier", "ID_Supprimer"}) {
        h.run(command);
        EXPECT_EQ(h.form().mode(), QString()) << command;
    }
    EXPECT_EQ(services.message.count(), 0);
}

QM_ON_EVERY_ENGINE(TicketingSettingsWindowTest);

// On the demonstration folder: a new establishment typed with the keys, one show with its single
// tariff set by a percentage, saved; the list previewed.
TEST(TicketingSettingsDemo, NewEstablishmentWithAShowTypedAndSaved) {
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("demo"));
    core::FakeServices services;
    const app::demo::DemoResult made = app::demo::buildDemoData(folder, services.clock.today());
    ASSERT_TRUE(made.ok) << qPrintable(made.message);
    auto conn = data::Connection::open(data::DataTarget::from(folder));
    Hosted h(*conn, services);
    ASSERT_EQ(h.form().rows().rowCount(), 3);
    ASSERT_TRUE(h.window->grab().save(screenshotPath("billetterie-param-liste.png")));

    h.run("ID_Nouveau");
    ASSERT_EQ(h.tab(), 1);
    ui::PanelView* product = h.window->productView();
    Hosted::type(product, "BILLETTERIE_etablissement", QString::fromUtf8("Salle Molière"));
    Hosted::type(product, "BILLETTERIE_date_debut", "010924");
    EXPECT_EQ(h.form().panel().text("BILLETTERIE_date_debut"), "01/09/2024");
    Hosted::type(product, "BILLETTERIE_date_fin", "300624");
    h.run("ID_Enregistrer");
    EXPECT_EQ(services.message.lastText(), QString::fromUtf8("La date est erronée !"));
    Hosted::type(product, "BILLETTERIE_date_fin", "");
    EXPECT_TRUE(h.band.isEnabled("ID_Enregistrer"));

    h.typeCell(0, 0, QString::fromUtf8("Le Misanthrope"));
    h.typeCell(0, 2, "151024");
    QTableWidget* grid = h.window->lines();
    grid->setCurrentCell(0, 4);
    QTest::keyClick(grid, Qt::Key_Space);  // the "Billetterie" tick
    settle();
    h.run("ID_Suivant");
    ASSERT_EQ(h.form().linesTab(), 2);
    Hosted::type(h.window->tariffView(), "BILLETTERIE_unique_ticket", "24");
    Hosted::type(h.window->tariffView(), "pourcentage1", "25%");
    ASSERT_TRUE(h.window->grab().save(screenshotPath("billetterie-param-tarif.png")));
    h.run("ID_Précédent");
    ASSERT_TRUE(h.window->grab().save(screenshotPath("billetterie-param-fiche.png")));
    h.run("ID_Enregistrer");
    ASSERT_EQ(h.tab(), 0) << qPrintable(services.message.lastText());

    data::Query q = conn->query(
        "SELECT SPECTACLES.BILLETTERIE_libelle, SPECTACLES.BILLETTERIE_date, "
        "SPECTACLES.BILLETTERIE_unique_ticket, SPECTACLES.BILLETTERIE_unique_participation, "
        "SPECTACLES.BILLETTERIE_ligne FROM SPECTACLES INNER JOIN BILLETTERIES ON "
        "BILLETTERIES.Enr = SPECTACLES.BILLETTERIE_id WHERE "
        "BILLETTERIES.BILLETTERIE_etablissement = ?",
        {QString::fromUtf8("Salle Molière")});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QString::fromUtf8("Le Misanthrope"));
    EXPECT_EQ(q.date(QStringLiteral("BILLETTERIE_date")), QDate(2024, 10, 15));
    EXPECT_EQ(q.value(2).toLongLong(), 240000);
    EXPECT_EQ(q.value(3).toLongLong(), 60000);
    EXPECT_EQ(q.value(4).toInt(), 1);
    EXPECT_FALSE(q.next());
    EXPECT_EQ(h.form().rows().rowCount(), 4);

    h.run("ID_Aperçu");
    ASSERT_NE(h.window->preview()->documentLayout(), nullptr);
    EXPECT_EQ(h.tab(), 2);
}

}  // namespace
