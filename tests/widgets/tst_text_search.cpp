/*
 * Checks the search within the shown note: the button that asks for a text, the buttons that step
 * down and up, and the case setting taken from the search window. A test writes notes to disk,
 * opens the collection, selects a node and answers the input dialog in advance through scripted
 * dialogs. It then presses the real buttons and compares the line of the match, counted from 0
 * with -1 for none, and the selection in the viewer. The answer has to be set before the button is
 * pressed, as the press brings up the dialog.
 */
#include "qtest_main.h"

#include "controls/image_button.h"
#include "helpers/store_fixture.h"
#include "helpers/test_window.h"
#include "search_window/search_window.h"
#include "search_window/text_search.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextEdit>

namespace {
// "0/0" is plain, "0/1" formatted, and "0/2" is there to be visited so that the shown note
// changes.
const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Простой|2|MS@MS1\r\nP|1|Формат|3|MR@MR1\r\nP|1|Другой|2|MS@MS2\r\n";
// The same lines in both viewers; line 2 is empty.
const char *const kLines[] = {"word at the top", "nothing", "", "two word and word", "Words in capitals",
                              "last word"};

QByteArray plainFile()
{
    QByteArray out = "@&|Arial|10|0|clBlack\r\n";
    for (const char *line : kLines)
        out += QByteArray(line) + "\r\n";
    return out;
}

// \par stands between lines and not after the last, which would add an empty line at the end. The
// last line is recognised by its pointer, not by its text.
QByteArray richFile()
{
    QByteArray out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 ";
    for (const char *line : kLines)
        out += QByteArray(line) + (line == kLines[std::size(kLines) - 1] ? "" : "\\par ");
    return out + "}";
}

// The click goes to the picture showing at the moment, the child that takes the mouse, not to the
// button around it.
void press(ImageButton *b) { QTest::mouseClick(b->visiblePicture(), Qt::LeftButton, {}, QPoint(5, 5)); }

TextSearch &textSearch() { return mainWindow()->commandHandler().textSearch(); }

// Returns a copy: moving it doesn't move the viewer's own cursor.
QTextCursor cursorOf(QWidget *viewer)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(viewer))
        return plain->textCursor();
    return static_cast<QTextEdit *>(viewer)->textCursor();
}
} // namespace

