// The statements of selected registrations: one per registration found, each with its own state,
// its show, its participants, its cost lines and the council's rate when the switch is on.
#include <gtest/gtest.h>

#include "activities/activity_fixture.h"
#include "activity/framework/statement_data.h"

namespace qm::activities::test {
namespace {

using activity::framework::RegistrationStatement;
using activity::framework::SheetController;
using activity::framework::StatementRequest;

class TicketingStatementTest : public ActivityDbTest {
protected:
    // An accepted registration of M001 for a show, the member and the elder child ticked.
    qint64 saved(qint64 show) {
        SheetController& s = sheet();
        s.newRegistration();
        s.setMember(QStringLiteral("M001"));
        s.setProduct(theatre);
        s.setFormula(show);
        s.setTicked(0, true);
        s.setTicked(2, true);
        s.setState(1);  // accepted: the totals are stored
        const auto r = s.save();
        EXPECT_TRUE(r.saved) << qPrintable(r.message);
        return r.enr;
    }
    QList<RegistrationStatement> build(const QList<qint64>& keys, bool recap = false) {
        StatementRequest request;
        request.keys = keys;
        request.recap = recap;
        return activity::framework::buildStatements(*ctx, rules->sheet(), request);
    }
    static QString rowValue(const RegistrationStatement& s, const QString& caption) {
        for (const auto& [c, v] : s.rows)
            if (c == caption)
                return v;
        return QStringLiteral("<none>");
    }
};

TEST_P(TicketingStatementTest, EachStatementCarriesItsOwnRegistration) {
    if (IsSkipped())
        return;
    const qint64 accepted = saved(classShow);
    const qint64 cancelled = saved(singleShow);
    db.conn().exec(QStringLiteral("UPDATE ACTIVITES SET ACCORD_etat = 1, ACCORD_date = ?, "
                                  "PIECE = 'FA 24-7' WHERE Enr = ?"),
                   {QDate(2024, 3, 20), accepted});
    db.conn().exec(
        QStringLiteral("UPDATE ACTIVITES SET ACCORD_etat = 1, ANNULATION_motif = 'Malade', "
                       "PIECE = NULL WHERE Enr = ?"),
        {cancelled});

    // A group row (0) and a registration that is gone yield nothing.
    const QList<RegistrationStatement> list = build({0, cancelled, 99999, accepted});
    ASSERT_EQ(list.size(), 2);
    const RegistrationStatement& c = list[0];
    const RegistrationStatement& a = list[1];
    EXPECT_EQ(c.enr, cancelled);
    EXPECT_EQ(c.state, "Annulation");
    EXPECT_EQ(a.state, QString::fromUtf8("Accepté"));
    EXPECT_EQ(a.activity, "Billetterie");
    EXPECT_EQ(c.title, QString()) << "no piece, no title";
    EXPECT_EQ(a.title, QString::fromUtf8("Décompte N° FA 24-7 du 20/03/2024"));
    EXPECT_EQ(a.headline, "Vendredi 03 Mai 2024 - Casse-Noisette");
    EXPECT_EQ(a.memberCaption, QString::fromUtf8("Réf. Adhérent"));
    EXPECT_EQ(a.member, "M001");
    EXPECT_EQ(rowValue(a, "Etablissement"), QString::fromUtf8("Théâtre du Parc"));
    EXPECT_EQ(rowValue(a, "Spectacle"), "Casse-Noisette");
    EXPECT_EQ(rowValue(a, "Inscription"), "15/03/2024");
    EXPECT_EQ(rowValue(a, "Adultes"), "1");
    EXPECT_EQ(rowValue(a, "Enfants"), "1");
    EXPECT_EQ(rowValue(a, "Participation CE"), "<none>") << "the switch is off";
    EXPECT_EQ(a.addressName, "Monsieur Paul DURAND");

    ASSERT_EQ(a.participants.size(), 2);
    EXPECT_EQ(a.participants[0].mid(0, 1), QStringList{QString::fromUtf8("Adhérent")});
    EXPECT_EQ(a.participants[1][5], "Hugo");
    EXPECT_EQ(a.participants[1][6], "20/02/2012");
    EXPECT_EQ(a.participants[1][7], "12 ans") << "the age at the registration date";
    EXPECT_FALSE(a.showOption);
    EXPECT_FALSE(a.showOrder);

    ASSERT_EQ(a.details.size(), 2);
    EXPECT_EQ(a.details[0][3], activity::currencyText(core::Money::fromUnits(30)));
    EXPECT_EQ(a.total, core::Money::fromUnits(45));
    EXPECT_EQ(a.family, core::Money::fromUnits(30));
    EXPECT_EQ(a.schedule.heading, QString::fromUtf8("Règlements"));
}

TEST_P(TicketingStatementTest, CouncilRateFollowsSwitchAndMacro) {
    if (IsSkipped())
        return;
    const qint64 enr = saved(singleShow);
    if (scalar("SELECT COUNT(*) FROM OPTIONS").toInt() == 0)
        insert("OPTIONS", {{"BILLETTERIE_coef_ce", 1}});
    else
        db.conn().exec(QStringLiteral("UPDATE OPTIONS SET BILLETTERIE_coef_ce = 1"));
    struct Case {
        const char* name;
        std::function<void()> macro;
        QString rate;
    };
    const Case cases[] = {
        {"a half", [&] { services.macros.returns("Fonctions", "isCoefCE", 0.5); }, "50,00%"},
        {"a failing macro", [&] { services.macros.fails("Fonctions", "isCoefCE", "boom"); },
         "0,00%"},
        {"nothing numeric", [&] { services.macros.returns("Fonctions", "isCoefCE", "abc"); },
         "0,00%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.macro();
        const QList<RegistrationStatement> list = build({enr});
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(rowValue(list[0], "Participation CE"), c.rate);
    }
    const core::MacroCall& call = services.macros.calls().back();
    EXPECT_EQ(call.args.value(0).toString(), "M001");
}

QM_ON_EVERY_ENGINE(TicketingStatementTest);

}  // namespace
}  // namespace qm::activities::test
