/*
 * Checks a scrolling pane that stacks pictures and lets the user select, move, delete, resize and
 * caption them. Tests add small pictures of known colour or pattern, act through the pane's
 * methods, its menu or mouse clicks, and compare positions, pixels and recorded texts. The
 * recurring rule is that a changed picture keeps an untouched source copy, from which later
 * resizes, clearing and restoring start. The last tests load files, where content and not the name
 * decides, and where oversized pictures are refused by their header.
 */
#include "qtest_main.h"

#include "formats/text_font_description.h"
#include "model/resample_picture.h"
#include "store/picture_control.h"
#include "store/image_pane.h"
#include "texts/texts.h"

#include <QBuffer>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Colours identify pictures after a move or delete. There are four, and fill starts over after the
// fourth, so a test relying on them should use no more pictures than that.
const QList<QColor> kColours = {Qt::red, Qt::green, Qt::blue, Qt::yellow};

// RGB32 has no transparency, so each pixel reads back exactly as the given colour.
QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Fine detail that a second resampling would blur.
QImage checkerboard(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Tiles are 2 wide and 3 high. Pixel (0, 0) gives 0 + 0, even and dark; (2, 0) gives 1 + 0,
    // odd and light; (2, 3) gives 1 + 1, dark again.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, ((x / 2 + y / 3) % 2) ? qRgb(250, 250, 250) : qRgb(10, 30, 90));
    return image;
}

// The bitwise form of the checksum PNG chunks carry: start with all ones, take the low bit first,
// invert at the end. Slow, but it runs over a few bytes only.
quint32 crc32(QByteArrayView bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char b : bytes) {
        // The cast matters where char is signed: a byte above 127 would otherwise be sign-extended
        // and spoil the upper bits of crc.
        crc ^= quint8(b);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// Overwrites bytes in place, highest first; the range must already exist. For 20000 (0x4E20) in 2
// bytes, i = 0 shifts by 8 and writes 0x4E, and i = 1 writes 0x20.
void putBigEndian(QByteArray &bytes, qsizetype at, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char(value >> (8 * (size - 1 - i)));
}

// A small picture file whose header claims width x height: the size is known before any pixel.
QByteArray claimingSize(const char *format, int width, int height)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A real 8 x 8 picture is encoded first, so apart from the claimed size the file is well
    // formed.
    QImage(8, 8, QImage::Format_RGB32).save(&buffer, format);
    if (qstrcmp(format, "PNG") == 0) {
        // IHDR is the first chunk; its CRC covers its type and data.
        putBigEndian(bytes, 16, quint32(width), 4);
        putBigEndian(bytes, 20, quint32(height), 4);
        // Offsets add up from the start: 8 bytes of signature, 4 of length and 4 of type put the
        // width at 16 and the height at 20. The data is 13 bytes, so the CRC sits at 29 and covers
        // 4 + 13 = 17 bytes from 12. It must be written last, after both sizes, or the reader
        // would reject the chunk.
        putBigEndian(bytes, 29, crc32(QByteArrayView(bytes).sliced(12, 17)), 4);
    } else {
        // FF C0 opens the baseline frame header. Two bytes of marker, two of length and one of
        // precision put the height at +5 and the width at +7, height first unlike PNG. Each has 2
        // bytes, so a claimed size cannot exceed 65535.
        const qsizetype frame = bytes.indexOf("\xFF\xC0");
        putBigEndian(bytes, frame + 5, quint32(height), 2);
        putBigEndian(bytes, frame + 7, quint32(width), 2);
    }
    return bytes;
}

// Pictures of the given heights (widths vary too), each of its own colour.
void fill(ImagePane &pane, const QList<int> &heights)
{
    // Widths run 30, 40, 50 and so on. A failing QVERIFY returns from this helper only: the test
    // is marked as failed but its remaining lines still run.
    for (int i = 0; i < heights.size(); ++i)
        QVERIFY(pane.addPicture(filled(QSize(30 + 10 * i, heights[i]), kColours[i % kColours.size()])));
}

