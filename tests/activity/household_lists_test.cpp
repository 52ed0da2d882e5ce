#include "activity/household_lists.h"

#include "sheet_fixture.h"

namespace qm::activity::test {
namespace {

class HouseholdListsTest : public ActivityTest {
protected:
    // A drop-down item of the member sheet, as it is when the sheet has emptied its list.
    ui::PanelItem& dropDown(const QString& key) {
        ui::PanelItem* item = panel.add(ui::ItemType::DropDownList, key);
        return *item;
    }
    static QStringList keys(const ui::PanelItem& item) {
        QStringList out;
        for (ui::PanelItem* entry : item.subItems()) {
            EXPECT_EQ(entry->itemType(), ui::ItemType::ListEntry);
            out << entry->key();
        }
        return out;
    }
    void situation(const QString& table, int id, const QString& label, const QVariant& min = {},
                   const QVariant& max = {}) {
        QVariantMap row{{"SITUATION_id", id}, {"SITUATION_libelle", label}};
        if (table == QLatin1String("ENFANTS_situation")) {
            row.insert("SITUATION_age_mini", min);
            row.insert("SITUATION_age_maxi", max);
        }
        insert(table, row);
    }
    ui::Panel panel;
};
QM_ON_EVERY_ENGINE(HouseholdListsTest);

TEST_P(HouseholdListsTest, FirstNamesAndNationalitiesOnceEachInOrder) {
    // The fixture's household: spouse Marie, children Léa and Hugo.
    insert("OD", {{"OD_matricule", "M002"}, {"OD_nom", "B"}, {"OD_nationalite", "Portugaise"}});
    insert("OD", {{"OD_matricule", "M003"}, {"OD_nom", "C"}, {"OD_nationalite", "Française"}});
    insert("OD", {{"OD_matricule", "M004"}, {"OD_nom", "D"}, {"OD_nationalite", "Française"}});
    insert("CONJOINTS", {{"CONJOINT_matricule", "M002"}, {"CONJOINT_prenoms", "Marie"}});
    insert("CONJOINTS", {{"CONJOINT_matricule", "M003"}, {"CONJOINT_prenoms", "Anne"}});
    insert("CONJOINTS", {{"CONJOINT_matricule", "M004"}, {"CONJOINT_nom", "SANS"}});
    insert("ENFANTS", {{"ENFANT_matricule", "M002"}, {"ENFANT_prenoms", "Hugo"}});

    ui::PanelItem& spouses = dropDown("CONJOINT_prenoms");
    spouses.addEntry("déjà là");
    FillSpouseFirstNames(db.conn(), spouses);
    EXPECT_EQ(spouses.entryCaptions(), QStringList({"déjà là", "Anne", "Marie"}))
        << "added after what the list holds; no entry for the spouse without a first name";
    EXPECT_EQ(keys(spouses), QStringList({"", "", ""}));

    ui::PanelItem& children = dropDown("ENFANT_prenoms1");
    FillChildFirstNames(db.conn(), children);
    EXPECT_EQ(children.entryCaptions(), QStringList({"Hugo", "Léa"}));

    ui::PanelItem& nationalities = dropDown("CONJOINT_nationalite");
    FillNationalities(db.conn(), nationalities);
    EXPECT_EQ(nationalities.entryCaptions(), QStringList({"Française", "Portugaise"}));
}

TEST_P(HouseholdListsTest, SituationsAndKindsCarryTheirNumberAsKey) {
    situation("CONJOINTS_situation", 2, "Pacsé(e)");
    situation("CONJOINTS_situation", 1, "Marié(e)");
    insert("ENFANTS_a_charge", {{"A_CHARGE_id", 3}, {"A_CHARGE_libelle", "Garde alternée"}});
    insert("ENFANTS_a_charge", {{"A_CHARGE_id", 1}, {"A_CHARGE_libelle", "A charge"}});

    ui::PanelItem& spouse = dropDown("CONJOINT_situation");
    FillSpouseSituations(db.conn(), spouse);
    EXPECT_EQ(spouse.entryCaptions(), QStringList({"Marié(e)", "Pacsé(e)"}));
    EXPECT_EQ(keys(spouse), QStringList({"1", "2"}));

    ui::PanelItem& kinds = dropDown("ENFANT_a_charge1");
    FillDependantKinds(db.conn(), kinds);
    EXPECT_EQ(kinds.entryCaptions(), QStringList({"A charge", "Garde alternée"}));
    EXPECT_EQ(keys(kinds), QStringList({"1", "3"}));

    ui::PanelItem& empty = dropDown("ENFANT_situation1");
    FillChildSituations(db.conn(), empty, "01/01/2020", "01/01/2024");
    EXPECT_EQ(empty.subItemCount(), 0) << "no situation: the list stays empty";
}

TEST_P(HouseholdListsTest, ChildSituationsFollowTheAgeAtTheReferenceDate) {
    situation("ENFANTS_situation", 1, "Nourrisson", 0, 2);
    situation("ENFANTS_situation", 2, "Scolarisé", 3, 5);
    situation("ENFANTS_situation", 3, "Etudiant", 5, QVariant());
    situation("ENFANTS_situation", 4, "Sans âge minimum", QVariant(), 99);
    situation("ENFANTS_situation", 5, "Adolescent", 6, 17);

    struct Case {
        const char* birth;
        const char* reference;
        int age;
        QStringList offered;
    } cases[] = {
        // Five years and eleven months: 5.
        {"01/02/2019", "01/01/2025", 5, {"Scolarisé", "Etudiant"}},
        {"02/01/2019", "01/01/2025", 5, {"Scolarisé", "Etudiant"}},
        {"01/01/2019", "01/01/2025", 6, {"Etudiant", "Adolescent"}},
        // Under one year, or a date that does not read: 0.
        {"15/06/2024", "01/01/2025", 0, {"Nourrisson"}},
        {"", "01/01/2025", 0, {"Nourrisson"}},
        {"01/01/2019", "32/13/2025", 0, {"Nourrisson"}},
        // Born after the reference date.
        {"01/01/2026", "01/01/2025", 0, {"Nourrisson"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(childSituationAge(c.birth, c.reference), c.age) << c.birth << " " << c.reference;
        ui::PanelItem& item = dropDown(QStringLiteral("ENFANT_situation%1").arg(++n));
        FillChildSituations(db.conn(), item, c.birth, c.reference);
        EXPECT_EQ(item.entryCaptions(), c.offered) << c.birth << " " << c.reference;
    }
}

}  // namespace
}  // namespace qm::activity::test
