/*
 * Checks that a text too long for one step is put into its viewer piece by piece as the event loop
 * turns, and that a long paste goes the same way. The helpers write a collection to disk, open it
 * and select a node, so a test starts with a fill under way or with a long text ready to paste. It
 * then turns the loop to the end or acts at once, and compares the viewer, the document's state
 * and the file with the full text.
 */
#include "qtest_main.h"

#include "controls/image_button.h"
#include "helpers/store_fixture.h"
#include "helpers/test_window.h"
#include "formats/plain_text_file.h"
#include "search_window/text_search.h"
#include "store/plain_text_fill.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

// Rows "0/0" and "0/1": the first child names the data file MSbig under Res, the second has no
// data and is the place to switch to.
const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Большой|2|MS@MSbig\r\nP|1|Другой|1|\r\n";
// Enough lines for several pieces; every line differs, so a lost or doubled piece shows.
const int kLineCount = 5 * PlainTextFill::kPieceLines + 17;

// Built anew on each call, so a test may append lines to its own copy.
QStringList bigLines()
{
    QStringList lines;
    for (int i = 0; i < kLineCount; ++i)
        lines << QStringLiteral("строка %1 текста").arg(i);
    return lines;
}

// Gives null when the viewer shown is no plain text editor.
QPlainTextEdit *shownPlain()
{
    return qobject_cast<QPlainTextEdit *>(workspace().shownViewerOf(workspace().selectedNode()));
}

// Turns of the event loop until the fill of the viewer ends; bounded, so a fill that never
// ends fails instead of hanging.
int turnsUntilFilled(QWidget *viewer)
{
    int turns = 0;
    while (PlainTextFill::isFilling(viewer) && turns < 100000) {
        QCoreApplication::processEvents();
        ++turns;
    }
    // 0 means that the fill was over before the call; the tests on pieces ask for at least 3.
    return turns;
}

} // namespace

class BigTextTest : public QObject {
    Q_OBJECT

    QString m_folder;
    QString m_dataFile;
    // The file as written before opening; a node left or closed in the middle of a fill must still
    // have exactly these bytes.
    QByteArray m_bytes;

    // The data file has to be on disk before the node is selected, because selecting it starts the
    // fill.
    void openBigNode(StoreFixture &f)
    {
        m_folder = f.makeCollection(QStringLiteral("Большая"), kTree);
        m_dataFile = m_folder + QStringLiteral("/Res/MSbig");
        m_bytes = writePlainTextFile(FontSpec{QStringLiteral("Arial"), 10, 0, 0}, bigLines());
        QFile file(m_dataFile);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(m_bytes) == m_bytes.size());
        file.close();
        f.open(m_folder);
        f.select(QStringLiteral("0/0"));
    }

    // A note of two lines, shown, with "до" selected, and a text of many pieces to paste.
    QPlainTextEdit *noteToPasteInto(StoreFixture &f)
    {
        m_folder = f.makeCollection(QStringLiteral("Заметки"), "R|0|Раздел|0|\r\nP|1|Заметка|2|MS@MSnote\r\n");
        m_dataFile = m_folder + QStringLiteral("/Res/MSnote");
        QFile file(m_dataFile);
        const QByteArray note = writePlainTextFile(FontSpec{QStringLiteral("Arial"), 10, 0, 0}, {QStringLiteral("до"), QStringLiteral("после")});
        // QVERIFY can't return a value from here, so a failed write is reported as null, which the
        // tests check.
        if (!file.open(QIODevice::WriteOnly) || file.write(note) != note.size())
            return nullptr;
        file.close();
        f.open(m_folder);
        f.select(QStringLiteral("0/0"));
        QPlainTextEdit *viewer = shownPlain();
        QTextCursor cursor(viewer->document());
        // EndOfBlock stops before the line break, so the selection is "до" alone and "\nпосле"
        // stays when the paste replaces it.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        viewer->setTextCursor(cursor);
        QGuiApplication::clipboard()->setText(bigLines().join(QLatin1Char('\n')));
        return viewer;
    }

