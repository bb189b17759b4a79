#include <QCoreApplication>

#include <gtest/gtest.h>

// The Bonjour layer needs a Qt event loop on the main thread; each test drives it with bounded
// waits.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
