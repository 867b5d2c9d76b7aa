/*
 * Follows a node's data through its life in a running window: a kind is chosen, text or pictures
 * are edited, leaving the node or closing the window saves them, and a fresh window reads them
 * back. StoreFixture supplies the collection on disk, the window and scripted dialogs. The tests
 * act through shared window state, so the node selected last decides what an edit or command
 * applies to. Many checks read the files under Res and the tree file directly, because the node's
 * reference, the pending flag and the bytes on disk have to agree. Further tests cover references
 * and files that must not be followed or read, refused tree edits and failed saves.
 */
#include "qtest_main.h"

#include "helpers/store_fixture.h"

#include "helpers/test_window.h"
#include "controls/image_button.h"
#include "controls/notice_window.h"
#include "pictures/picture_records.h"
#include "model/collection_model.h"
#include "model/tree_node.h"
#include "store/collection_commands.h"
#include "store/collection_tree.h"
#include "store/node_viewers.h"
#include "store/image_pane.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextTable>
#include <sys/stat.h>

namespace {

// One section with three children, a row each. Nodes are addressed by index path, so the section
// is 0 and its children are 0/0, 0/1 and 0/2. A child without data has 1 in its fourth field; once
// data is saved the field is 2 and the reference follows it.
const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Текст|1|\r\nP|1|Другой|1|\r\nP|1|Третий|1|\r\n";

// The name comes from the node's current reference, so a node with the reference MS@MSab12 gives
// Res/MSab12. The node must have data, and the path of a new note is known only after its first
// save, when the file name is given.
QString dataFileOf(const StoreFixture &f, const QString &rows)
{
    return QDir(collectionDocument().folder())
        .filePath(QStringLiteral("Res/") + f.node(rows)->data()->fileName());
}

// Selecting comes first because a newly selected node clears the chooser, which would lose a kind
// set before. Kind 0 is plain text, 1 formatted text and 2 pictures. A node that already carries
// data keeps what it has.
void setKind(StoreFixture &f, const QString &rows, int kind)
{
    f.select(rows);
    bars().dataKindBox->setCurrentIndex(kind);
    setNodeData();
}

// Typing at the end of the shown plain text (QTest's key clicks know only ASCII).
void type(const QString &text)
{
    workspace().plainViewer()->moveCursor(QTextCursor::End);
    workspace().plainViewer()->insertPlainText(text);
}

// RGB32 has no transparency, so a filled picture keeps exactly its colour through a PNG and pixels
// can be compared for equality.
QImage picture(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Takes the links the desktop is asked to open.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this through the meta-object by the name given to setUrlHandler(), so
    // it has to stay a slot, and a new name has to be repeated in that string.
    void open(const QUrl &url) { opened << url; }
};

} // namespace

class NodeDataTest : public QObject {
    Q_OBJECT

    QString m_folder;

