#include <gtest/gtest.h>

#include "member_fixture.h"
#include "members/member_checks.h"
#include "members/member_record.h"
#include "members/member_sheet.h"
#include "members/member_years.h"

using namespace qm::members;

namespace {

class MemberChecks : public qm::test::MembersDb {
protected:
    // A sheet that passes every check.
    void validSheet() {
        set("OD_matricule", "000123");
        set("OD_nom", "MARTIN");
        set("OD_prenoms", "Sophie");
        set("OD_genre", "Madame");
    }
    MemberCheck check(qint64 editedEnr = 0, const MemberRecord* loaded = nullptr) {
        return checkMemberSheet(conn(), *sheet, *typePanel,
                                {settings, QDate(2024, 1, 1), editedEnr, loaded});
    }
};
QM_ON_EVERY_ENGINE(MemberChecks);

TEST_P(MemberChecks, FirstFailingCheckNamesItsItemAndSection) {
    member("000777");
    const struct {
        const char* key;
        const char* value;
        const char* message;
        const char* focus;
        const char* section;
    } cases[] = {
        {"OD_matricule", "", "Le code est obligatoire", "OD_matricule", ""},
        {"OD_matricule", "000777", "Le code est déjà utilisé", "OD_matricule", ""},
        {"OD_nom", "", "Le nom est obligatoire", "OD_nom", ""},
        {"OD_genre", "", "Le titre est obligatoire", "OD_genre", ""},
        // Typed instead of chosen, it would be saved as no title.
        {"OD_genre", "-Pierre", "Le titre est obligatoire", "OD_genre", ""},
        {"OD_date_entree_societe", "01/06/2020",
         "La date d'entrée CE est inférieure à la date d'entrée Société !", "OD_date_entree", ""},
        {"OD_date_naissance", "abc", "La date de naissance est obligatoire", "OD_date_naissance",
         "Etat civil"},
        {"OD_date_naissance", "02/01/2008", "L'age de l'ouvrant-droits est erroné",
         "OD_date_naissance", "Etat civil"},
        {"OD_cdd_fin", "31/02/2024", "La date est erronée !", "OD_cdd_fin", "Entrée/Sortie"},
        {"OD_rib_compte", "12345678901", "La clé RIB du Compte bancaire est erronée !",
         "OD_rib_cle", ""},
        {"OD_iban_code", "FR76 3000 6000 0112 3456 7890 180",
         "Le code IBAN du Compte bancaire est erroné !", "OD_iban_code", "RIB"},
        {"OD_iban_bic", "BNP", "Le code BIC du Compte bancaire est erroné !", "OD_iban_bic", "RIB"},
        {"OD_mutuelle_nombre", "300", "", "OD_mutuelle_nombre", "Mutuelle"},
    };
    settings.ageMin = 16;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        newSheets();
        validSheet();
        set("OD_date_entree", "01/01/2020");
        set(c.key, QString::fromUtf8(c.value));
        const MemberCheck result = check();
        if (*c.message)
            EXPECT_EQ(result.message, QString::fromUtf8(c.message));
        else
            EXPECT_FALSE(result.passed());
        EXPECT_EQ(result.key, c.focus);
        EXPECT_EQ(result.section, QString::fromUtf8(c.section));
    }
}

