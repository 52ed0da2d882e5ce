#include "app/ini_user_settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace qm::app;

TEST(IniUserSettings, ValuesPerLoginAndSectionSurviveAReopen) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("utilisateurs.ini"));
    {
        IniUserSettings s(path, QStringLiteral("dupont"));
        s.setValue(kUserRoot, QStringLiteral("Lancements multiples"), QStringLiteral("-1"));
        s.setValue(kActivitesSection, QStringLiteral("Bons d'achat"), QStringLiteral("-1"));
        s.setValue(kErgonomieSection, QStringLiteral("Expanded_Paramétrage"), QStringLiteral("1"));
        s.setValue(kPositionSection, QStringLiteral("Width"), QStringLiteral("1024"));
        s.setValue(kPersonnalisationSection, QStringLiteral("Volet d'exploration"),
                   QStringLiteral("0"));
        // A list's caption and column names holding the characters QSettings treats itself.
        s.setValue(QStringLiteral("Encaissements/Décaissements"), QStringLiteral("Montant \\ TTC"),
                   QStringLiteral("-1"));
        s.setValue(QStringLiteral("Liste"), QStringLiteral("Taux/TVA % = 5; a,b"),
                   QStringLiteral("x=1;y"));
        EXPECT_TRUE(s.sync());
    }
    IniUserSettings again(path, QStringLiteral("DUPONT"));
    EXPECT_EQ(again.value(kUserRoot, QStringLiteral("Lancements multiples")), QStringLiteral("-1"));
    EXPECT_EQ(again.value(kActivitesSection, QStringLiteral("Bons d'achat")), QStringLiteral("-1"));
    EXPECT_EQ(again.value(kErgonomieSection, QStringLiteral("Expanded_Paramétrage")),
              QStringLiteral("1"));
    EXPECT_EQ(again.value(kPositionSection, QStringLiteral("Width")), QStringLiteral("1024"));
    EXPECT_EQ(again.value(QStringLiteral("Encaissements/Décaissements"),
                          QStringLiteral("Montant \\ TTC")),
              QStringLiteral("-1"));
    EXPECT_EQ(again.value(QStringLiteral("Liste"), QStringLiteral("Taux/TVA % = 5; a,b")),
              QStringLiteral("x=1;y"));
    // The "/" of a value name does not open a sub-key.
    EXPECT_FALSE(again.contains(QStringLiteral("Liste/Taux"), QStringLiteral("TVA % = 5; a,b")));

    // Another login sees none of it.
    IniUserSettings other(path, QStringLiteral("martin"));
    EXPECT_FALSE(other.contains(kActivitesSection, QStringLiteral("Bons d'achat")));
    EXPECT_EQ(other.value(kActivitesSection, QStringLiteral("Bons d'achat"), QStringLiteral("0")),
              QStringLiteral("0"));

    // The login part is kept upper case in the file.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("[DUPONT]"));
}

TEST(IniUserSettings, NamesMatchWithoutCaseAndKeepTheirFirstSpelling) {
    QTemporaryDir dir;
    IniUserSettings s(dir.filePath(QStringLiteral("u.ini")), QStringLiteral("a"));
    s.setValue(QStringLiteral("Personnalisation/Ergonomie"), QStringLiteral("Calendrier2"),
               QStringLiteral("-1"));
    EXPECT_EQ(s.value(QStringLiteral("personnalisation/ERGONOMIE"), QStringLiteral("calendrier2")),
              QStringLiteral("-1"));
    s.setValue(QStringLiteral("PERSONNALISATION/ergonomie"), QStringLiteral("CALENDRIER2"),
               QStringLiteral("0"));
    EXPECT_EQ(s.value(kErgonomieSection, QStringLiteral("Calendrier2")), QStringLiteral("0"));
    s.remove(QStringLiteral("personnalisation/ergonomie"), QStringLiteral("calendrier2"));
    EXPECT_FALSE(s.contains(kErgonomieSection, QStringLiteral("Calendrier2")));
}

TEST(IniUserSettings, SwitchesReadAsNumbers) {
    struct Case {
        const char* text;
        bool on;
        qint64 number;
    };
    const QList<Case> cases = {
        {"-1", true, -1},
        {"0", false, 0},
        {"", false, 0},
        {"1", true, 1},
        {"abc", false, 0},
        {" 12x", true, 12},
        {"&H00FF00FF&", true, 0xFF00FF},
        {"&HFFFFFFFF", true, -1},
        {"&Hzz", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isSwitchOn(QString::fromUtf8(c.text)), c.on);
        EXPECT_EQ(storedNumber(QString::fromUtf8(c.text)), c.number);
    }
}
