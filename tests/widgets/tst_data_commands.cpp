#include "qtest_main.h"

#include "helpers/kinds_tree.h"
#include "helpers/store_fixture.h"

#include "app/command_handler.h"
#include "helpers/test_window.h"
#include "store/tree_undo.h"
#include "controls/image_button.h"
#include "pictures/picture_records.h"
#include "model/collection_model.h"
#include "model/tree_node.h"
#include "store/collection_tree.h"
#include "store/image_pane.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

using namespace kinds;

QString dataFileOf(const StoreFixture &f, const QString &rows)
{
    return QDir(collectionDocument().folder())
        .filePath(QStringLiteral("Res/") + f.node(rows)->data()->fileName());
}

QString textOf(QWidget *viewer)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(viewer))
        return plain->toPlainText();
    return qobject_cast<QTextEdit *>(viewer)->toPlainText();
}

// The text of the node, with one edit on the undo stack and "два" marked.
QWidget *textNode(StoreFixture &f, bool rich)
{
    const QString rows = rich ? kRich : kPlain;
    setKind(f, rows, rich ? DataKind::FormattedText : DataKind::PlainText);
    QWidget *viewer = workspace().shownViewer();
    auto *plain = qobject_cast<QPlainTextEdit *>(viewer);
    auto *edit = qobject_cast<QTextEdit *>(viewer);
    // Set as a whole, the first text is no edit that UNDO_TEXT could take back.
    if (plain)
        plain->setPlainText(QStringLiteral("один два три"));
    else
        edit->setPlainText(QStringLiteral("один два три"));
    QTextCursor c = plain ? plain->textCursor() : edit->textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral(" четыре"));
    c.setPosition(5);
    c.setPosition(8, QTextCursor::KeepAnchor);
    if (plain)
        plain->setTextCursor(c);
    else
        edit->setTextCursor(c);
    return viewer;
}

Command textCommandNamed(const QString &name)
{
    const QHash<QString, Command> commands = {{QStringLiteral("COPY_TEXT"), Command::CopyText},
                                              {QStringLiteral("CUT_TEXT"), Command::CutText},
                                              {QStringLiteral("PASTE_TEXT"), Command::PasteText},
                                              {QStringLiteral("UNDO_TEXT"), Command::UndoText}};
    return commands.value(name);
}

QImage picture(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

QTextCharFormat formatAt(QTextEdit *edit, int position)
{
    QTextCursor c(edit->document());
    c.setPosition(position);
    return c.charFormat();
}

const FontChoice kChosen{QFont(QStringLiteral("Courier New"), 14, QFont::Bold), QColor(200, 0, 0)};

} // namespace

class DataCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // COPY, CUT, PASTE and UNDO act on the text on screen. Once the user has moved to a section
    // without data, the text left behind is hidden, and neither it nor its file may change.
    void textCommands_data()
    {
        QTest::addColumn<bool>("rich");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        for (const bool rich : {false, true}) {
            const char *kind = rich ? "MR" : "MS";
            QTest::addRow("%s COPY_TEXT", kind) << rich << false << "COPY_TEXT" << "один два три четыре" << "два";
            QTest::addRow("%s CUT_TEXT", kind) << rich << false << "CUT_TEXT" << "один  три четыре" << "два";
            QTest::addRow("%s PASTE_TEXT", kind) << rich << false << "PASTE_TEXT" << "один пять три четыре" << "пять";
            QTest::addRow("%s UNDO_TEXT", kind) << rich << false << "UNDO_TEXT" << "один два три" << "пять";
            for (const char *command : {"COPY_TEXT", "CUT_TEXT", "PASTE_TEXT", "UNDO_TEXT"})
                QTest::addRow("%s %s on the hidden text", kind, command)
                    << rich << true << command << "один два три четыре" << "пять";
        }
    }
    void textCommands()
    {
        QFETCH(bool, rich);
        QFETCH(bool, hidden);
        QFETCH(QString, command);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        f.open(folder);
        QWidget *viewer = textNode(f, rich);
        QApplication::clipboard()->setText(QStringLiteral("пять"));
        const Command textCommand = textCommandNamed(command);
        ImageButton *button = f.window->actions().button(textCommand);
        QByteArray fileBefore;
        if (hidden) {
            f.select(kSection);
            fileBefore = f.read(dataFileOf(f, rich ? kRich : kPlain));
            QVERIFY(!fileBefore.isEmpty());
            QVERIFY(!viewer->isVisible());
            QVERIFY(!button->isEnabled());
            QVERIFY(!f.window->bars().findInTextButton->isVisible()); // no text to search either
            // Twice, as a user who sees nothing happen presses again.
            // The command itself, past its action, which is not offered.
            mainWindow()->commandHandler().textCommand(textCommand);
            mainWindow()->commandHandler().textCommand(textCommand);
        } else {
            QVERIFY(button->isEnabled());
            QVERIFY(f.window->bars().findInTextButton->isVisible());
            QTest::mouseClick(button->visiblePicture(), Qt::LeftButton);
        }
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        if (hidden) {
            f.select(rich ? kRich : kPlain);
            f.select(kSection);
            QCOMPARE(f.read(dataFileOf(f, rich ? kRich : kPlain)), fileBefore);
        }
        QCOMPARE(textOf(viewer), text);
    }

    // FONT_TEXT on plain text: the whole text takes face, size, style and colour, and the change
    // is saved like any edit when the node is left.
    void fontOnPlainTextIsSaved()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        setKind(f, kPlain, DataKind::PlainText);
        workspace().plainViewer()->insertPlainText(QStringLiteral("строка"));
        f.select(kSection);
        f.select(kPlain);
        QVERIFY(!collectionDocument().hasPendingData());

        f.dialogs.answer(QVariant::fromValue(kChosen));
        QTest::mouseClick(f.window->bars().fontButton->visiblePicture(), Qt::LeftButton);
        QCOMPARE(workspace().plainViewer()->font().family(), QStringLiteral("Courier New"));
        QVERIFY(collectionDocument().hasPendingData());
        f.select(kSection);
        QCOMPARE(f.read(dataFileOf(f, kPlain)), QByteArray("@&|Courier New|14|1|$000000C8\r\nстрока\r\n"));
    }

    // FONT_TEXT on formatted text: a selection takes the font; without one it goes to the one
    // character at the end of the text (the closing paragraph mark), not to the caret's typing
    // format. A cancelled dialog changes nothing.
    void fontOnFormattedText_data()
    {
        QTest::addColumn<bool>("selection");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("selection") << true << false;
        QTest::newRow("no selection") << false << false;
        QTest::newRow("cancelled") << true << true;
    }
    void fontOnFormattedText()
    {
        QFETCH(bool, selection);
        QFETCH(bool, cancel);
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        setKind(f, kRich, DataKind::FormattedText);
        QTextEdit *edit = workspace().richViewer();
        edit->insertPlainText(QStringLiteral("один два три\n"));
        f.select(kSection);
        f.select(kRich);
        QTextCursor c = edit->textCursor();
        c.setPosition(5);
        if (selection)
            c.setPosition(8, QTextCursor::KeepAnchor);
        edit->setTextCursor(c);
        const QTextCharFormat typingBefore = edit->currentCharFormat();
        const QTextCharFormat plainBefore = formatAt(edit, 2);

        f.dialogs.answer(cancel ? QVariant() : QVariant::fromValue(kChosen));
        QTest::mouseClick(f.window->bars().fontButton->visiblePicture(), Qt::LeftButton);
        QVERIFY(!f.dialogs.asked().empty());
        QCOMPARE(f.dialogs.asked().back().kind, QStringLiteral("font"));
        QCOMPARE(collectionDocument().hasPendingData(), !cancel);
        QCOMPARE(formatAt(edit, 2), plainBefore);

        const QTextCharFormat inRange = formatAt(edit, 7);
        QCOMPARE(inRange.fontFamilies().toStringList() == QStringList{QStringLiteral("Courier New")}, selection && !cancel);
        QCOMPARE(inRange.fontPointSize() == 14, selection && !cancel);
        QCOMPARE(inRange.fontWeight() == QFont::Bold, selection && !cancel);
        QCOMPARE(inRange.foreground().color() == QColor(200, 0, 0), selection && !cancel);

        QTextCursor end(edit->document());
        end.movePosition(QTextCursor::End);
        const QTextCharFormat closing = end.blockCharFormat();
        QCOMPARE(closing.fontPointSize() == 14 && closing.foreground().color() == QColor(200, 0, 0),
                 !selection && !cancel);
        QCOMPARE(edit->currentCharFormat().fontPointSize(), selection && !cancel ? 14 : typingBefore.fontPointSize());
        // Typed on the empty last line, the text takes the font.
        end.insertText(QStringLiteral("ещё"));
        QCOMPARE(formatAt(edit, edit->document()->characterCount() - 2).fontPointSize() == 14,
                 !selection && !cancel);
    }

    // With no viewer on screen the font command asks nothing and changes nothing.
    void fontWithNothingShownDoesNothing()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        setKind(f, kPlain, DataKind::PlainText);
        const QFont before = workspace().plainViewer()->font();
        f.select(kSection);
        QVERIFY(!f.window->bars().fontButton->isEnabled());
        f.dialogs.clear();
        f.dialogs.answer(QVariant::fromValue(kChosen));
        mainWindow()->commandHandler().fontCommand();
        QVERIFY(f.dialogs.asked().empty());
        QCOMPARE(workspace().plainViewer()->font(), before);
        QVERIFY(!collectionDocument().hasPendingData());
    }

    // LOAD_IM shows exactly while a picture column is on screen and adds to that column, also
    // after a new section was added beside it; with the column hidden it asks nothing and the
    // node's file stays as it was.
    void loadPictureActsOnTheColumnShown()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        const QString png = f.root() + QStringLiteral("/red.png");
        QVERIFY(picture(12, 8, Qt::red).save(png, "PNG"));
        setKind(f, kPictures, DataKind::Images);
        ImagePane *pane = workspace().imagePane();
        QVERIFY(f.window->bars().loadPictureButton->isVisible());

        // Added by an edit that leaves the column on screen (a new section by the menu is shown).
        QVERIFY(mainWindow()->treeUndo().addSection());
        QVERIFY(f.window->bars().loadPictureButton->isVisible());
        f.dialogs.answer(png);
        QTest::mouseClick(f.window->bars().loadPictureButton->visiblePicture(), Qt::LeftButton);
        QCOMPARE(pane->count(), 1);

        f.select(kSection);
        const QByteArray saved = f.read(dataFileOf(f, kPictures));
        QCOMPARE(readPictureRecords(saved).records.size(), 1);
        QVERIFY(!f.window->bars().loadPictureButton->isVisible());
        QVERIFY(f.window->bars().copyButton->isVisible() && !f.window->bars().copyButton->isEnabled());
        f.dialogs.clear();
        f.dialogs.answer(png);
        mainWindow()->dataCommands().loadPicture();
        QVERIFY(f.dialogs.asked().empty());
        QCOMPARE(pane->count(), 1);
        f.select(kPictures);
        f.select(kSection);
        QCOMPARE(f.read(dataFileOf(f, kPictures)), saved);

        // Text shown again: the text buttons come back, LOAD_IM goes.
        setKind(f, kPlain, DataKind::PlainText);
        QVERIFY(f.window->bars().copyButton->isVisible() && f.window->bars().copyButton->isEnabled());
        QVERIFY(!f.window->bars().loadPictureButton->isVisible());
    }
};

PRAMO_QTEST_MAIN(DataCommandsTest)
#include "tst_data_commands.moc"