TEST_P(MemberChecks, PassingSheetsAndTheirTidying) {
    // An outside member needs no first names nor title; a wrong entry date is emptied.
    validSheet();
    set("OD_prenoms", "");
    set("OD_genre", "");
    typePanel->setChecked("OD_exterieur", true);
    set("OD_date_entree", "31/02/2020");
    set("OD_date_naissance", "01/01/1930");  // 94: an age maximum of 0 sets no limit
    EXPECT_TRUE(check().passed()) << check().message;
    EXPECT_EQ(sheet->text("OD_date_entree"), "");

    // The member's own number passes; with a length rule of 6, form and digits count.
    const qint64 own = member("000123");
    EXPECT_TRUE(check(own).passed());
    settings.numberLength = 6;
    set("OD_matricule", "12345");
    EXPECT_EQ(check().message, "La longueur du matricule est 6");
    set("OD_matricule", "12A456");
    EXPECT_EQ(check().message, "La saisie doit être numérique");
    settings.numberLength = 0;
    set("OD_matricule", "AB-12");
    EXPECT_TRUE(check().passed());

    // A foreign account takes any key; a stored IBAN that fails is not reported while the bank
    // details stay as loaded.
    set("OD_rib_compte", "12345678901");
    tick("OD_rib_hors_france");
    EXPECT_TRUE(check().passed());
    set("OD_rib_compte", "");
    tick("OD_rib_hors_france", false);
    MemberRecord loaded(memberYears(conn(), clock, QDate(2024, 1, 1)));
    loaded.member = *qm::data::Record::load(conn(), loaded.member.table(), own);
    loaded.loadedIban = "FR00BAD";
    set("OD_iban_code", "FR00BAD");
    set("OD_matricule", "000123");
    EXPECT_TRUE(check(own, &loaded).passed());
    set("OD_iban_bic", "BNPAFRPP");  // the bank details are edited: the IBAN is checked
    EXPECT_EQ(check(own, &loaded).key, "OD_iban_code");
}

TEST_P(MemberChecks, SpouseAndChildren) {
    validSheet();
    tick("ConjointOuiNon");
    MemberCheck result = check();
    EXPECT_EQ(result.message, "Le titre est obligatoire");
    EXPECT_EQ(result.key, "CONJOINT_genre");
    EXPECT_EQ(result.section, "Conjoint");
    set("CONJOINT_genre", "Monsieur");
    set("CONJOINT_nom", "MARTIN");
    set("CONJOINT_prenoms", "Paul");
    set("CONJOINT_date_naissance", "x");
    EXPECT_EQ(check().message, "La date de naissance est erronée !");
    set("CONJOINT_date_naissance", "");
    EXPECT_TRUE(check().passed());
    EXPECT_EQ(sheet->item("CONJOINT_situation")->tag().toString(), "0");

    // The second child without a title: numbered message, its group, the first child's tags.
    tick("OD_enfants");
    set("NombreEnfants", "2");
    for (const char* n : {"1", "2"}) {
        set(QStringLiteral("ENFANT_nom") + n, "MARTIN");
        set(QStringLiteral("ENFANT_prenoms") + n, "Léa");
    }
    set("ENFANT_genre1", "Fille");
    set("ENFANT_genre2", "Fils");
    result = check();
    EXPECT_EQ(result.message, "Enfant N°2 - Vous devez sélectionner Garçon ou Fille");
    EXPECT_EQ(result.key, "ENFANT_genre2");
    EXPECT_EQ(result.childGroup, 2);
    EXPECT_EQ(result.section, "Enfants");
    EXPECT_EQ(sheet->item("ENFANT_a_charge1")->tag().toString(), "0");
    set("NombreEnfants", "0");
    EXPECT_TRUE(check().passed());
}

}  // namespace

namespace {

TEST(MemberHeader, Composition) {
    EXPECT_EQ(memberHeader("Madame", "Sophie", "MARTIN", "000123", false, true, "Intérimaire"),
              "Madame Sophie MARTIN - 000123 [Intérimaire]");
    EXPECT_EQ(memberHeader("", "", "", "000123", false, false, "Intérimaire"), "000123");
    EXPECT_EQ(memberHeader("", "", "DURAND", "", true, false, "Intérimaire"), "DURAND [Extérieur]");
    EXPECT_EQ(childCountOf("2.5"), 2);
    EXPECT_EQ(childCountOf("3.5"), 4);
    EXPECT_EQ(childCountOf("15"), 10);
    EXPECT_EQ(childCountOf("abc"), 0);
}

}  // namespace
