// The closing window on the demo folder (year 2025): it proposes the next year, refuses what it
// must before asking anything, and closes only on a "Oui" to its last question.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>

#include "accounting/windows/processing_closing_window.h"
#include "accounting_windows/processing_window_fixture.h"

namespace qm::accounting::demo {
namespace {

using core::MsgAnswer;
using core::MsgKind;
using W = YearClosingWindow;

class YearClosingWindowTest : public ProcessingWindowsDemo {
protected:
    void type(QWidget* field, const QString& text) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
        settle();
    }
    // Both databases' files (with their write-ahead logs), byte for byte.
    QByteArray files() {
        QCryptographicHash h(QCryptographicHash::Sha256);
        const data::DataTarget t = conn->target();
        int found = 0;
        for (const QString& db : {t.gestionPath(), t.comptaPath()})
            for (const QString& p : {db, db + QStringLiteral("-wal")}) {
                QFile f(p);
                if (f.open(QIODevice::ReadOnly)) {
                    ++found;
                    h.addData(f.readAll());
                }
            }
        EXPECT_GE(found, 2);
        return h.result();
    }
    QString table(const char* name) const {
        return conn->dialect().tableRef(QString::fromLatin1(name), data::Db::Compta);
    }
};

TEST_F(YearClosingWindowTest, ProposesRefusesAsksThenCloses) {
    W w(*context, services.services(), session);
    bool ended = false;
    w.setProgramEnd([&] { ended = true; });
    show(w);
    ASSERT_FALSE(w.isLocked());
    EXPECT_TRUE(band.isOffered("ID_Exécuter"));
    EXPECT_EQ(w.yearField()->currentText(), "2025");
    EXPECT_EQ(w.field("DOSSIER_exercice2")->text(), "2026");
    EXPECT_EQ(w.field("DOSSIER_date_debut2")->text(), "01/01/2026");
    EXPECT_EQ(w.field("DOSSIER_date_fin2")->text(), "31/12/2026");
    ASSERT_TRUE(w.grab().save(screenshotPath("year_closing.png")));

    // The demo's drafts are validated, its lettering left as it is, and a journal chosen that
    // exists in the year.
    conn->exec(QStringLiteral("UPDATE %1 SET ECRITURE_type = 'V'").arg(lines()));
    const QString journal = conn->scalar(QStringLiteral("SELECT MIN(JOURNAUX_id) FROM %1 WHERE "
                                                        "JOURNAUX_exercice = '2025'")
                                             .arg(table("JOURNAUX")))
                                .toString();
    type(w.journalField()->lineEdit(), journal);

    // A next year under the same code: refused before any question.
    type(w.field("DOSSIER_exercice2"), "2025");
    const QByteArray before = files();
    w.sheet().onMenuAction("ID_Exécuter");
    ASSERT_EQ(services.message.count(), 1);
    EXPECT_EQ(services.message.requests().back().title, "Contrôle");
    EXPECT_TRUE(services.message.lastText().contains(u"un autre code"))
        << services.message.lastText().toStdString();

    // "Non" to the last question, by the user or by the countdown: nothing changes.
    type(w.field("DOSSIER_exercice2"), "2026");
    services.message.clear();
    services.message.answer(MsgAnswer::No);
    w.sheet().onMenuAction("ID_Exécuter");
    ASSERT_EQ(services.message.count(), 1) << services.message.lastText().toStdString();
    const core::MsgRequest& q = services.message.requests().back();
    EXPECT_EQ(q.text, "Voulez-vous valider la Clôture de l'exercice ?");
    EXPECT_EQ(q.kind, MsgKind::YesNo);
    EXPECT_EQ(q.defaultAnswer, MsgAnswer::No);
    services.message.clear();
    w.sheet().onMenuAction("ID_Exécuter");  // the countdown runs out
    EXPECT_EQ(files(), before);
    EXPECT_FALSE(ended);

    // "Oui": the year is closed, the next one current, and the program ends.
    services.message.clear();
    services.message.answer(MsgAnswer::Yes);
    w.sheet().onMenuAction("ID_Exécuter");
    ASSERT_EQ(services.message.count(), 2) << services.message.lastText().toStdString();
    EXPECT_EQ(services.message.lastText(),
              "Les modifications nécessitent un relancement du programme.");
    EXPECT_TRUE(ended);
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT DOSSIER_cloture FROM %1 WHERE "
                                          "DOSSIER_exercice = '2025'")
                               .arg(table("DOSSIERS")))
                  .toInt(),
              1);
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COMPTA_dossier FROM LICENCE")).toString(),
              "2026");
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT SUM(ECRITURE_montant) FROM %1 WHERE "
                                          "ECRITURE_exercice = '2026' AND ECRITURE_journal = ?")
                               .arg(lines()),
                           {journal})
                  .toLongLong(),
              0);
    EXPECT_GT(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ECRITURE_exercice = "
                                          "'2026'")
                               .arg(lines()))
                  .toInt(),
              0);

    // A second closing is refused.
    services.message.clear();
    w.yearField()->setFocus();
    w.sheet().onMenuAction("ID_Exécuter");
    EXPECT_TRUE(services.message.lastText().contains(u"déjà clôturé"))
        << services.message.lastText().toStdString();
}

}  // namespace
}  // namespace qm::accounting::demo
