#include "qtest_main.h"
#include "helpers/kinds_tree.h"
#include "helpers/store_fixture.h"
#include "helpers/test_window.h"

#include "model/tree_node.h"
#include "pictures/picture_records.h"
#include "store/image_pane.h"
#include "store/picture_control.h"
#include "texts/texts.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextEdit>
#include <QUrl>

// What the file manager drops on a node's data and what the clipboard brings in: pictures into
// a picture node as LOAD_IM adds them, text files into a text where they are dropped, formatted
// text from other programs with what the node's file holds of it; the rest refused with a word.
namespace {

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QString writeFile(const StoreFixture &f, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(f.root()).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QByteArray pictureBytes(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QString noticeText()
{
    QStringList lines;
    for (const QLabel *l : mainWindow()->notice().noticeLines())
        lines << l->text();
    return lines.join(QLatin1Char('\n'));
}

// A drop of the addresses at the point of the viewer's viewport, as a file manager makes it.
bool dropUrls(QWidget *viewport, const QList<QUrl> &urls, QPoint at)
{
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    return drop.isAccepted();
}

QList<QUrl> files(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    return urls;
}

QString dataFile(const StoreFixture &f, const QString &rows)
{
    return QDir(collectionDocument().folder()).filePath(QStringLiteral("Res/") + f.node(rows)->data()->fileName());
}

QList<PictureRecord> savedPictures(StoreFixture &f)
{
    if (!mainWindow()->nodeData().saveSelectedNodeData())
        return {};
    return readPictureRecords(f.read(dataFile(f, kinds::kPictures))).records;
}

} // namespace

class NodeDropsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { texts::loadDefaultTexts(); }

    // Picture files go in as LOAD_IM adds them, one after the other; a file that is no picture,
    // or too large a one, is named in a note, and the others are still taken.
    void picturesDroppedOnAPictureNode()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Сборник"), kinds::kTree));
        kinds::setKind(f, kinds::kPictures, DataKind::Images);
        ImagePane *pane = workspace().imagePane();
        QVERIFY(pane && pane->isVisible());
        const QString red = writeFile(f, QStringLiteral("red.png"), pictureBytes(filled(20, 10, Qt::red), "PNG"));
        const QString blue = writeFile(f, QStringLiteral("blue.jpg"), pictureBytes(filled(12, 8, Qt::blue), "JPEG"));
        const QString text = writeFile(f, QStringLiteral("note.txt"), "not a picture");
        // A header that claims 20000 x 20000 pixels: refused before any pixel is read.
        QByteArray claiming = pictureBytes(filled(8, 8, Qt::red), "JPEG");
        const qsizetype frame = claiming.indexOf("\xFF\xC0");
        QVERIFY(frame > 0);
        for (const int at : {5, 7}) {
            claiming[frame + at] = char(20000 >> 8);
            claiming[frame + at + 1] = char(20000 & 0xFF);
        }
        const QString huge = writeFile(f, QStringLiteral("huge.jpg"), claiming);

        QVERIFY(dropUrls(pane->viewport(), files({red, text, huge, blue}), QPoint(10, 10)));
        QCOMPARE(pane->count(), 2);
        QVERIFY(f.dialogs.messages().isEmpty());
        const QString note = noticeText();
        QVERIFY2(note.contains(tx(Txt::pics_not_picture) + "-" + QDir::toNativeSeparators(text)), qPrintable(note));
        QVERIFY2(note.contains(QDir::toNativeSeparators(huge)), qPrintable(note));
        QVERIFY2(note.contains(QStringLiteral("20000 × 20000")), qPrintable(note));
        QVERIFY(collectionDocument().hasPendingData());

        const QList<PictureRecord> saved = savedPictures(f);
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved[0].picture.size(), QSize(20, 10));
        QCOMPARE(saved[0].picture.pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(saved[1].picture.size(), QSize(12, 8));

        // Addresses of the web are refused with a word, and nothing is added.
        QVERIFY(dropUrls(pane->viewport(), {QUrl(QStringLiteral("https://example.org/a.png"))}, QPoint(10, 10)));
        QCOMPARE(pane->count(), 2);
        QCOMPARE(noticeText(), tx(Txt::drop_not_file));
    }