QList<QColor> colours(const ImagePane &pane)
{
    QList<QColor> result;
    // The source copy is preferred, because text or resampling may have altered the corner pixel
    // of the displayed picture. A picture without a copy is read as displayed.
    for (int i = 0; i < pane.count(); ++i)
        result.append(pane.sourceCopy(i).value_or(pane.displayedImage(i)).pixelColor(0, 0));
    return result;
}

QList<int> tops(const ImagePane &pane)
{
    QList<int> result;
    for (int i = 0; i < pane.count(); ++i)
        result.append(pane.pictureControl(i)->y());
    return result;
}

// The first picture 1 pixel below the top, every further one 2 pixels below the one above, one
// left edge, tags equal to positions.
void verifyStacked(const ImagePane &pane)
{
    int top = ImagePane::kTopMargin;
    for (int i = 0; i < pane.count(); ++i) {
        const PictureControl *control = pane.pictureControl(i);
        // Position is stored in the control itself, so each move or delete has to renumber the
        // controls as well as shift them.
        QCOMPARE(control->position(), i);
        QCOMPARE(control->pos(), QPoint(ImagePane::kLeftEdge, top));
        QCOMPARE(control->size(), pane.displayedImage(i).size());
        top += control->height() + ImagePane::kGap;
    }
}

// The caller's format name picks the encoder; the file name used later plays no part in it.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The file is closed when the function returns, so the bytes are on disk before a test loads them.
// A short write counts as failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestImagePane : public QObject {
    Q_OBJECT
