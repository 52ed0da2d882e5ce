#include <gtest/gtest.h>

#include <QFile>

#include "app/dispatch.h"
#include "app/windows/main_window.h"
#include "data/connection.h"
#include "data/schema/upgrade.h"
#include "windows_test_session.h"

using qm::core::MsgAnswer;
using qm::test::ShellSession;

namespace {

const QString kDone = QStringLiteral("La mise à niveau est terminée !");
const QString kTitle = QStringLiteral("Bases de données Quilmera");

void makeOlder(ShellSession& s) {
    s.start.connection->exec(QStringLiteral("UPDATE LICENCE SET QMR_version = ?"),
                             {QStringLiteral("0.0.1")});
}

}  // namespace

// The login offer and the menu close the upgrade with the same notice (the administration tool
// prints it too).
TEST(UpgradeNotice, EveryRouteEndsWithTheSameNotice) {
    {
        ShellSession s;
        makeOlder(s);
        ASSERT_TRUE(s.login(QStringLiteral("admin")));
        s.context.connection = &s.start.connection;
        s.context.messages = &s.messages;
        s.messages.answer(MsgAnswer::Yes);
        ASSERT_TRUE(qm::app::windows::checkSchemaAtLogin(s.context));
        EXPECT_EQ(qm::data::schemaState(*s.start.connection), qm::data::SchemaState::Current);
        EXPECT_EQ(s.messages.lastText(), kDone);
        EXPECT_EQ(s.messages.requests().back().title, kTitle);
    }
    {
        ShellSession s;
        ASSERT_TRUE(s.login(QStringLiteral("admin")));
        qm::app::windows::MainWindow& w = s.open();
        makeOlder(s);
        s.messages.answer(MsgAnswer::Yes);
        w.ActiveApplication({}, QStringLiteral("ID_UpdateMde"));
        EXPECT_EQ(qm::data::schemaState(*s.start.connection), qm::data::SchemaState::Current);
        EXPECT_EQ(s.messages.lastText(), kDone);
        EXPECT_EQ(s.messages.requests().back().title, kTitle);
    }
}

// Accounting kept in the options while its database is gone: said at login, before any save
// numbers a piece that nothing posts.
TEST(AccountingFileAtLogin, AMissingAccountingFileIsSaid) {
    for (const bool withoutAccounting : {false, true}) {
        ShellSession s;
        ASSERT_TRUE(s.login(QStringLiteral("admin")));
        const qm::data::DataTarget target = s.start.connection->target();
        s.start.connection->exec(QStringLiteral("UPDATE LICENCE SET QMR_sans_compta = ?"),
                                 {withoutAccounting ? 1 : 0});
        s.start.connection.reset();
        ASSERT_TRUE(QFile::remove(target.comptaPath()));
        s.start.connection = qm::data::Connection::open(target);
        s.context.connection = &s.start.connection;
        s.context.messages = &s.messages;
        ASSERT_TRUE(qm::app::windows::checkSchemaAtLogin(s.context));
        if (withoutAccounting) {
            EXPECT_EQ(s.messages.count(), 0) << qPrintable(s.messages.lastText());
            continue;
        }
        ASSERT_EQ(s.messages.count(), 1);
        EXPECT_TRUE(s.messages.lastText().contains(target.comptaPath()))
            << qPrintable(s.messages.lastText());
        EXPECT_TRUE(s.messages.lastText().contains(QStringLiteral("introuvable")));
    }
}
