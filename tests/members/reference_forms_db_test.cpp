#include <gtest/gtest.h>

#include "core/services/scripted_message_service.h"
#include "members/reference/bodies_form.h"
#include "members/reference/code_usage.h"
#include "members/reference/dependant_kinds_form.h"
#include "members/reference/situation_forms.h"
#include "reference_fixture.h"

using namespace qm;
using namespace qm::members;
using core::MsgAnswer;

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

class ReferenceFormsTest : public test::ReferenceDb {};

TEST_P(ReferenceFormsTest, SituationsAreCreatedEditedAndDeleted) {
    for (const bool spouses : {true, false}) {
        SCOPED_TRACE(spouses ? "spouses" : "children");
        services.message.clear();
        const QString table = spouses ? "CONJOINTS_situation" : "ENFANTS_situation";
        auto form = open(spouses ? SituationsForm::kSpousesId : SituationsForm::kChildrenId);
        EXPECT_EQ(form->rows().rowCount(), 0);

        run(*form, "ID_Nouveau");
        ASSERT_EQ(form->mode(), "ID_Nouveau");
        EXPECT_FALSE(form->isModified());
        type(*form, "SITUATION_id", "3");
        EXPECT_TRUE(form->isModified());
        type(*form, "SITUATION_libelle", "  Marié(e)  ");
        click(*form, "SITUATION_affichage");
        if (!spouses)
            type(*form, "SITUATION_age_maxi", "");  // no upper age
        run(*form, "ID_Enregistrer");
        ASSERT_EQ(services.message.count(), 0) << qPrintable(services.message.lastText());
        EXPECT_TRUE(form->mode().isEmpty());
        ASSERT_EQ(form->rows().rowCount(), 1);
        const qint64 enr = form->selectedKey();
        data::Query q = conn().query("SELECT * FROM " + table + " WHERE Enr = ?", {enr});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.integer("SITUATION_id"), 3);
        EXPECT_EQ(q.text("SITUATION_libelle"), QString::fromUtf8("Marié(e)"));
        EXPECT_EQ(q.integer("SITUATION_affichage"), 1);
        EXPECT_TRUE(q.isNull("SITUATION_delai_carence_vba"));
        if (!spouses) {
            EXPECT_EQ(q.integer("SITUATION_age_mini"), 0) << "an empty minimum admits every age";
            EXPECT_TRUE(q.isNull("SITUATION_age_maxi")) << "an empty maximum is no limit";
        }
        EXPECT_EQ(q.text("Cree_par"), "TEST");

        // Opened again: the sheet shows the row; a change is saved with the edit counted.
        run(*form, "ID_Modifier", enr);
        ASSERT_EQ(form->mode(), "ID_Modifier");
        EXPECT_EQ(form->sheet().text("SITUATION_libelle"), QString::fromUtf8("Marié(e)"));
        EXPECT_TRUE(form->sheet().isChecked("SITUATION_affichage"));
        if (!spouses)
            EXPECT_EQ(form->sheet().text("SITUATION_age_maxi"), "");
        type(*form, "SITUATION_libelle", "Pacsé(e)");
        run(*form, "ID_Enregistrer");
        EXPECT_EQ(scalar("SELECT SITUATION_libelle FROM " + table).toString(),
                  QString::fromUtf8("Pacsé(e)"));
        EXPECT_EQ(scalar("SELECT Modifie_nombre FROM " + table).toInt(), 1);

        // A delete answered Cancel keeps the row; OK removes it.
        run(*form, "ID_Supprimer", enr);
        EXPECT_EQ(services.message.lastText(), "Voulez-vous supprimer l'enregistrement : 3 ?");
        EXPECT_EQ(count("SELECT COUNT(*) FROM " + table), 1);
        services.message.answer(MsgAnswer::Ok);
        run(*form, "ID_Supprimer", enr);
        EXPECT_EQ(count("SELECT COUNT(*) FROM " + table), 0);
        EXPECT_EQ(form->rows().rowCount(), 0);
    }
}

