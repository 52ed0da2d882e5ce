#include "app/dispatch.h"

#include <gtest/gtest.h>

#include "core/services/user_settings.h"

using namespace qm::app;

TEST(WindowsDispatch, RecordCommandsReachFormsButNotPages) {
    EXPECT_EQ(recordCommands().size(), 18);
    EXPECT_TRUE(isRecordCommand(QStringLiteral("id_aperçu")));
    EXPECT_FALSE(isRecordCommand(QStringLiteral("ID_Quitter")));
    EXPECT_FALSE(isRecordCommand(QStringLiteral("VBA_macros")));

    struct Case {
        int id;
        const char* tab;
        FormSlot expected;
    };
    const Case cases[] = {
        {1009, "", {1009, {}}},
        {1, "", {}},
        {4500, "", {}},
        {7209, "", {}},
        {7210, "", {7210, {}}},
        {100, "Liste", {100, QStringLiteral("Liste")}},
        {100, "règlements", {100, QStringLiteral("Règlements")}},
        {100, "Autre", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recordCommandSlot(c.id, QString::fromUtf8(c.tab)), c.expected)
            << c.id << " " << c.tab;
}

TEST(WindowsDispatch, WindowListNumbersAfterTheHomePage) {
    QList<OpenFormEntry> forms;
    for (int i = 0; i < 11; ++i) forms.append({1001 + i, QStringLiteral("Fenêtre %1").arg(i)});
    forms.insert(3, {0, QStringLiteral("Sans identifiant")});
    forms.insert(5, {1200, QString()});
    // A page is no window, however it was opened.
    forms.insert(6, {4500, QStringLiteral("Paramétrage")});
    const QList<WindowListEntry> list = windowListEntries(QStringLiteral("Quilmera"), 1003, forms);
    ASSERT_EQ(list.size(), 12);
    EXPECT_EQ(list.first().caption, QStringLiteral("  1 Accueil Quilmera"));
    EXPECT_FALSE(list.first().checked);
    EXPECT_EQ(list.at(8).caption, QStringLiteral("  9 Fenêtre 7"));
    EXPECT_EQ(list.at(9).caption, QStringLiteral("10 Fenêtre 8"));
    EXPECT_EQ(list.at(11).caption, QStringLiteral("12 Fenêtre 10"));
    EXPECT_TRUE(list.at(3).checked);
    EXPECT_EQ(list.at(3).key, QStringLiteral("1003"));
}

TEST(WindowsDispatch, AClosedWindowHandsOverToThePreviousOne) {
    const QList<OpenFormEntry> forms = {
        {1, QStringLiteral("Accueil")},          {1009, QStringLiteral("Billetterie")},
        {100, QStringLiteral("Adhérents")},      {5002, QString()},
        {0, QStringLiteral("Sans identifiant")}, {5003, QStringLiteral("Référence IR")}};
    struct Case {
        int current;
        QList<OpenFormEntry> forms;
        int expected;
    };
    const Case cases[] = {
        {5003, forms, 100},  // no caption, no id: skipped
        {100, forms, 5003},
        {1009, forms.mid(0, 2), 5000},  // the first loaded form is never taken
        {1, {}, 5000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(previousFormId(c.forms, c.current, 5000), c.expected) << c.current;
}

TEST(WindowsDispatch, BandKeysAndOutsidePrograms) {
    int id = 0;
    EXPECT_EQ(bandAction(QStringLiteral("4661"), &id), BandAction::Navigate);
    EXPECT_EQ(id, 4661);
    EXPECT_EQ(bandAction(QStringLiteral("calculatrice")), BandAction::Calculator);
    EXPECT_EQ(bandAction(QStringLiteral("Xml")), BandAction::Xml);
    EXPECT_EQ(bandAction(QStringLiteral("ID_explorateur")), BandAction::ExplorerPane);
    EXPECT_EQ(bandAction(QStringLiteral("ID_Options")), BandAction::Dispatch);
    EXPECT_EQ(bandAction(QString()), BandAction::Nothing);

    // Started without a shell: the setting is split, never interpreted.
    const OutsideProgram p =
        outsideProgram(QStringLiteral("  xmlcopyeditor \"plan analytique.xml\"; rm -rf ~ "));
    EXPECT_EQ(p.program, QStringLiteral("xmlcopyeditor"));
    EXPECT_EQ(p.arguments,
              (QStringList{QStringLiteral("plan analytique.xml;"), QStringLiteral("rm"),
                           QStringLiteral("-rf"), QStringLiteral("~")}));
    EXPECT_FALSE(outsideProgram(QStringLiteral("   ")).isValid());
}

TEST(WindowsDispatch, WindowPositionAndPaneSwitch) {
    qm::core::MemoryUserSettings settings(QStringLiteral("ADMIN"));
    EXPECT_TRUE(readWindowPosition(settings).maximised());
    EXPECT_TRUE(explorerPaneShown(settings));
    saveWindowPosition(settings, {10, 20, 800, 600});
    const WindowPosition p = readWindowPosition(settings);
    EXPECT_EQ(p.top, 10);
    EXPECT_EQ(p.left, 20);
    EXPECT_EQ(p.width, 800);
    EXPECT_EQ(p.height, 600);
    saveExplorerPane(settings, false);
    EXPECT_FALSE(explorerPaneShown(settings));
    saveExplorerPane(settings, true);
    EXPECT_TRUE(explorerPaneShown(settings));
}
