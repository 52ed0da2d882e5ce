#include <gtest/gtest.h>

#include <memory>

#include "core/services/scripted_message_service.h"
#include "ui/model/frame/navigator_groups.h"
#include "ui/model/frame/payment_batches.h"
#include "ui/model/frame/sheet_base.h"

using namespace qm::ui;
using qm::core::MsgAnswer;
using qm::core::MsgKind;
using qm::core::ScriptedMessageService;

namespace {

TEST(FrameNavigator, GroupsByIdRange) {
    const struct {
        int id;
        NavigatorGroup group;
        const char* key;
    } cases[] = {
        {-1, NavigatorGroup::None, ""},
        {0, NavigatorGroup::Gestion, "Gestion"},
        {3999, NavigatorGroup::Gestion, "Gestion"},
        {4000, NavigatorGroup::Parametrage, "Paramétrage"},
        {4601, NavigatorGroup::Parametrage, "Paramétrage"},
        {4999, NavigatorGroup::Parametrage, "Paramétrage"},
        {5000, NavigatorGroup::Tables, "Tables"},
        {5999, NavigatorGroup::Tables, "Tables"},
        {6000, NavigatorGroup::Compta, "Compta"},
        {7999, NavigatorGroup::Compta, "Compta"},
        {8000, NavigatorGroup::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(navigatorGroupOf(c.id), c.group);
        EXPECT_EQ(navigatorGroupKey(navigatorGroupOf(c.id)), QString::fromUtf8(c.key));
    }
}

// A form that records the mode changes it is told of.
class RecordingSheet : public SheetBase {
public:
    QList<FormMode> previous;

protected:
    void onModeChanged(FormMode before, Origin) override { previous.append(before); }
};

TEST(FrameSheet, ModeIsOneOfTheFormsTabs) {
    RecordingSheet sheet;
    QList<std::pair<FormMode, Origin>> told;
    QObject::connect(&sheet, &SheetBase::modeChanged, [&](FormMode mode, Origin origin) {
        told.append({mode, origin});
    });
    EXPECT_EQ(sheet.mode(), ListMode);

    EXPECT_TRUE(sheet.setMode(SheetMode, Origin::User));
    EXPECT_TRUE(sheet.setMode(SheetMode));  // the same mode: no change told
    EXPECT_TRUE(sheet.setMode(PreviewMode));
    // No fourth tab, and nothing outside the tabs.
    EXPECT_FALSE(sheet.setMode(FourthTabMode));
    EXPECT_FALSE(sheet.setMode(FormMode(0)));
    EXPECT_EQ(sheet.mode(), PreviewMode);

    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[0].first, SheetMode);
    EXPECT_EQ(told[0].second, Origin::User);
    EXPECT_EQ(told[1].first, PreviewMode);
    EXPECT_EQ(told[1].second, Origin::Program);
    EXPECT_EQ(sheet.previous, (QList<FormMode>{ListMode, SheetMode}));

    sheet.setHasFourthTab(true);
    EXPECT_TRUE(sheet.setMode(FourthTabMode));
}

// An activity sheet whose check finds a missing member on page 1 and a missing date on page 3.
class CheckedSheet : public ActivitySheetBase {
public:
    QString member;
    QString date = QStringLiteral("01/01/2024");
    int seenTab = -1;