    // Keeps the folder in m_folder, since reopening the collection and reading its files need it
    // after the fixture has opened it.
    void openFixture(StoreFixture &f)
    {
        m_folder = f.makeCollection(QStringLiteral("Дом"), kTree);
        f.open(m_folder);
    }

private slots:
    void plainTextIsSavedWhenLeavingTheNode()
    {
        StoreFixture f;
        openFixture(f);
        setKind(f, QStringLiteral("0/0"), 0);
        // A kind without a file: the part after the @ stays empty until the first save.
        QCOMPARE(f.node(QStringLiteral("0/0"))->data()->data_ref, QStringLiteral("MS@"));
        QVERIFY(f.window->bars().findInTextButton->isVisible());
        type(QStringLiteral("Покупки"));
        QVERIFY(collectionDocument().hasPendingData());
        // Changing the selection is what triggers the save here; no save command is given.
        f.select(QStringLiteral("0/1"));
        const QString ref = f.node(QStringLiteral("0/0"))->data()->data_ref;
        QVERIFY(ref.startsWith(QLatin1String("MS@MS")));
        // Three characters for MS@, two for the second MS and four that tell files apart, as in
        // MS@MSab12.
        QCOMPARE(ref.size(), 9);
        // The save has to update the tree file too. Without the new reference in the node's row,
        // the next start would not find the data file.
        QVERIFY(f.treeFile(m_folder).contains(("P|1|Текст|2|" + ref + "\r\n").toUtf8()));
        const QByteArray data = f.read(dataFileOf(f, QStringLiteral("0/0")));
        // The file begins with a header line and the text follows it, with CRLF at the end of each
        // line.
        QVERIFY(data.startsWith("@&|"));
        QVERIFY(data.endsWith("\r\nПокупки\r\n"));
        QVERIFY(!collectionDocument().hasPendingData());

        // Edited again and the window closed: saved without a question, into the same file.
        f.select(QStringLiteral("0/0"));
        type(QStringLiteral(" и ещё"));
        f.window->close();
        // Closing does not destroy the window object, so the node can still be asked. The same
        // reference means that the file was written again in place instead of a second one being
        // added.
        QCOMPARE(f.node(QStringLiteral("0/0"))->data()->data_ref, ref);
        QVERIFY(f.read(dataFileOf(f, QStringLiteral("0/0"))).endsWith("\r\nПокупки и ещё\r\n"));
        QVERIFY(std::none_of(f.dialogs.asked().begin(), f.dialogs.asked().end(),
                             [](const auto &a) { return a.kind == QLatin1String("confirm"); }));
    }

