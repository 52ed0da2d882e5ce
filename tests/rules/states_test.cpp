#include <gtest/gtest.h>

#include <QStringList>

#include "rules/states.h"

using namespace qm::rules;

namespace {

TEST(AccordState, CodesAndLabelsBothWays) {
    const struct {
        QString code;
        QString label;
    } texts[] = {
        {"0", "En cours"},  {"1", "Accepté"},    {"2", "Refusé"},     {"3", "Reporté"},
        {"4", "En cours"},  {"", "En cours"},    {"abc", "En cours"}, {" 2", "Refusé"},
        {"3.0", "Reporté"}, {"1.5", "En cours"}, {"-1", "En cours"},
    };
    for (const auto& t : texts) {
        EXPECT_EQ(accordStateText(t.code), t.label) << t.code.toStdString();
    }
    for (const QString code : {"0", "1", "2", "3"}) {
        EXPECT_EQ(accordStateCode(accordStateText(code)), code);
    }
    EXPECT_EQ(accordStateCode("accepté"), "0");
    EXPECT_EQ(accordStateCode("Accepte"), "0");
    EXPECT_EQ(accordStateCode(""), "0");
}

TEST(OrderState, CodesAndLabelsBothWays) {
    for (const QString code : {"0", "1", "2", "3", "4"}) {
        EXPECT_EQ(orderStateCode(orderStateText(code)), code);
    }
    EXPECT_EQ(orderStateText("4"), "Epargné");
    EXPECT_EQ(orderStateText("5"), "En cours");
    EXPECT_EQ(orderStateCode("Envoyée"), "0");
}

TEST(ChoiceLists, EntriesAndEmptyFirstEntries) {
    EXPECT_EQ(stateList(false).split(u';'),
              (QStringList{"En cours", "Accepté", "Refusé", "Reporté"}));
    EXPECT_EQ(stateList(true).split(u';'),
              (QStringList{"En cours", "Envoyé", "Livré", "Utilisé", "Epargné"}));
    EXPECT_EQ(periodicityList().split(u';'),
              (QStringList{"", "Tous les mois", "Tous les deux mois", "Tous les trois mois"}));
    EXPECT_EQ(civilityList().split(u';'), (QStringList{"", "Monsieur", "Madame", "Mademoiselle"}));

    EXPECT_EQ(numberList(3), ";1;2;3");
    QStringList twelve{""};
    for (int n = 1; n <= 12; ++n) {
        twelve << QString::number(n);
    }
    EXPECT_EQ(numberList(0).split(u';'), twelve);  // setting unset
    EXPECT_EQ(numberList(24).split(u';').size(), 25);
}

}  // namespace
