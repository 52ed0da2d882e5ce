#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "data/db_error.h"
#include "member_fixture.h"
#include "members/iban.h"
#include "members/member_buttons.h"
#include "members/member_dropdowns.h"
#include "members/member_row_writer.h"
#include "rules/bank_details.h"

using namespace qm::members;
using qm::test::insertRow;

namespace {

TEST(MemberBank, IbanFromRibCarriesItsOwnCheckDigits) {
    EXPECT_EQ(ibanFromRib("30006", "00001", "12345678901", "89"), "FR7630006000011234567890189");
    // An account number with letters: its check digits are not "76", and the IBAN checks.
    const QString key = qm::rules::ComputeRibKey("3000600001ABC45678901");
    const QString iban = ibanFromRib("30006", "00001", "ABC45678901", key);
    ASSERT_FALSE(iban.isEmpty());
    EXPECT_NE(iban.mid(2, 2), "76");
    EXPECT_TRUE(isIbanValid(iban));
    // A wrong key makes no IBAN: the button says so with message 51000.
    EXPECT_EQ(ibanFromRib("30006", "00001", "12345678901", "88"), "");
    const ButtonResult refused = ibanButton("30006", "00001", "12345678901", "88");
    EXPECT_EQ(refused.message, "La clé RIB du Compte bancaire est erronée !");
    EXPECT_EQ(ibanButton("30006", "00001", "12345678901", "89").value,
              "FR76 3000 6000 0112 3456 7890 189");
}

TEST(MemberBank, IbanAndBicForms) {
    const struct {
        const char* text;
        bool iban;
    } ibans[] = {
        {"FR76 3000 6000 0112 3456 7890 189", true},
        {"fr7630006000011234567890189", true},
        {"FR7630006000011234567890188", false},  // check digits
        {"FR763000600001123456789018", false},   // French length
        {"DE89370400440532013000", true},
        {"GB82WEST12345698765432", true},
        {"DE89370400440532013000123456789012345", false},  // longer than 34
        {"FR76-3000", false},
    };
    for (const auto& c : ibans) EXPECT_EQ(isIbanValid(c.text), c.iban) << c.text;
    for (const char* bic : {"BNPAFRPP", "BNPAFRPPXXX", "deutdeff500"})
        EXPECT_TRUE(isBicValid(bic)) << bic;
    for (const char* bic : {"BNPAFRP", "BNPAFRPPXX", "1NPAFRPP", "BNPA FR"})
        EXPECT_FALSE(isBicValid(bic)) << bic;
}

TEST(MemberButtons, HolderAndPhoto) {
    EXPECT_EQ(accountHolder("Madame", "Martin", "Sophie"), "MME MARTIN SOPHIE");
    EXPECT_EQ(accountHolder("", "Martin", "Paul"), "M. MARTIN PAUL");
    QTemporaryDir dir;
    const QString photos = dir.filePath("Photos");
    QDir().mkpath(photos + "/2024");
    EXPECT_EQ(photoName(photos, photos + "/2024/a.jpg").value, "2024/a.jpg");
    EXPECT_FALSE(photoName(photos, dir.filePath("Photos2/a.jpg")).ok());
    EXPECT_FALSE(photoName(photos, dir.filePath("a.jpg")).ok());
    EXPECT_FALSE(photoName("", dir.filePath("a.jpg")).ok());
    EXPECT_EQ(capitalisedWords("jean-marc DE la tour"), "Jean-Marc De La Tour");
}

class MemberNumbers : public qm::test::MembersDb {};
QM_ON_EVERY_ENGINE(MemberNumbers);

TEST_P(MemberNumbers, NextNumberIsTheNumericMaximumAndNeverWraps) {
    EXPECT_FALSE(nextMemberNumber(conn(), 6));
    member("99");
    member("100");
    member("AB-7");
    EXPECT_EQ(nextMemberNumber(conn(), 0)->value, "101");  // 99 sorts after 100 as text
    EXPECT_EQ(nextMemberNumber(conn(), 6)->value, "000101");
    member("999999");
    const auto full = nextMemberNumber(conn(), 6);
    ASSERT_TRUE(full);
    EXPECT_FALSE(full->ok());
    EXPECT_EQ(nextMemberNumber(conn(), 0)->value, "1000000");

    const QString rum = drawMandateReference(conn(), clock);
    EXPECT_EQ(rum.size(), 20);
    EXPECT_TRUE(rum.startsWith("++20240615100000"));
}

TEST_P(MemberNumbers, DropDownsFollowTheSheetAndThePeriod) {
    member("1", {{"OD_agence", "Lyon"}, {"OD_secteur", "Nord"}});
    member("2", {{"OD_agence", "Paris"}, {"OD_secteur", "Est"}});
    member("3", {{"OD_agence", "Paris"}, {"OD_secteur", "Est"}});
    const qint64 contract =
        insertRow(conn(), "MUTUELLES",
                  {{"MUTUELLE_etablissement", "MGEN"}, {"MUTUELLE_date_debut", QDate(2020, 1, 1)}});
    insertRow(conn(), "MUTUELLES",
              {{"MUTUELLE_etablissement", "Ancienne"},
               {"MUTUELLE_date_debut", QDate(2010, 1, 1)},
               {"MUTUELLE_date_fin", QDate(2023, 12, 31)}});
    insertRow(conn(), "MUTUELLES_tarif",
              {{"MUTUELLE_id", contract}, {"MUTUELLE_tarif", 3}, {"MUTUELLE_libelle", "Famille"}});
    insertRow(conn(), "ENFANTS_situation",
              {{"SITUATION_id", 1},
               {"SITUATION_libelle", "Scolaire"},
               {"SITUATION_age_mini", 3},
               {"SITUATION_age_maxi", 16}});
    insertRow(conn(), "ENFANTS_situation",
              {{"SITUATION_id", 2}, {"SITUATION_libelle", "Etudiant"}, {"SITUATION_age_mini", 17}});
    QHash<QString, QString> items{{"OD_agence", "Paris"},
                                  {"OD_genre", "Madame"},
                                  {"OD_mutuelle_code", "MGEN"},
                                  {"ENFANT_date_naissance2", "01/01/2005"}};
    auto captions = [&](const QString& key) {
        QStringList out;
        for (const auto& e : memberDropDown(
                 conn(), key, [&](const QString& k) { return items.value(k); }, QDate(2024, 6, 15)))
            out << e.caption;
        return out;
    };
    EXPECT_EQ(captions("OD_secteur"), QStringList{"Est"});
    items.remove("OD_agence");
    EXPECT_EQ(captions("OD_secteur"), (QStringList{"Est", "Nord"}));
    EXPECT_EQ(captions("OD_situation_famille").first(), "Mariée");
    EXPECT_EQ(captions("OD_mutuelle_code"), (QStringList{"", "MGEN"}));
    EXPECT_EQ(captions("OD_mutuelle_tarif"), (QStringList{"", "3 -> Famille"}));
    EXPECT_EQ(captions("ENFANT_situation2"), QStringList{"Etudiant"});
    EXPECT_EQ(memberDropDown(
                  conn(), "ENFANT_situation2", [&](const QString& k) { return items.value(k); },
                  QDate(2024, 6, 15))
                  .first()
                  .key,
              "2");
    EXPECT_EQ(captions("REVENU_annee"), (QStringList{"2025", "2024"}));
    EXPECT_TRUE(captions("Inconnu").isEmpty());
}

TEST_P(MemberNumbers, OtherModulesWriteTheMemberUnderItsLock) {
    const qint64 enr = member("M1", {{"OD_rum", "++1"}, {"OD_rum_seqtp", true}});
    auto other = db_->openAnother();
    qm::data::Lock held;
    ASSERT_TRUE(qm::data::lockRecord(*other, messages, held, "OD", enr, "Modification"));
    messages.answer(qm::core::MsgAnswer::Cancel);
    EXPECT_FALSE(writeMemberFields(conn(), messages, "m1", {{"OD_rum_seqtp", false}}, "SEPA"));
    EXPECT_EQ(scalar("SELECT OD_rum_seqtp FROM OD").toInt(), 1);
    qm::data::releaseLock(held);

    EXPECT_TRUE(writeMemberFields(conn(), messages, "M1", {{"OD_rum_seqtp", false}}, "SEPA"));
    EXPECT_EQ(scalar("SELECT OD_rum_seqtp FROM OD").toInt(), 0);
    EXPECT_EQ(scalar("SELECT Modifie_nombre FROM OD").toInt(), 1);
    const MemberFields renumber{{"OD_matricule", "M2"}};
    EXPECT_THROW(writeMemberFields(conn(), messages, "M1", renumber, "SEPA"), qm::data::DbError);
    EXPECT_FALSE(writeMemberFields(conn(), messages, "M9", {{"OD_rum_seqtp", true}}, "SEPA"));
}

}  // namespace
