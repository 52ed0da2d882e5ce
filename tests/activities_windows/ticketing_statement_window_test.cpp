// The statements of the ticketing list's selection in the preview, then as a PDF file read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTabWidget>

#include "activities/activity_fixture.h"
#include "activity/windows/activity_sheet_form.h"
#include "output/file_dialogs.h"
#include "output/output_test_support.h"
#include "ui/model/commands/command_band.h"
#include "ui/widgets/form_frame.h"
#include "ui/widgets/list_view/vs_flex_group.h"
#include "ui/widgets/output_view/preview_view.h"

using namespace qm;

namespace {

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

class TicketingStatementWindow : public activities::test::ActivityDbTest {
protected:
    qint64 saved(qint64 show, int state, const QString& reason) {
        activity::framework::SheetController& s = sheet();
        s.newRegistration();
        s.setMember(QStringLiteral("M001"));
        s.setProduct(theatre);
        s.setFormula(show);
        s.setTicked(0, true);
        const auto r = s.save();
        EXPECT_TRUE(r.saved) << qPrintable(r.message);
        db.conn().exec(
            QStringLiteral(
                "UPDATE ACTIVITES SET ACCORD_etat = ?, ANNULATION_motif = ? WHERE Enr = ?"),
            {state, reason.isEmpty() ? QVariant() : QVariant(reason), r.enr});
        return r.enr;
    }
};

TEST_P(TicketingStatementWindow, PreviewOfTwoRegistrationsSavedAsPdf) {
    if (IsSkipped())
        return;
    saved(singleShow, 2, {});
    saved(classShow, 1, QStringLiteral("Malade"));
    auto rules = activity::framework::makeSheetRules(QStringLiteral("Billetterie"));
    ui::CommandBand band;
    activity::WindowSession session;
    session.band = &band;
    activity::ActivitySheetForm form(*ctx, *rules, session, {}, &posting);
    output::ScriptedFileChooser files;
    const QString pdf =
        QDir(QString::fromStdString(::testing::TempDir()))
            .filePath(QStringLiteral("ticketing-statements-%1.pdf").arg(onServer() ? 2 : 1));
    files.answer(pdf);
    form.setFileChooser(&files);
    form.resize(1200, 800);
    form.show();
    settle();

    // Nothing selected: no preview.
    form.list()->list().clearSelection();
    form.sheet().onMenuAction(QString::fromUtf8("ID_Aperçu"));
    EXPECT_EQ(form.preview()->pageCount(), 0);

    ASSERT_EQ(form.list()->list().recordCount(), 2);
    form.list()->list().selectAllRecords();
    form.sheet().onMenuAction(QString::fromUtf8("ID_Aperçu"));
    settle();
    EXPECT_EQ(form.frame()->mainTabs()->currentIndex(), 2) << "the preview tab";
    EXPECT_EQ(form.preview()->pageCount(), 2) << "one page per statement";

    form.sheet().onMenuAction(QStringLiteral("ID_Pdf"));
    ASSERT_EQ(form.lastPdf(), pdf);
    const QStringList pages = output::test::pdfText(pdf).split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);
    // Each statement shows the state of its own registration, whatever the sheet shows.
    QStringList states;
    for (int i = 0; i < 2; ++i) {
        const QString& page = pages[i];
        EXPECT_TRUE(page.contains("Billetterie")) << qPrintable(page);
        EXPECT_TRUE(page.contains("Participants")) << qPrintable(page);
        EXPECT_TRUE(page.contains("DURAND")) << qPrintable(page);
        EXPECT_TRUE(page.contains(QString::fromUtf8("Règlements"))) << qPrintable(page);
        EXPECT_FALSE(page.contains("Page 1")) << "several statements: no page numbers";
        EXPECT_TRUE(page.contains("15 03 2024")) << "the workstation's day\n" << qPrintable(page);
        states << (page.contains(QString::fromUtf8("Refusé")) ? "Refusé"
                   : page.contains("Annulation")              ? "Annulation"
                                                              : "?");
    }
    states.sort();
    EXPECT_EQ(states, (QStringList{"Annulation", QString::fromUtf8("Refusé")}));
    EXPECT_TRUE(pages.join(' ').contains("Le Cid"));
    EXPECT_TRUE(pages.join(' ').contains("Casse-Noisette"));
}

QM_ON_EVERY_ENGINE(TicketingStatementWindow);

}  // namespace