TEST_P(ReferenceFormsTest, ACodeTooLargeForItsColumnIsRefusedAndTheEditGoesOn) {
    auto form = open(SituationsForm::kChildrenId);
    run(*form, "ID_Nouveau");
    type(*form, "SITUATION_id", "300");
    run(*form, "ID_Enregistrer");
    ASSERT_EQ(services.message.count(), 1);
    EXPECT_TRUE(services.message.lastText().startsWith("L'enregistrement ne peut"));
    EXPECT_EQ(form->mode(), "ID_Nouveau");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ENFANTS_situation"), 0);
}

TEST_P(ReferenceFormsTest, DependantKindsCheckTheirCodeAndLabel) {
    auto form = open(DependantKindsForm::kNavigatorId);
    const qint64 first =
        addRow("ENFANTS_a_charge", {{"A_CHARGE_id", 1}, {"A_CHARGE_libelle", "A charge"}});
    form->onQuery();

    struct Case {
        const char* code;
        const char* label;
        const char* message;
    };
    const Case cases[] = {
        {"", "Garde", "Le code est obligatoire"},
        {"1", "Garde", "Le code est déjà utilisé"},
        {"deux", "Garde", "Le code doit être un nombre entier de 0 à 255"},
        {"2", "  ", "Le libellé est obligatoire"},
    };
    run(*form, "ID_Nouveau");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        type(*form, "A_CHARGE_id", QString::fromUtf8(c.code));
        type(*form, "A_CHARGE_libelle", QString::fromUtf8(c.label));
        run(*form, "ID_Enregistrer");
        EXPECT_EQ(services.message.lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(services.message.requests().back().title, QString::fromUtf8("Contrôle"));
        EXPECT_EQ(form->mode(), "ID_Nouveau");
    }
    type(*form, "A_CHARGE_id", "2");
    type(*form, "A_CHARGE_libelle", "Garde alternée");
    const int asked = services.message.count();
    run(*form, "ID_Enregistrer");
    EXPECT_EQ(services.message.count(), asked);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ENFANTS_a_charge"), 2);
    EXPECT_EQ(
        scalar("SELECT A_CHARGE_activites FROM ENFANTS_a_charge WHERE A_CHARGE_id = 2").toInt(), 0);

    // A category keeps its own code; taking another's is refused.
    run(*form, "ID_Modifier", first);
    type(*form, "A_CHARGE_libelle", "A charge totale");
    run(*form, "ID_Enregistrer");
    EXPECT_EQ(services.message.count(), asked);
    run(*form, "ID_Modifier", first);
    type(*form, "A_CHARGE_id", "2");
    run(*form, "ID_Enregistrer");
    EXPECT_EQ(services.message.lastText(), QString::fromUtf8("Le code est déjà utilisé"));
    run(*form, "ID_Annuler");
    EXPECT_TRUE(form->mode().isEmpty());
}

