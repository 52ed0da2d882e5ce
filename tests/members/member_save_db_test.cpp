#include <gtest/gtest.h>

#include "member_fixture.h"
#include "members/member_editor.h"
#include "members/member_record.h"
#include "members/member_sheet.h"
#include "members/member_usage.h"
#include "members/member_years.h"

using namespace qm::members;
using qm::test::insertRow;

namespace {

class MemberSave : public qm::test::MembersDb {
protected:
    MemberYears years() { return memberYears(conn(), clock, QDate(2024, 6, 15)); }

    // The sheet of a new member with a spouse, two children and incomes.
    void typeNewFamily() {
        set("OD_matricule", " 000123 ");
        set("OD_nom", "MARTIN");
        set("OD_prenoms", "Sophie");
        set("OD_genre", "Madame");
        set("OD_situation_famille", "Mariée");
        set("OD_flag", "Stop");
        set("OD_date_naissance", "12/03/1980");
        set("OD_cdd_debut", "01/01/2024");
        set("OD_iban_code", "fr76 3000 6000 0112 3456 7890 189");
        tick("OD_emailing_societe");
        tick("ConjointOuiNon");
        set("CONJOINT_genre", "");
        set("CONJOINT_nom", "MARTIN");
        set("CONJOINT_prenoms", "Paul");
        tick("OD_enfants");
        set("NombreEnfants", "2");
        child(1, "MARTIN", "Léa", "02/05/2015", "Fille");
        child(2, "MARTIN", "Tom", "03/04/2012", "Garçon");
        set("REVENU_imposable", "24000");
        set("REVENU_impot", "0");
        tick("REVENU_2revenus");
    }
    void child(int n, const QString& name, const QString& first, const QString& birth,
               const QString& sex) {
        const QString s = QString::number(n);
        set("ENFANT_nom" + s, name);
        set("ENFANT_prenoms" + s, first);
        set("ENFANT_date_naissance" + s, birth);
        set("ENFANT_genre" + s, sex);
    }
    using RecordEditSessionOutcome = qm::data::RecordEditSession::SaveOutcome;
    // Saves what the sheet holds into the document, as the window does.
    RecordEditSessionOutcome saveSheet(MemberRecord& doc, MemberEditor& editor) {
        readMemberSheet(*sheet, *typePanel, doc);
        return editor.save(doc,
                           laterReferenceYear(conn(), doc.years.periodStart, doc.years.reference));
    }
    QList<qint64> childKeys(int year) {
        QList<qint64> keys;
        auto q = conn().query(
            "SELECT Enr FROM ENFANTS WHERE ENFANT_matricule = ? AND ENFANT_annee = ? ORDER BY Enr",
            {"000123", year});
        while (q.next()) keys << q.value(0).toLongLong();
        return keys;
    }
};
QM_ON_EVERY_ENGINE(MemberSave);

TEST_P(MemberSave, FamilyRoundTripKeepsRowsInPlace) {
    MemberEditor editor(conn(), messages, clock);
    MemberRecord doc = newMemberRecord(years());
    ASSERT_EQ(doc.years.reference, "2024");
    fillMemberSheet(conn(), *sheet, *typePanel, doc, clock.today());
    typeNewFamily();
    editor.beginNew();
    ASSERT_TRUE(saveSheet(doc, editor).saved()) << messages.lastText();

    // Stored by code, in capitals, number trimmed everywhere, spouse and children also in the
    // later year.
    auto q = conn().query(
        "SELECT OD_genre, OD_flag, OD_iban_code, OD_emailing_societe, "
        "OD_situation_famille, OD_nouveau FROM OD WHERE OD_matricule = '000123'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toInt(), 2);
    EXPECT_EQ(q.value(2).toString(), "FR7630006000011234567890189");
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toString(), "M");
    EXPECT_EQ(q.value(5).toInt(), 0);
    EXPECT_EQ(scalar("SELECT CONJOINT_genre FROM CONJOINTS WHERE CONJOINT_annee = 2024").toInt(),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CONJOINTS WHERE CONJOINT_matricule = '000123'"), 2);
    EXPECT_EQ(childKeys(2024).size(), 2);
    EXPECT_EQ(childKeys(2025).size(), 2);
    EXPECT_EQ(scalar("SELECT REVENU_2revenus FROM REVENUS WHERE REVENU_annee = 2024").toInt(), 1);

    // What other workstations and years hold beside the sheet.
    const QList<qint64> keys2024 = childKeys(2024), keys2025 = childKeys(2025);
    conn().exec("UPDATE ENFANTS SET ENFANT_identite = 'passeport' WHERE ENFANT_annee = 2024");
    conn().exec("UPDATE ENFANTS SET ENFANT_forfait_enfance = 300000 WHERE ENFANT_annee = 2025");

    // Loaded again: the sheet shows words, blanks for zeros, the youngest child first.
    auto loaded = loadMemberRecord(conn(), doc.member.enr(), years());
    ASSERT_TRUE(loaded);
    newSheets();
    fillMemberSheet(conn(), *sheet, *typePanel, *loaded, clock.today());
    EXPECT_EQ(sheet->text("OD_genre"), "Madame");
    EXPECT_EQ(sheet->text("OD_situation_famille"), "Mariée");
    EXPECT_EQ(sheet->text("OD_iban_code"), "FR76 3000 6000 0112 3456 7890 189");
    EXPECT_EQ(sheet->text("CONJOINT_genre"), "Monsieur");
    EXPECT_EQ(sheet->text("ENFANT_prenoms1"), "Léa");
    EXPECT_EQ(sheet->text("ENFANT_genre1"), "Fille");
    EXPECT_EQ(sheet->text("NombreEnfants"), "2");
    EXPECT_EQ(sheet->text("REVENU_impot"), "0");
    EXPECT_EQ(sheet->text("REVENU_conjoint"), "");
    EXPECT_TRUE(sheet->isChecked("REVENU_2revenus"));
    EXPECT_TRUE(sheet->isChecked("OD_emailing_societe"));

    // A second save with a child renamed: every row keeps its key and what the sheet does not
    // show; the later year's copy is found under the former name.
    set("ENFANT_prenoms1", "Léana");
    tick("OD_emailing_societe", false);
    ASSERT_TRUE(editor.beginModify(loaded->member.enr(), "Modification"));
    ASSERT_TRUE(saveSheet(*loaded, editor).saved()) << messages.lastText();
    EXPECT_EQ(childKeys(2024), keys2024);
    EXPECT_EQ(childKeys(2025), keys2025);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ENFANTS WHERE ENFANT_identite = 'passeport'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ENFANTS WHERE ENFANT_forfait_enfance = 300000"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ENFANTS WHERE ENFANT_prenoms = 'Léana'"), 2);
    EXPECT_EQ(scalar("SELECT OD_emailing_societe FROM OD").toInt(), 0);
    EXPECT_EQ(scalar("SELECT Modifie_nombre FROM OD").toInt(), 1);

