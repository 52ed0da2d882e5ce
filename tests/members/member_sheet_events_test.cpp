// What the member sheet does while the user types: tidying, sections, album, header, the incomes
// of another year, and the organisation's personalisation.
#include "members/member_sheet_events.h"

#include "member_fixture.h"
#include "members/member_sheet.h"
#include "ui/model/panel/item_types.h"

namespace qm::test {
namespace {

using members::CommitContext;

class MemberSheetEvents : public MembersDb {
protected:
    // A value typed by the user into an item and committed.
    QString commit(const QString& key, const QString& typed) {
        ui::PanelItem& item = sheet->require(key);
        item.setValue(typed, ui::Origin::User);
        members::tidyCommittedValue(*sheet, item, {settings, at, at, &album});
        return item.text();
    }

    QDate at{2024, 1, 1};
    ui::Panel album, statusBar;
};
QM_ON_EVERY_ENGINE(MemberSheetEvents);

TEST_P(MemberSheetEvents, CommittedValuesAreTidiedByKey) {
    members::buildAlbumPanel(album);
    struct Case {
        const char* key;
        const char* typed;
        const char* expected;
        bool uppercaseFirstNames;
    };
    const Case cases[] = {
        {"OD_date_naissance", "010524", "01/05/2024", false},
        {"OD_date_entree", "31/02/2024", "", false},
        {"OD_cdd_debut", " 010524 ", "010524", false},  // no "date" in the key: only trimmed
        {"REVENU_imposable", "1200*12", "14400", false},
        {"REVENU_parts_fiscales", "2,5", "2,5", false},
        {"REVENU_imposable", "", "", false},
        {"REVENU_af", " 1200*12 ", "1200*12", false},  // not an amount typed as arithmetic
        {"CONJOINT_nom", "dupont", "DUPONT", false},
        {"OD_residence_commune", "l'union", "L'UNION", false},
        {"OD_prenoms", "jean marc", "Jean Marc", false},
        {"OD_prenoms", "jean marc", "JEAN MARC", true},
        {"ENFANT_nom3", "petit", "PETIT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        settings.uppercaseFirstNames = c.uppercaseFirstNames;
        EXPECT_EQ(commit(c.key, c.typed), c.expected);
    }
    // The age beside a birth date, counted at the period start; none after it.
    set("OD_date_naissance", "");
    commit("OD_date_naissance", "15/06/1980");
    EXPECT_EQ(sheet->require("OD_age_exact").caption(), "43 ans 6 mois 17 jours");
    EXPECT_TRUE(sheet->require("OD_age_exact").isVisible());
    commit("OD_date_naissance", "02/01/2024");
    EXPECT_EQ(sheet->require("OD_age_exact").caption(), "");
}

TEST_P(MemberSheetEvents, AlbumFollowsTheChildrenAndShowsWhoIsClicked) {
    members::buildAlbumPanel(album);
    tick("ConjointOuiNon");
    tick("OD_enfants");
    set("NombreEnfants", "3");
    set("OD_photo", " moi.jpg ");
    set("CONJOINT_photo", "elle.jpg");
    set("ENFANT_prenoms1", "Léa");
    set("ENFANT_photo1", "lea.jpg");
    set("ENFANT_photo3", "tom.jpg");
    members::resetAlbum(*sheet, album);
    ui::PanelItem& child = album.require("Enfant");
    EXPECT_TRUE(album.require("Conjoint").isVisible());
    EXPECT_EQ(child.caption(), QString::fromUtf8("Enfant : Léa   "));

    // First names of child 3 typed while child 2 has none: entries 1 and 3 only.
    commit("ENFANT_prenoms3", "tom");
    EXPECT_EQ(child.entryCaptions(),
              QStringList({QString::fromUtf8("Enfant : Léa"), "Enfant : Tom"}));
    EXPECT_EQ(child.subItem(2)->key(), "Enfant3");

    EXPECT_EQ(members::albumClick(*sheet, album, "Conjoint"), "elle.jpg");
    EXPECT_EQ(members::albumClick(*sheet, album, "OD"), "moi.jpg");
    // The item itself shows the child its caption names; an entry the child of its key.
    EXPECT_EQ(members::albumClick(*sheet, album, "Enfant"), "lea.jpg");
    EXPECT_EQ(members::albumClick(*sheet, album, "Enfant3"), "tom.jpg");
    EXPECT_EQ(child.caption(), "Enfant : Tom   ");
    EXPECT_TRUE(album.isChecked("Enfant"));
    EXPECT_FALSE(album.isChecked("OD"));
    EXPECT_EQ(members::albumPhotoName(*sheet, album), "tom.jpg");
}

TEST_P(MemberSheetEvents, SectionsAndChildGroupsOpenAsTheirCountSays) {
    set("NombreEnfants", "3");
    members::showSection(*sheet, "Enfants", true);
    EXPECT_TRUE(sheet->require("Enfants").isExpanded());
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(sheet->require("ENFANT" + QString::number(n)).isVisible(), n <= 3) << n;
    members::showChildGroups(*sheet, members::childCountOf("15"));
    EXPECT_TRUE(sheet->require("ENFANT10").isVisible());
    members::showChildGroups(*sheet, members::childCountOf("2.5"));
    EXPECT_FALSE(sheet->require("ENFANT3").isVisible());
    members::showSection(*sheet, "Enfants", false);
    EXPECT_FALSE(sheet->require("Enfants").isVisible());

    // The header: the number alone has no dash; both marks when both types are ticked.
    set("OD_matricule", "000123");
    members::rebuildHeader(*sheet, *typePanel, "Saisonnier");
    EXPECT_EQ(sheet->require("ID").caption(), " 000123");
    set("OD_genre", "Madame");
    set("OD_prenoms", "Sophie");
    set("OD_nom", "MARTIN");
    typePanel->setChecked("OD_interim", true);
    members::rebuildHeader(*sheet, *typePanel, "Saisonnier");
    EXPECT_EQ(sheet->require("ID").caption(), " Madame Sophie MARTIN - 000123 [Saisonnier]");
}

TEST_P(MemberSheetEvents, IncomesOfAnotherYearReplaceTheShownOnes) {
    member("0001");
    insertRow(conn(), "REVENUS",
              {{"REVENU_matricule", "0001"},
               {"REVENU_annee", 2023},
               {"REVENU_imposable", 0},
               {"REVENU_impot", 0},
               {"REVENU_fiscaux_ref", QVariant::fromValue(core::Money::fromCents(3100000))},
               {"REVENU_2revenus", true}});
    members::showIncomesOfYear(conn(), *sheet, "0001", "2023");
    EXPECT_EQ(sheet->text("REVENU_imposable"), "");
    EXPECT_EQ(sheet->text("REVENU_impot"), "0");
    EXPECT_EQ(sheet->text("REVENU_fiscaux_ref"), "31000");
    EXPECT_TRUE(sheet->isChecked("REVENU_2revenus"));

    // A year without a row empties every income item but the year.
    members::showIncomesOfYear(conn(), *sheet, "0001", "2022");
    EXPECT_EQ(sheet->text("REVENU_fiscaux_ref"), "");
    EXPECT_FALSE(sheet->isChecked("REVENU_2revenus"));
    EXPECT_EQ(sheet->text("REVENU_annee"), "2022");
}

TEST_P(MemberSheetEvents, PersonalisationFollowsTheOrganisationsSettings) {
    for (const char* key : {"actifs", "retraités", "préretraités", "intérim", "extérieurs"})
        statusBar.add(ui::ItemType::OptionToggle, QString::fromUtf8(key), QString::fromUtf8(key));
    conn().exec("UPDATE LICENCE SET REVENU_rci = 1");
    insertRow(conn(), "OPTIONS", {{"OD_personnalisation", false}});
    settings.interimCaption = "Saisonnier";

    // An untouched row hides nothing; the income item hidden by LICENCE is.
    members::personaliseMemberSheet(conn(), *sheet, *typePanel, statusBar, settings);
    EXPECT_FALSE(sheet->require("REVENU_rci").isVisible());
    EXPECT_TRUE(sheet->require("OD_photo").isVisible());
    EXPECT_TRUE(sheet->require("OD_date_retraite").isVisible());
    EXPECT_EQ(statusBar.require(QString::fromUtf8("intérim")).caption(), "Saisonniers");
    EXPECT_EQ(typePanel->require("OD_interim").caption(), "Saisonnier");

    conn().exec(
        "UPDATE OPTIONS SET OD_personnalisation = 1, OD_photo = 0, OD_date_retraite = 0, "
        "OD_interim = 0, OD_exterieur = 1, CONJOINT_matricule2 = 0, ENFANT_photo = 0, "
        "OD_nouveau = 1, OD_date_naissance = 1, PRERETRAITE_bouton_caption = 'Cessation'");
    newSheets();
    members::personaliseMemberSheet(conn(), *sheet, *typePanel, statusBar, settings);
    EXPECT_FALSE(sheet->require("OD_photo").isVisible());
    EXPECT_FALSE(sheet->require("OD_date_retraite").isVisible());
    EXPECT_FALSE(statusBar.require(QString::fromUtf8("retraités")).isVisible());
    EXPECT_FALSE(typePanel->require("OD_interim").isVisible());
    EXPECT_FALSE(statusBar.require(QString::fromUtf8("intérim")).isVisible());
    EXPECT_TRUE(typePanel->require("OD_exterieur").isVisible());
    // The spouse's number goes with the line that introduces it.
    const ui::PanelItem& number = sheet->require("CONJOINT_matricule2");
    EXPECT_FALSE(number.isVisible());
    EXPECT_FALSE(sheet->at(number.position() - 1)->isVisible());
    EXPECT_FALSE(sheet->require("ENFANT_photo10").isVisible());
    EXPECT_TRUE(sheet->require("OD_nouveau").isVisible());  // shown only this way
    EXPECT_EQ(statusBar.require(QString::fromUtf8("préretraités")).caption(), "Cessation");
    EXPECT_EQ(sheet->require("OD_date_preretraite").caption(), "Date Cessation :\t");
    EXPECT_EQ(sheet->require("REVENU_impot_justifie").caption(),
              QString::fromUtf8(" Impôt Jusfifié"));
}

}  // namespace
}  // namespace qm::test
