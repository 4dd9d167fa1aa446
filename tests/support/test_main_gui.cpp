#include <QGuiApplication>
#include <gtest/gtest.h>

// The main of the tests of libraries without widgets: fonts and images need a QGuiApplication,
// and nothing of Qt's widgets is linked, so a widget there fails the build.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