    using ActivitySheetBase::onControle;
    std::optional<qm::core::CheckFailure> onControle(int shownPage) override {
        seenTab = shownPage;
        if (member.isEmpty())
            return qm::core::CheckFailure{QString::fromUtf8("Le matricule est obligatoire."),
                                          QStringLiteral("ACTIVITE_matricule"), 1};
        if (date.isEmpty())
            return qm::core::CheckFailure{QString::fromUtf8("La date est obligatoire."),
                                          QStringLiteral("ACTIVITE_date"), 3};
        return std::nullopt;
    }
};

TEST(FrameSheet, ActivityCheckBringsTheFaultyPageForwardAndReports) {
    CheckedSheet sheet;
    sheet.setPageCount(4);
    ASSERT_TRUE(sheet.setPage(2));
    EXPECT_FALSE(sheet.setPage(5));

    ScriptedMessageService messages;
    QStringList focus;
    QObject::connect(&sheet, &SheetBase::fieldFocusRequested,
                     [&](const QString& key) { focus.append(key); });
    EXPECT_FALSE(sheet.checkEntry(messages));
    EXPECT_EQ(sheet.seenTab, 2);
    EXPECT_EQ(sheet.page(), 1);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.requests()[0].title, QString::fromUtf8("Contrôle de la saisie"));
    EXPECT_EQ(messages.requests()[0].text, QString::fromUtf8("Le matricule est obligatoire."));
    EXPECT_EQ(messages.requests()[0].seconds, 30);
    EXPECT_EQ(focus, QStringList{QStringLiteral("ACTIVITE_matricule")});

    sheet.member = QStringLiteral("1234");
    sheet.date.clear();
    const std::optional<qm::core::CheckFailure> failure = sheet.control();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->page, 3);
    EXPECT_EQ(sheet.page(), 3);

    sheet.date = QStringLiteral("02/02/2024");
    EXPECT_TRUE(sheet.checkEntry(messages));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(sheet.page(), 3);

    // The list forms' call without a page reaches the tabbed check with the page shown.
    sheet.date.clear();
    const std::optional<qm::core::CheckFailure> plain = static_cast<SheetBase&>(sheet).onControle();
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->focusKey, QStringLiteral("ACTIVITE_date"));
}

class CountingBatch : public PaymentBatch {
public:
    QStringList keys;
    void run(const QString& itemKey, SheetBase&, ActivityListState& state) override {
        keys.append(itemKey);
        state.bBatchDone = true;
    }
};

TEST(FramePaymentBatches, TellTheUserUntilTheirModuleIsThere) {
    ScriptedMessageService messages;
    PaymentBatches batches(&messages);
    SheetBase form;
    ActivityListState state;

    EXPECT_FALSE(batches.start(QStringLiteral("reste"), form, state));
    // Keys are compared exactly, as the side bars compare them.
    EXPECT_FALSE(batches.start(QStringLiteral("virements"), form, state));
    EXPECT_EQ(messages.count(), 0);

    EXPECT_TRUE(batches.start(QString::fromUtf8("Lettres Chèque"), form, state));
    EXPECT_TRUE(batches.start(QString::fromUtf8("Prélèvements2"), form, state));
    ASSERT_EQ(messages.count(), 2);
    EXPECT_TRUE(messages.requests()[0].text.contains(QString::fromUtf8("lettres chèque")));
    EXPECT_TRUE(messages.requests()[1].text.contains(QStringLiteral("SEPA")));
    EXPECT_EQ(messages.requests()[1].kind, MsgKind::Ok);
    EXPECT_FALSE(state.bBatchDone);

    auto sepa = std::make_shared<CountingBatch>();
    for (const QString& key :
         {QStringLiteral("Virements"), QStringLiteral("Virements2"),
          QString::fromUtf8("Prélèvements2"), QString::fromUtf8("VirementsPrêts")}) {
        batches.setHandler(key, sepa);
    }
    EXPECT_TRUE(batches.start(QStringLiteral("Virements2"), form, state));
    EXPECT_EQ(sepa->keys, QStringList{QStringLiteral("Virements2")});
    EXPECT_TRUE(state.bBatchDone);
    EXPECT_EQ(messages.count(), 2);

    batches.setHandler(QStringLiteral("Virements2"), nullptr);
    EXPECT_TRUE(batches.start(QStringLiteral("Virements2"), form, state));
    EXPECT_EQ(messages.count(), 3);
    EXPECT_EQ(messages.requests()[2].defaultAnswer, MsgAnswer::Ok);
}

}  // namespace
