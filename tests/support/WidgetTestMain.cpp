#include <QApplication>

#include <gtest/gtest.h>

// GoogleTest main for widget tests; run them with QT_QPA_PLATFORM=offscreen.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
