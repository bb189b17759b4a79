#include "BlackStyle.h"

#include <QApplication>

#include <gtest/gtest.h>

// The client's windows look as ZeltoClient's start-up makes them: its dark style first.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication::setStyle(new BlackStyle);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