// A code still used by rows of the register is not deleted; the message says how many rows use
// it. A situation code carried by another situation row stays labelled, so it may go.
TEST_P(ReferenceFormsTest, CodesStillUsedAreNotDeleted) {
    addMember("0001");
    addMember("0002");
    const qint64 spouseSituation =
        addRow("CONJOINTS_situation", {{"SITUATION_id", 2}, {"SITUATION_libelle", "Pacsé"}});
    const qint64 childSituation =
        addRow("ENFANTS_situation", {{"SITUATION_id", 5}, {"SITUATION_libelle", "Etudiant"}});
    const qint64 kind =
        addRow("ENFANTS_a_charge", {{"A_CHARGE_id", 1}, {"A_CHARGE_libelle", "A charge"}});
    const qint64 body = addRow("ORGANISMES", {{"ORGANISME_libelle", "Voyages Garonne"}});
    for (const char* m : {"0001", "0002"})
        addRow("CONJOINTS",
               {{"CONJOINT_matricule", m}, {"CONJOINT_annee", 2023}, {"CONJOINT_situation", 2}});
    addRow("ENFANTS", {{"ENFANT_matricule", "0001"},
                       {"ENFANT_annee", 2023},
                       {"ENFANT_situation", 5},
                       {"ENFANT_a_charge", 1}});
    addRow("ACTIVITES", {{"ACTIVITE_matricule", "0001"}, {"ACTIVITE_organisme", body}});
    addRow("VOYAGES", {{"VOYAGE_organisme", body}});

    struct Case {
        int window;
        qint64 row;
        const char* table;
        const char* message;
    };
    const Case cases[] = {
        {SituationsForm::kSpousesId, spouseSituation, "CONJOINTS_situation",
         "Le code 2 est encore utilisé par 2 lignes de conjoints : la suppression ne peut être "
         "effectuée !"},
        {SituationsForm::kChildrenId, childSituation, "ENFANTS_situation",
         "Le code 5 est encore utilisé par 1 ligne d'enfant : la suppression ne peut être "
         "effectuée !"},
        {DependantKindsForm::kNavigatorId, kind, "ENFANTS_a_charge",
         "Le code 1 est encore utilisé par 1 ligne d'enfant : la suppression ne peut être "
         "effectuée !"},
        {BodiesForm::kNavigatorId, body, "ORGANISMES",
         "L'organisme « Voyages Garonne » est encore utilisé par 2 enregistrements (inscriptions "
         "ou produits) : la suppression ne peut être effectuée !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        auto form = open(c.window);
        services.message.answer(MsgAnswer::Ok);  // would confirm, were it asked
        const int asked = services.message.count();
        run(*form, "ID_Supprimer", c.row);
        ASSERT_EQ(services.message.count(), asked + 1) << "refused before any question";
        EXPECT_EQ(services.message.lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.table)), 1);
    }

    // Another row with code 2: the spouses keep a label, the first row may go.
    addRow("CONJOINTS_situation", {{"SITUATION_id", 2}, {"SITUATION_libelle", "PACS"}});
    auto form = open(SituationsForm::kSpousesId);
    services.message.answer(MsgAnswer::Ok);
    run(*form, "ID_Supprimer", spouseSituation);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CONJOINTS_situation WHERE Enr = ?", {spouseSituation}),
              0);
}

TEST(BodyKeyColumns, AreFoundInTheCatalogue) {
    QStringList found;
    for (const KeyColumn& k : bodyKeyColumns()) found << k.table + "." + k.column;
    for (const char* expected : {"ACTIVITES.ACTIVITE_organisme", "ACD.ACD_organisme",
                                 "VE.VE_organisme", "VOYAGES.VOYAGE_organisme"})
        EXPECT_TRUE(found.contains(QString::fromUtf8(expected))) << expected;
    for (const QString& f : found)
        EXPECT_FALSE(f.contains("_log.")) << qPrintable(f) << ": an audit copy counts twice";
}