private slots:
    void aBigTextAppearsWhileTheEventLoopTurns()
    {
        StoreFixture f;
        openBigNode(f);
        QPlainTextEdit *viewer = shownPlain();
        QVERIFY(viewer);
        // The first screenful is there at once, the rest is still to come, and nothing may be
        // typed into a part of the text.
        QVERIFY(PlainTextFill::isFilling(viewer));
        QCOMPARE(viewer->document()->firstBlock().text(), QStringLiteral("строка 0 текста"));
        QVERIFY(viewer->document()->blockCount() < kLineCount);
        QVERIFY(viewer->isReadOnly());

        // The text spans five full pieces and 17 lines more, so a fill over in one or two turns
        // would not have been given out in pieces.
        QVERIFY(turnsUntilFilled(viewer) >= 3);
        QCOMPARE(viewer->toPlainText(), bigLines().join(QLatin1Char('\n')));
        QVERIFY(!viewer->isReadOnly());
        // Adding pieces must not carry the cursor along to the end of the text.
        QCOMPARE(viewer->textCursor().position(), 0);
        // The text read is neither an edit nor something to undo.
        QVERIFY(!viewer->document()->isUndoAvailable());
        // A fill counted as an edit would make merely showing the node a reason to write its file.
        QVERIFY(!collectionDocument().hasPendingData());
        QVERIFY(!workspace().hasUnsavedChanges());
    }

    // A long paste goes in while the event loop turns, in the selection's place, as one edit.
    void aLongPasteGoesInAPieceAtATime()
    {
        StoreFixture f;
        QPlainTextEdit *viewer = noteToPasteInto(f);
        QVERIFY(viewer);
        const QString pasted = bigLines().join(QLatin1Char('\n'));
        QTest::mouseClick(f.window->bars().pasteButton->visiblePicture(), Qt::LeftButton);
        // The click returns with the paste begun but not complete, and typing is locked until it
        // ends.
        QVERIFY(PlainTextFill::isFilling(viewer));
        QVERIFY(viewer->isReadOnly());
        QVERIFY(turnsUntilFilled(viewer) >= 3);
        QCOMPARE(viewer->toPlainText(), pasted + QStringLiteral("\nпосле"));
        // The paste replaced a selection that began at position 0, so its end lies at its own
        // length; a line break counts as one position.
        QCOMPARE(viewer->textCursor().position(), pasted.size());
        QVERIFY(!viewer->textCursor().hasSelection());
        QVERIFY(!viewer->isReadOnly());
        QVERIFY(collectionDocument().hasPendingData());

        // One click has to take back all the pieces together and restore the replaced "до".
        QTest::mouseClick(f.window->bars().undoButton->visiblePicture(), Qt::LeftButton);
        QCOMPARE(viewer->toPlainText(), QStringLiteral("до\nпосле"));
        // A short paste goes in at once, as it always did.
        QGuiApplication::clipboard()->setText(QStringLiteral("вставка"));
        // Moving without a kept anchor leaves no selection, so the word goes in front of "до" and
        // replaces nothing.
        viewer->moveCursor(QTextCursor::Start);
        viewer->paste();
        QVERIFY(!PlainTextFill::isFilling(viewer));
        QCOMPARE(viewer->toPlainText(), QStringLiteral("вставкадо\nпосле"));
    }

    // A command during a paste gets the text with all of the paste in it.
    void aSaveDuringAPasteWritesAllOfIt()
    {
        StoreFixture f;
        QPlainTextEdit *viewer = noteToPasteInto(f);
        QVERIFY(viewer);
        viewer->paste();
        QVERIFY(PlainTextFill::isFilling(viewer));
        // The test runs no turn of the loop between paste and click, so the save itself has to
        // finish the paste before it writes.
        QTest::mouseClick(f.window->bars().saveDataButton->visiblePicture(), Qt::LeftButton);
        QVERIFY(!PlainTextFill::isFilling(viewer));
        // The replaced "до" is gone, and the untouched second line follows the pasted ones.
        QCOMPARE(readPlainTextFile(f.read(m_dataFile)).lines, bigLines() << QStringLiteral("после"));
    }

    // Each row names something that needs the whole text while only a part of it is in the viewer.
    void whatActsOnAFillingTextGetsAllOfIt_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("switch node") << "switch";
        QTest::newRow("close window") << "close";
        QTest::newRow("WRITE_DAT") << "save";
        QTest::newRow("export") << "export";
        QTest::newRow("search in the text") << "search";
    }

    // Every action starts in the middle of a fill; those that leave the window open must end with
    // a viewer that is no longer filling.
    void whatActsOnAFillingTextGetsAllOfIt()
    {
        QFETCH(QString, action);
        StoreFixture f;
        openBigNode(f);
        QPlainTextEdit *viewer = shownPlain();
        QVERIFY(PlainTextFill::isFilling(viewer));
        const QStringList lines = bigLines();
        if (action == QLatin1String("switch")) {
            f.select(QStringLiteral("0/1"));
            // Leaving the node must not put the part shown so far into the file.
            QCOMPARE(f.read(m_dataFile), m_bytes);
            f.select(QStringLiteral("0/0"));
            // The number of turns doesn't matter here: zero is fine when the fill is already over.
            turnsUntilFilled(viewer);
            // The node gets back the viewer it had, so the text compared next is the one whose
            // fill the switch met.
            QCOMPARE(shownPlain(), viewer);
            QCOMPARE(viewer->toPlainText(), lines.join(QLatin1Char('\n')));
        } else if (action == QLatin1String("close")) {
            f.window->close();
            QCOMPARE(f.read(m_dataFile), m_bytes);
            // Skips the last check, which asks for the viewer shown in a window still open.
            return;
        } else if (action == QLatin1String("save")) {
            QTest::mouseClick(f.window->bars().saveDataButton->visiblePicture(), Qt::LeftButton);
            QCOMPARE(readPlainTextFile(f.read(m_dataFile)).lines, lines);
        } else if (action == QLatin1String("export")) {
            const QString exported = f.root() + QStringLiteral("/out.txt");
            // Queued before the command, which asks for the target path as it runs.
            f.dialogs.answer(exported);
            mainWindow()->dataCommands().exportNodeData();
            QCOMPARE(f.read(exported), writePlainTextExport(lines));
        } else {
            // The last line is found only when the whole text is in, and as its number occurs
            // once, the cursor must land in block kLineCount - 1.
            f.dialogs.answer(lines.last());
            mainWindow()->commandHandler().textSearch().findFromTop();
            QCOMPARE(viewer->textCursor().blockNumber(), kLineCount - 1);
        }
        QVERIFY(!PlainTextFill::isFilling(shownPlain()));
    }
};

PRAMO_QTEST_MAIN(BigTextTest)
#include "tst_big_text.moc"
