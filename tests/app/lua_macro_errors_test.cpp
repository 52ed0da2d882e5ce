#include <gtest/gtest.h>

#include "app/lua_macro_host.h"

using namespace qm::app;

namespace {

// Real failures of the engine, as the user reads them: in French, with the line.
TEST(LuaMacroErrors, RunTimeFailuresReadInFrenchWithTheirLine) {
    const struct {
        const char* body;  // of Fonctions.F, from line 3 of the project
        const char* expected;
    } cases[] = {
        {"return inconnue + 1",
         "Ligne 3 : calcul impossible : « inconnue » (variable globale) est nil"},
        {"local t = nil\nreturn t.champ",
         "Ligne 4 : « t » (variable locale) n'est pas une table : sa valeur est nil"},
        {"return Absente(1)",
         "Ligne 3 : « Absente » (variable globale) n'est pas une fonction : sa valeur est nil"},
        {"return 'a' .. {}", "Ligne 3 : concaténation impossible de une table"},
        {"return {} < 2", "Ligne 3 : comparaison impossible entre une table et un nombre"},
        {"return 1 // 0", "Ligne 3 : division par zéro"},
        {"return 1 % 0", "Ligne 3 : reste d'une division par zéro"},
        {"return math.floor('x')",
         "Ligne 3 : argument n° 1 de « floor » incorrect : un nombre attendu, un texte reçu"},
        {"error('règle impossible')", "Ligne 3 : règle impossible"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        LuaMacroHost host;
        QString error;
        ASSERT_TRUE(host.loadSource(QStringLiteral("Fonctions = {}\nfunction Fonctions.F()\n") +
                                        QString::fromUtf8(c.body) + QStringLiteral("\nend\n"),
                                    &error))
            << qPrintable(error);
        QVariantList args;
        const qm::core::MacroResult r =
            host.run(QStringLiteral("Fonctions"), QStringLiteral("F"), args);
        ASSERT_FALSE(r.ok);
        EXPECT_EQ(r.error.toStdString(), c.expected);
    }
}

TEST(LuaMacroErrors, SyntaxErrorsNameTheLineAndTheTokenInFrench) {
    const struct {
        const char* source;
        int line;
        const char* message;
    } cases[] = {
        {"Fonctions = {}\nfunction Fonctions.X(\n", 3,
         "un nom est attendu près de la fin du texte"},
        {"Fonctions = {}\nfunction Fonctions.X()\nreturn 1\n", 4,
         "« end » attendu pour fermer le « function » de la ligne 2, près de la fin du texte"},
        {"x = = 2", 1, "symbole inattendu près de « = »"},
        {"x = 'abc\ny = 1", 1, "texte non terminé (guillemet manquant) près de « 'abc »"},
        {"x = 3..2", 1, "nombre mal écrit près de « 3..2 »"},
        {"if x then\ny = 1\n", 3,
         "« end » attendu pour fermer le « if » de la ligne 1, près de la fin du texte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const SyntaxCheck check = LuaMacroHost::checkSyntax(QString::fromUtf8(c.source));
        EXPECT_FALSE(check.ok);
        EXPECT_EQ(check.line, c.line);
        EXPECT_EQ(check.message.toStdString(), c.message);
    }
    // A message the translation does not know keeps its words and its line.
    const MacroError unknown = frenchMacroError(QStringLiteral("Quilmera.lua:7: quelque chose"));
    EXPECT_EQ(unknown.text().toStdString(), "Ligne 7 : quelque chose");
}

}  // namespace
