#include <gtest/gtest.h>

#include "private_temp.h"

#include <QApplication>

// Main of the test programs that build windows: drawn offscreen, no display needed.
int main(int argc, char** argv) {
    PrivateTemp temp;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
