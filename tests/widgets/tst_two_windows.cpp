/*
 * Runs two main windows in one process against a single temporary collection and checks what
 * reaches the disk when they save in turn. Each helper object owns one window with its settings
 * and scripted dialogs, and drives it through key presses and clicks on the save button. The test
 * then reads the node's data file, looks for conflict copies beside it, and compares both with the
 * messages and marks the windows show. The steps build on each other: the conflict part needs both
 * windows to have settled on the first saved edit.
 */
#include "qtest_main.h"

#include "helpers/test_window.h"

#include "app/main_window_bars.h"
#include "controls/image_button.h"

#include "model/tree_node.h"
#include "platform/scripted_dialogs.h"
#include "texts/texts.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

// Two windows on one collection folder, each with settings of its own, as two instances with
// their own program folders are: neither puts back what the other saved, and where both edited,
// both versions stay and both windows say so.
namespace {

// The last field of the second row names the data file, so the node's text is looked for in
// Res/MSab12.
const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Текст|2|MS@MSab12\r\n";
const QByteArray kText = "@&|Arial|10|0|clBlack\r\nтекст узла\r\n";

// A file that can't be opened reads as empty, so a `contains` check on it fails.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The data folder is set before the window is built from the settings. Members are destroyed in
// reverse order, so the window goes before the settings and dialogs it was given.
struct Instance {
    explicit Instance(const QString &dataFolder)
    {
        settings.path_data = dataFolder;
        window = std::make_unique<MainWindow>(settings, dialogs);
        window->show();
    }
    Workspace &workspace() const { return window->workspace(); }
    TreeNode *node() const { return workspace().model().section(0)->child(0); }
    // Null when the node has no shown viewer or it is not a plain text one; check it before
    // typing.
    QPlainTextEdit *viewer() const { return qobject_cast<QPlainTextEdit *>(workspace().shownViewerOf(node())); }
    void open(const QString &folder)
    {
        // The answer is queued first, because the command asks for the folder while it runs.
        dialogs.answer(folder);
        window->collectionCommands().openCollectionCommand();
        workspace().tree()->selectNode(node());
    }
    void type(const QString &text)
    {
        // Typing goes after the existing text: " first" turns "текст узла" into "текст узла
        // first".
        viewer()->moveCursor(QTextCursor::End);
        QTest::keyClicks(viewer(), text);
    }
    void pressSave() { QTest::mouseClick(window->bars().saveDataButton->visiblePicture(), Qt::LeftButton); }
    bool marksTheNode() const
    {
        return workspace().model().indexFromNode(node()).data(CollectionModel::ConflictRole).toBool();
    }

    SettingsFile settings;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

QStringList conflictCopies(const QString &res)
{
    // Gives bare file names, so callers put the folder in front to read one.
    return QDir(res).entryList({QStringLiteral("MSab12.pramo-conflict-*")}, QDir::Files);
}

} // namespace

class TwoWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { texts::loadDefaultTexts(); }

    void neitherPutsBackWhatTheOtherSavedAndBothEditsStay()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Дом"));
        const QString res = folder + QStringLiteral("/Res");
        QDir().mkpath(res);
        QFile tree(folder + QStringLiteral("/SpisTree.txt"));
        QVERIFY(tree.open(QIODevice::WriteOnly) && tree.write(kTree) == kTree.size());
        tree.close();
        QFile data(res + QStringLiteral("/MSab12"));
        QVERIFY(data.open(QIODevice::WriteOnly) && data.write(kText) == kText.size());
        data.close();
        Instance a(dir.filePath(QStringLiteral("DataA")));
        Instance b(dir.filePath(QStringLiteral("DataB")));
        setDialogs(&a.dialogs);
        a.open(folder);
        b.open(folder);
        QVERIFY(a.viewer() && b.viewer());

        // One saves an edit; the other presses save with none, before or after its window has
        // followed.
        a.type(QStringLiteral(" first"));
        a.pressSave();
        QVERIFY(read(res + QStringLiteral("/MSab12")).contains("first"));
        b.pressSave();
        QVERIFY(read(res + QStringLiteral("/MSab12")).contains("first"));
        // Retries while events run, since the other window follows the file in its own time.
        QTRY_VERIFY(b.viewer() && b.viewer()->toPlainText().contains(QStringLiteral("first")));
        b.pressSave();
        QVERIFY(read(res + QStringLiteral("/MSab12")).contains("first"));
        QCOMPARE(conflictCopies(res), QStringList());
        QCOMPARE(b.dialogs.messages(), QStringList());

        // Both edit; the second save finds the first one's file.
        QTRY_VERIFY(a.viewer() && !a.workspace().document().isModified());
        a.type(QStringLiteral(" again"));
        b.type(QStringLiteral(" second"));
        a.pressSave();
        b.pressSave();
        // The first save keeps the name MSab12 with "again"; the text with "second" goes to the
        // single conflict copy.
        const QByteArray inFile = read(res + QStringLiteral("/MSab12"));
        QVERIFY(inFile.contains("again") && !inFile.contains("second"));
        QCOMPARE(conflictCopies(res).size(), 1);
        QVERIFY(read(res + QLatin1Char('/') + conflictCopies(res).first()).contains("second"));
        QVERIFY(b.dialogs.messages().last().contains(conflictCopies(res).first()));
        QTRY_VERIFY(a.marksTheNode() && b.marksTheNode());
        QVERIFY(!a.workspace().document().isModified() && !b.workspace().document().isModified());
        // The dialogs belong to a local object, so the pointer is dropped before that object goes.
        setDialogs(nullptr);
    }
};

PRAMO_QTEST_MAIN(TwoWindowsTest)
#include "tst_two_windows.moc"
