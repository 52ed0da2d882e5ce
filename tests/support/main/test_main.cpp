#include <gtest/gtest.h>

#include "private_temp.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    PrivateTemp temp;
    // Window tests draw offscreen; nothing here needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
