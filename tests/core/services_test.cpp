#include <gtest/gtest.h>

#include "core/services/fake_services.h"

using namespace qm::core;

namespace {

TEST(ScriptedMessageService, AnswersInOrderThenLetsTheCountdownRunOut) {
    ScriptedMessageService box;
    box.answer(MsgAnswer::Yes).timeOut().answer(MsgAnswer::Cancel);

    bool timedOut = true;
    EXPECT_EQ(box.timedMsgBox(QStringLiteral("Enregistrer ?"), MsgKind::YesNoCancel, MsgAnswer::No,
                              QStringLiteral("Titre"), 30, &timedOut),
              MsgAnswer::Yes);
    EXPECT_FALSE(timedOut);
    // A scripted time-out gives the default button.
    EXPECT_EQ(box.timedMsgBox(QStringLiteral("Supprimer ?"), MsgKind::OkCancel, MsgAnswer::Cancel,
                              {}, 30, &timedOut),
              MsgAnswer::Cancel);
    EXPECT_TRUE(timedOut);
    // A user answer right after a time-out is not timed out.
    EXPECT_EQ(box.timedMsgBox(QStringLiteral("Quitter ?"), MsgKind::OkCancel, MsgAnswer::Ok, {}, 30,
                              &timedOut),
              MsgAnswer::Cancel);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(box.pending(), 0);
    // Nothing scripted: the default, timed out; a default of 0 presses OK.
    EXPECT_EQ(
        box.timedMsgBox(QStringLiteral("Info"), MsgKind::Ok, MsgAnswer::None, {}, 30, &timedOut),
        MsgAnswer::Ok);
    EXPECT_TRUE(timedOut);

    ASSERT_EQ(box.count(), 4);
    const MsgRequest& first = box.requests().front();
    EXPECT_EQ(first.text, QStringLiteral("Enregistrer ?"));
    EXPECT_EQ(first.title, QStringLiteral("Titre"));
    EXPECT_EQ(first.kind, MsgKind::YesNoCancel);
    EXPECT_EQ(first.defaultAnswer, MsgAnswer::No);
    EXPECT_EQ(first.seconds, 30);
    EXPECT_EQ(box.lastText(), QStringLiteral("Info"));
    EXPECT_TRUE(box.results()[1].timedOut);
}

TEST(RecordingStatusService, KeepsWhatItIsToldAndBalancesBusy) {
    RecordingStatusService status;
    {
        BusyScope outer(status);
        BusyScope inner(status);
        status.showProgress(0, QStringLiteral("Calcul"));
        status.showProgress(50);
        status.showStatusMessage(QStringLiteral("Enregistrement…"));
        EXPECT_EQ(status.busyDepth(), 2);
    }
    EXPECT_EQ(status.busyDepth(), 0);
    EXPECT_EQ(status.maxBusyDepth(), 2);
    EXPECT_EQ(status.progressValues(), (std::vector<int>{0, 50}));
    EXPECT_EQ(status.progressCaptions(), (std::vector<QString>{QStringLiteral("Calcul")}));
    EXPECT_EQ(status.currentStatus(), QStringLiteral("Enregistrement…"));
    status.showStatusMessage();
    EXPECT_EQ(status.currentStatus(), QStringLiteral("Prêt"));
    status.setBusy(false);
    EXPECT_EQ(status.unbalancedBusyEnds(), 1);
}

TEST(FakeMacroRunner, ArgumentsComeBackOnlyOnSuccess) {
    FakeMacroRunner macros;
    macros.on(QStringLiteral("Fonctions"), QStringLiteral("Plafond"), [](QVariantList& args) {
        args[0] = 42;
        return MacroResult{true, QStringLiteral("ok"), {}};
    });
    macros.on(QStringLiteral("Fonctions"), QStringLiteral("Casse"), [](QVariantList& args) {
        args[0] = 99;
        return MacroResult{false, {}, QStringLiteral("Division par zéro")};
    });

    QVariantList args{1, QStringLiteral("x")};
    MacroResult r = macros.run(QStringLiteral("FONCTIONS"), QStringLiteral("plafond"), args);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.value.toString(), QStringLiteral("ok"));
    EXPECT_EQ(args[0].toInt(), 42);

    r = macros.run(QStringLiteral("Fonctions"), QStringLiteral("Casse"), args);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("Division par zéro"));
    EXPECT_EQ(args[0].toInt(), 42);

    r = macros.run(QStringLiteral("Formules"), QStringLiteral("Absente"), args);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());

    ASSERT_EQ(macros.calls().size(), 3u);
    EXPECT_EQ(macros.calls()[0].args[0].toInt(), 1);  // as received, before the change
    EXPECT_EQ(macros.callCount(QStringLiteral("fonctions"), QStringLiteral("PLAFOND")), 1);
}

TEST(FakeServices, BundleAndSmallFakes) {
    FakeServices fakes(QDateTime(QDate(2024, 3, 15), QTime(23, 30)));
    const Services s = fakes.services();
    EXPECT_EQ(s.message, &fakes.message);
    EXPECT_EQ(s.navigator, &fakes.navigator);

    fakes.clock.advanceSeconds(3600);
    EXPECT_EQ(s.clock->today(), QDate(2024, 3, 16));

    s.settings->setValue(QStringLiteral("Personnalisation/Ergonomie"), QStringLiteral("Douchette"),
                         QStringLiteral("1"));
    EXPECT_EQ(s.settings->value(QStringLiteral("Personnalisation/Ergonomie"),
                                QStringLiteral("Douchette")),
              QStringLiteral("1"));
    s.settings->setUser(QStringLiteral("autre"));
    EXPECT_EQ(s.settings->value(QStringLiteral("Personnalisation/Ergonomie"),
                                QStringLiteral("Douchette"), QStringLiteral("0")),
              QStringLiteral("0"));
    s.settings->setUser(QStringLiteral("admin"));  // logins compared without case
    EXPECT_TRUE(s.settings->contains(QStringLiteral("Personnalisation/Ergonomie"),
                                     QStringLiteral("Douchette")));

    fakes.navigator.setFormValue(QStringLiteral("frmOD"), QStringLiteral("OD_nom"),
                                 QStringLiteral("Martin"));
    EXPECT_TRUE(s.navigator->isFormOpen(QStringLiteral("FRMOD")));
    EXPECT_EQ(s.navigator->formValue(QStringLiteral("frmOD"), QStringLiteral("od_nom")),
              QVariant(QStringLiteral("Martin")));
    EXPECT_FALSE(s.navigator->formValue(QStringLiteral("frmAutre"), QStringLiteral("x")).isValid());
    s.navigator->selectNavigatorItem(4001);
    EXPECT_EQ(fakes.navigator.selectedItems(), (std::vector<int>{4001}));

    MailMessage m;
    m.to << QStringLiteral("a@example.org");
    QString error;
    EXPECT_TRUE(s.mail->send(m, &error));
    fakes.mail.failWith(QStringLiteral("Serveur injoignable"));
    EXPECT_FALSE(s.mail->send(m, &error));
    EXPECT_EQ(error, QStringLiteral("Serveur injoignable"));
    EXPECT_EQ(fakes.mail.sent().size(), 1u);
    EXPECT_EQ(fakes.mail.attempts(), 2);
}

}  // namespace
