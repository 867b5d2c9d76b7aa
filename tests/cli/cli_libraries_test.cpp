#include "common/needed_libraries.h"

#include <gtest/gtest.h>

// pramo-cli starts in a few milliseconds only while it loads Qt Core alone: Qt Gui brings some
// forty more libraries. The program's own list of the libraries it needs says so.
TEST(CliLibraries, AreQtCoreWithoutGuiOrNetwork)
{
    const QString needed = neededLibraries(QStringLiteral(PRAMO_CLI_PATH));
    EXPECT_TRUE(needed.contains(QLatin1String("[libQt6Core.so"))) << needed.toStdString();
    for (const char *library : {"[libQt6Gui.so", "[libQt6Network.so", "[libQt6Widgets.so", "[libcups.so"})
        EXPECT_FALSE(needed.contains(QLatin1String(library))) << library;
}
