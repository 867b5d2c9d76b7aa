#include "qtest_main.h"

#include "controls/image_button.h"
#include "helpers/store_fixture.h"
#include "helpers/test_window.h"
#include "formats/plain_text_file.h"
#include "search_window/text_search.h"
#include "store/plain_text_fill.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Большой|2|MS@MSbig\r\nP|1|Другой|1|\r\n";
// Enough lines for several pieces; every line differs, so a lost or doubled piece shows.
const int kLineCount = 5 * PlainTextFill::kPieceLines + 17;

QStringList bigLines()
{
    QStringList lines;
    for (int i = 0; i < kLineCount; ++i)
        lines << QStringLiteral("строка %1 текста").arg(i);
    return lines;
}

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
    return turns;
}

} // namespace

class BigTextTest : public QObject {
    Q_OBJECT

    QString m_folder;
    QString m_dataFile;
    QByteArray m_bytes;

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

        QVERIFY(turnsUntilFilled(viewer) >= 3);
        QCOMPARE(viewer->toPlainText(), bigLines().join(QLatin1Char('\n')));
        QVERIFY(!viewer->isReadOnly());
        QCOMPARE(viewer->textCursor().position(), 0);
        // The text read is neither an edit nor something to undo.
        QVERIFY(!viewer->document()->isUndoAvailable());
        QVERIFY(!collectionDocument().hasPendingData());
        QVERIFY(!workspace().hasUnsavedChanges());
    }

    void whatActsOnAFillingTextGetsAllOfIt_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("switch node") << "switch";
        QTest::newRow("close window") << "close";
        QTest::newRow("WRITE_DAT") << "save";
        QTest::newRow("export") << "export";
        QTest::newRow("search in the text") << "search";
    }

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
            QCOMPARE(f.read(m_dataFile), m_bytes);
            f.select(QStringLiteral("0/0"));
            turnsUntilFilled(viewer);
            QCOMPARE(shownPlain(), viewer);
            QCOMPARE(viewer->toPlainText(), lines.join(QLatin1Char('\n')));
        } else if (action == QLatin1String("close")) {
            f.window->close();
            QCOMPARE(f.read(m_dataFile), m_bytes);
            return;
        } else if (action == QLatin1String("save")) {
            QTest::mouseClick(f.window->bars().writeDat->visiblePicture(), Qt::LeftButton);
            QCOMPARE(readPlainTextFile(f.read(m_dataFile)).lines, lines);
        } else if (action == QLatin1String("export")) {
            const QString exported = f.root() + QStringLiteral("/out.txt");
            f.dialogs.answer(exported);
            mainWindow()->dataCommands().exportNodeData();
            QCOMPARE(f.read(exported), writePlainTextExport(lines));
        } else {
            f.dialogs.answer(lines.last());
            mainWindow()->commandHandler().textSearch().findFromTop();
            QCOMPARE(viewer->textCursor().blockNumber(), kLineCount - 1);
        }
        QVERIFY(!PlainTextFill::isFilling(shownPlain()));
    }
};

PRAMO_QTEST_MAIN(BigTextTest)
#include "tst_big_text.moc"
