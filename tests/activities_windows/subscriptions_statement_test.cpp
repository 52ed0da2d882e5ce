// The subscription statement as a PDF read back: the offer, the piece line and the headings
// stand on the right of the page, where the ticketing statement keeps them centred.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "activities/activity_fixture.h"
#include "activities/subscriptions/subscription_rules.h"
#include "activity/framework/statement_data.h"
#include "output/document_render.h"
#include "output/registration_statement.h"

namespace qm::activities::test {
namespace {

using activity::framework::SheetController;

class SubscriptionStatementPdf : public ActivityDbTest {
protected:
    // The right edge, in points, of the first word of the PDF equal to `word`; -1 when absent.
    static double rightEdge(const QString& pdf, const QString& word) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        if (!p.waitForFinished(60000))
            return -1;
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        const QRegularExpression re(QStringLiteral(
            R"re(<word xMin="[\d.]+" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
        for (auto it = re.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.captured(2) == word)
                return m.captured(1).toDouble();
        }
        return -1;
    }

    // The statement of one registration of the rules' activity written as a PDF file.
    QString statementPdf(const activity::framework::SheetRules& sheetRules, qint64 enr,
                         const QString& name) {
        const auto statements =
            activity::framework::buildStatements(*ctx, sheetRules.sheet(), {{enr}, false});
        EXPECT_EQ(statements.size(), 1);
        const QString path = QDir(QString::fromStdString(::testing::TempDir()))
                                 .filePath(QStringLiteral("%1-%2.pdf").arg(name).arg(onServer()));
        const output::DocumentLayout layout(
            output::registrationStatements(statements, sheetRules.sheet().caption, ctx->now()));
        EXPECT_TRUE(output::writePdf(layout, path));
        return path;
    }
};

TEST_P(SubscriptionStatementPdf, TitleAndHeadingsStandOnTheRight) {
    if (IsSkipped())
        return;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        GTEST_SKIP() << "painting needs a QGuiApplication";
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    subscriptions::registerSubscriptions();
    const qint64 offer =
        insert("ABONNEMENTS", {{"ABONNEMENT_etablissement", QStringLiteral("Odéon")},
                               {"ABONNEMENT_date_debut", QDate(2024, 1, 1)},
                               {"ABONNEMENT_date_fin", QDate(2024, 12, 31)}});
    const qint64 formula = insert("ABONNEMENTS_tarif", {{"ABONNEMENT_id", offer},
                                                        {"ABONNEMENT_ligne", 1},
                                                        {"ABONNEMENT_libelle", "Découverte"},
                                                        {"ABONNEMENT_adhesion", "20"}});
    insert("SAISONS", {{"SAISON_table", "Abonnement"},
                       {"SAISON_date_debut", QDate(2024, 1, 1)},
                       {"SAISON_date_fin", QDate(2024, 12, 31)},
                       {"SAISON_annee", 2024},
                       {"SAISON_saison", "A"}});
    const auto subscriptionRules = activity::framework::makeSheetRules("Abonnement");
    ASSERT_TRUE(subscriptionRules);
    SheetController sub(*ctx, *subscriptionRules, &posting);
    sub.newRegistration();
    sub.setMember("M001");
    sub.setTicked(0, true);
    sub.setProduct(offer);
    sub.setFormula(formula);
    const auto subscription = sub.save();
    ASSERT_TRUE(subscription.saved) << qPrintable(subscription.message);
    db.conn().exec("UPDATE ACTIVITES SET PIECE = 'FA-7' WHERE Enr = ?", {subscription.enr});

    SheetController& ticket = sheet();
    ticket.newRegistration();
    ticket.setMember("M001");
    ticket.setProduct(theatre);
    ticket.setFormula(singleShow);
    ticket.setTicked(0, true);
    const auto ticketing = ticket.save();
    ASSERT_TRUE(ticketing.saved) << qPrintable(ticketing.message);

    // A4 less the right margin of a quarter inch: 577 points; its middle near 306.
    const QString right = statementPdf(*subscriptionRules, subscription.enr, "subscription");
    // The season line, the formula, the headings: their last words end at the right margin;
    // the piece line ends there with its date.
    for (const char* word : {"2024/2024", "Découverte", "Participants", "Spectacles", "activité"}) {
        const double edge = rightEdge(right, QString::fromUtf8(word));
        EXPECT_GT(edge, 560) << word;
        EXPECT_LE(edge, 578) << word;
    }
    EXPECT_GT(rightEdge(right, QString::fromUtf8("Décompte")), 400);
    const QString centred = statementPdf(*rules, ticketing.enr, "ticketing");
    const double edge = rightEdge(centred, QStringLiteral("Participants"));
    EXPECT_GT(edge, 306);
    EXPECT_LT(edge, 400) << "the shared statement keeps its headings centred";

    // The subscription's page starts lower than the shared one.
    const auto topMargin = [this](const activity::framework::SheetRules& r, qint64 enr) {
        return output::registrationStatements(
                   activity::framework::buildStatements(*ctx, r.sheet(), {{enr}, false}), QString(),
                   ctx->now())
            .page.margins.top();
    };
    EXPECT_EQ(topMargin(*subscriptionRules, subscription.enr), 1800);
    EXPECT_EQ(topMargin(*rules, ticketing.enr), 1440);
}

QM_ON_EVERY_ENGINE(SubscriptionStatementPdf);

}  // namespace
}  // namespace qm::activities::test
