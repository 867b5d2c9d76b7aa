#include "qtest_main.h"
#include "helpers/test_window.h"

#include "helpers/store_fixture.h"

#include "conflicts_window/conflict_tracker.h"
#include "conflicts_window/conflicts_window.h"
#include "model/collection_model.h"
#include "model/tree_node.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>

// The files a sync left in two versions: their nodes marked in the tree, a notice, and a window
// that shows both versions and keeps what the user chooses, the other going to the trash.
namespace {

const QByteArray kTree = "R|0|Дом|0|\r\nP|1|Покупки|2|MS@MSab12\r\nP|1|Дела|2|MS@MScd34\r\n";
const QString kCopy = QStringLiteral("Res/MSab12.sync-conflict-20270103-060758-SG54ANP");

QByteArray plain(const char *text) { return QByteArray("@&|Arial|10|0|clBlack\r\n") + text + "\r\n"; }

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

bool marked(StoreFixture &f, const char *rows)
{
    const CollectionModel &model = collectionModel();
    return model.data(model.indexFromNode(f.node(QString::fromLatin1(rows))), CollectionModel::ConflictRole).toBool();
}

} // namespace

class ConflictsWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dataHome;
    QString m_folder;

    // A collection whose first node has a second version from another machine, open.
    void openWithCopy(StoreFixture &f)
    {
        m_folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        writeFile(m_folder + QStringLiteral("/Res/MSab12"), plain("молоко"));
        writeFile(m_folder + QStringLiteral("/Res/MScd34"), plain("дела"));
        writeFile(m_folder + QLatin1Char('/') + kCopy, plain("хлеб"));
        f.open(m_folder);
    }
    ConflictsWindow *openWindow()
    {
        mainWindow()->openConflictsWindow();
        return mainWindow()->conflictsWindow();
    }
    QString trashed(const QString &name) const
    {
        return m_dataHome.filePath(QStringLiteral("Trash/files/") + name);
    }

private slots:
    void init()
    {
        // The trash of the test's own, not the user's.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path()));
    }

    void marksTheNodeAndShowsBothVersions()
    {
        StoreFixture f;
        openWithCopy(f);
        QVERIFY(marked(f, "0/0"));
        QVERIFY(!marked(f, "0/1"));
        QVERIFY(mainWindow()->notice().isVisible());
        QVERIFY(mainWindow()->notice().noticeLines().first()->text().contains(QStringLiteral(": 1.")));

        ConflictsWindow *window = openWindow();
        QVERIFY(window);
        QCOMPARE(window->list()->rowCount(), 1);
        QCOMPARE(window->list()->item(0, 0)->text(), QStringLiteral("Покупки"));
        QCOMPARE(window->list()->item(0, 1)->text(), QStringLiteral("03.01.2027 06:07:58"));
        QCOMPARE(window->list()->item(0, 2)->text(), QStringLiteral("SG54ANP"));
        QCOMPARE(window->fileView()->toPlainText(), QStringLiteral("молоко"));
        QCOMPARE(window->copyView()->toPlainText(), QStringLiteral("хлеб"));
    }

    // Each choice keeps its version in the node's file or beside it, the copy not kept is in
    // the trash, and the mark goes.
    void keepsWhatTheUserChooses_data()
    {
        QTest::addColumn<int>("choice"); // 0 the file, 1 the copy, 2 both
        QTest::addColumn<QByteArray>("inFile");
        QTest::addColumn<QString>("inTrash");
        QTest::newRow("the file") << 0 << plain("молоко") << QStringLiteral("MSab12.sync-conflict-20270103-060758-SG54ANP");
        QTest::newRow("the copy") << 1 << plain("хлеб") << QStringLiteral("MSab12");
        QTest::newRow("both") << 2 << plain("молоко") << QString();
    }
    void keepsWhatTheUserChooses()
    {
        QFETCH(int, choice);
        QFETCH(QByteArray, inFile);
        QFETCH(QString, inTrash);
        StoreFixture f;
        openWithCopy(f);
        f.select(QStringLiteral("0/0"));
        ConflictsWindow *window = openWindow();
        if (choice == 0)
            window->keepFile();
        else if (choice == 1)
            window->keepCopy();
        else
            window->keepBoth();

        QCOMPARE(f.read(m_folder + QStringLiteral("/Res/MSab12")), inFile);
        QVERIFY(!QFile::exists(m_folder + QLatin1Char('/') + kCopy));
        if (!inTrash.isEmpty())
            QVERIFY2(QFile::exists(trashed(inTrash)), qPrintable(inTrash));
        QVERIFY(!marked(f, "0/0"));
        QCOMPARE(window->list()->rowCount(), 0);
        if (choice == 1)
            QCOMPARE(qobject_cast<QPlainTextEdit *>(workspace().shownViewer())->toPlainText(), QStringLiteral("хлеб"));
        if (choice == 2) {
            TreeNode *second = f.node(QStringLiteral("0/1"));
            QCOMPARE(second->caption(), QStringLiteral("Покупки (вторая версия)"));
            QCOMPARE(f.read(m_folder + QStringLiteral("/Res/") + second->data()->fileName()), plain("хлеб"));
            QVERIFY(f.treeFile(m_folder).contains("P|1|Покупки (вторая версия)|2|MS@" + second->data()->fileName().toUtf8()));
            QCOMPARE(f.node(QStringLiteral("0/2"))->caption(), QStringLiteral("Дела"));
        }
    }

    // A copy that arrives while the collection is open marks its node once the folder's watch sees it.
    void findsCopiesThatArriveLater()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        QVERIFY(!marked(f, "0/1"));
        writeFile(f.root() + QStringLiteral("/Дом/Res/MScd34.pramo-conflict-20270103-070000"), plain("x"));
        QTRY_VERIFY(marked(f, "0/1"));
        QCOMPARE(openWindow()->list()->item(0, 2)->text(), QStringLiteral("эта программа"));
    }
};

PRAMO_QTEST_MAIN(ConflictsWindowTest)
#include "tst_conflicts_window.moc"