    // Text files go in where they are dropped: UTF-8, or the earlier program's code page; a
    // picture dropped on a plain text is refused with a word.
    void textFilesDroppedOnTextNodes()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Сборник"), kinds::kTree));
        const QString utf8 = writeFile(f, QStringLiteral("utf8.txt"), "\xEF\xBB\xBFпервый\r\nфайл\r\n");
        const QString cp1251 = writeFile(f, QStringLiteral("old.txt"), "\xE2\xF2\xEE\xF0\xEE\xE9");
        const QString png = writeFile(f, QStringLiteral("p.png"), pictureBytes(filled(4, 4, Qt::red), "PNG"));

        kinds::setKind(f, kinds::kPlain, DataKind::PlainText);
        auto *plain = workspace().plainViewer();
        plain->setPlainText(QStringLiteral("начало конец"));
        QTextCursor at(plain->document());
        at.setPosition(7);
        QVERIFY(dropUrls(plain->viewport(), files({utf8, png, cp1251}), plain->cursorRect(at).center()));
        QCOMPARE(plain->toPlainText(), QStringLiteral("начало первый\nфайл\nвторойконец"));
        QVERIFY(noticeText().contains(tx(Txt::drop_not_text) + "-" + QDir::toNativeSeparators(png)));
        QVERIFY(mainWindow()->nodeData().saveSelectedNodeData());
        QVERIFY(f.read(dataFile(f, kinds::kPlain)).endsWith("\r\nначало первый\r\nфайл\r\nвторойконец\r\n"));

