#include <gtest/gtest.h>

#include "core/services/clock.h"
#include "core/services/scripted_message_service.h"
#include "members/reference/reference_years_form.h"
#include "reference_fixture.h"
#include "rules/family.h"

using namespace qm;
using namespace qm::members;

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

class ReferenceYearsTest : public test::ReferenceDb {
protected:
    void SetUp() override {
        ReferenceDb::SetUp();
        if (IsSkipped())
            return;
        // Three households of 2023: one member left in 2023, one at the end of June.
        addMember("0001");
        addMember("0002", QDate(2023, 6, 30));
        addMember("0003", QDate(2023, 7, 1));
        for (const char* m : {"0001", "0002", "0003"})
            addRow("CONJOINTS", {{"CONJOINT_matricule", m},
                                 {"CONJOINT_annee", 2023},
                                 {"CONJOINT_prenoms", "Sophie"},
                                 {"CONJOINT_situation", 1},
                                 {"CONJOINT_identite", "pièce"}});
        addRow("ENFANTS", {{"ENFANT_matricule", "0001"},
                           {"ENFANT_annee", 2023},
                           {"ENFANT_prenoms", "Léa"},
                           {"ENFANT_date_naissance", QDate(2012, 4, 2)},
                           {"ENFANT_a_charge", 1},
                           {"ENFANT_non_actif", true}});
        addRow("ENFANTS", {{"ENFANT_matricule", "0001"},
                           {"ENFANT_annee", 2023},
                           {"ENFANT_prenoms", "Hugo"},
                           {"ENFANT_date_naissance", QDate(2003, 1, 9)}});
        addRow("ENFANTS", {{"ENFANT_matricule", "0003"},
                           {"ENFANT_annee", 2023},
                           {"ENFANT_prenoms", "Tom"},
                           {"ENFANT_date_naissance", QDate(2015, 5, 5)}});
        form = open(ReferenceYearsForm::kNavigatorId);
    }

    // A new reference year typed into the sheet, the rollover box as the sheet starts it.
    void newYear(const char* start, const char* end, const char* year) {
        run(*form, "ID_Nouveau");
        ASSERT_TRUE(form->sheet().isChecked("creation_tables_ad"));
        type(*form, "REFERENCE_date_debut", QString::fromUtf8(start));
        type(*form, "REFERENCE_date_fin", QString::fromUtf8(end));
        type(*form, "REFERENCE_annee", QString::fromUtf8(year));
    }
    qint64 rowsOf(const char* table, const char* column, int year) {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                         .arg(QString::fromUtf8(table), QString::fromUtf8(column)),
                     {year});
    }

    std::unique_ptr<LookupTableForm> form;
};

TEST_P(ReferenceYearsTest, RolloverCopiesTheHouseholdsOnceWithTheReferenceRow) {
    newYear("01/01/2025", "31/12/2025", "2024");
    type(*form, "annee_precedente", "2023");
    type(*form, "date_sortie", "30/06/2023");
    type(*form, "date_enfant_mini", "01/01/2005");
    run(*form, "ID_Enregistrer");
    ASSERT_EQ(services.message.count(), 0) << qPrintable(services.message.lastText());
    EXPECT_EQ(count("SELECT COUNT(*) FROM REFERENCES_ir"), 1);

    // The member who left on the limit day is left out, the one who left the day after is kept;
    // children born before the minimum stay behind.
    data::Query spouses = conn().query(
        "SELECT CONJOINT_matricule, CONJOINT_prenoms, CONJOINT_situation, CONJOINT_identite "
        "FROM CONJOINTS WHERE CONJOINT_annee = 2024 ORDER BY CONJOINT_matricule");
    QStringList copied;
    while (spouses.next()) {
        copied << spouses.text("CONJOINT_matricule");
        EXPECT_EQ(spouses.text("CONJOINT_prenoms"), "Sophie");
        EXPECT_EQ(spouses.integer("CONJOINT_situation"), 1);
        EXPECT_TRUE(spouses.isNull("CONJOINT_identite")) << "the identity is the year's own";
    }
    EXPECT_EQ(copied, QStringList({"0001", "0003"}));
    data::Query children = conn().query(
        "SELECT ENFANT_prenoms, ENFANT_a_charge, ENFANT_non_actif FROM ENFANTS "
        "WHERE ENFANT_annee = 2024 ORDER BY ENFANT_prenoms");
    ASSERT_TRUE(children.next());
    EXPECT_EQ(children.text("ENFANT_prenoms"), QString::fromUtf8("Léa"));
    EXPECT_EQ(children.integer("ENFANT_a_charge"), 1);
    EXPECT_EQ(children.integer("ENFANT_non_actif"), 1);
    ASSERT_TRUE(children.next());
    EXPECT_EQ(children.text("ENFANT_prenoms"), "Tom");
    EXPECT_FALSE(children.next());
    EXPECT_EQ(rowsOf("CONJOINTS", "CONJOINT_annee", 2023), 3) << "the source year is unchanged";

    // The second time for the same year: refused, nothing written.
    newYear("01/01/2026", "31/12/2026", "2024");
    type(*form, "annee_precedente", "2023");
    run(*form, "ID_Enregistrer");
    EXPECT_EQ(services.message.lastText(),
              QString::fromUtf8("La création des tables a déjà été effectué pour 2024 !"));
    EXPECT_EQ(services.message.requests().back().title, QString::fromUtf8("Contrôle"));
    EXPECT_EQ(form->mode(), "ID_Nouveau");
    EXPECT_EQ(count("SELECT COUNT(*) FROM REFERENCES_ir"), 1);
    EXPECT_EQ(rowsOf("CONJOINTS", "CONJOINT_annee", 2024), 2);
    EXPECT_EQ(rowsOf("ENFANTS", "ENFANT_annee", 2024), 2);

    // The box unticked, the row alone is saved.
    click(*form, "creation_tables_ad");
    run(*form, "ID_Enregistrer");
    EXPECT_EQ(count("SELECT COUNT(*) FROM REFERENCES_ir"), 2);
    EXPECT_EQ(rowsOf("ENFANTS", "ENFANT_annee", 2024), 2);
}