class TextSearchTest : public QObject {
    Q_OBJECT

private slots:
    void steps_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QStringList>("steps");
        // One expected match line for each step, so both lists must be equally long.
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QString>("selected");
        // "T:x" is FINDT answered with x ("T:" cancels), "C" FINDC, "U" FINDUP, "N" another
        // node and back, "E" "Учитывать регистр" checked in the search window.
        const std::pair<const char *, const char *> viewers[] = {{"plain", "0/0"}, {"rich", "0/1"}};
        for (const auto &[name, node] : viewers) {
            // Adds a row with the node already filled in; the caller streams the other three
            // columns. Each case thus runs in both viewers under its own name.
            auto row = [&](const char *what) -> QTestData & { return QTest::addRow("%s: %s", name, what) << QString(node); };
            row("from the top") << QStringList{"T:word"} << QList<int>{0} << "word";
            row("down skips a second occurrence in the line")
                << QStringList{"E", "T:word", "C", "C", "C"} << QList<int>{-1, 0, 3, 5, 5} << "word";
            row("up reaches line 0, then stops")
                << QStringList{"E", "T:word", "C", "C", "U", "U", "U"} << QList<int>{-1, 0, 3, 5, 3, 0, 0} << "word";
            row("up from line 1 to a match in line 0")
                << QStringList{"T:o", "C", "U"} << QList<int>{0, 1, 0} << "o";
            row("down from the second-last line to the last")
                << QStringList{"T:s", "C", "C"} << QList<int>{4, 5, 5} << "s";
            row("capitals do not find small letters") << QStringList{"E", "T:WORD", "C"} << QList<int>{-1, -1, -1} << "";
            row("case ignored by default") << QStringList{"T:WORD", "C", "C"} << QList<int>{0, 3, 4} << "Word";
            row("exactly the text, not the letter after it") << QStringList{"T:wor"} << QList<int>{0} << "wor";
            row("a later line only") << QStringList{"T:last"} << QList<int>{5} << "last";
            row("cancel keeps the match line") << QStringList{"T:word", "C", "T:"} << QList<int>{0, 3, 3} << "word";
            row("another node starts again from the top")
                << QStringList{"T:word", "C", "N", "U", "C"} << QList<int>{0, 3, -1, -1, 0} << "word";
        }
    }

    void steps()
    {
        QFETCH(QString, node);
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, lines);
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        // The file is closed by its destructor at the end of each pass, so the bytes are on disk
        // before the collection is opened.
        for (const auto &[name, bytes] : {std::pair{"MS1", plainFile()}, {"MR1", richFile()}, {"MS2", plainFile()}}) {
            QFile file(folder + QStringLiteral("/Res/") + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        f.open(folder);
        f.select(node);
        QWidget *viewer = workspace().shownViewer();
        QVERIFY(viewer);
        QVERIFY(bars().findInTextButton->isVisible());
        // Stepping is not offered before a text has been asked for.
        QVERIFY(bars().findUpButton->isHidden());
        // A style that dims the selection of a viewer without the focus.
        QPalette dimmed = viewer->palette();
        // Makes the two highlight colours differ beforehand; otherwise the comparison at the end
        // could hold without the search doing anything.
        dimmed.setColor(QPalette::Inactive, QPalette::Highlight, Qt::lightGray);
        viewer->setPalette(dimmed);

        for (int i = 0; i < steps.size(); ++i) {
            const QString &step = steps.at(i);
            if (step.startsWith(QLatin1String("T:"))) {
                const QString answer = step.mid(2);
                // An invalid QVariant stands for a cancelled dialog.
                f.dialogs.answer(answer.isEmpty() ? QVariant() : QVariant(answer));
                press(bars().findInTextButton);
                // The step buttons follow the answer, not the result: they show after a text that
                // isn't found, and a cancel hides them though the match line stays.
                QCOMPARE(bars().findUpButton->isVisible(), !answer.isEmpty());
                QCOMPARE(bars().findDownButton->isVisible(), !answer.isEmpty());
            } else if (step == QLatin1String("C")) {
                press(bars().findDownButton);
            } else if (step == QLatin1String("U")) {
                press(bars().findUpButton);
            } else if (step == QLatin1String("E")) {
                press(bars().searchButton);
                SearchWindow *w = mainWindow()->commandHandler().searchWindow();
                // Clicks near the left edge at half height, where the box is, rather than in the
                // middle of a widget that may be wider than its label.
                QTest::mouseClick(w->matchCaseCheck(), Qt::LeftButton, {}, QPoint(5, w->matchCaseCheck()->height() / 2));
                QVERIFY(w->matchCaseCheck()->isChecked());
                // The choice has to outlast the closed window, as the later steps of the row
                // depend on it.
                w->close();
            } else {
                // "N", or any other step not named above.
                f.select(QStringLiteral("0/2"));
                f.select(node);
            }
            QVERIFY2(textSearch().matchLine() == lines.at(i), qPrintable(QStringLiteral("step %1").arg(i)));
        }

        QFETCH(QString, selected);
        const QTextCursor cursor = cursorOf(viewer);
        QCOMPARE(cursor.selectedText(), selected);
        if (!selected.isEmpty()) {
            // Each line of the note is a block of its own, so the block number is the match line.
            QCOMPARE(cursor.block().blockNumber(), lines.last());
            // The match stays highlighted without the focus.
            QCOMPARE(viewer->palette().color(QPalette::Inactive, QPalette::Highlight),
                     viewer->palette().color(QPalette::Active, QPalette::Highlight));
        }
        // The last dialog is the input one, since every row asks for a text at least once and the
        // other steps open no scripted dialog.
        const ScriptedDialogs::Asked &asked = f.dialogs.asked().back();
        QCOMPARE(asked.kind, QStringLiteral("input"));
        QCOMPARE(asked.title, QStringLiteral("Поиск в текущем тексте"));
        QCOMPARE(asked.text, QStringLiteral("То самое слово"));
    }

    void nothingHappensWithoutAText()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        QFile file(folder + QStringLiteral("/Res/MS1"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(plainFile());
        // Closed explicitly, as the object lives on while the collection is read.
        file.close();
        f.open(folder);
        f.select(QStringLiteral("0/0"));
        f.dialogs.answer(QStringLiteral("word"));
        press(bars().findInTextButton);
        QCOMPARE(textSearch().matchLine(), 0);
        // The section has no data: the steps go with FINDT, and a step finds nothing.
        f.select(QStringLiteral("0"));
        QVERIFY(bars().findInTextButton->isHidden());
        QVERIFY(bars().findDownButton->isHidden());
        // Called directly, because hidden buttons can't be pressed.
        textSearch().findDown();
        textSearch().findUp();
        QCOMPARE(textSearch().matchLine(), -1);
        // Without a text there is no search, so no miss is reported either.
        QVERIFY(!mainWindow()->notice().isVisible());
        f.select(QStringLiteral("0/0"));
        // Back on a note, the step buttons return without a new question.
        QVERIFY(bars().findDownButton->isVisible());
    }

    // Case ignored and ё taken for е until "Учитывать регистр" is checked in the search window;
    // a search that finds nothing says so in a note that leaves the focus in the text.
    void caseFollowsTheSearchWindowAndAMissIsSaid()
    {
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        QFile file(folder + QStringLiteral("/Res/MS1"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("@&|Arial|10|0|clBlack\r\nЁлка\r\nнет\r\nелка\r\nЕЛКА\r\n");
        file.close();
        f.open(folder);
        f.select(QStringLiteral("0/0"));
        QWidget *viewer = workspace().shownViewer();
        NoticeWindow &notice = mainWindow()->notice();
        // Hides the notice after looking, so a later call can't count the same one twice.
        auto said = [&] {
            const bool shown = notice.isVisible() && notice.noticeLines().size() == 1
                && notice.noticeLines().front()->text() == QStringLiteral("Ничего не найдено");
            notice.hide();
            return shown;
        };

        f.dialogs.answer(QStringLiteral("елка"));
        press(bars().findInTextButton);
        QCOMPARE(textSearch().matchLine(), 0);
        QCOMPARE(cursorOf(viewer).selectedText(), QStringLiteral("Ёлка"));
        press(bars().findDownButton);
        press(bars().findDownButton);
        QCOMPARE(textSearch().matchLine(), 3);
        QVERIFY(!notice.isVisible());
        press(bars().findDownButton);
        // The miss keeps the last match.
        QCOMPARE(textSearch().matchLine(), 3);
        QVERIFY(said());
        QCOMPARE(QApplication::focusWidget(), viewer);

        press(bars().searchButton);
        SearchWindow *w = mainWindow()->commandHandler().searchWindow();
        // The search window stays open this time, as the box is clicked again below.
        QTest::mouseClick(w->matchCaseCheck(), Qt::LeftButton, {}, QPoint(5, w->matchCaseCheck()->height() / 2));
        f.dialogs.answer(QStringLiteral("елка"));
        press(bars().findInTextButton);
        QCOMPARE(textSearch().matchLine(), 2);
        press(bars().findUpButton);
        QCOMPARE(textSearch().matchLine(), 2);
        QVERIFY(said());
        f.dialogs.answer(QStringLiteral("сосна"));
        press(bars().findInTextButton);
        QVERIFY(said());
        // Unchecked again, the text search folds again.
        QTest::mouseClick(w->matchCaseCheck(), Qt::LeftButton, {}, QPoint(5, w->matchCaseCheck()->height() / 2));
        f.dialogs.answer(QStringLiteral("ЕЛКА"));
        press(bars().findInTextButton);
        QCOMPARE(textSearch().matchLine(), 0);
    }
};

PRAMO_QTEST_MAIN(TextSearchTest)
#include "tst_text_search.moc"
