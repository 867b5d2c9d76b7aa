/*
 * Checks spelling marks, the menu for a marked word and the user's word list through the real main
 * window. A test writes a collection with a plain and a formatted note to disk, opens it, waits
 * for the dictionaries, shows a node and compares the words marked in its viewer with those
 * expected. Marks arrive after the text is shown, so they are awaited with the QTRY macros; where
 * none should come, a fixed pause goes before the check. The spelling setting, the word list and
 * the settings file outlive a test, so they are reset around it.
 */
#include "qtest_main.h"

#include "helpers/store_fixture.h"
#include "helpers/test_window.h"
#include "model/settings_store.h"
#include "model/spelling.h"
#include "platform/program_folder.h"
#include "settings_window/settings_window.h"
#include "store/plain_text_fill.h"
#include "store/spell_marks.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

namespace {

// One section with two notes: "0/0" shows Res/MS1 as plain text, "0/1" shows Res/MR1 as formatted
// text.
const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Простой|2|MS@MS1\r\nP|1|Формат|3|MR@MR1\r\n";
// Two words here are to be marked, "Превет" and "Helo". The others probe what is passed over: two
// alphabets in one word, a combining stress mark, an address, and digits joined to letters.
const QString kText = QStringLiteral("Превет, мир! Helo world: IT-отдел, за́мок, user@example.com и 12abc.");

// An empty list still gives one line break after the header line.
QByteArray plainFile(const QStringList &lines)
{
    return "@&|Arial|10|0|clBlack\r\n" + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

QByteArray richFile(const QString &text)
{
    QByteArray body;
    for (const QChar c : text)
        body += c.unicode() < 128 ? QByteArray(1, char(c.unicode())) : "\\u" + QByteArray::number(c.unicode()) + "?";
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\uc1 \\b " + body + "\\b0\\par}";
}

QString wordListPath() { return programFilePath(QStringLiteral("Slovar.txt")); }

QAbstractScrollArea *shown() { return qobject_cast<QAbstractScrollArea *>(workspace().shownViewer()); }

// The two editor classes share no base with a document() of its own, so the cast decides. Whatever
// is not a QPlainTextEdit is taken for a QTextEdit unchecked; pass no other kind.
QTextDocument *documentOf(QAbstractScrollArea *viewer)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(viewer))
        return plain->document();
    return static_cast<QTextEdit *>(viewer)->document();
}

// The words come in the order SpellMarks holds them, and the comparisons rely on that being text
// order. The viewer must already have its SpellMarks child.
QStringList marked(QAbstractScrollArea *viewer)
{
    QStringList words;
    for (const QTextCursor &c : viewer->findChild<SpellMarks *>()->marks())
        words << c.selectedText();
    return words;
}

// Where a word of the document is on screen, in the viewport.
QPoint pointOf(QAbstractScrollArea *viewer, const QString &word)
{
    // Finds the first occurrence from the start of the document. One position further in is inside
    // the word, so the click can't land on its edge.
    const QTextCursor found = documentOf(viewer)->find(word);
    QTextCursor middle(documentOf(viewer));
    middle.setPosition(found.selectionStart() + 1);
    if (auto *plain = qobject_cast<QPlainTextEdit *>(viewer))
        return plain->cursorRect(middle).center();
    return static_cast<QTextEdit *>(viewer)->cursorRect(middle).center();
}

// Right-clicks the word as a user does (or, from the keyboard, puts the caret in it and asks for
// the menu), and chooses an entry of the menu that comes up (none to close it). Returns the
// entries offered.
QStringList chooseFromMenu(QAbstractScrollArea *viewer, const QString &word, const QString &entry,
                           QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse)
{
    QPoint pos = pointOf(viewer, word);
    if (reason == QContextMenuEvent::Keyboard) {
        // The found cursor stands at the end of the word; clearing the selection leaves the caret
        // there with nothing selected.
        QTextCursor caret = documentOf(viewer)->find(word);
        caret.clearSelection();
        if (auto *plain = qobject_cast<QPlainTextEdit *>(viewer))
            plain->setTextCursor(caret);
        else
            static_cast<QTextEdit *>(viewer)->setTextCursor(caret);
        // Where the menu key puts the menu: the caret, in the viewer's own coordinates.
        pos = viewer->viewport()->mapTo(viewer, pos);
    }
    // Qt sends a mouse request to the viewport under the pointer and a keyboard request to the
    // widget with the focus, so the receiver differs with the reason.
    QContextMenuEvent event(reason, pos, viewer->mapToGlobal(pos));
    QApplication::sendEvent(reason == QContextMenuEvent::Keyboard ? static_cast<QWidget *>(viewer) : viewer->viewport(),
                            &event);
    // This works because the menu is still open when sendEvent returns; a menu run in its own
    // event loop would block there.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return {};
    QStringList offered;
    QAction *chosen = nullptr;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        offered << a->text();
        if (a->text() == entry)
            chosen = a;
    }
    // Closed before the entry is triggered, as with a real choice. The entry can still be used: a
    // Qt widget set to delete itself on close is deleted later, from the event loop, not within
    // close().
    menu->close();
    if (chosen)
        chosen->trigger();
    QApplication::processEvents();
    return offered;
}

