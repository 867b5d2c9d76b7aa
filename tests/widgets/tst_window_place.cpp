#include "qtest_main.h"

#include "helpers/store_fixture.h"
#include "helpers/test_window.h"

#include "controls/image_button.h"
#include "controls/window_place.h"
#include "views/info_window.h"

#include <QFile>
#include <QScreen>

namespace {

InfoWindow *pressInfo(StoreFixture &f)
{
    QTest::mouseClick(bars().infoButton->visiblePicture(), Qt::LeftButton);
    const QList<InfoWindow *> windows = f.window->findChildren<InfoWindow *>();
    return windows.isEmpty() ? nullptr : windows.back();
}

QByteArray placesFile()
{
    QFile f(WindowPlace::filePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class WindowPlaceTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QFile::remove(WindowPlace::filePath()); }

    // A window opens beside the main window; where the user puts it is written to the program
    // folder's file when it closes, and the next window of its kind opens there, also after a
    // restart. A place on no screen is not used.
    void remembersWhereTheUserPutIt()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Дом"), "R|0|Раздел|0|\r\n"));
        f.window->move(20, 30);
        InfoWindow *first = pressInfo(f);
        QVERIFY(first);
        QVERIFY(!first->frameGeometry().intersects(f.window->frameGeometry()));
        const QPoint beside = first->pos();
        first->close();
        QCOMPARE(placesFile(), QByteArray()); // not moved: nothing to remember

        InfoWindow *second = pressInfo(f);
        QCOMPARE(second->pos(), beside);
        // Places are kept as those of the inside, which a window manager places as asked.
        second->move(300, 200);
        const QPoint put = second->geometry().topLeft();
        second->close();
        QCOMPARE(placesFile(), QStringLiteral("info|%1|%2|\r\n").arg(put.x()).arg(put.y()).toUtf8());
        QCOMPARE(pressInfo(f)->geometry().topLeft(), put);

        f.restart();
        f.open(f.makeCollection(QStringLiteral("Сад"), "R|0|Раздел|0|\r\n"));
        QCOMPARE(pressInfo(f)->geometry().topLeft(), put);

        QFile file(WindowPlace::filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("info|30000|200|\r\nzoom|5|5|\r\n");
        file.close();
        InfoWindow *away = pressInfo(f);
        QVERIFY(!away->frameGeometry().intersects(f.window->frameGeometry()));
        QVERIFY(f.window->screen()->availableGeometry().contains(away->pos()));
        // Another window's place stays when this one is remembered.
        away->move(40, 600);
        const QPoint awayPut = away->geometry().topLeft();
        away->close();
        QCOMPARE(placesFile(),
                 QStringLiteral("info|%1|%2|\r\nzoom|5|5|\r\n").arg(awayPut.x()).arg(awayPut.y()).toUtf8());
    }
};

PRAMO_QTEST_MAIN(WindowPlaceTest)
#include "tst_window_place.moc"
