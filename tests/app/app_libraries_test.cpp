#include "common/needed_libraries.h"

#include <gtest/gtest.h>

// Every library pramo needs is loaded, with all it needs, before the first window shows. Those
// below serve only a part of the program and are loaded when it is first used, or never.
class AppLibraries : public testing::TestWithParam<const char *> {};

TEST_P(AppLibraries, AreNotNeededAtStart)
{
    const QString list = neededLibraries(QStringLiteral(PRAMO_APP_PATH));
    // The list is read at all: the program needs Qt Widgets.
    ASSERT_TRUE(list.contains(QLatin1String("[libQt6Widgets.so"))) << list.toStdString();
    EXPECT_FALSE(list.contains(QLatin1String("[") + QLatin1String(GetParam()))) << list.toStdString();
}

// The print service's module loads libcups when printing is first used, and the help window's
// Qt PDF when a document has no other viewer; the single-start guard uses plain local sockets, so
// nothing needs Qt Network and what it brings (proxy, Kerberos).
INSTANTIATE_TEST_SUITE_P(OnlyWhenUsed, AppLibraries, testing::Values("libcups.so", "libQt6Network.so", "libQt6Pdf.so"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });
