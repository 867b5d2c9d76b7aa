#include "qtest_main.h"

#include "helpers/store_fixture.h"
#include "helpers/test_window.h"

#include "app/folder_requests.h"
#include "texts/texts.h"

#include <QDialog>
#include <QLabel>

namespace {
const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Первый|1|\r\n";
}

// The folders named on the command line, the program's own and those a second start hands over.
class FolderRequestsTest : public QObject {
    Q_OBJECT
private slots:
    void aCollectionIsOpenedAndNamedInTheTitle()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        FolderRequests requests(*f.window);
        requests.open(folder);
        QCOMPARE(collectionDocument().folder(), folder);
        QCOMPARE(collectionModel().rowCount(), 1);
        QCOMPARE(shownTitle(), QStringLiteral("Дом \u2014 Pramo#"));
    }

    // The folder was checked when the program started; it may have changed since.
    void aFolderThatIsNoLongerACollectionIsSaid()
    {
        StoreFixture f;
        FolderRequests requests(*f.window);
        const QString folder = f.root() + QStringLiteral("/нет");
        requests.open(folder);
        QVERIFY(collectionDocument().folder().isEmpty());
        QVERIFY(f.window->notice().isVisible());
        const QList<QLabel *> &lines = f.window->notice().noticeLines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0]->text(), tx(Txt::not_collection));
        QCOMPARE(lines[1]->text(), folder);
    }

    // No collection changes under a dialog that waits for an answer; the request is kept, and a
    // later one takes its place.
    void aRequestWaitsForAnOpenDialog()
    {
        StoreFixture f;
        const QString first = f.makeCollection(QStringLiteral("А"), kTree);
        const QString second = f.makeCollection(QStringLiteral("Б"), kTree);
        FolderRequests requests(*f.window);
        QDialog dialog(f.window.get());
        dialog.setModal(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        requests.open(first);
        requests.open(second);
        QTest::qWait(2 * FolderRequests::kRetryMs);
        QVERIFY(collectionDocument().folder().isEmpty());
        QCOMPARE(requests.pending(), second);
        dialog.close();
        QTRY_COMPARE(collectionDocument().folder(), second);
        QVERIFY(requests.pending().isEmpty());
    }
};

PRAMO_QTEST_MAIN(FolderRequestsTest)
#include "tst_folder_requests.moc"