TEST_P(ReferenceFormsTest, BodyClausesShowTheFieldsOfTheirKind) {
    auto form = open(BodiesForm::kNavigatorId);
    run(*form, "ID_Nouveau");
    ui::Panel& sheet = form->sheet();
    const auto shown = [&sheet](const char* key) { return sheet.require(key).isVisible(); };
    for (int n = 1; n <= BodiesForm::kClauses; ++n)
        EXPECT_FALSE(
            sheet.require(QStringLiteral("ORGANISME_tourisme_jours%1").arg(n)).isVisible());

    // Only the first clause offers "Plus de".
    ASSERT_TRUE(sheet.userOpenList(&sheet.require("ORGANISME_tourisme_clause1")));
    EXPECT_EQ(sheet.require("ORGANISME_tourisme_clause1").entryCaptions(),
              QStringList({"", "Plus de", "De", "Le jour"}));
    ASSERT_TRUE(sheet.userOpenList(&sheet.require("ORGANISME_tourisme_clause2")));
    EXPECT_EQ(sheet.require("ORGANISME_tourisme_clause2").entryCaptions(),
              QStringList({"", "De", "Le jour"}));

    type(*form, "ORGANISME_libelle", "Voyages Garonne");
    click(*form, "ORGANISME_tourisme");
    EXPECT_TRUE(sheet.require("ORGANISME_tourisme").isExpanded());
    choose(*form, "ORGANISME_tourisme_clause1", "Plus de");
    EXPECT_TRUE(shown("ORGANISME_tourisme_jours1"));
    EXPECT_FALSE(shown("ORGANISME_tourisme_de1"));
    EXPECT_TRUE(shown("ORGANISME_tourisme_montant1"));
    type(*form, "ORGANISME_tourisme_jours1", "30");
    type(*form, "ORGANISME_tourisme_montant1", "10 %");
    // Switching to "De" empties and hides the days.
    choose(*form, "ORGANISME_tourisme_clause1", "De");
    EXPECT_FALSE(shown("ORGANISME_tourisme_jours1"));
    EXPECT_EQ(sheet.text("ORGANISME_tourisme_jours1"), "");
    EXPECT_TRUE(shown("ORGANISME_tourisme_de1"));
    type(*form, "ORGANISME_tourisme_de1", "8");
    type(*form, "ORGANISME_tourisme_a1", "29");
    choose(*form, "ORGANISME_tourisme_clause2", "Le jour");
    type(*form, "ORGANISME_tourisme_montant2", "100 %");
    choose(*form, "ORGANISME_tourisme_clause2", "");  // cleared again: its amount goes
    run(*form, "ID_Enregistrer");
    ASSERT_EQ(services.message.count(), 0) << qPrintable(services.message.lastText());

    const qint64 enr = form->selectedKey();
    data::Query q = conn().query("SELECT * FROM ORGANISMES WHERE Enr = ?", {enr});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("ORGANISME_tourisme_clause1"), "De");
    EXPECT_EQ(q.integer("ORGANISME_tourisme_jours1"), 0);
    EXPECT_EQ(q.integer("ORGANISME_tourisme_de1"), 8);
    EXPECT_EQ(q.integer("ORGANISME_tourisme_a1"), 29);
    EXPECT_EQ(q.text("ORGANISME_tourisme_montant1"), "10 %");
    EXPECT_TRUE(q.isNull("ORGANISME_tourisme_clause2"));
    EXPECT_TRUE(q.isNull("ORGANISME_tourisme_montant2"));
    EXPECT_EQ(q.integer("ORGANISME_tourisme_de2"), 0);
    EXPECT_EQ(q.integer("ORGANISME_tourisme"), 1);

    // Loaded again: the kind shows its own fields, days at 0 empty; a view opens no list.
    run(*form, "ID_Visualiser", enr);
    EXPECT_EQ(sheet.text("ORGANISME_tourisme_clause1"), "De");
    EXPECT_FALSE(shown("ORGANISME_tourisme_jours1"));
    EXPECT_TRUE(shown("ORGANISME_tourisme_a1"));
    EXPECT_EQ(sheet.text("ORGANISME_tourisme_jours2"), "");
    EXPECT_FALSE(shown("ORGANISME_tourisme_montant2"));
    EXPECT_FALSE(sheet.userOpenList(&sheet.require("ORGANISME_tourisme_clause1")));
    EXPECT_TRUE(sheet.userBeginEdit(&sheet.require("ORGANISME_libelle")).cancel);

    // The name is required.
    run(*form, "ID_Modifier", enr);
    type(*form, "ORGANISME_libelle", "");
    run(*form, "ID_Enregistrer");
    EXPECT_EQ(services.message.lastText(), QString::fromUtf8("Le libellé est obligatoire"));
    EXPECT_EQ(form->mode(), "ID_Modifier");
}

TEST_P(ReferenceFormsTest, AReadOnlyUserOnlyLooks) {
    const qint64 enr = addRow("ORGANISMES", {{"ORGANISME_libelle", "Parc"}});
    auto form = open(BodiesForm::kNavigatorId);
    form->setReadOnlyUser(true);
    services.message.answer(MsgAnswer::Ok);
    for (const char* command : {"ID_Nouveau", "ID_Modifier", "ID_Supprimer"}) {
        run(*form, command, enr);
        EXPECT_TRUE(form->mode().isEmpty()) << command;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM ORGANISMES"), 1);
    run(*form, "ID_Visualiser", enr);
    EXPECT_EQ(form->mode(), "ID_Visualiser");
    EXPECT_EQ(form->sheet().text("ORGANISME_libelle"), "Parc");
}

QM_ON_EVERY_ENGINE(ReferenceFormsTest);

}  // namespace
