#include "accounting/files/account_history.h"
#include "accounting/files/reference_checks.h"
#include "accounting/files/reference_form.h"
#include "accounting/files_fixture.h"
#include "data/db_error.h"

namespace qm::accounting::test {
namespace {

using core::MsgAnswer;

class ReferenceTest : public AccountsTest {};

TEST_P(ReferenceTest, ChecksOfTheSheets) {
    data::Connection& c = db.conn();
    struct Case {
        const char* what;
        std::optional<core::CheckFailure> failure;
        const char16_t* message;  // nullptr: passes
        const char* focus;
    } cases[] = {
        {"exercice without code", checkExercice(c, " ", {}, {}, {}, 0), u"Le code est obligatoire",
         "DOSSIER_exercice"},
        {"exercice taken", checkExercice(c, "2024", {}, {}, {}, 0), u"Le code est déjà utilisé",
         "DOSSIER_exercice"},
        {"end before start", checkExercice(c, "2025", QDate(2025, 2, 1), QDate(2025, 1, 1), {}, 0),
         u"La date de fin précède la date de début", "DOSSIER_date_fin"},
        {"overlap 7", checkExercice(c, "2025", {}, {}, "7", 0),
         u"La durée de la clôture va de 0 à 6 mois", "DOSSIER_chevauchement"},
        {"exercice fine", checkExercice(c, "2025", QDate(2025, 1, 1), QDate(2025, 12, 31), "6", 0),
         nullptr, ""},
        {"journal spaces", checkJournal(c, "2024", "   ", "x", 0), u"Le code est obligatoire",
         "JOURNAUX_id"},
        {"journal taken", checkJournal(c, "2024", " AC", "x", 0), u"Le code est déjà utilisé",
         "JOURNAUX_id"},
        {"journal other year", checkJournal(c, "2025", "AC", "x", 0), nullptr, ""},
        {"journal no label", checkJournal(c, "2024", "OD", " ", 0), u"Le libellé est obligatoire",
         "JOURNAUX_libelle"},
        {"account cut to length", checkGeneralAccount(c, "2024", "401", "x", 0, 6),
         u"Le compte est déjà utilisé", "COMPTE_id"},
        {"account longer, cut", checkGeneralAccount(c, "2024", "4010009", "x", 0, 6),
         u"Le compte est déjà utilisé", "COMPTE_id"},
        {"account length 0 is 6", checkGeneralAccount(c, "2024", "60630", "x", 0, 0),
         u"Le compte est déjà utilisé", "COMPTE_id"},
        {"account new", checkGeneralAccount(c, "2024", "4011", "x", 0, 6), nullptr, ""},
        {"root missing", checkThirdPartyAccount(c, "2024", "9DUR", "x", 0, "401"),
         u"La racine n'est pas respectée", "COMPTE_id"},
        {"root inside", checkThirdPartyAccount(c, "2024", "F401X", "x", 0, "401"), nullptr, ""},
        {"third party repeats a general",
         checkThirdPartyAccount(c, "2024", "401000", "x", 0, "401"), u"Le compte est déjà utilisé",
         "COMPTE_id"},
        {"third party no label", checkThirdPartyAccount(c, "2024", "401NEW", "", 0, "401"),
         u"Le libellé est obligatoire", "COMPTE_intitule"},
    };
    for (const Case& k : cases) {
        if (!k.message) {
            EXPECT_FALSE(k.failure.has_value()) << k.what;
            continue;
        }
        ASSERT_TRUE(k.failure.has_value()) << k.what;
        EXPECT_EQ(k.failure->message, QString::fromUtf16(k.message)) << k.what;
        EXPECT_EQ(k.failure->focusKey, QString::fromLatin1(k.focus)) << k.what;
    }
}

TEST_P(ReferenceTest, TwoWorkstationsSavingOneCodeMakeOneRow) {
    auto other = db.openAnother();
    AccountingContext otherContext(*other);
    core::ScriptedMessageService otherMessages;
    core::Services otherServices = services();
    otherServices.message = &otherMessages;
    ReferenceForm mine(ReferenceKind::Journals, *context, services());
    ReferenceForm theirs(ReferenceKind::Journals, otherContext, otherServices);
    mine.start();
    theirs.start();
    for (ReferenceForm* f : {&mine, &theirs}) {
        f->onMenuAction("ID_Nouveau");
        f->sheet().setValue("JOURNAUX_id", "OD");
        f->sheet().setValue("JOURNAUX_libelle", QString::fromUtf16(u"Opérations diverses"));
    }
    mine.onMenuAction("ID_Enregistrer");
    theirs.onMenuAction("ID_Enregistrer");
    EXPECT_EQ(count("JOURNAUX", "JOURNAUX_id = 'OD'"), 1);
    EXPECT_FALSE(mine.inEdit());
    EXPECT_TRUE(theirs.inEdit());
    EXPECT_EQ(otherMessages.lastText(), QString::fromUtf16(u"Le code est déjà utilisé"));
    // Inside a save the code is looked at again, and the index keeps a second row out.
    {
        data::Transaction t = other->transaction();
        EXPECT_THROW(recheckJournalCode(*other, "2024", "OD", 0), data::DbError);
    }
    EXPECT_THROW(addJournal("OD", "Doublon", {}), data::DbError);
}

TEST_P(ReferenceTest, ASupplierIsSavedWithItsThirdPartyInPlace) {
    ReferenceForm form(ReferenceKind::Suppliers, *context, services());
    form.start();
    form.onMenuAction("ID_Nouveau");
    EXPECT_EQ(form.sheet().text("COMPTE_id"), "401");
    EXPECT_TRUE(form.sheet().isChecked("COMPTE_lettrable"));
    form.sheet().setValue("COMPTE_id", "401BLANC");
    form.sheet().setValue("COMPTE_intitule", "Blanc");
    form.sheet().setValue("TIERS_nom", "Blanc SARL");
    form.sheet().setValue("TIERS_commune", "Lyon");
    form.onMenuAction("ID_Enregistrer");
    ASSERT_FALSE(form.inEdit()) << messages.lastText().toStdString();
    const qint64 enr = form.selectedKey();
    EXPECT_EQ(count("COMPTES",
                    "Enr = ? AND COMPTE_fournisseur = 1 AND COMPTE_client = 0 AND "
                    "COMPTE_exercice = '2024'",
                    {enr}),
              1);
    form.select(enr);
    form.onMenuAction("ID_Modifier");
    form.sheet().setValue("TIERS_commune", "Paris");
    form.onMenuAction("ID_Enregistrer");
    EXPECT_EQ(count("TIERS", "TIERS_id = ? AND TIERS_commune = 'Paris'", {enr}), 1);
    EXPECT_EQ(count("TIERS", "TIERS_id = ?", {enr}), 1);
    // The supplier list groups by initial.
    EXPECT_EQ(form.groupColumn(), "Initiale");
    EXPECT_EQ(form.rows().rowCount(), 2);
}

TEST_P(ReferenceTest, RowsThatLinesUseAreNotDeleted) {
    addLine("AC", QDate(2024, 3, 1), "606300", eur(100));
    const qint64 spare = addAccount("606400", "Petit équipement");
    ReferenceForm accounts(ReferenceKind::GeneralAccounts, *context, services());
    accounts.start();
    const qint64 used =
        db.conn()
            .scalar("SELECT Enr FROM " + db.conn().dialect().tableRef("COMPTES", data::Db::Compta) +
                    " WHERE COMPTE_id = '606300'")
            .toLongLong();
    accounts.select(used);
    accounts.onMenuAction("ID_Supprimer");
    EXPECT_TRUE(messages.lastText().contains("606300"));
    EXPECT_EQ(count("COMPTES", "Enr = ?", {used}), 1);
    accounts.select(spare);
    messages.answer(MsgAnswer::Ok);
    accounts.onMenuAction("ID_Supprimer");
    EXPECT_EQ(count("COMPTES", "Enr = ?", {spare}), 0);

    ReferenceForm exercices(ReferenceKind::Exercices, *context, services());
    exercices.start();
    exercices.onMenuAction("ID_Supprimer");
    EXPECT_EQ(count("DOSSIERS"), 1);
    ReferenceForm journals(ReferenceKind::Journals, *context, services());
    journals.start();
    EXPECT_FALSE(journalDeleteRefusal(db.conn(), journals.rows().key(0)).isEmpty());  // AC
}

TEST_P(ReferenceTest, ChangingTheExerciceTellsTheWindowsAndMovesTheQueries) {
    insert("DOSSIERS", {{"DOSSIER_exercice", "2025"},
                        {"DOSSIER_date_debut", QDate(2025, 1, 1)},
                        {"DOSSIER_date_fin", QDate(2025, 12, 31)},
                        {"DOSSIER_racine_clients", 419}});
    addJournal("V5", "Ventes 2025", "Ventes", false, "2025");
    ReferenceForm journals(ReferenceKind::Journals, *context, services());
    journals.start();
    EXPECT_EQ(journals.rows().rowCount(), 4);
    int told = 0;
    QObject::connect(context.get(), &AccountingContext::exerciceChanged,
                     [&told](const QString&) { ++told; });
    EXPECT_FALSE(context->choose("2024"));
    EXPECT_TRUE(context->choose("2025"));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(context->folder().customerRoot, "419");
    EXPECT_EQ(context->folder().supplierLength, 12);
    journals.onMenuAction("ID_Actualiser");
    ASSERT_EQ(journals.rows().rowCount(), 1);
    EXPECT_EQ(journals.rows().displayText(0, 0), "V5");
    EXPECT_EQ(context->exercices(true), QStringList({"2024", "2025"}));
}

TEST_P(ReferenceTest, HistoryRunsTheBalanceByMonth) {
    addLine("BQ", QDate(2024, 1, 5), "512000", eur(100000));
    addLine("BQ", QDate(2024, 1, 9), "512000", eur(-100000));
    addLine("BQ", QDate(2024, 2, 1), "512000", eur(-123450));
    const QList<HistoryRow> rows = accountHistory(*context, "512000");
    ASSERT_EQ(rows.size(), 6);  // January, 2 lines, February, 1 line, Solde
    EXPECT_EQ(rows[0].kind, HistoryRow::Kind::Month);
    EXPECT_EQ(rows[0].debit, eur(100000));
    EXPECT_EQ(rows[2].balance, balanceText({}));
    EXPECT_EQ(rows[0].balance, rows[2].balance);
    EXPECT_EQ(rows[4].balance,
              core::Money::fromCents(123450).toString(core::Money::Format::Standard) + " Cr");
    EXPECT_EQ(rows[5].label, "Solde");
    EXPECT_EQ(rows[5].credit, eur(223450));
    EXPECT_TRUE(accountHistory(*context, "999").isEmpty());
}

QM_ON_EVERY_ENGINE(ReferenceTest);

}  // namespace
}  // namespace qm::accounting::test