TEST_P(ReferenceYearsTest, AYearHoldingSpousesOnlyIsNotRolledOverAgain) {
    addRow("CONJOINTS", {{"CONJOINT_matricule", "0001"}, {"CONJOINT_annee", 2024}});
    newYear("01/01/2025", "", "2024");
    type(*form, "annee_precedente", "2023");
    run(*form, "ID_Enregistrer");
    EXPECT_EQ(services.message.lastText(),
              QString::fromUtf8("La création des tables a déjà été effectué pour 2024 !"));
    EXPECT_EQ(rowsOf("CONJOINTS", "CONJOINT_annee", 2024), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM REFERENCES_ir"), 0);
}

TEST_P(ReferenceYearsTest, RolloverInputsAreChecked) {
    struct Case {
        const char* year;
        const char* source;
        const char* exit;
        const char* birth;
        const char* message;
        const char* key;
    };
    const Case cases[] = {
        {"", "2023", "", "", "L'année de référence de l'IR est obligatoire !", "REFERENCE_annee"},
        {"2024", "", "", "", "L'année précédente de référence de l'IR est erronée !",
         "annee_precedente"},
        {"2024", "2019", "", "", "L'année précédente de référence de l'IR n'existe pas !",
         "annee_precedente"},
        {"2024", "2023", "31/02/2023", "", "La date de sortie de l'OD est erronée !",
         "date_sortie"},
        {"2024", "2023", "", "demain",
         "La date de naissance de prise en compte des enfants est erronée !", "date_enfant_mini"},
    };
    newYear("01/01/2025", "", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The items as typed: a date that does not read stays as it is for the check.
        form->sheet().setValue("REFERENCE_annee", QString::fromUtf8(c.year));
        form->sheet().setValue("annee_precedente", QString::fromUtf8(c.source));
        form->sheet().setValue("date_sortie", QString::fromUtf8(c.exit));
        form->sheet().setValue("date_enfant_mini", QString::fromUtf8(c.birth));
        const std::optional<core::CheckFailure> failure = form->onControle();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->message, QString::fromUtf8(c.message));
        EXPECT_EQ(failure->focusKey, QString::fromUtf8(c.key));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM REFERENCES_ir"), 0);
}

TEST_P(ReferenceYearsTest, StartDatesAreUniqueAndOverlapsWarnAndResolveToTheLatestStart) {
    addRow("REFERENCES_ir", {{"REFERENCE_date_debut", QDate(2024, 1, 1)},
                             {"REFERENCE_date_fin", QDate(2024, 12, 31)},
                             {"REFERENCE_annee", 2022}});
    form->onQuery();
    const qint64 existing = form->selectedKey();

    newYear("01/01/2024", "", "2023");
    click(*form, "creation_tables_ad");
    run(*form, "ID_Enregistrer");
    EXPECT_EQ(services.message.lastText(), QString::fromUtf8("Le code est déjà utilisé"));
    type(*form, "REFERENCE_date_debut", "");
    run(*form, "ID_Enregistrer");
    EXPECT_EQ(services.message.lastText(), QStringLiteral("Le code est obligatoire"));

    // A period that starts inside another: saved, with the warning once it is.
    type(*form, "REFERENCE_date_debut", "010724");
    EXPECT_EQ(form->sheet().text("REFERENCE_date_debut"), "01/07/2024") << "completed as a date";
    run(*form, "ID_Enregistrer");
    EXPECT_EQ(count("SELECT COUNT(*) FROM REFERENCES_ir"), 2);
    EXPECT_TRUE(form->mode().isEmpty());
    EXPECT_TRUE(services.message.lastText().startsWith("Attention : cette période chevauche"))
        << qPrintable(services.message.lastText());
    EXPECT_TRUE(services.message.lastText().contains(
        QString::fromUtf8("du 01/01/2024 au 31/12/2024 (année de référence 2022)")));

    // Saving the older row again keeps its own start date and says it overlaps too.
    const int asked = services.message.count();
    run(*form, "ID_Modifier", existing);
    EXPECT_FALSE(form->sheet().isChecked("creation_tables_ad"));
    type(*form, "REFERENCE_annee", "2022");
    run(*form, "ID_Enregistrer");
    EXPECT_EQ(services.message.count(), asked + 1);
    EXPECT_TRUE(form->mode().isEmpty());

    // A date of both periods takes the year of the one that starts last, whatever the order of
    // the rows; before it the older period answers.
    core::FixedClock clock(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
    EXPECT_EQ(rules::referenceYearOf(conn(), clock, "15/09/2024"), "2023");
    EXPECT_EQ(rules::referenceYearOf(conn(), clock, "15/03/2024"), "2022");
}

QM_ON_EVERY_ENGINE(ReferenceYearsTest);

}  // namespace
