// The audit file window on the demo folder: the folder typed or chosen, the legal file once the
// year is validated, the question before an existing file is replaced, the working export, and
// the refusals; every file written passes our checker.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "accounting/processing/draft_validation.h"
#include "accounting/processing_fec_checker.h"
#include "accounting/windows/processing_fec_window.h"
#include "accounting_windows/processing_window_fixture.h"
#include "ui/widgets/panel_view/panel_view.h"

namespace qm::accounting::demo {
namespace {

using core::Money;
using core::MsgAnswer;
using core::MsgKind;
using W = AuditFileWindow;

const QString kLegalName = QStringLiteral("123456789FEC20251231.txt");

class AuditFileWindowTest : public ProcessingWindowsDemo {
protected:
    void SetUp() override {
        ProcessingWindowsDemo::SetUp();
        conn->exec(QStringLiteral("UPDATE %1 SET DOSSIER_siret = ? WHERE DOSSIER_exercice = ?")
                       .arg(conn->dialect().tableRef(QStringLiteral("DOSSIERS"), data::Db::Compta)),
                   {QStringLiteral("123 456 789 00012"), QStringLiteral("2025")});
        out = QDir(dir.path()).filePath(QStringLiteral("fec"));
        QDir().mkpath(out);
    }
    void validateYear() {
        WindowLedger ledger(*context, services.services());
        const AccountingFolder& f = context->folder();
        processing::DraftSelection all{context->code(), f.startDate, f.endDate, {}};
        for (const auto& m : processing::LoadJournalMonths(*ledger, all.year, all.start, all.end))
            all.journalMonths.append({m.journal, m.month});
        processing::ValidateDrafts(*ledger, all, QDate(2025, 3, 14));
    }
    // Types `text` into an option and leaves it with Tab.
    void type(W& w, const char* key, const QString& text) {
        ui::PanelView* view = w.optionsView();
        ASSERT_TRUE(view->editItem(&w.options().require(QString::fromLatin1(key)))) << key;
        auto* editor = qobject_cast<QLineEdit*>(view->activeEditor());
        ASSERT_NE(editor, nullptr) << key;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab);
        settle();
    }
    // Ticks or unticks a check box with the space bar.
    void toggle(W& w, const char* key) {
        ui::PanelView* view = w.optionsView();
        view->setFocus();
        view->setCurrentIndex(view->indexOf(&w.options().require(QString::fromLatin1(key))));
        QTest::keyClick(view, Qt::Key_Space);
        settle();
    }
    test::FecExpectation expectation(bool legal, const QString& types) {
        test::FecExpectation x;
        x.start = QDate(2025, 1, 1);
        x.end = QDate(2025, 12, 31);
        x.legal = legal;
        x.siren = QStringLiteral("123456789");
        const QString cond =
            QStringLiteral(" FROM %1 WHERE ECRITURE_exercice = '2025' AND ECRITURE_type IN (") +
            types + QStringLiteral(")");
        x.lines = scalar(QStringLiteral("SELECT COUNT(*)") + cond).toLongLong();
        x.debit = Money::fromRaw(scalar(QStringLiteral("SELECT SUM(ECRITURE_montant)") + cond +
                                        " AND ECRITURE_montant > 0")
                                     .toLongLong());
        x.credit = Money::fromRaw(-scalar(QStringLiteral("SELECT SUM(ECRITURE_montant)") + cond +
                                          " AND ECRITURE_montant < 0")
                                       .toLongLong());
        return x;
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString out;
};

// "Validées" alone over the whole year: the legal file, under its name, once the replacement of
// the file already there is agreed; then the completion message and the window goes.
TEST_F(AuditFileWindowTest, WritesTheLegalFileOnceReplacingIsAgreed) {
    validateYear();
    W w(*context, services.services(), session);
    QSignalSpy unload(&w.sheet(), &ui::SheetBase::unloadRequested);
    show(w);
    EXPECT_TRUE(band.isOffered("ID_Exécuter"));
    EXPECT_EQ(w.options().item("date1")->text(), "01/01/2025");
    EXPECT_EQ(w.options().item("date2")->text(), "31/12/2025");

    w.sheet().onMenuAction("ID_Exécuter");  // no folder: nothing happens
    EXPECT_EQ(services.message.count(), 0);
    EXPECT_EQ(unload.count(), 0);

    type(w, "fichier", QDir::toNativeSeparators(out));
    toggle(w, "option1");
    ASSERT_FALSE(w.options().isChecked("option1"));
    ASSERT_TRUE(w.grab().save(screenshotPath("audit_file_options.png")));
    const QString path = QDir(out).filePath(kLegalName);
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("ancien fichier");
    }
    services.message.timeOut();
    w.sheet().onMenuAction("ID_Exécuter");
    ASSERT_EQ(services.message.count(), 1);
    const core::MsgRequest q = services.message.requests().back();
    EXPECT_TRUE(q.text.contains(kLegalName)) << q.text.toStdString();
    EXPECT_EQ(q.kind, MsgKind::YesNo);
    EXPECT_EQ(q.defaultAnswer, MsgAnswer::No);
    EXPECT_EQ(read(path), "ancien fichier");
    EXPECT_EQ(unload.count(), 0);

