// One member's activity history: rows, allowance lines, the pinned member and its mail.

#include "members/history/history_grid.h"
#include "core/services/macro_runner.h"
#include "member_fixture.h"

namespace qm::test {
namespace {

using members::history::HistoryMailOutcome;
using members::history::HistoryRequest;
using members::history::HistoryResult;

class HistoryDb : public MembersDb {
protected:
    void SetUp() override {
        MembersDb::SetUp();
        if (IsSkipped())
            return;
        member("M1", {{"OD_nom", "DUPONT"},
                      {"OD_prenoms", "Jean"},
                      {"OD_contact_email", "jean@example.org"}});
        member("M2", {{"OD_nom", "MARTIN"}, {"OD_prenoms", "Léa"}, {"OD_contact_email", "  "}});
        const qint64 voucher =
            insertRow(conn(), "BONSACHAT", Row{{QStringLiteral("BONSACHAT_libelle"), "Noël"}});
        const qint64 refund =
            insertRow(conn(), "REMBTS", Row{{QStringLiteral("REMBT_allocation"), 1}});
        registration("BA", voucher, "M1", QDate(2024, 3, 1), 40, 0, 50);
        registration("REMBT", refund, "M1", QDate(2024, 2, 1), 100, 0, 100,
                     {{"ALLOCATION_n_1", QVariant::fromValue(core::Money::fromUnits(30))}});
        registration("REMBT", refund, "M1", QDate(2022, 2, 1), 1, 0, 1);  // outside the period
        registration("REMBT", refund, "M2", QDate(2024, 2, 1), 7, 0, 7);
    }
    void registration(const char* code, qint64 product, const char* member, QDate start, int ce,
                      int family, int total, Row more = {}) {
        Row row{{"ACTIVITE_table", code},
                {"ACTIVITE_id", product},
                {"ACTIVITE_matricule", member},
                {"ACTIVITE_date_debut", start},
                {"ACTIVITE_inscription", start},
                {"TOTAL_ce", QVariant::fromValue(core::Money::fromUnits(ce))},
                {"TOTAL_famille", QVariant::fromValue(core::Money::fromUnits(family))},
                {"TOTAL_total", QVariant::fromValue(core::Money::fromUnits(total))}};
        row << more;
        insertRow(conn(), "ACTIVITES", row);
    }
    HistoryResult fill(const char* member, bool allowance, QSet<QString> checked = {}) {
        HistoryRequest r;
        r.member = {member, "Jean", "DUPONT"};
        r.fromText = "01/01/2024";
        r.toText = "31/12/2024";
        r.allowanceMode = allowance;
        r.checked = checked;
        r.procedureNotTaken = "np";
        r.procedureLeisure = "loisirs";
        r.procedureUsed = "used";
        return members::history::queryHistory(conn(), clock, r, &macros, &messages);
    }
    QString cell(const HistoryResult& r, int row, const char* key) {
        return r.data.displayText(row, r.data.columnIndex(key));
    }
    core::FakeMacroRunner macros;
};

TEST_P(HistoryDb, NormalAndAllowanceModes) {
    HistoryResult r = fill("M1", false);
    ASSERT_EQ(r.status, HistoryResult::Status::Loaded);
    EXPECT_EQ(r.data.columnCount(), 10);
    ASSERT_EQ(r.data.rowCount(), 2);
    // Ordered on "Activité": the gift vouchers, then the refund.
    EXPECT_EQ(cell(r, 0, "Activité"), "Bons d'achat");
    EXPECT_EQ(cell(r, 0, "Autres part."), "0,00");
    EXPECT_EQ(cell(r, 1, "Autres part."), "0,00");

    macros.returns("Fonctions", "np", "12,50");
    macros.returns("Fonctions", "loisirs", 200);
    macros.fails("Fonctions", "used", "boom");
    r = fill("M1", true, {"Alloc. n"});
    EXPECT_EQ(r.data.columnCount(), 12);
    ASSERT_EQ(r.data.rowCount(), 4);
    EXPECT_EQ(cell(r, 0, "Activité"), " Allocations");
    EXPECT_EQ(cell(r, 0, "Libellé"), "Allocations non prises n-1");
    EXPECT_EQ(cell(r, 0, "Alloc. n-1"), "12,50");
    EXPECT_EQ(cell(r, 1, "Libellé"), "Loisirs 2023");
    EXPECT_EQ(cell(r, 1, "Alloc. n"), "200,00");
    const int refund = 3;
    EXPECT_EQ(cell(r, refund, "Alloc. n-1"), "-30,00");
    EXPECT_EQ(cell(r, refund, "Alloc. n"), "-70,00");
    EXPECT_EQ(macros.callCount("Fonctions", "used"), 1);  // its failure adds no line
}

TEST_P(HistoryDb, NoMemberOrBadDatesLeaveTheGridEmpty) {
    EXPECT_EQ(fill("", false).status, HistoryResult::Status::NoMember);
    HistoryRequest r;
    r.member = {"M1", "", ""};
    r.fromText = "pas une date";
    r.toText = "31/12/2024";
    const HistoryResult out = members::history::queryHistory(conn(), clock, r, &macros, &messages);
    EXPECT_EQ(out.status, HistoryResult::Status::DateRefused);
    EXPECT_EQ(out.data.rowCount(), 0);
    EXPECT_EQ(messages.lastText(), "La date est erronée !");
}

TEST_P(HistoryDb, MailGoesToTheMemberShownAndIsConfirmedOnlyWhenSent) {
    const HistoryResult shown = fill("M1", false);
    QString to;
    auto ask = [](const QString& body) -> std::optional<members::history::MailChoice> {
        return members::history::MailChoice{body + "\r\nPS", false, false, false};
    };
    auto cancel = [](const QString&) -> std::optional<members::history::MailChoice> {
        return std::nullopt;
    };
    auto sent = [&](const QString& address, const members::history::MailChoice&) {
        to = address;
        return true;
    };
    auto fails = [](const QString&, const members::history::MailChoice&) { return false; };
    messages.clear();
    EXPECT_EQ(members::history::mailHistory(conn(), shown, cancel, sent, &messages),
              HistoryMailOutcome::Cancelled);
    EXPECT_EQ(members::history::mailHistory(conn(), shown, ask, fails, &messages),
              HistoryMailOutcome::Failed);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(members::history::mailHistory(conn(), shown, ask, sent, &messages),
              HistoryMailOutcome::Sent);
    EXPECT_EQ(to, "jean@example.org");
    EXPECT_EQ(messages.lastText(), "Un Courriel a été envoyé !");
    // A member without a usable address: nothing.
    EXPECT_EQ(members::history::mailHistory(conn(), fill("M2", false), ask, sent, &messages),
              HistoryMailOutcome::NothingToSend);
    EXPECT_EQ(members::history::historyMailSubject("CSE", "01/01/2024", "31/12/2024"),
              "CSE - Historique des activités du 01/01/2024 au 31/12/2024");
}

QM_ON_EVERY_ENGINE(HistoryDb);

}  // namespace
}  // namespace qm::test