    // One child and the spouse taken off: gone from both years, the other child untouched.
    tick("ConjointOuiNon", false);
    set("NombreEnfants", "1");
    ASSERT_TRUE(editor.beginModify(loaded->member.enr(), "Modification"));
    ASSERT_TRUE(saveSheet(*loaded, editor).saved()) << messages.lastText();
    ASSERT_EQ(loaded->children.size(), 1);
    EXPECT_TRUE(keys2024.contains(loaded->children[0].row.enr()));
    EXPECT_EQ(childKeys(2024), QList<qint64>{loaded->children[0].row.enr()});
    EXPECT_EQ(childKeys(2025).size(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CONJOINTS"), 0);
}

TEST_P(MemberSave, FailedSaveLeavesDocumentAsItWas) {
    member("000999", {{"OD_rum", "++202406150000000001"}});
    MemberEditor editor(conn(), messages, clock);
    MemberRecord doc = newMemberRecord(years());
    fillMemberSheet(conn(), *sheet, *typePanel, doc, clock.today());
    typeNewFamily();
    sheet->setValue("OD_rum", "++202406150000000001");
    editor.beginNew();
    const auto outcome = saveSheet(doc, editor);
    EXPECT_FALSE(outcome.saved());
    EXPECT_TRUE(messages.lastText().contains("mandat")) << messages.lastText();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ENFANTS"), 0);
    for (const MemberChild& c : doc.children) EXPECT_EQ(c.row.enr(), 0);
    // Corrected, the same document saves.
    sheet->setValue("OD_rum", "");
    ASSERT_TRUE(saveSheet(doc, editor).saved()) << messages.lastText();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ENFANTS WHERE ENFANT_annee = 2024"), 2);
}

TEST_P(MemberSave, UsedNumbersAreNeitherRenumberedNorDeleted) {
    const qint64 used = member("M1", {{"OD_nom", "DUPONT"}});
    insertRow(conn(), "ACTIVITES", {{"ACTIVITE_matricule", "m1"}});
    const qint64 free = member("M2", {{"OD_nom", "DURAND"}});

    // Renumbering a member that a registration names.
    MemberEditor editor(conn(), messages, clock);
    auto doc = loadMemberRecord(conn(), used, years());
    ASSERT_TRUE(doc);
    fillMemberSheet(conn(), *sheet, *typePanel, *doc, clock.today());
    set("OD_matricule", "M9");
    ASSERT_TRUE(editor.beginModify(used, "Modification"));
    EXPECT_FALSE(saveSheet(*doc, editor).saved());
    EXPECT_TRUE(messages.lastText().contains("1 inscription(s)")) << messages.lastText();
    EXPECT_EQ(scalar("SELECT OD_matricule FROM OD WHERE Enr = ?", {used}).toString(), "M1");
    editor.cancel();

    EXPECT_FALSE(deleteMember(conn(), messages, used, "Suppression"));
    EXPECT_TRUE(messages.lastText().startsWith("L'adhérent M1 ne peut pas être supprimé"));
    EXPECT_TRUE(deleteMember(conn(), messages, free, "Suppression"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM OD"), 1);
}

}  // namespace