    services.message.answer(MsgAnswer::Yes);
    w.sheet().onMenuAction("ID_Exécuter");
    const test::FecExpectation x = expectation(true, "'V'");
    EXPECT_EQ(test::checkFec(path, x).join(u'\n'), QString());
    EXPECT_TRUE(services.message.lastText().startsWith(
        QStringLiteral("Exportation terminée.\n%1 lignes ont été générées.").arg(*x.lines)))
        << qPrintable(services.message.lastText());
    EXPECT_EQ(services.message.requests().back().title, "Fichier des Ecritures Comptables (FEC)");
    settle();
    ASSERT_EQ(unload.count(), 1);
    EXPECT_EQ(unload.first().first().toInt(), 7400);
}

// Drafts left in the year: the legal file is refused with the reason; both entry types give a
// working export under another name; lines lacking a required zone are listed and nothing is
// written unless the user accepts a file that will be refused.
TEST_F(AuditFileWindowTest, WorkingExportAndRefusals) {
    {
        W w(*context, services.services(), session);
        show(w);
        w.setFolderChooser([this](const QString&) { return out; });
        const QRect button = w.optionsView()->buttonRect(&w.options().require("fichier"));
        ASSERT_FALSE(button.isEmpty());
        QTest::mouseClick(w.optionsView()->viewport(), Qt::LeftButton, {}, button.center());
        settle();
        ASSERT_EQ(QDir::fromNativeSeparators(w.options().item("fichier")->text()), out);
        toggle(w, "option1");
        w.sheet().onMenuAction("ID_Exécuter");
        ASSERT_EQ(services.message.count(), 1);
        EXPECT_TRUE(services.message.lastText().contains("brouillard"))
            << qPrintable(services.message.lastText());
        EXPECT_TRUE(QDir(out).isEmpty());

        toggle(w, "option1");  // drafts and validated lines: a working export
        w.sheet().onMenuAction("ID_Exécuter");
        const QString path = QDir(out).filePath(QStringLiteral("123456789FEC20251231-travail.txt"));
        EXPECT_EQ(test::checkFec(path, expectation(false, "'B', 'G', 'V'")).join(u'\n'), QString());
        EXPECT_FALSE(QFileInfo::exists(QDir(out).filePath(kLegalName)));
    }

    conn->exec(QStringLiteral("UPDATE %1 SET ECRITURE_libelle = '' WHERE Enr = (SELECT MIN(Enr) "
                              "FROM %1 WHERE ECRITURE_exercice = '2025')")
                   .arg(lines()));
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    services.message.clear();
    W w(*context, services.services(), session);
    show(w);
    type(w, "fichier", out);
    services.message.answer(MsgAnswer::No);
    w.sheet().onMenuAction("ID_Exécuter");
    ASSERT_EQ(services.message.count(), 1);
    EXPECT_TRUE(services.message.lastText().contains("libellé absent"))
        << qPrintable(services.message.lastText());
    EXPECT_EQ(services.message.requests().back().kind, MsgKind::YesNo);
    EXPECT_TRUE(QDir(out).isEmpty());
}

}  // namespace
}  // namespace qm::accounting::demo
