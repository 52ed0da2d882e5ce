#include "rules/form_lookups.h"

#include <gtest/gtest.h>

#include "core/services/clock.h"
#include "core/services/macro_runner.h"
#include "db_rows.h"
#include "rules/formula_macros.h"

using namespace qm::rules;

namespace {

QList<OpenForm> openForms() {
    return {
        {"frmMain", "Quilmera", "", 100, {}},
        {"frmVoyage", "Voyages", "4000", 101, {"SSActiveTabs2"}},
        {"frmCaché", "", "5000", 102, {}},   // no caption: never chosen
        {"frmZero", "Liste", "0", 103, {}},  // tag 0: never chosen
        {"frmCinéma", "Cinéma", "1200", 104, {}},
    };
}

TEST(FormLookups, WindowsByHandleAndTheOneToShowNext) {
    const QList<OpenForm> forms = openForms();
    EXPECT_EQ(findFormByHwnd(forms, 101), "frmVoyage");
    EXPECT_EQ(findFormByHwnd(forms, 100), "frmLogo");  // position 0 is never looked at
    EXPECT_EQ(findFormByHwnd(forms, 999), "frmLogo");

    EXPECT_EQ(previousFormId(forms, 1200, 1), 4000);  // the cinema closes: the trips come back
    EXPECT_EQ(previousFormId(forms, 7000, 1), 1200);
    EXPECT_EQ(previousFormId(forms.mid(0, 2), 4000, 6000), 6000);  // the only hosted window

    EXPECT_TRUE(formHasControl(forms[1], "SSActiveTabs2"));
    EXPECT_FALSE(formHasControl(forms[1], "ssactivetabs2"));
    EXPECT_TRUE(isGridComponentReady());
}

TEST(FormLookups, PanelItemsByCaptionAndDropDownEntries) {
    MemoryPanel side;
    side.add("", {}, false, "Voyages");  // no key: never found
    side.add("m1", {}, false, "  Voyages ");
    side.add("m2", {}, false, "Cinéma");
    EXPECT_EQ(findItemIndexByCaption(side, "Voyages"), 2);
    EXPECT_EQ(findItemIndexByCaption(side, "cinéma"), 0);
    EXPECT_EQ(findItemIndexByCaption(side, "Cinéma"), 3);

    MemoryPanel panel;
    panel.add("UTIL_groupe", "Administrateur", false, {}, {},
              {{"1", "Consultation"}, {"3", "Administrateur"}});
    const auto entry = findDropDownEntryByValue(panel, "UTIL_groupe");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->key, "3");
    panel.item("UTIL_groupe")->setText("Admin");  // typed, matches nothing
    EXPECT_FALSE(findDropDownEntryByValue(panel, "UTIL_groupe").has_value());
}

TEST(FormulaMacros, EligibilityAnswersAndSilentFailures) {
    qm::core::FakeMacroRunner macros;
    macros.returns("Formules", "Zero", 0);
    macros.returns("Formules", "MoinsUn", -1);
    macros.returns("Formules", "Deux", 2);
    macros.returns("Formules", "Texte", "peut-être");
    macros.fails("Formules", "Plante", "division par zéro");

    LicenceSettings off;
    off.eligibiliteVba = "Zero";
    off.eligibiliteVba2 = false;
    EXPECT_TRUE(formulaMacroAllows(&macros, off, "", ""));  // switched off: no call
    EXPECT_EQ(macros.calls().size(), 0u);

    LicenceSettings on = off;
    on.eligibiliteVba2 = true;
    EXPECT_FALSE(formulaMacroAllows(&macros, on, "", "01/03/2024"));
    EXPECT_FALSE(formulaMacroAllows(&macros, on, "M1", "31/02/2024"));
    EXPECT_EQ(macros.calls().size(), 0u);
    EXPECT_FALSE(formulaMacroAllows(&macros, on, "M1", "01/03/2024"));
    ASSERT_EQ(macros.calls().size(), 1u);
    EXPECT_EQ(macros.calls()[0].args, (QVariantList{"M1", "01/03/2024"}));

    const struct {
        const char* procedure;
        bool allowed;
    } cases[] = {{"MoinsUn", true}, {"Deux", true},    {"Zero", false},
                 {"Texte", false},  {"Plante", false}, {"Absente", false}};
    for (const auto& c : cases)
        EXPECT_EQ(namedFormulaMacroAllows(&macros, c.procedure, "M1", "01/03/2024"), c.allowed)
            << c.procedure;
    EXPECT_FALSE(namedFormulaMacroAllows(nullptr, "Deux", "M1", "01/03/2024"));
}

}  // namespace
