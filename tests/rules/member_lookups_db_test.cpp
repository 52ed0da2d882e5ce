#include "rules/member_lookups.h"

#include <gtest/gtest.h>

#include "db_rows.h"
#include "support/test_database.h"

using namespace qm::rules;
using qm::test::insertRow;
using qm::test::nullValue;
using qm::test::Row;

namespace {

class MemberLookups : public qm::test::EngineTest {
protected:
    void member(const QString& number, Row values) {
        values.prepend({"OD_matricule", number});
        insertRow(db.conn(), "OD", values);
    }
    qm::data::Connection& conn() { return db.conn(); }
    qm::test::TestDatabase db;
};
QM_ON_EVERY_ENGINE(MemberLookups);

TEST_P(MemberLookups, AdmissionAtADate) {
    const QString excluded = "L'adhérent est actuellement exclus des activités !";
    const QString left = "L'adhérent ne fait plus partie du CE ou du COS !";
    member("EX", {{"OD_activite_exclus", true}, {"OD_activite_exclus_date", QDate(2024, 6, 1)}});
    member("EX2", {{"OD_activite_exclus", true}, {"OD_activite_exclus_date", QDate(2024, 6, 2)}});
    member("EX3", {{"OD_activite_exclus", true}});
    member("GONE", {{"OD_sortie_date", QDate(2024, 6, 1)}});
    member("BOTH", {{"OD_activite_exclus", true},
                    {"OD_activite_exclus_date", QDate(2024, 1, 1)},
                    {"OD_sortie_date", QDate(2024, 1, 1)}});
    member("OK", {});

    const struct {
        const char* member;
        const char* date;
        bool admitted;
        QString message;
    } cases[] = {
        {"EX", "01/06/2024", false, excluded}, {"EX2", "01/06/2024", true, "avant"},
        {"EX3", "01/06/2024", true, "avant"},  {"GONE", "01/06/2024", false, left},
        {"GONE", "31/05/2024", true, "avant"}, {"BOTH", "01/06/2024", false, excluded},
        {"OK", "01/06/2024", true, "avant"},   {"OK", "", false, "avant"},
        {"OK", "32/01/2024", false, "avant"},  {"NOBODY", "01/06/2024", false, "avant"},
    };
    for (const auto& c : cases) {
        QString message = "avant";
        EXPECT_EQ(isMemberAdmitted(conn(), c.member, c.date, message), c.admitted)
            << c.member << " " << c.date;
        EXPECT_EQ(message, c.message) << c.member << " " << c.date;
    }
}

TEST_P(MemberLookups, AddressesAgencyAndNames) {
    member("BOTH", {{"OD_contact_email", "perso@x.fr"},
                    {"OD_contact_email2", "pro@x.fr"},
                    {"OD_agence", "Lyon"},
                    {"OD_exterieur", true},
                    {"OD_genre", 2},
                    {"OD_nom", "Durand"},
                    {"OD_prenoms", "Anne"},
                    {"OD_rib_beneficiaire", "A D"}});
    member("PRO", {{"OD_contact_email2", "pro@x.fr"},
                   {"OD_genre", 0},
                   {"OD_nom", "Durand"},
                   {"OD_prenoms", "Paul"}});
    member("PERSO", {{"OD_contact_email", "   "},
                     {"OD_emailing_societe", true},
                     {"OD_nom", "Petit"},
                     {"OD_genre", 1}});

    EXPECT_FALSE(mailsToProfessionalAddress(conn(), "BOTH"));
    EXPECT_TRUE(mailsToProfessionalAddress(conn(), "PRO"));
    EXPECT_FALSE(mailsToProfessionalAddress(conn(), "PERSO"));  // no second address
    EXPECT_FALSE(mailsToProfessionalAddress(conn(), ""));

    QString address = "inchangé";
    EXPECT_FALSE(memberEmail(conn(), "PERSO", address));
    EXPECT_EQ(address, "inchangé");
    EXPECT_TRUE(memberEmail(conn(), "BOTH", address));
    EXPECT_EQ(address, "perso@x.fr");

    EXPECT_EQ(memberAgency(conn(), "BOTH"), "Lyon");
    EXPECT_EQ(memberAgency(conn(), "NOBODY"), "");
    EXPECT_TRUE(isMemberExternal(conn(), "BOTH"));
    EXPECT_FALSE(isMemberExternal(conn(), "NOBODY"));
    EXPECT_EQ(memberBeneficiaryRib(conn(), "BOTH"), "A D");

    EXPECT_EQ(memberDisplayName(conn(), "BOTH", true, true), "Madame Anne Durand");
    EXPECT_EQ(memberDisplayName(conn(), "BOTH", false, false), "Durand Anne");
    EXPECT_EQ(memberDisplayName(conn(), "PRO", false, true), "  Durand Paul");
    EXPECT_EQ(memberDisplayName(conn(), "PERSO", true, true), "Monsieur Petit");
    EXPECT_EQ(memberDisplayName(conn(), "NOBODY", true, true), "");
}

TEST_P(MemberLookups, StatusCaptionAndBodyLabel) {
    MemoryPanel side;
    side.add("actifs", {}, false, "Actifs");
    side.add("intérim", {}, true, "Intérim");
    side.add("retraités", {}, false, "Retraités");
    side.add("sortis", {}, false, "Sortis");
    EXPECT_EQ(memberStatusCaption(side), "");
    side.item("sortis")->setChecked(true);
    side.item("retraités")->setChecked(true);
    EXPECT_EQ(memberStatusCaption(side), " [Retraités]");

    const qint64 body = insertRow(conn(), "ORGANISMES", {{"ORGANISME_libelle", "CAF"}});
    EXPECT_EQ(organismeLabel(conn(), qint32(body)), "CAF");
    EXPECT_EQ(organismeLabel(conn(), 9999), "");
}

}  // namespace