    void formattedTextRoundTrip()
    {
        StoreFixture f;
        openFixture(f);
        setKind(f, QStringLiteral("0/1"), 1);
        QTextEdit *editor = workspace().richViewer();
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setForeground(QColor(200, 0, 0));
        // Inserting through a cursor on the document edits the note as typing would, so the change
        // is pending without any key event.
        QTextCursor c(editor->document());
        c.insertText(QStringLiteral("Обычный "));
        c.insertText(QStringLiteral("жирный красный"), bold);
        f.select(QStringLiteral("0/0"));
        QVERIFY(f.read(dataFileOf(f, QStringLiteral("0/1"))).startsWith("{\\rtf1"));

        // A fresh window reads the file back.
        f.reopen(m_folder);
        f.select(QStringLiteral("0/1"));
        QTextEdit *back = workspace().richViewer();
        QVERIFY(back && back->isVisible());
        QCOMPARE(back->toPlainText(), QStringLiteral("Обычный жирный красный"));
        QTextCursor probe(back->document());
        // charFormat() describes the character before the position. The plain part is 8 characters
        // long, so position 12 looks at the fifth bold character and position 3 at a plain one.
        probe.setPosition(12);
        QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Bold));
        QCOMPARE(probe.charFormat().foreground().color(), QColor(200, 0, 0));
        probe.setPosition(3);
        QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Normal));
    }

    // A note from another program shows its picture and link; Ctrl+click opens the link, a pasted
    // picture goes in, and after an edit the file keeps the picture it had byte for byte.
    void formattedNoteKeepsPicturesAndLinks()
    {
        StoreFixture f;
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        picture(12, 8, QColor(220, 0, 0)).save(&png, "PNG");
        // The goal sizes are in twips, 15 to a pixel at 96 dpi: 360 by 240 shows the 12 by 8
        // picture at 24 by 16 pixels.
        const QByteArray pict = "{\\pict\\pngblip\\picw12\\pich8\\picwgoal360\\pichgoal240 " + png.data().toHex() + "}";
        const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Look " + pict
                               + " at {\\field{\\*\\fldinst{HYPERLINK \"https://example.org/page\"}}{\\fldrslt{\\ul this link}}}."
                                 "\\par}";
        // The row already has a reference, so the file has to be in Res under that name before the
        // node is selected.
        m_folder = f.makeCollection(QStringLiteral("Дом"), "R|0|Раздел|0|\r\nP|1|Узел|2|MR@MRab12\r\nP|1|Другой|1|\r\n");
        QFile file(m_folder + QStringLiteral("/Res/MRab12"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(rtf);
        file.close();
        f.open(m_folder);
        f.select(QStringLiteral("0/0"));
        QTextEdit *editor = workspace().richViewer();
        QVERIFY(editor && editor->isVisible());

        const QImage shown = editor->viewport()->grab().toImage();
        int red = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                red += shown.pixelColor(x, y) == QColor(220, 0, 0);
        }
        // The full picture would be 384 pixels; asking for 280 leaves room for edges blended by
        // scaling while still ruling out the unscaled 96.
        QVERIFY2(red >= 20 * 14, qPrintable(QString::number(red)));  // 24 x 16 pixels at 96 dpi

        LinkCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        QTextCursor onLink(editor->document());
        // A picture counts as one character in the plain text as well as in the document, so the
        // index found in the text is also the cursor position.
        onLink.setPosition(editor->toPlainText().indexOf(QStringLiteral("link")));
        // cursorRect() gives the thin caret before the letter, and two pixels to the right put the
        // click on the letter itself.
        const QPoint at = editor->cursorRect(onLink).center() + QPoint(2, 0);
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(catcher.opened.isEmpty());
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        // Taken off before the comparison, which may return, so that a failure does not leave
        // https links going to this catcher.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/page"))});

        // The edits go before and after the old picture, so the file has to be written anew around
        // it and the stored picture cannot survive merely because nothing was saved.
        QTextCursor start(editor->document());
        editor->setTextCursor(start);
        editor->insertPlainText(QStringLiteral("Слово "));
        editor->moveCursor(QTextCursor::End);
        QApplication::clipboard()->setImage(picture(5, 4, QColor(0, 0, 200)));
        editor->paste();
        f.select(QStringLiteral("0/1"));

        const QByteArray saved = f.read(m_folder + QStringLiteral("/Res/MRab12"));
        // The whole group is searched for, hex digits and goal sizes included, so a picture that
        // was decoded and encoded again would not pass.
        QVERIFY(saved.contains(pict));
        QVERIFY(saved.contains("HYPERLINK \"https://example.org/page\""));
        QVERIFY(saved.contains("{\\pict\\pngblip\\picw5\\pich4"));
        QVERIFY(saved.contains("Look"));
    }

    // Tables are lines of text in the editor: the first save keeps the note as it was beside it.
    void formattedNoteWithATableSavesItAsATable()
    {
        // The note opens as a real QTextTable, gets one letter in its first cell, and has to come
        // back from the save as a table with the same cells and no copy beside it.
        StoreFixture f;
        const QByteArray rtf = "{\\rtf1\\ansi\\trowd\\cellx2000\\cellx4000\\pard\\intbl one\\cell two\\cell\\row\\pard after\\par}";
        m_folder = f.makeCollection(QStringLiteral("Дом"), "R|0|Раздел|0|\r\nP|1|Узел|2|MR@MRab12\r\nP|1|Другой|1|\r\n");
        const QString path = m_folder + QStringLiteral("/Res/MRab12");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(rtf);
        file.close();
        f.open(m_folder);
        f.select(QStringLiteral("0/0"));
        QTextCursor cursor(workspace().richViewer()->document());
        // The document begins with a block in front of the table, so one block on is the first
        // cell.
        cursor.movePosition(QTextCursor::NextBlock);
        const QTextTable *table = cursor.currentTable();
        QVERIFY(table);
        QCOMPARE(table->rows(), 1);
        QCOMPARE(table->columns(), 2);
        QCOMPARE(table->cellAt(0, 1).firstCursorPosition().block().text(), QStringLiteral("two"));

        cursor.insertText(QStringLiteral("x"));
        f.select(QStringLiteral("0/1"));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".damaged")));  // the table is kept as one
        const QByteArray saved = f.read(path);
        // Counting \cell also finds each \cellx, so those are taken off: two of each give 4 less
        // 2, which leaves the two cell ends.
        QCOMPARE(saved.count("\\cell") - saved.count("\\cellx"), 2);
        QCOMPARE(saved.count("\\row"), 1);
        QVERIFY(saved.contains("\\cellx2000"));
    }

    // A nested table shows as lines of text and is written back as the file had it, until an
    // edit inside it: then it is written as shown, the file as it was kept beside it.
    void formattedNoteKeepsANestedTableUntilAnEditInsideIt()
    {
        StoreFixture f;
        // One outer cell holds the line one, a nested row with x and y, and the line two. The
        // bytes are kept in a variable because later checks look for them unchanged in the saved
        // file.
        const QByteArray table = "\\trowd\\cellx4000\\pard\\intbl one\\par\\pard\\intbl\\itap2 x\\nestcell y\\nestcell"
                                 "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables\\par}"
                                 "\\pard\\intbl two\\cell\\row";
        const QByteArray rtf = "{\\rtf1\\ansi " + table + "\\pard after\\par}";
        m_folder = f.makeCollection(QStringLiteral("Дом"), "R|0|Раздел|0|\r\nP|1|Узел|2|MR@MRab12\r\nP|1|Другой|1|\r\n");
        const QString path = m_folder + QStringLiteral("/Res/MRab12");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(rtf);
        file.close();
        f.open(m_folder);
        f.select(QStringLiteral("0/0"));
        // The nested row shows as a line with a tab between its cells. The character before two
        // marks the place of the nested table, so that saving can put the old bytes back there.
        QCOMPARE(workspace().richViewer()->toPlainText(), QStringLiteral("one\nx\ty\n\uFFFCtwo\nafter"));  // the stand-in kept
        f.select(QStringLiteral("0/1"));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".damaged")));  // nothing saved, nothing kept

        f.select(QStringLiteral("0/0"));
        // This edit is after the table, so the note is saved but the table's bytes must come
        // through as they were.
        QTextCursor end(workspace().richViewer()->document());
        end.movePosition(QTextCursor::End);
        end.insertText(QStringLiteral(" word"));
        f.select(QStringLiteral("0/1"));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".damaged")));
        const QByteArray kept = f.read(path);
        QVERIFY(kept.contains(table));
        QVERIFY(kept.contains("after word"));

        f.select(QStringLiteral("0/0"));
        // A new cursor stands at position 0, in front of one, so this edit falls inside the outer
        // table.
        QTextCursor(workspace().richViewer()->document()).insertText(QStringLiteral("x"));
        f.select(QStringLiteral("0/1"));
        // The copy holds the file as it was just before this save, with the earlier edit in it,
        // and not the note as first written.
        QCOMPARE(f.read(path + QStringLiteral(".damaged")), kept);
        QVERIFY(f.dialogs.asked().back().text.contains(QStringLiteral("Таблицы заметки сохранены как текст")));
        QVERIFY(f.read(path).contains("xone"));
        QVERIFY(!f.read(path).contains(table));

        // Saved once, the note holds text only: no second copy.
        f.select(QStringLiteral("0/0"));
        workspace().richViewer()->insertPlainText(QStringLiteral("y"));
        f.select(QStringLiteral("0/1"));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".damaged.1")));
    }

    void picturesKeepSizesAndTexts()
    {
        StoreFixture f;
        openFixture(f);
        setKind(f, QStringLiteral("0/2"), 2);
        QVERIFY(f.window->bars().loadPictureButton->isVisible());
        QVERIFY(!f.window->bars().copyButton->isVisible());
        ImagePane *pane = workspace().imagePane();
        QVERIFY(pane->addPicture(picture(60, 40, Qt::blue)));
        QVERIFY(pane->addPicture(picture(30, 20, Qt::green)));
        // Only the shown size changes. The checks after saving expect the picture itself at 60 by
        // 40 with a display size of 30 by 20 beside it.
        pane->resizePicture(0, 30, 20, true);
        pane->drawImageText(FontSpec{QStringLiteral("Arial"), 9, FontSpec::Bold, 0xFFFFFF}, 1, QStringLiteral("Подпись"));
        // The click goes to the widget that shows the button's picture, as that is what lies under
        // the pointer.
        QTest::mouseClick(f.window->bars().saveDataButton->visiblePicture(), Qt::LeftButton);
        const PictureRecords saved = readPictureRecords(f.read(dataFileOf(f, QStringLiteral("0/2"))));
        QCOMPARE(saved.records.size(), 2);
        QCOMPARE(saved.records[0].picture.size(), QSize(60, 40)); // the source copy is stored
        QCOMPARE(saved.records[0].displaySize, std::optional<QSize>(QSize(30, 20)));
        QCOMPARE(saved.records[1].text, QStringLiteral("Подпись"));

        f.reopen(m_folder);
        f.select(QStringLiteral("0/2"));
        ImagePane *back = workspace().imagePane();
        QVERIFY(back && back->isVisible());
        QCOMPARE(back->count(), 2);
        QCOMPARE(back->displayedImage(0).size(), QSize(30, 20));
        QCOMPARE(back->sourceCopy(0)->size(), QSize(60, 40));
        QCOMPARE(back->imageText(1), QStringLiteral("Подпись"));
        // The text has to be drawn into the shown picture, so it must differ from plain green.
        // QImage treats different formats as unequal, hence the conversion; without it the check
        // could pass with no text drawn.
        QVERIFY(back->displayedImage(1) != picture(30, 20, Qt::green).convertToFormat(back->displayedImage(1).format()));
    }

    // A text written on a picture is an edit: leaving the node saves it.
    void textOnAPictureIsSavedWhenLeavingTheNode()
    {
        StoreFixture f;
        openFixture(f);
        setKind(f, QStringLiteral("0/2"), 2);
        QVERIFY(workspace().imagePane()->addPicture(picture(40, 20, Qt::blue)));
        // Saving the new picture first clears the pending flag, so when it is set again below, the
        // text alone has done it.
        QVERIFY(mainWindow()->nodeData().saveSelectedNodeData());
        QVERIFY(!collectionDocument().hasPendingData());
        workspace().imagePane()->drawImageText(FontSpec{QStringLiteral("Arial"), 9, 0, 0xFFFFFF}, 0, QStringLiteral("Надпись"));
        QVERIFY(collectionDocument().hasPendingData());
        f.select(QStringLiteral("0/0"));
        const PictureRecords saved = readPictureRecords(f.read(dataFileOf(f, QStringLiteral("0/2"))));
        QCOMPARE(saved.records.size(), 1);
        QCOMPARE(saved.records[0].text, QStringLiteral("Надпись"));
    }

    // The kind chosen for one node is not offered for the next: the chooser starts empty on every
    // node, and SET_DATA waits for a choice.
    void kindChooserStartsEmptyOnEveryNode()
    {
        StoreFixture f;
        openFixture(f);
        f.select(QStringLiteral("0/0"));
        QVERIFY(bars().dataKindBox->isEnabled());
        QVERIFY(!f.window->bars().setDataButton->isEnabled());
        // The choice is made but not applied, so the node still has no data and the chooser is
        // free to offer it again elsewhere.
        bars().dataKindBox->setCurrentIndex(2);
        QVERIFY(f.window->bars().setDataButton->isEnabled());
        f.select(QStringLiteral("0/1"));
        QCOMPARE(bars().dataKindBox->currentIndex(), -1);
        QVERIFY(bars().dataKindBox->isEnabled());
        QVERIFY(!f.window->bars().setDataButton->isEnabled());
        QCOMPARE(f.window->bars().setDataButton->shownState(), ImageButton::State::Disabled);
        bars().dataKindBox->setCurrentIndex(1);
        QCOMPARE(f.window->bars().setDataButton->shownState(), ImageButton::State::Normal);
        // A section carries no data, so here the chooser itself is disabled, not just the button.
        f.select(QStringLiteral("0"));
        QCOMPARE(bars().dataKindBox->currentIndex(), -1);
        QVERIFY(!bars().dataKindBox->isEnabled() && !f.window->bars().setDataButton->isEnabled());
    }

    void deletingTheMiddlePictureSavesTwoInOrder()
    {
        StoreFixture f;
        openFixture(f);
        setKind(f, QStringLiteral("0/2"), 2);
        ImagePane *pane = workspace().imagePane();
        for (QColor c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
            pane->addPicture(picture(10, 10, c));
        // Deleting acts on the selected picture, so the green one in the middle is selected first.
        // The saved records must then be red and blue, with no gap left between them.
        pane->selectPicture(pane->pictureControl(1));
        pane->editPictures(ImagePane::MenuItem::Delete);
        QVERIFY(mainWindow()->nodeData().saveSelectedNodeData());
        const PictureRecords saved = readPictureRecords(f.read(dataFileOf(f, QStringLiteral("0/2"))));
        QCOMPARE(saved.records.size(), 2);
        QCOMPARE(QColor(saved.records[0].picture.pixel(5, 5)), QColor(Qt::red));
        QCOMPARE(QColor(saved.records[1].picture.pixel(5, 5)), QColor(Qt::blue));
    }

    void loadPictureAndExport()
    {
        StoreFixture f;
        openFixture(f);
        setKind(f, QStringLiteral("0/2"), 2);
        const QString png = f.root() + QStringLiteral("/photo.jpg"); // a PNG under another name
        QVERIFY(picture(12, 8, Qt::red).save(png, "PNG"));
        // The answer is queued before the click, because the dialog is asked while the click is
        // being handled.
        f.dialogs.answer(png);
        QTest::mouseClick(f.window->bars().loadPictureButton->visiblePicture(), Qt::LeftButton);
        QCOMPARE(workspace().imagePane()->count(), 1);
        QVERIFY(!f.dialogs.asked().empty());
        QCOMPARE(f.dialogs.asked().back().kind, QStringLiteral("picture"));
        QCOMPARE(f.dialogs.asked().back().title, QStringLiteral("Выбор файла изображения для открытия"));

        workspace().imagePane()->selectPicture(workspace().imagePane()->pictureControl(0));
        const QString exported = f.root() + QStringLiteral("/out.png");
        f.dialogs.answer(exported);
        QTest::mouseClick(f.window->bars().exportDataButton->visiblePicture(), Qt::LeftButton);
        QCOMPARE(QImage(exported).size(), QSize(12, 8));

        // Fills the pane to its capacity, counting the loaded picture. The number of dialogs asked
        // is noted afterwards, so the click on the full pane can be measured alone.
        while (workspace().imagePane()->count() < ImagePane::kCapacity)
            workspace().imagePane()->addPicture(picture(2, 2, Qt::gray));
        const size_t asked = f.dialogs.asked().size();
        QTest::mouseClick(f.window->bars().loadPictureButton->visiblePicture(), Qt::LeftButton);
        QCOMPARE(f.dialogs.asked().size(), asked); // a full pane asks nothing

        setKind(f, QStringLiteral("0/0"), 0);
        type(QStringLiteral("строка 1\nстрока 2"));
        f.dialogs.answer(f.root() + QStringLiteral("/out.txt"));
        // Exported text has CRLF line ends and a final one, but not the header line that the
        // node's own data file starts with.
        mainWindow()->dataCommands().exportNodeData();
        QCOMPARE(f.read(f.root() + QStringLiteral("/out.txt")), QByteArray("строка 1\r\nстрока 2\r\n"));
    }

    void missingDataFileIsReported()
    {
        // The row names a data file that is not created, as happens when a file is deleted outside
        // the program. The node reports it and shows no editor, so no empty text is offered in
        // place of the lost one.
        StoreFixture f;
        m_folder = f.makeCollection(QStringLiteral("Дом"), "R|0|Р|0|\r\nP|1|Нет файла|2|MS@MSzzzz\r\n");
        f.open(m_folder);
        f.select(QStringLiteral("0/0"));
        QVERIFY(f.dialogs.messages().last().startsWith(QStringLiteral("На диске отсутствуют данные-")));
        QVERIFY(!workspace().plainViewer()->isVisible());
    }

    // A FIFO would freeze the window until someone wrote into it, a device would fill the memory:
    // neither is read, and the message names the file. (The test's own time limit ends a
    // regression that blocks.)
    void aDataFileThatIsNotARegularFileIsRefused_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("fifo") << true;
        QTest::newRow("link to /dev/zero") << false;
    }

    void aDataFileThatIsNotARegularFileIsRefused()
    {
        QFETCH(bool, fifo);
        StoreFixture f;
        m_folder = f.makeCollection(QStringLiteral("Дом"), "R|0|Р|0|\r\nP|1|Особый|2|MS@MSab12\r\n");
        const QString path = m_folder + QStringLiteral("/Res/MSab12");
        // The mode lets only the owner read and write the pipe. In the other case the link itself
        // sits in Res, so the refusal has to go by what it points to.
        if (fifo)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        f.open(m_folder);
        f.select(QStringLiteral("0/0"));
        QCOMPARE(f.dialogs.messages().last(),
                 QStringLiteral("Это не обычный файл: данные читаются только из обычных файлов.\nФайл: ")
                     + QDir::toNativeSeparators(path));
        QVERIFY(!workspace().plainViewer()->isVisible());
    }

    void dataReferenceOutsideResIsNeverFollowed()
    {
        StoreFixture f;
        // From Res the reference would climb out of the collection to the file created below, in
        // the fixture's root.
        m_folder = f.makeCollection(QStringLiteral("Дом"), "R|0|Р|0|\r\nP|1|Чужой|2|MS@../../secret\r\n");
        QFile secret(f.root() + QStringLiteral("/secret"));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("@&|Arial|10|0|clBlack\r\nтайна\r\n");
        secret.close();
        f.open(m_folder);
        f.select(QStringLiteral("0/0"));
        // An empty editor shows that the outside text was not read.
        QVERIFY(workspace().plainViewer()->toPlainText().isEmpty());
        type(QStringLiteral("своё"));
        QVERIFY(mainWindow()->nodeData().saveSelectedNodeData());
        const QString ref = f.node(QStringLiteral("0/0"))->data()->data_ref;
        // The save has to give the node a new name of its own in Res instead of writing through
        // the old reference.
        QVERIFY(ref.startsWith(QLatin1String("MS@MS")) && !ref.contains(QLatin1Char('/')));
        QVERIFY(f.read(secret.fileName()).contains("тайна"));
        f.dialogs.answer(true);
        editTree(TreeCommand::Delete);
        // Deleting a node with saved data removes its data file, so this checks that the outside
        // file is not the one removed.
        QVERIFY(QFileInfo::exists(secret.fileName()));
    }

    void treeEditRefusals()
    {
        StoreFixture f;
        openFixture(f);
        CollectionModel &m = collectionModel();
        // The tree's file form is compared as a whole, so a refused command that changed order,
        // captions or rows would show.
        const QByteArray before = m.treeFileBytes();
        f.select(QStringLiteral("0/0"));
        editTree(TreeCommand::MoveUp); // first child: no move up
        f.select(QStringLiteral("0/2"));
        editTree(TreeCommand::MoveDown); // last child: no move down
        f.select(QStringLiteral("0"));
        editTree(TreeCommand::Cut); // a section is not cut
        QCOMPARE(m.treeFileBytes(), before);
        QVERIFY(!m.cutNode());

        setKind(f, QStringLiteral("0/0"), 0);
        bars().dataKindBox->setCurrentIndex(1);
        setNodeData(); // already carries data
        // Setting kind 1 on a node of kind 0 must change nothing; a reference starting with MR
        // would mean the kind was replaced.
        QCOMPARE(f.node(QStringLiteral("0/0"))->data()->data_ref, QStringLiteral("MS@"));
        editTree(TreeCommand::NewSubsection); // no subsection under a node with data
        QCOMPARE(f.node(QStringLiteral("0/0"))->childCount(), 0);

        f.select(QStringLiteral("0"));
        // Selecting a section disables the chooser, so it is enabled by hand to show that
        // setNodeData() refuses on its own.
        bars().dataKindBox->setEnabled(true);
        bars().dataKindBox->setCurrentIndex(0);
        setNodeData(); // a section never carries data
        QVERIFY(!f.node(QStringLiteral("0"))->hasData());

        // Paste into the cut node's own subtree is refused with a notice.
        f.select(QStringLiteral("0/1"));
        editTree(TreeCommand::NewSubsection);
        // Selected again, so that the cut takes the parent whichever node is selected after adding
        // a child.
        f.select(QStringLiteral("0/1"));
        editTree(TreeCommand::Cut);
        f.select(QStringLiteral("0/1/0"));
        editTree(TreeCommand::Paste);
        QVERIFY((&mainWindow()->notice())->isVisible());
        // A refused paste keeps the cut node, so the user can still paste it somewhere else.
        QVERIFY(m.cutNode());
        f.select(QStringLiteral("0/1"));
        editTree(TreeCommand::Paste); // onto itself: the cut is cancelled
        QVERIFY(!m.cutNode());
        QCOMPARE(f.node(QStringLiteral("0/1"))->caption(), QStringLiteral("Другой"));
    }

    void deleteAsksItsQuestions()
    {
        StoreFixture f;
        openFixture(f);
        setKind(f, QStringLiteral("0/0"), 0);
        type(QStringLiteral("текст"));
        f.select(QStringLiteral("0/1"));
        // Taken after leaving the node, since the first save gives the file its name, and kept in
        // a variable because the node is gone when the path is checked again.
        const QString file = dataFileOf(f, QStringLiteral("0/0"));
        QVERIFY(QFileInfo::exists(file));

        f.select(QStringLiteral("0/0"));
        f.dialogs.clear();
        // The answer no must leave both node and file; the same command is then repeated with yes,
        // which removes both.
        f.dialogs.answer(false);
        editTree(TreeCommand::Delete);
        QVERIFY(!f.dialogs.asked().empty());
        QCOMPARE(f.dialogs.asked().back().text, QStringLiteral("Узел имеет данные. Всё равно удалить?"));
        QVERIFY(QFileInfo::exists(file));
        f.dialogs.answer(true);
        editTree(TreeCommand::Delete);
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(f.node(QStringLiteral("0"))->childCount(), 2);
        // The viewer belongs to the node's data and must go with it, or it would stay behind with
        // nothing to show.
        QCOMPARE(workspace().viewers().count(), 0);

        // Data never saved: no question.
        setKind(f, QStringLiteral("0/0"), 1);
        f.dialogs.clear();
        editTree(TreeCommand::Delete);
        QVERIFY(f.dialogs.asked().empty());
        QCOMPARE(f.node(QStringLiteral("0"))->childCount(), 1);

        // No data and nothing below: no question either.
        f.select(QStringLiteral("0/0"));
        f.dialogs.clear();
        editTree(TreeCommand::Delete);
        QVERIFY(f.dialogs.asked().empty());
        QCOMPARE(f.node(QStringLiteral("0"))->childCount(), 0);
    }

    void failedSaveKeepsTheChangeForTheNextTry()
    {
        StoreFixture f;
        openFixture(f);
        setKind(f, QStringLiteral("0/0"), 0);
        type(QStringLiteral("важное"));
        // A folder in the file's place makes every write fail.
        const QString res = m_folder + QStringLiteral("/Res");
        QDir(res).removeRecursively();
        QFile blocker(res);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // A failed save must return false, keep the change pending and tell the user; clearing the
        // flag here would lose the text at closing.
        QVERIFY(!mainWindow()->nodeData().saveSelectedNodeData());
        QVERIFY(collectionDocument().hasPendingData());
        QVERIFY(!f.dialogs.messages().isEmpty());

        // Leaving the node fails too; once the disk is right again the closing save writes it.
        f.select(QStringLiteral("0/1"));
        QVERIFY(collectionDocument().hasPendingData());
        QVERIFY(QFile::remove(res));
        QVERIFY(QDir().mkpath(res));
        // The selection is on 0/1 by now, so closing has to write data still pending for a node
        // that is no longer selected. The file's name is read only afterwards, as this is the
        // first save that succeeds.
        f.window->close();
        QVERIFY(f.read(dataFileOf(f, QStringLiteral("0/0"))).endsWith("\r\nважное\r\n"));
        QVERIFY(!collectionDocument().hasPendingData());
    }
};

// LinkCatcher and the test class both use Q_OBJECT in this .cpp, so the moc output is included
// after them.
PRAMO_QTEST_MAIN(NodeDataTest)
#include "tst_node_data.moc"