        kinds::setKind(f, kinds::kRich, DataKind::FormattedText);
        auto *rich = workspace().richViewer();
        rich->setPlainText(QStringLiteral("ab"));
        QTextCursor between(rich->document());
        between.setPosition(1);
        QVERIFY(dropUrls(rich->viewport(), files({cp1251}), rich->cursorRect(between).center()));
        QCOMPARE(rich->toPlainText(), QStringLiteral("aвторойb"));
        QVERIFY(mainWindow()->nodeData().saveSelectedNodeData());
        f.reopen(collectionDocument().folder());
        f.select(kinds::kRich);
        QCOMPARE(workspace().richViewer()->toPlainText(), QStringLiteral("aвторойb"));
    }

    // Ctrl+V on a picture node adds the clipboard's picture as a new one, within the same limits;
    // the pane's menu copies the selected picture, the text on it included.
    void picturesThroughTheClipboard()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Сборник"), kinds::kTree));
        kinds::setKind(f, kinds::kPictures, DataKind::Images);
        ImagePane *pane = workspace().imagePane();
        // The pane's key works in the active window, as the user presses it.
        mainWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        pane->setFocus();
        QClipboard *clipboard = QGuiApplication::clipboard();

        clipboard->setText(QStringLiteral("просто текст"));
        QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pane->count(), 0);
        QCOMPARE(noticeText(), tx(Txt::pics_no_clipboard_picture));

        clipboard->setImage(filled(16, 9, Qt::green));
        QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pane->count(), 1);
        QVERIFY(collectionDocument().hasPendingData());
        clipboard->setImage(filled(20000, 5001, Qt::green));
        QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pane->count(), 1);
        QVERIFY2(noticeText().contains(tx(Txt::pics_clipboard)), qPrintable(noticeText()));

        QFont font;
        QVERIFY(pane->drawImageText(font, Qt::black, 0, QStringLiteral("Т")));
        QTest::mouseClick(pane->pictureControl(0), Qt::LeftButton, Qt::NoModifier, QPoint(8, 4));
        QCOMPARE(pane->selectedIndex(), 0);
        QAction *copy = pane->popupMenu()->actions().value(int(ImagePane::MenuItem::Copy));
        QCOMPARE(copy->text(), tx(Txt::pics_copy));
        clipboard->clear();
        copy->trigger();
        QCOMPARE(clipboard->image(), pane->displayedImage(0));
        QVERIFY(clipboard->image() != filled(16, 9, Qt::green));

        // And back in as a second picture; picture files copied in a file manager come in as if
        // dropped. All are written to the file.
        QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
        auto *copied = new QMimeData;
        copied->setUrls({QUrl::fromLocalFile(writeFile(f, QStringLiteral("c.png"), pictureBytes(filled(3, 2, Qt::red), "PNG")))});
        clipboard->setMimeData(copied);
        QTest::keyClick(pane, Qt::Key_V, Qt::ControlModifier);
        const QList<PictureRecord> saved = savedPictures(f);
        QCOMPARE(saved.size(), 3);
        QCOMPARE(saved[1].picture.size(), QSize(16, 9));
        QCOMPARE(saved[1].picture, pane->displayedImage(0).convertToFormat(saved[1].picture.format()));
        QCOMPARE(saved[2].picture.size(), QSize(3, 2));
    }

    // A browser's or an office program's formatted text keeps what RTF holds of the characters
    // and loses faces, backgrounds, links and tables; the editor's own copy keeps everything.
    void formattedTextFromOtherPrograms()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Сборник"), kinds::kTree));
        kinds::setKind(f, kinds::kRich, DataKind::FormattedText);
        auto *rich = workspace().richViewer();
        rich->setFocus();
        auto *data = new QMimeData;
        data->setHtml(QStringLiteral(
            "<html><body><p style=\"font-family:Georgia; background-color:#ffff00\"><b>Жирный</b> "
            "<i>курсив</i> <u>черта</u> <span style=\"color:#c00000; font-size:18pt\">красный</span> "
            "<span style=\"font-size:20px\">мелкий</span> <a href=\"https://example.org\">ссылка</a></p>"
            "<table border=1><tr><td>ячейка</td><td>вторая</td></tr></table><h1>Заголовок</h1></body></html>"));
        data->setText(QStringLiteral("plain"));
        QGuiApplication::clipboard()->setMimeData(data);
        rich->paste();

        const QStringList lines = rich->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("Жирный курсив черта красный мелкий ссылка"));
        QVERIFY(lines.contains(QStringLiteral("ячейка")));
        QVERIFY(lines.contains(QStringLiteral("Заголовок")));
        QVERIFY(mainWindow()->nodeData().saveSelectedNodeData());
        const QByteArray rtf = f.read(dataFile(f, kinds::kRich));
        QVERIFY(!rtf.contains("Georgia"));
        QVERIFY(!rtf.contains("HYPERLINK"));
        QVERIFY(!rtf.contains("\\trowd"));
        QVERIFY(!rtf.contains("\\highlight"));
        QVERIFY(!rtf.contains("\\cb"));
        QVERIFY(!rtf.contains("\\chcbpat"));
        QVERIFY(rtf.contains("\\red192\\green0\\blue0"));

        f.reopen(collectionDocument().folder());
        f.select(kinds::kRich);
        QTextEdit *back = workspace().richViewer();
        const QString text = back->toPlainText();
        const auto formatAt = [back, &text](const QString &word) {
            QTextCursor c(back->document());
            c.setPosition(text.indexOf(word) + 1);
            return c.charFormat();
        };
        QCOMPARE(formatAt(QStringLiteral("Жирный")).fontWeight(), int(QFont::Bold));
        QVERIFY(formatAt(QStringLiteral("курсив")).fontItalic());
        QVERIFY(formatAt(QStringLiteral("черта")).fontUnderline());
        QCOMPARE(formatAt(QStringLiteral("красный")).foreground().color(), QColor(0xc0, 0, 0));
        QCOMPARE(formatAt(QStringLiteral("красный")).fontPointSize(), 18.0);
        QCOMPARE(formatAt(QStringLiteral("мелкий")).fontPointSize(), 15.0);
        QCOMPARE(formatAt(QStringLiteral("Заголовок")).fontWeight(), int(QFont::Bold));
        QVERIFY(formatAt(QStringLiteral("Заголовок")).fontPointSize() > formatAt(QStringLiteral("курсив")).fontPointSize()
                || !formatAt(QStringLiteral("курсив")).hasProperty(QTextFormat::FontPointSize));
        QVERIFY(!formatAt(QStringLiteral("ссылка")).isAnchor());
        QCOMPARE(back->document()->rootFrame()->childFrames().size(), 0);

        // What the editor copies itself goes back as it was, its face included.
        back->setHtml(QStringLiteral("<p>x<span style=\"font-family:Georgia\">слово</span>y</p>"));
        QTextCursor word(back->document());
        word.setPosition(1);
        word.setPosition(6, QTextCursor::KeepAnchor);
        back->setTextCursor(word);
        back->copy();
        back->moveCursor(QTextCursor::End);
        back->paste();
        QCOMPARE(back->toPlainText(), QStringLiteral("xсловоyслово"));
        QTextCursor second(back->document());
        second.setPosition(10);
        QCOMPARE(second.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Georgia"));
    }
};

PRAMO_QTEST_MAIN(NodeDropsTest)
#include "tst_node_drops.moc"