// A collection on disk with both notes filled, open in the program while the object lives.
class Collection {
public:
    Collection(const QByteArray &plain, const QByteArray &rich, bool spelling = true)
    {
        // The notes are written straight to disk, so this comes before restart() opens the
        // collection.
        folder = fixture.makeCollection(QStringLiteral("c"), kTree);
        write(QStringLiteral("MS1"), plain);
        write(QStringLiteral("MR1"), rich);
        restart(spelling);
    }
    // A new run with spelling on or off, the dictionaries in.
    void restart(bool spelling)
    {
        // The setting is in place before the collection opens. The dictionaries are awaited last:
        // without them an empty list of marks would prove nothing.
        settings().yes_spell = spelling;
        fixture.restart();
        fixture.open(folder);
        mainWindow()->spelling().waitUntilLoaded();
    }
    QAbstractScrollArea *show(const QString &node)
    {
        fixture.select(node);
        QApplication::processEvents();
        return shown();
    }
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile f(folder + QStringLiteral("/Res/") + name);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    QByteArray read(const QString &name) const { return fixture.read(folder + QStringLiteral("/Res/") + name); }

    StoreFixture fixture;
    QString folder;
};

} // namespace

class SpellCheckTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // A word list left by another test would change the counts: with "Превет" in it, kText
        // would give one mark instead of two.
        QFile::remove(wordListPath());
        QFile::remove(settingsFilePath());
    }
    // Qt Test calls this after a failed test as well, so spelling doesn't stay on for the next
    // one.
    void cleanup() { settings().yes_spell = false; }

    void bothKinds_data()
    {
        QTest::addColumn<QString>("node");
        QTest::newRow("plain") << "0/0";
        QTest::newRow("formatted") << "0/1";
    }

    // The misspelt words are marked, in the language of their letters; words of two alphabets,
    // addresses and code are not; showing them changes nothing of the note.
    void bothKinds()
    {
        QFETCH(QString, node);
        Collection c(plainFile({kText}), richFile(kText));
        QAbstractScrollArea *viewer = c.show(node);
        QTRY_COMPARE(marked(viewer), QStringList({QStringLiteral("Превет"), QStringLiteral("Helo")}));
        // Marking must not count as an edit, or merely viewing a note would leave it to be saved.
        QVERIFY(!collectionDocument().hasPendingData());

        // Off in the settings window: the marks go at once, and the setting is what is saved.
        mainWindow()->actions().action(Command::Settings)->trigger();
        SettingsWindow *window = mainWindow()->settingsWindow();
        QVERIFY(window);
        QCOMPARE(window->controls().dictionaries->text(), QStringLiteral("Словари: ru_RU, en_US"));
        QVERIFY(window->controls().spellCheck->isChecked());
        window->controls().spellCheck->click();
        QTRY_VERIFY(marked(viewer).isEmpty());
        // The setting in memory follows the click before anything is saved.
        QVERIFY(!settings().yes_spell);
        // Switched on again, so the value saved below is true.
        window->controls().spellCheck->click();
        QTRY_COMPARE(marked(viewer).size(), 2);
        window->saveSettings();
        // The bytes are compared as they lie in the file, where the line ends with two carriage
        // returns and a line feed.
        QVERIFY(c.fixture.read(settingsFilePath()).contains("yes_spell|true|\r\r\n"));
    }

    void suggestionReplacesTheWord_data() { bothKinds_data(); }

    void suggestionReplacesTheWord()
    {
        QFETCH(QString, node);
        Collection c(plainFile({kText}), richFile(kText));
        QAbstractScrollArea *viewer = c.show(node);
        QTRY_COMPARE(marked(viewer).size(), 2);
        // The entry is chosen within this call, so the checks on the list below run when the word
        // is already replaced.
        const QStringList offered = chooseFromMenu(viewer, QStringLiteral("Превет"), QStringLiteral("Привет"));
        QVERIFY2(offered.contains(QStringLiteral("Привет")), qPrintable(offered.join(QLatin1Char(','))));
        QVERIFY(offered.contains(QStringLiteral("Добавить в словарь")));
        QVERIFY(offered.contains(QStringLiteral("Пропустить")));
        // The standard entries stay below.
        QVERIFY(offered.indexOf(QStringLiteral("Пропустить")) < offered.size() - 1);
        QVERIFY(documentOf(viewer)->toPlainText().startsWith(QStringLiteral("Привет, мир!")));
        QTRY_COMPARE(marked(viewer), QStringList{QStringLiteral("Helo")});
        QVERIFY(collectionDocument().hasPendingData());
        // The replacement is pending until this save, so the file is read after it.
        QVERIFY(mainWindow()->nodeData().saveSelectedNodeData());
        // MS1 holds the word in UTF-8, while MR1 holds Cyrillic as escapes, so there the escape of
        // П is looked for.
        QVERIFY(QString::fromUtf8(c.read(node == QLatin1String("0/0") ? QStringLiteral("MS1") : QStringLiteral("MR1")))
                    .contains(node == QLatin1String("0/0") ? QStringLiteral("Привет") : QStringLiteral("\\u1055?")));
        if (auto *rich = qobject_cast<QTextEdit *>(viewer)) {
            // The word keeps the format it had.
            QTextCursor first(rich->document());
            // A cursor reports the format of the character before it, so position 1 asks about the
            // first letter.
            first.setPosition(1);
            QVERIFY(first.charFormat().font().bold());
        }
        // One step to undo.
        documentOf(viewer)->undo();
        QVERIFY(documentOf(viewer)->toPlainText().startsWith(QStringLiteral("Превет, мир!")));
    }

    void aWordRightNowhereOffersNoSuggestion()
    {
        Collection c(plainFile({QStringLiteral("Щщщщщщщщ")}), richFile(QString()));
        QAbstractScrollArea *viewer = c.show(QStringLiteral("0/0"));
        QTRY_COMPARE(marked(viewer).size(), 1);
        // With no suggestion to give, the menu says so in an entry of its own. The empty name
        // chooses nothing and just closes the menu.
        QVERIFY(chooseFromMenu(viewer, QStringLiteral("Щщщщщщщщ"), QString()).contains(QStringLiteral("Нет вариантов")));
        // A word that is right gets the standard menu, without the entries of spelling.
        auto *plain = static_cast<QPlainTextEdit *>(viewer);
        plain->setPlainText(QStringLiteral("Слово"));
        QVERIFY(!chooseFromMenu(viewer, QStringLiteral("Слово"), QString()).contains(QStringLiteral("Пропустить")));
    }

    // "Добавить в словарь" keeps the word in the program folder for every run; "Пропустить"
    // for this one only.
    void addAndSkip()
    {
        Collection c(plainFile({kText}), richFile(kText));
        QAbstractScrollArea *viewer = c.show(QStringLiteral("0/0"));
        QTRY_COMPARE(marked(viewer).size(), 2);
        chooseFromMenu(viewer, QStringLiteral("Превет"), QStringLiteral("Добавить в словарь"));
        // The list is written as soon as the word is added: UTF-8, one word to a line, no header.
        QCOMPARE(c.fixture.read(wordListPath()), QByteArray("Превет\r\n"));
        // Asked for from the keyboard, the menu has to find the word at the caret instead of under
        // the pointer.
        chooseFromMenu(viewer, QStringLiteral("Helo"), QStringLiteral("Пропустить"), QContextMenuEvent::Keyboard);
        QTRY_VERIFY(marked(viewer).isEmpty());
        // The other viewer follows as well.
        QTRY_VERIFY(marked(c.show(QStringLiteral("0/1"))).isEmpty());
        QVERIFY(!collectionDocument().hasPendingData());

        // The word list file survives this restart, as init() doesn't run in between: "Превет"
        // stays accepted, and the skipped "Helo" is marked again.
        c.restart(true);
        QTRY_COMPARE(marked(c.show(QStringLiteral("0/0"))), QStringList{QStringLiteral("Helo")});
    }

    void aWordListThatCantBeWrittenIsSaid()
    {
        Collection c(plainFile({kText}), richFile(kText));
        // Puts a directory at the path of the list, so no file can be written there.
        StoreFixture::blockWrites(wordListPath());
        QAbstractScrollArea *viewer = c.show(QStringLiteral("0/0"));
        QTRY_COMPARE(marked(viewer).size(), 2);
        // Drops earlier messages, so the count below is of this failure alone.
        c.fixture.dialogs.clear();
        chooseFromMenu(viewer, QStringLiteral("Превет"), QStringLiteral("Добавить в словарь"));
        QCOMPARE(c.fixture.dialogs.messages().size(), 1);
        QVERIFY(c.fixture.dialogs.messages().at(0).contains(wordListPath()));
        QVERIFY(QFileInfo(wordListPath()).isDir());
        // The word is accepted for this run although it couldn't be stored.
        QTRY_COMPARE(marked(viewer), QStringList{QStringLiteral("Helo")});
        // init() removes a file at this path, which doesn't work on a directory, so it is taken
        // away here.
        QDir(wordListPath()).removeRecursively();
    }

    // The marks are no part of the document: a formatted note is saved the same with them.
    void formattedNoteSavedAsWithout()
    {
        // Indexed by the flag: [0] is saved without marks, [1] with them.
        QByteArray saved[2];
        for (const bool spelling : {false, true}) {
            // Both passes start from the same bytes in a collection of their own, so spelling is
            // the one difference.
            Collection c(plainFile({}), richFile(kText), spelling);
            QAbstractScrollArea *viewer = c.show(QStringLiteral("0/1"));
            QTRY_COMPARE(marked(viewer).size(), spelling ? 2 : 0);
            QVERIFY(mainWindow()->nodeData().saveSelectedNodeData());
            saved[spelling] = c.read(QStringLiteral("MR1"));
        }
        // Two failed reads would also compare equal; this rules them out.
        QVERIFY(!saved[0].isEmpty());
        QCOMPARE(saved[1], saved[0]);
    }

    // What is off the screen waits until it is scrolled to.
    void onlyTheScreenIsChecked()
    {
        Collection c(plainFile(QStringList(3000, QStringLiteral("Превет"))), richFile(QString()));
        auto *viewer = static_cast<QPlainTextEdit *>(c.show(QStringLiteral("0/0")));
        // Lines that fit, plus one cut off at the bottom: a viewport 400 high with a spacing of 16
        // gives 25 + 1 = 26. There is one misspelt word to a line, so marks count lines; the
        // checks allow 4 more.
        const int onScreen = viewer->viewport()->height() / viewer->fontMetrics().lineSpacing() + 1;
        QTRY_VERIFY(!marked(viewer).isEmpty());
        QVERIFY2(marked(viewer).size() <= onScreen + 4, qPrintable(QString::number(marked(viewer).size())));
        const QTextCursor last(viewer->document()->lastBlock());
        auto lastMarked = [&] {
            const QList<QTextCursor> marks = viewer->findChild<SpellMarks *>()->marks();
            return !marks.isEmpty() && marks.last().block() == last.block();
        };
        QVERIFY(!lastMarked());
        viewer->verticalScrollBar()->setValue(viewer->verticalScrollBar()->maximum());
        QTRY_VERIFY(lastMarked());
        // The limit still holds after the jump, so the marks of the first screen must be gone by
        // now and not added to.
        QVERIFY(marked(viewer).size() <= onScreen + 4);
    }

    // A long text filling a viewer that had nothing marked (read anew from its file, say) is
    // marked once it is all in.
    void aFilledTextIsMarkedOnceIn()
    {
        Collection c(plainFile({QStringLiteral("Слово")}), richFile(QString()));
        auto *viewer = static_cast<QPlainTextEdit *>(c.show(QStringLiteral("0/0")));
        // QTRY would pass at once on an empty list, so the check gets time to run first. The text
        // has to be without marks before the fill starts.
        QTest::qWait(20);
        QVERIFY(marked(viewer).isEmpty());
        PlainTextFill::start(*viewer, PlainTextPieces(plainFile(QStringList(5000, QStringLiteral("Превет")))));
        // 5000 lines are enough for the fill to be still under way here, which the test needs.
        QVERIFY(PlainTextFill::isFilling(viewer));
        QTRY_VERIFY(!PlainTextFill::isFilling(viewer));
        QTRY_VERIFY(!marked(viewer).isEmpty());
    }

    // The word being typed is not marked until the cursor leaves it.
    void theWordBeingTypedWaits()
    {
        Collection c(plainFile({QStringLiteral("Текст")}), richFile(QString()));
        auto *viewer = static_cast<QPlainTextEdit *>(c.show(QStringLiteral("0/0")));
        // Key focus goes to a widget of the active window, so the window is activated first.
        QApplication::setActiveWindow(mainWindow());
        viewer->setFocus();
        QTRY_VERIFY(viewer->hasFocus());
        viewer->moveCursor(QTextCursor::End);
        // The caret now touches the end of "helo", so the word counts as unfinished.
        QTest::keyClicks(viewer, QStringLiteral(" helo"));
        QTest::qWait(20);
        QVERIFY(marked(viewer).isEmpty());
        QTest::keyClick(viewer, Qt::Key_Space);
        QTRY_COMPARE(marked(viewer), QStringList{QStringLiteral("helo")});
        QTest::keyClicks(viewer, QStringLiteral("wrld"));
        // Left puts the caret between "l" and "d", still inside "wrld", and the mark is expected
        // all the same: moving the caret without typing ends the wait.
        QTest::keyClick(viewer, Qt::Key_Left);
        QTRY_COMPARE(marked(viewer), QStringList({QStringLiteral("helo"), QStringLiteral("wrld")}));
    }
};

PRAMO_QTEST_MAIN(SpellCheckTest)
#include "tst_spell_check.moc"
