#include "app/windows/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

using qm::app::windows::SingleInstance;

TEST(WindowsSingleInstance, ASecondStartBringsTheFirstForward) {
    const QString place = QStringLiteral("/tmp/donnees-") + QUuid::createUuid().toString();
    SingleInstance first(place);
    EXPECT_FALSE(first.activateRunning()) << "nobody runs yet";
    ASSERT_TRUE(first.listen());
    // Only this desktop user may ask.
    const QFile::Permissions others =
        QFileInfo(first.socketPath()).permissions() &
        (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
    EXPECT_EQ(others, QFile::Permissions());
    int activations = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++activations; });

    SingleInstance second(place);
    EXPECT_FALSE(second.listen()) << "the place is taken";
    EXPECT_TRUE(second.activateRunning());
    QElapsedTimer t;
    t.start();
    while (activations == 0 && t.elapsed() < 2000) QCoreApplication::processEvents();
    // The look of the second start at the place asked for nothing.
    while (t.elapsed() < 200) QCoreApplication::processEvents();
    EXPECT_EQ(activations, 1);

    // Another data place is another installation.
    SingleInstance other(place + QStringLiteral("-autre"));
    EXPECT_FALSE(other.activateRunning());
}

TEST(WindowsSingleInstance, ASocketLeftByAnEndedProgramIsTakenOver) {
    const QString place = QStringLiteral("/tmp/donnees-") + QUuid::createUuid().toString();
    QString path;
    {
        SingleInstance ended(place);
        ASSERT_TRUE(ended.listen());
        path = ended.socketPath();
    }
    // A program that crashed leaves its file without a listener.
    QFile(path).open(QIODevice::WriteOnly);
    SingleInstance next(place);
    EXPECT_FALSE(next.activateRunning());
    EXPECT_TRUE(next.listen());
}

TEST(WindowsSingleInstance, TheNextStartListensOnceTheFirstHasEnded) {
    const QString place = QStringLiteral("/tmp/donnees-") + QUuid::createUuid().toString();
    {
        SingleInstance first(place);
        ASSERT_TRUE(first.listen());
    }
    SingleInstance next(place);
    EXPECT_FALSE(next.activateRunning());
    ASSERT_TRUE(next.listen());
    EXPECT_TRUE(next.isListening());
}