private slots:
    // Expected menu and error texts are taken from tx(), so the texts must be loaded before the
    // first test.
    void initTestCase() { texts::loadDefaultTexts(); }

    void stacksPicturesAndScrolls()
    {
        ImagePane pane;
        pane.resize(200, 100);
        fill(pane, {10, 20, 30, 70});
        // Each top is the previous top plus its height plus a gap of 2: 1 + 10 + 2 = 13, 13 + 20 +
        // 2 = 35, 35 + 30 + 2 = 67.
        QCOMPARE(tops(pane), (QList<int>{1, 13, 35, 67}));
        verifyStacked(pane);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        // The last picture ends at 67 + 70 = 137, below the pane's height of 100, so there must be
        // something to scroll.
        QVERIFY(pane.verticalScrollBar()->maximum() > 0);
    }

    void refusesBeyondCapacity()
    {
        ImagePane pane;
        for (int i = 0; i < ImagePane::kCapacity; ++i)
            QVERIFY(pane.addPicture(filled(QSize(2, 1), Qt::gray)));
        QVERIFY(!pane.addPicture(filled(QSize(2, 1), Qt::gray)));
        QCOMPARE(pane.count(), ImagePane::kCapacity);
        // Pictures 1 pixel high with a gap of 2 lie 3 apart, which puts number 126 at 1 + 378 =
        // 379. This shows the stacking holds far down the pane too.
        QCOMPARE(pane.pictureControl(126)->y(), 1 + 126 * 3);
        QVERIFY(!pane.addPicture(QImage()));
    }

    void clicksSelectMoveAndUnselect()
    {
        ImagePane pane;
        fill(pane, {10, 10, 10});
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        // Only real changes may be signalled. The clicks below make three: select 0, select 2,
        // unselect 2. The right click and the clicks under the lock add none.
        QSignalSpy changes(&pane, &ImagePane::selectionChanged);
        const auto click = [&](int i) { QTest::mouseClick(pane.pictureControl(i), Qt::LeftButton, {}, QPoint(5, 5)); };
        const auto framed = [&] {
            // Asks each control rather than the pane's index, so a frame left on the previously
            // selected picture would show up.
            QList<int> result;
            for (int i = 0; i < pane.count(); ++i)
                if (pane.pictureControl(i)->isSelected())
                    result.append(i);
            return result;
        };

        click(0);
        QCOMPARE(pane.selectedIndex(), 0);
        QCOMPARE(framed(), QList<int>{0});
        // The frame is painted over the picture, not into it.
        QCOMPARE(pane.pictureControl(0)->grab().toImage().pixelColor(0, 5), QColor(Qt::red));
        QCOMPARE(pane.displayedImage(0).pixelColor(0, 5), kColours[0]);

        click(2);
        QCOMPARE(pane.selectedIndex(), 2);
        QCOMPARE(framed(), QList<int>{2});

        // The right button must leave the selection alone, even on another picture.
        QTest::mouseClick(pane.pictureControl(1), Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(pane.selectedIndex(), 2);

        bool zoomVisible = true;
        // The lambda holds zoomVisible by reference and the pane asks it again on later clicks, so
        // changing the variable is enough to release the lock.
        pane.setSelectionLock([&] { return zoomVisible; });
        click(1);
        // Under the lock a click on the selected picture must not unselect it either.
        click(2);
        QCOMPARE(pane.selectedIndex(), 2);
        zoomVisible = false;

        // With the lock off, the same click on the selected picture clears the selection, given as
        // index -1.
        click(2);
        QCOMPARE(pane.selectedIndex(), -1);
        QCOMPARE(framed(), QList<int>{});
        QCOMPARE(changes.size(), 3);
    }

    void moves_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<ImagePane::MenuItem>("item");
        // Each list names, by new position, the original index found there. {1, 0, 2} means the
        // middle picture went to the top.
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<int>("selectedAfter");
        // Moves past either end change nothing and keep the selection.
        QTest::newRow("up on topmost") << 0 << ImagePane::MenuItem::MoveUp << QList<int>{0, 1, 2} << 0;
        QTest::newRow("down on last") << 2 << ImagePane::MenuItem::MoveDown << QList<int>{0, 1, 2} << 2;
        QTest::newRow("up on middle") << 1 << ImagePane::MenuItem::MoveUp << QList<int>{1, 0, 2} << 0;
        QTest::newRow("down on middle") << 1 << ImagePane::MenuItem::MoveDown << QList<int>{0, 2, 1} << 2;
        QTest::newRow("up on last") << 2 << ImagePane::MenuItem::MoveUp << QList<int>{0, 2, 1} << 1;
        QTest::newRow("nothing selected") << -1 << ImagePane::MenuItem::MoveDown << QList<int>{0, 1, 2} << -1;
    }

    void moves()
    {
        QFETCH(int, selected);
        QFETCH(ImagePane::MenuItem, item);
        QFETCH(QList<int>, order);
        QFETCH(int, selectedAfter);
        ImagePane pane;
        fill(pane, {10, 25, 40});
        // Text is put on picture 1 whichever one is selected, to show that recorded text travels
        // with its picture even when a neighbour is the one moved.
        QVERIFY(pane.drawImageText(FontSpec{"Liberation Sans", 8, 0, 0}, 1, "middle"));
        if (selected >= 0)
            pane.selectPicture(pane.pictureControl(selected));
        pane.editPictures(item);

        QList<QColor> expected;
        for (int i : order)
            expected.append(kColours[i]);
        QCOMPARE(colours(pane), expected);
        // Finds where picture 1 ended up: for order {1, 0, 2}, indexOf(1) is 0, so "middle" is
        // expected at position 0.
        QCOMPARE(pane.imageText(int(order.indexOf(1))), QString("middle"));
        QCOMPARE(pane.selectedIndex(), selectedAfter);
        if (selectedAfter >= 0)
            QVERIFY(pane.pictureControl(selectedAfter)->isSelected());
        verifyStacked(pane);
    }

    void deletes_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<int>>("left");
        QTest::newRow("first") << 0 << QList<int>{1, 2};
        QTest::newRow("middle") << 1 << QList<int>{0, 2};
        QTest::newRow("last") << 2 << QList<int>{0, 1};
    }

    void deletes()
    {
        QFETCH(int, selected);
        QFETCH(QList<int>, left);
        ImagePane pane;
        fill(pane, {10, 25, 40});
        // Drawing text also gives the doomed picture a source copy. If text or copy were left
        // behind, one of the remaining pictures would inherit it.
        QVERIFY(pane.drawImageText(FontSpec{"Liberation Sans", 8, 0, 0}, selected, "gone"));
        const QList<int> before = tops(pane);
        // A QPointer turns null once its object is destroyed. It is checked right after the delete
        // with no event loop run by the test, so a control merely queued for deletion would fail.
        QPointer<PictureControl> removed = pane.pictureControl(selected);
        pane.selectPicture(removed);
        pane.editPictures(ImagePane::MenuItem::Delete);

        QVERIFY(removed.isNull());
        QCOMPARE(pane.count(), 2);
        QCOMPARE(pane.selectedIndex(), -1);
        QCOMPARE(colours(pane), (QList<QColor>{kColours[left[0]], kColours[left[1]]}));
        for (int i = 0; i < pane.count(); ++i) {
            QCOMPARE(pane.imageText(i), QString());
            QVERIFY(!pane.sourceCopy(i));
        }
        verifyStacked(pane);
        // Deleting the last picture must not move those above it, so their tops equal the first
        // two recorded earlier.
        if (selected == 2)
            QCOMPARE(tops(pane), before.mid(0, 2));
    }

    void menuItemsReachTheirActions()
    {
        ImagePane pane;
        fill(pane, {10, 10});
        QSignalSpy sizeText(&pane, &ImagePane::sizeTextRequested);
        // Items are looked up by the numeric value of MenuItem, so the order of the menu and that
        // of the enum have to stay in step.
        const QList<QAction *> items = pane.popupMenu()->actions();
        QCOMPARE(items.size(), 5);
        QCOMPARE(items[int(ImagePane::MenuItem::SizeText)]->text(), tx(Txt::pics_size_text));
        items[int(ImagePane::MenuItem::SizeText)]->trigger();
        // Without a selection the item has no picture to act on and emits nothing. With picture 1
        // selected, the signal carries that index.
        QCOMPARE(sizeText.size(), 0);
        pane.selectPicture(pane.pictureControl(1));
        items[int(ImagePane::MenuItem::SizeText)]->trigger();
        QCOMPARE(sizeText.size(), 1);
        QCOMPARE(sizeText[0][0].toInt(), 1);
        items[int(ImagePane::MenuItem::Delete)]->trigger();
        QCOMPARE(pane.count(), 1);
    }

    void resizesFromTheSourceCopy()
    {
        ImagePane pane;
        const QImage original = checkerboard(40, 30);
        QVERIFY(pane.addPicture(original));
        // Shrinking to 13 x 9 destroys detail. The next resize can only equal a single resampling
        // of the original if it ignores this intermediate result.
        QVERIFY(pane.resizePicture(0, 13, 9, false));
        QVERIFY(pane.resizePicture(0, 90, 70, false));
        QCOMPARE(pane.displayedImage(0), resamplePicture(original, 90, 70));
        QCOMPARE(*pane.sourceCopy(0), original);
        QCOMPARE(pane.pictureControl(0)->size(), QSize(90, 70));
        // Going back to 40 x 30 must give the original pixel for pixel, not a smoothed version.
        QVERIFY(pane.resizePicture(0, 40, 30, false));
        QCOMPARE(pane.displayedImage(0), original);

        // A zero width, a width that is too large and an index past the end are refused, and the
        // displayed picture stays as it was.
        QVERIFY(!pane.resizePicture(0, 0, 30, false));
        QVERIFY(!pane.resizePicture(0, 70000, 30, false));
        QVERIFY(!pane.resizePicture(1, 10, 10, false));
        QCOMPARE(pane.displayedImage(0), original);
    }

    void resizeRestacks_data()
    {
        QTest::addColumn<bool>("restack");
        QTest::addColumn<int>("newHeight");
        QTest::newRow("taller, restack") << true << 50;
        QTest::newRow("taller, no restack") << false << 50;
        QTest::newRow("shorter, restack") << true << 4;
        QTest::newRow("shorter, no restack") << false << 4;
    }

    void resizeRestacks()
    {
        QFETCH(bool, restack);
        QFETCH(int, newHeight);
        ImagePane pane;
        fill(pane, {10, 20, 30});
        const QList<int> before = tops(pane);
        QVERIFY(pane.resizePicture(0, 25, newHeight, restack));
        // The resized picture keeps its own place in either case; restack concerns only those
        // below it.
        QCOMPARE(pane.pictureControl(0)->pos(), QPoint(ImagePane::kLeftEdge, before[0]));
        // Tops start as 1, 13, 35. With restacking, height 50 gives 1, 53, 75 and height 4 gives
        // 1, 7, 29. Without it they stay put, even where the taller picture then overlaps the
        // next.
        if (restack)
            verifyStacked(pane);
        else
            QCOMPARE(tops(pane), before);
    }

    void restoreAndClearText()
    {
        ImagePane pane;
        fill(pane, {30, 20});
        const QImage original = pane.displayedImage(0);
        // Nothing has been changed yet, so there is no source copy to restore and the call reports
        // false.
        QVERIFY(!pane.restoreSourcePicture(0));
        QVERIFY(pane.resizePicture(0, 60, 50, false));
        QVERIFY(pane.drawImageText(FontSpec{"Liberation Sans", 14, 0, 0xFFFFFF}, 0, "Hi"));
        QVERIFY(pane.clearImageText(0));
        // Clearing the text redraws from the source copy at the current 60 x 50; it does not go
        // back to the original size.
        QCOMPARE(pane.displayedImage(0), resamplePicture(original, 60, 50));
        QCOMPARE(pane.imageText(0), QString());
        QCOMPARE(pane.textFont(0), QString());
        // The first picture is now 50 high, but resizing without restack and clearing the text
        // both left the second at 1 + 30 + 2 = 33.
        QCOMPARE(tops(pane)[1], 1 + 30 + 2);
        QVERIFY(pane.restoreSourcePicture(0));
        QCOMPARE(pane.displayedImage(0), original);
        // Restoring brings the height back to 30, so 33 is once more the right place for the
        // second picture.
        verifyStacked(pane);
    }

    void textChangesOnlyTheDisplayedPicture()
    {
        ImagePane pane;
        const QImage white = filled(QSize(120, 40), Qt::white);
        QVERIFY(pane.addPicture(white));
        const FontSpec font{"Liberation Sans", 16, FontSpec::Bold, 0x0000FF}; // $00BBGGRR: red
        QVERIFY(pane.drawImageText(font, 0, "Текст"));

        const QImage shown = pane.displayedImage(0);
        QCOMPARE(shown.size(), white.size());
        QVERIFY(shown != white);
        bool redNearCorner = false;
        // Searches a corner of 25 x 25 for pure red, since text starts at the top left. Smoothed
        // letter edges blend with white, so only a fully covered pixel counts; the large bold font
        // provides some.
        for (int y = 0; y < 25 && !redNearCorner; ++y)
            for (int x = 0; x < 25 && !redNearCorner; ++x)
                redNearCorner = shown.pixelColor(x, y) == QColor(Qt::red);
        QVERIFY(redNearCorner);
        // The opposite corner of the 120 x 40 picture is out of the text's reach and shows that
        // the background was not repainted.
        QCOMPARE(shown.pixelColor(119, 39), QColor(Qt::white));
        QCOMPARE(*pane.sourceCopy(0), white);
        QCOMPARE(pane.imageText(0), QString("Текст"));
        QCOMPARE(pane.textFont(0), textFontToDescription(font));

        // A resize starts from the source copy, so the text is gone from the pixels but stays recorded.
        QVERIFY(pane.resizePicture(0, 60, 20, false));
        QCOMPARE(pane.displayedImage(0), resamplePicture(white, 60, 20));
        QCOMPARE(pane.imageText(0), QString("Текст"));
    }

    void textOnAnIndexedPicture()
    {
        // Files bring formats a painter cannot draw on; the text must still appear.
        ImagePane pane;
        // Indexed8 pixels are numbers into a colour table, and QPainter cannot paint on such an
        // image, so the pane has to draw on a converted one.
        const QImage indexed = filled(QSize(50, 20), Qt::white).convertToFormat(QImage::Format_Indexed8);
        QVERIFY(pane.addPicture(indexed));
        QVERIFY(pane.drawImageText(FontSpec{"Liberation Sans", 12, 0, 0}, 0, "ab"));
        const QImage shown = pane.displayedImage(0);
        bool dark = false;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                dark = dark || qGray(shown.pixel(x, y)) < 128;
        QVERIFY(dark);
        // The copy must still be the indexed image; one taken after the conversion would differ in
        // format and fail the comparison.
        QCOMPARE(*pane.sourceCopy(0), indexed);
    }

    void loadsByContent_data()
    {
        const QImage picture = checkerboard(12, 7);
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");
        QTest::newRow("png named .jpg") << "a.jpg" << encoded(picture, "PNG") << true;
        QTest::newRow("bmp named .png") << "b.png" << encoded(picture, "BMP") << true;
        QTest::newRow("jpeg without suffix") << "c" << encoded(picture, "JPEG") << true;
        QTest::newRow("text named .png") << "d.png" << QByteArray("not a picture\r\n") << false;
        // PPM is a picture format Qt can decode, yet it is refused: the pane accepts a limited set
        // of formats, not whatever Qt reads.
        QTest::newRow("ppm named .png") << "g.png" << encoded(picture, "PPM") << false;
        // Signature and first chunk take 8 + 25 = 33 bytes, so the first 40 keep a valid header
        // with the size, and the failure appears only when the pixels are read.
        QTest::newRow("cut png") << "e.png" << encoded(picture, "PNG").left(40) << false;
        QTest::newRow("empty") << "f.bmp" << QByteArray() << false;
    }

    void loadsByContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(writeFile(path, bytes));
        ImagePane pane;
        fill(pane, {10});
        // Filled beforehand so that a failing load has to replace the text; appending to it would
        // fail the startsWith check.
        QString error = "stale";
        QCOMPARE(pane.loadPictureFile(path, &error), loads);
        // One picture was there already, so a refused file must leave the count at 1.
        QCOMPARE(pane.count(), loads ? 2 : 1);
        QCOMPARE(error.startsWith(tx(Txt::pics_not_picture)), !loads);
        if (loads) {
            QCOMPARE(pane.displayedImage(1).size(), QSize(12, 7));
            verifyStacked(pane);
        }
    }

    // 20000 x 20000 is 1.6 GB decoded: refused from the header, in the program's words (Qt's own
    // lower limit would refuse it too, as "not a picture" and with English words).
    void refusesAPictureOverThePixelLimit_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("PNG") << QByteArray("PNG");
        QTest::newRow("JPEG") << QByteArray("JPEG");
    }

    void refusesAPictureOverThePixelLimit()
    {
        QFETCH(QByteArray, format);
        QTemporaryDir dir;
        // The name has no suffix, so the format has to be recognised from the content.
        const QString path = dir.filePath("huge");
        // 20000 x 20000 is 400 million points, four times the limit of 100 million, though the
        // file itself holds only 8 x 8 pixels.
        QVERIFY(writeFile(path, claimingSize(format.constData(), 20000, 20000)));
        ImagePane pane;
        QString error;
        QVERIFY(!pane.loadPictureFile(path, &error));
        QCOMPARE(error, QStringLiteral("Рисунок 20000 × 20000 точек больше допустимого (100 млн точек): ")
                            + QDir::toNativeSeparators(path));
        QCOMPARE(pane.count(), 0);
        // Within the limit the header's size is no obstacle.
        QVERIFY(writeFile(path, claimingSize(format.constData(), 8, 8)));
        QVERIFY(pane.loadPictureFile(path, &error));
    }

    void loadFailsOnAMissingOrFullPane()
    {
        ImagePane pane;
        QString error;
        // A file that cannot be opened gives the same kind of message as one that is not a
        // picture.
        QVERIFY(!pane.loadPictureFile("/nonexistent/x.png", &error));
        QVERIFY(error.startsWith(tx(Txt::pics_not_picture)));
        QTemporaryDir dir;
        const QString path = dir.filePath("p.png");
        QVERIFY(writeFile(path, encoded(checkerboard(3, 3), "PNG")));
        for (int i = 0; i < ImagePane::kCapacity; ++i)
            QVERIFY(pane.addPicture(filled(QSize(1, 1), Qt::gray)));
        // The file is good but the pane is full, so the load fails with an empty error. The text
        // from the missing file is still in error at this point, so the call has to clear it.
        QVERIFY(!pane.loadPictureFile(path, &error));
        QVERIFY(error.isEmpty());
        QCOMPARE(pane.count(), ImagePane::kCapacity);
    }
};

PRAMO_QTEST_MAIN(TestImagePane)
#include "tst_image_pane.moc"
