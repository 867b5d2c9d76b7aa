#include <QProcess>
#include <gtest/gtest.h>

// Qt Network and what it brings (proxy, Kerberos) cost every start of pramo a few
// milliseconds; the single-start guard uses plain local sockets so that pramo needs none of it.
TEST(AppLibraries, AreWithoutQtNetwork)
{
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), QStringLiteral(PRAMO_APP_PATH)});
    ASSERT_TRUE(readelf.waitForFinished(30000));
    ASSERT_EQ(readelf.exitCode(), 0) << readelf.readAllStandardError().toStdString();
    const QString needed = QString::fromLocal8Bit(readelf.readAllStandardOutput());
    EXPECT_TRUE(needed.contains(QLatin1String("[libQt6Core.so"))) << needed.toStdString();
    EXPECT_FALSE(needed.contains(QLatin1String("[libQt6Network.so"))) << needed.toStdString();
}
