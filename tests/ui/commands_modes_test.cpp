#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include "ui/model/commands/command_modes.h"

using namespace qm::ui;

namespace {

QSet<QString> offered(const CommandBand& band) {
    const QStringList keys = band.offeredKeys();
    return QSet<QString>(keys.begin(), keys.end());
}

QSet<QString> keys(std::initializer_list<const char16_t*> list) {
    QSet<QString> out;
    for (const char16_t* k : list) out.insert(QString::fromUtf16(k));
    return out;
}

FormCommandState listForm(int rows = 3) {
    FormCommandState f;
    f.mode = ListMode;
    f.listRows = rows;
    return f;
}

}  // namespace

TEST(CommandModes, EachModeOffersItsCommandsFromAFreshBand) {
    struct Case {
        const char* name;
        FormCommandState form;
        QSet<QString> expected;
    };
    const QSet<QString> listCommands = keys({u"ID_Actualiser", u"ID_Nouveau", u"ID_Modifier",
                                             u"ID_Visualiser", u"ID_Séparation", u"ID_Aperçu"});

    std::vector<Case> cases;
    cases.push_back({"list", listForm(), listCommands});
    {
        FormCommandState f = listForm();
        f.offerDuplicate = true;
        cases.push_back({"list with duplicate", f, listCommands + keys({u"ID_Dupliquer"})});
    }
    {
        FormCommandState f = listForm();
        f.offerDuplicate = true;
        f.readOnlyUser = true;
        cases.push_back(
            {"read-only user", f,
             keys({u"ID_Actualiser", u"ID_Visualiser", u"ID_Séparation", u"ID_Aperçu"})});
    }
    {
        FormCommandState f = listForm();
        f.gestionFound = false;
        cases.push_back({"no Gestion database", f,
                         keys({u"ID_Modifier", u"ID_Visualiser", u"ID_Séparation", u"ID_Aperçu"})});
    }
    {
        FormCommandState f = listForm();
        f.withheld = {QString::fromUtf16(u"ID_Aperçu")};
        cases.push_back(
            {"withheld after the record commands", f, listCommands - keys({u"ID_Aperçu"})});
    }
    {
        FormCommandState f = listForm(0);
        cases.push_back({"empty list without e-mail", f, listCommands});
        f.withEmail = true;
        f.offerDuplicate = true;
        cases.push_back({"empty list with e-mail", f, keys({u"ID_Actualiser", u"ID_Nouveau"})});
    }
    {
        FormCommandState f;
        f.mode = SheetMode;
        f.currentCommand = "ID_Modifier";
        cases.push_back({"sheet in edit", f, keys({u"ID_Annuler"})});
        f.currentCommand = "ID_Visualiser";
        cases.push_back({"sheet viewed", f, keys({u"ID_Fermer"})});
        f.currentCommand = "ID_Nouveau";
        f.withEmail = true;
        cases.push_back({"sheet in edit with e-mail", f, keys({u"ID_Annuler", u"ID_Actualiser"})});
        f.modified = true;
        cases.push_back({"modified sheet with e-mail", f,
                         keys({u"ID_Annuler", u"ID_Actualiser", u"ID_Enregistrer"})});
    }
    {
        FormCommandState f;
        f.mode = SheetMode;
        f.currentCommand = "ID_Modifier";
        f.pageCount = 3;
        f.pagePosition = 1;
        cases.push_back({"first page", f, keys({u"ID_Annuler", u"ID_Suivant", u"ID_Séparation2"})});
        f.pagePosition = 2;
        cases.push_back({"middle page", f,
                         keys({u"ID_Annuler", u"ID_Précédent", u"ID_Suivant", u"ID_Séparation2"})});
        f.pagePosition = 3;
        cases.push_back(
            {"last page", f, keys({u"ID_Annuler", u"ID_Précédent", u"ID_Séparation2"})});
        f.pageCount = 1;
        f.pagePosition = 1;
        cases.push_back({"single page", f, keys({u"ID_Annuler", u"ID_Séparation2"})});
    }
    for (int mode : {PreviewMode, FourthTabMode}) {
        FormCommandState f;
        f.mode = mode;
        cases.push_back({"preview", f, keys({u"ID_Imprimer", u"ID_Pdf", u"ID_Fermer"})});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandBand band;
        setCommandMode(band, c.form);
        EXPECT_EQ(offered(band), c.expected) << band.offeredKeys().join(' ').toStdString();
    }
}

TEST(CommandModes, TheBandKeepsWhatAModeDoesNotTouch) {
    CommandBand band;
    FormCommandState list = listForm();
    setCommandMode(band, list);

    // Opening a record: save comes with the first change only, and stays through a tab change.
    FormCommandState sheet;
    sheet.mode = SheetMode;
    sheet.currentCommand = "ID_Modifier";
    setCommandMode(band, sheet);
    EXPECT_FALSE(band.isOffered("ID_Enregistrer"));
    bool modified = false;
    markModified(band, modified);
    EXPECT_TRUE(modified);
    EXPECT_TRUE(band.isOffered("ID_Enregistrer"));
    setCommandMode(band, sheet);
    EXPECT_TRUE(band.isOffered("ID_Enregistrer"));

    // Preview leaves the page commands and e-mail as they were.
    band.enableItems({"ID_Email"}, true);
    FormCommandState preview;
    preview.mode = PreviewMode;
    setCommandMode(band, preview);
    EXPECT_TRUE(band.isOffered("ID_Email"));
    EXPECT_FALSE(band.isOffered("ID_Enregistrer"));

    // Another mode number changes nothing at all.
    const QStringList before = band.offeredKeys();
    FormCommandState other;
    other.mode = 7;
    setCommandMode(band, other);
    EXPECT_EQ(band.offeredKeys(), before);

    // Keys are matched without case.
    EXPECT_TRUE(band.isOffered(QString::fromUtf16(u"id_imprimer")));
}

TEST(CommandModes, SeparatorsOnlyShowOrHideAndPagesWithoutModesHideEverything) {
    CommandBand band;
    const QString sep = QString::fromUtf16(u"ID_Séparation");
    band.enableItems({sep}, false);
    EXPECT_FALSE(band.isVisible(sep));
    EXPECT_TRUE(band.isEnabled(sep));

    setCommandMode(band, listForm());
    listStandardCommands(band, true);
    EXPECT_EQ(band.offeredKeys(), QStringList({"ID_Fermer"}));
    listStandardCommands(band, false);
    EXPECT_TRUE(band.offeredKeys().isEmpty());

    struct Case {
        int tab;
        QSet<QString> expected;
    };
    for (const Case& c : {Case{1, keys({u"ID_Actualiser", u"ID_Aperçu", u"ID_Graphique"})},
                          Case{2, keys({u"ID_Fermer", u"ID_Imprimer", u"ID_Pdf"})},
                          Case{3, keys({u"ID_Fermer", u"ID_Aperçu"})}}) {
        setCommandModeTabs(band, c.tab);
        EXPECT_EQ(offered(band), c.expected) << c.tab;
    }
}
