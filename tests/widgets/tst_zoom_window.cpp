#include "qtest_main.h"

#include "helpers/store_fixture.h"
#include "helpers/test_window.h"
#include "controls/image_button.h"
#include "pictures/picture_records.h"
#include "model/font_convert.h"
#include "model/resample_picture.h"
#include "model/tree_node.h"
#include "store/image_pane.h"
#include "store/picture_control.h"
#include "zoom/zoom_window.h"
#include "zoom/zoom_window_host.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QToolTip>

namespace {

const QByteArray kTree = "R|0|Раздел|0|\r\nP|1|Рисунки|1|\r\nP|1|Другой|1|\r\n";
const QString kPictures = QStringLiteral("0/0");
const QString kOther = QStringLiteral("0/1");

// Fine detail that a second resampling would blur, so that pixels show where they came from.
QImage detailed(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, ((x / 2 + y / 3 + seed) % 3) ? qRgb(250, 240, 200) : qRgb(10, 30, 90 + seed));
    return image;
}

const QImage kFirst = detailed(400, 300, 0);

ZoomWindow *zoom() { return mainWindow()->zoom().window(); }
ImagePane *pane() { return workspace().imagePane(); }
PictureControl *picture(int index) { return pane()->pictureControl(index); }
void press(ImageButton *button) { QTest::mouseClick(button->visiblePicture(), Qt::LeftButton); }

// The picture node with three pictures, the first of them 400 x 300.
void showPictures(StoreFixture &f)
{
    f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
    f.select(kPictures);
    bars().dataKindBox->setCurrentIndex(int(DataKind::Images));
    setNodeData();
    QVERIFY(pane());
    QVERIFY(pane()->addPicture(kFirst));
    QVERIFY(pane()->addPicture(detailed(50, 40, 1)));
    QVERIFY(pane()->addPicture(detailed(60, 30, 2)));
}

void sizeText() { pane()->popupMenu()->actions().at(int(ImagePane::MenuItem::SizeText))->trigger(); }

// A click on the picture selects it; the pane's "Размер/Текст" opens the window on it.
void openOn(int index)
{
    QTest::mouseClick(picture(index), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(pane()->selectedIndex(), index);
    sizeText();
    QVERIFY(zoom());
}

// A mouse resize as the user makes it: into the band, press, drag, release at to. Unless
// asked for the stand-in, the sharp picture is then put in place.
void dragTo(PictureControl *control, QPoint to, bool sharp = true)
{
    const QPoint corner(control->width() - 5, control->height() - 5);
    QTest::mouseMove(control, corner);
    QTest::mousePress(control, Qt::LeftButton, {}, corner);
    QTest::mouseMove(control, to);
    QTest::mouseRelease(control, Qt::LeftButton, {}, to);
    if (sharp)
        zoom()->finishPendingResize();
}

int gapBelow(int index) { return picture(index + 1)->y() - (picture(index)->geometry().bottom() + 1); }

QImage withText(const QImage &image, const FontSpec &font, const QString &text)
{
    ImagePane other;
    other.addPicture(image);
    other.drawImageText(font, 0, text);
    return other.displayedImage(0);
}

PictureRecords savedPictures(StoreFixture &f)
{
    const TreeNode *node = f.node(kPictures);
    return readPictureRecords(f.read(QDir(collectionDocument().folder())
                                         .filePath(QStringLiteral("Res/") + node->data()->fileName())));
}

} // namespace

class ZoomWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The restore and cancel-text buttons look different, and a pointer resting on either says
    // what it does.
    void itsTwoUndoButtonsTellThemselvesApart()
    {
        StoreFixture f;
        showPictures(f);
        openOn(0);
        ZoomWindow *w = zoom();
        const QImage restore = w->restoreButton()->visiblePicture()->pixmap().toImage();
        const QImage cancel = w->cancelTextButton()->visiblePicture()->pixmap().toImage();
        QVERIFY(!restore.isNull() && !cancel.isNull());
        QVERIFY(restore != cancel.scaled(restore.size()));
        const std::pair<ImageButton *, QString> hints[] = {
            {w->restoreButton(), QStringLiteral("Вернуть исходный размер")},
            {w->cancelTextButton(), QStringLiteral("Отмнить текст")},
            {w->setTextButton(), QStringLiteral("Установить текст")},
        };
        for (const auto &[button, hint] : hints) {
            QWidget *shown = button->visiblePicture();
            const QPoint at(5, 5);
            QHelpEvent rest(QEvent::ToolTip, at, shown->mapToGlobal(at));
            QApplication::sendEvent(shown, &rest);
            QTRY_COMPARE(QToolTip::text(), hint);
            QToolTip::hideText();
        }
    }

    void opensOnTheSelectedPictureAtItsPlace()
    {
        StoreFixture f;
        showPictures(f);
        sizeText();
        QVERIFY(!zoom()); // no picture selected

        openOn(1);
        ZoomWindow *w = zoom();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Размер и текст"));
        QCOMPARE(w->size(), QSize(430, 100));
        // Beside the main window, where the screen has room for it.
        QVERIFY(!w->frameGeometry().intersects(f.window->frameGeometry()));
        QCOMPARE(w->y(), f.window->frameGeometry().top());
        QCOMPARE(w->windowIcon().cacheKey(), f.window->windowIcon().cacheKey());
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(w->restoreButton()->geometry(), QRect(3, 13, 30, 25));
        QCOMPARE(w->restoreButton()->pictureName(), QStringLiteral("size_back"));
        QCOMPARE(w->setTextButton()->geometry(), QRect(3, w->textField()->geometry().bottom() + 6, 30, 25));
        QCOMPARE(w->setTextButton()->pictureName(), QStringLiteral("set"));
        QCOMPARE(w->cancelTextButton()->geometry().left(), 37);
        QCOMPARE(w->textField()->y(), 43);
        QVERIFY(w->keepProportionsChoice()->isChecked());
        QVERIFY(w->keepsProportions());
        QCOMPARE(w->pictureIndex(), 1);
        QVERIFY(pane()->sourceCopy(1));
        QCOMPARE(picture(1)->cursor().shape(), Qt::PointingHandCursor);

        // While the window is visible a click selects nothing.
        QTest::mouseClick(picture(0), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(pane()->selectedIndex(), 1);
    }

    void pointersShowTheBands_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<int>("shape");
        // The picture is 400 x 300: the bands begin beyond x = 380 and beyond y = 280.
        QTest::newRow("middle") << QPoint(200, 150) << false << int(Qt::PointingHandCursor);
        QTest::newRow("on the right limit") << QPoint(380, 150) << false << int(Qt::PointingHandCursor);
        QTest::newRow("right band") << QPoint(381, 150) << false << int(Qt::DragMoveCursor);
        QTest::newRow("bottom band") << QPoint(10, 295) << false << int(Qt::DragMoveCursor);
        QTest::newRow("pressed in the band") << QPoint(390, 290) << true << int(Qt::SizeAllCursor);
        QTest::newRow("pressed in the middle") << QPoint(200, 150) << true << int(Qt::PointingHandCursor);
    }

    void pointersShowTheBands()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, pressed);
        QFETCH(int, shape);
        StoreFixture f;
        showPictures(f);
        openOn(0);
        QTest::mouseMove(picture(0), at);
        if (pressed)
            QTest::mousePress(picture(0), Qt::LeftButton, {}, at);
        QCOMPARE(int(picture(0)->cursor().shape()), shape);
        if (pressed)
            QTest::mouseRelease(picture(0), Qt::LeftButton, {}, at);
    }

    void releaseResizesFromTheSourceCopy_data()
    {
        QTest::addColumn<bool>("symmetric");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<QSize>("size");
        QTest::newRow("symmetric") << true << QPoint(200, 10) << QSize(200, 150);
        QTest::newRow("asymmetric") << false << QPoint(200, 50) << QSize(200, 50);
        QTest::newRow("larger, beyond the picture") << false << QPoint(520, 330) << QSize(520, 330);
        QTest::newRow("at the left edge") << false << QPoint(0, 50) << QSize(400, 300);
        QTest::newRow("above the picture") << false << QPoint(100, -3) << QSize(400, 300);
    }

    void releaseResizesFromTheSourceCopy()
    {
        QFETCH(bool, symmetric);
        QFETCH(QPoint, release);
        QFETCH(QSize, size);
        StoreFixture f;
        showPictures(f);
        openOn(0);
        const int secondTop = picture(1)->y();
        QTest::mouseClick(symmetric ? zoom()->keepProportionsChoice() : zoom()->freeChoice(), Qt::LeftButton);
        QCOMPARE(zoom()->keepsProportions(), symmetric);
        dragTo(picture(0), release);
        QCOMPARE(picture(0)->size(), size);
        QCOMPARE(pane()->displayedImage(0), size == kFirst.size() ? kFirst : resamplePicture(kFirst, size.width(), size.height()));
        QCOMPARE(picture(1)->y(), secondTop); // a mouse resize moves no other picture
    }

    // The release shows Qt's smooth scaling at once; the sharp picture follows from the event
    // loop, and is what the data file's size part describes.
    void releaseShowsAStandInFirst()
    {
        StoreFixture f;
        showPictures(f);
        openOn(0);
        dragTo(picture(0), QPoint(200, 0), false);
        QCOMPARE(pane()->displayedImage(0), kFirst.scaled(200, 150, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QSignalSpy resized(pane(), &ImagePane::pictureResized);
        QVERIFY(resized.wait());
        QCOMPARE(pane()->displayedImage(0), resamplePicture(kFirst, 200, 150));
        QVERIFY(collectionDocument().hasPendingData());
    }

    // An export right after a release, before the sharp picture is there, still takes it.
    void anExportTakesTheSharpPicture()
    {
        StoreFixture f;
        showPictures(f);
        openOn(0);
        dragTo(picture(0), QPoint(200, 0), false);
        const QString path = f.root() + QStringLiteral("/out.png");
        f.dialogs.answer(path);
        mainWindow()->dataCommands().exportNodeData();
        QImage exported(path);
        QVERIFY(!exported.isNull());
        QCOMPARE(exported.convertToFormat(QImage::Format_RGB32),
                 resamplePicture(kFirst, 200, 150).convertToFormat(QImage::Format_RGB32));
    }

    // Each resize starts from the source copy; the restore gives the pixels back and restacks.
    void threeResizesThenRestore()
    {
        StoreFixture f;
        showPictures(f);
        openOn(0);
        QTest::mouseClick(zoom()->freeChoice(), Qt::LeftButton);
        for (const QPoint to : {QPoint(250, 120), QPoint(90, 70), QPoint(310, 260)})
            dragTo(picture(0), to);
        QCOMPARE(pane()->displayedImage(0), resamplePicture(kFirst, 310, 260));
        QCOMPARE(gapBelow(0), 300 - 260 + 2);

        press(zoom()->restoreButton());
        QCOMPARE(pane()->displayedImage(0), kFirst);
        QCOMPARE(gapBelow(0), 2);
        QCOMPARE(gapBelow(1), 2);
    }

    void textIsSetResizedRestoredAndDrawnAgain()
    {
        StoreFixture f;
        showPictures(f);
        openOn(0);
        const QString text = QStringLiteral("Надпись");
        zoom()->textField()->setText(text);
        press(zoom()->setTextButton());
        const QImage written = withText(kFirst, zoom()->textFont(), text);
        QCOMPARE(pane()->displayedImage(0), written);
        QVERIFY(written != kFirst);
        QCOMPARE(pane()->imageText(0), text);

        dragTo(picture(0), QPoint(200, 0));
        QCOMPARE(pane()->displayedImage(0), resamplePicture(kFirst, 200, 150)); // no text on the new pixels
        QCOMPARE(pane()->imageText(0), text);                                   // but still recorded

        press(zoom()->restoreButton());
        QCOMPARE(pane()->displayedImage(0), written);
        QCOMPARE(pane()->imageText(0), text);
    }

    // A picture that comes with a text, drawn in a font of its own (as its data file gives it):
    // the window shows that text, and a restore draws it again as it was, instead of wiping it
    // with an empty field or redrawing it in the window's font.
    void aPicturesOwnTextSurvivesARestore()
    {
        StoreFixture f;
        showPictures(f);
        const QString text = QStringLiteral("Надпись");
        const FontSpec own{QStringLiteral("Liberation Serif"), 20, FontSpec::Bold, 0x0000FF};
        QVERIFY(own != ZoomWindow(*f.window).textFont());
        QVERIFY(pane()->drawImageText(own, 0, text));
        const QImage written = withText(kFirst, own, text);
        QCOMPARE(pane()->displayedImage(0), written);

        openOn(0);
        QCOMPARE(zoom()->textField()->text(), text);
        dragTo(picture(0), QPoint(200, 0));
        press(zoom()->restoreButton());
        QCOMPARE(pane()->displayedImage(0), written);
        QCOMPARE(pane()->imageText(0), text);

        zoom()->close();
        openOn(1);
        QCOMPARE(zoom()->textField()->text(), QString()); // a picture without a text
    }

    // A second text takes the place of the first on the pixels, as it does in the data file.
    void aNewTextReplacesTheOld()
    {
        StoreFixture f;
        showPictures(f);
        openOn(0);
        zoom()->textField()->setText(QStringLiteral("Первая"));
        press(zoom()->setTextButton());
        zoom()->textField()->setText(QStringLiteral("2"));
        press(zoom()->setTextButton());
        QCOMPARE(pane()->displayedImage(0), withText(kFirst, zoom()->textFont(), QStringLiteral("2")));
    }

    void cancelKeepsTheSize()
    {
        StoreFixture f;
        showPictures(f);
        openOn(0);
        zoom()->textField()->setText(QStringLiteral("Надпись"));
        press(zoom()->setTextButton());
        dragTo(picture(0), QPoint(200, 0));
        press(zoom()->setTextButton());
        QVERIFY(pane()->displayedImage(0) != resamplePicture(kFirst, 200, 150));

        press(zoom()->cancelTextButton());
        QCOMPARE(pane()->displayedImage(0), resamplePicture(kFirst, 200, 150));
        QCOMPARE(pane()->imageText(0), QString());
        QCOMPARE(pane()->textFont(0), QString());
    }

    // FONT_TEXT on pictures gives the window the font of its next text, and its text field.
    void fontTextChoosesTheTextFont()
    {
        StoreFixture f;
        showPictures(f);
        openOn(0);
        const FontChoice chosen{QFont(QStringLiteral("Courier New"), 20, QFont::Bold), QColor(200, 0, 0)};
        f.dialogs.answer(QVariant::fromValue(chosen));
        press(bars().fontButton);
        QCOMPARE(zoom()->textFont(), fromQFont(chosen.font, chosen.color));
        QCOMPARE(zoom()->textField()->font().family(), QStringLiteral("Courier New"));
        zoom()->textField()->setText(QStringLiteral("Ж"));
        press(zoom()->setTextButton());
        QCOMPARE(pane()->textFont(0), QStringLiteral("Courier New@20@$000000C8@1"));
    }

    // The field takes the font of the font dialog; a large one must not cut its text off, nor
    // push the buttons below it out of the window.
    void aLargeFieldFontFits_data()
    {
        QTest::addColumn<bool>("newWindow");
        QTest::newRow("chosen while the window is open") << false;
        QTest::newRow("a window made after the choice") << true;
    }

    void aLargeFieldFontFits()
    {
        QFETCH(bool, newWindow);
        StoreFixture f;
        showPictures(f);
        openOn(0);
        f.dialogs.answer(QVariant::fromValue(FontChoice{QFont(QStringLiteral("Liberation Sans"), 28), Qt::black}));
        press(bars().fontButton);
        if (newWindow) {
            f.select(kOther);
            f.select(kPictures);
            QCOMPARE(pane()->selectedIndex(), 0);
            sizeText();
            QVERIFY(zoom());
        }
        const QLineEdit *field = zoom()->textField();
        QCOMPARE(field->font().pointSize(), 28);
        QVERIFY(field->contentsRect().height() >= field->fontMetrics().height());
        for (const ImageButton *button : {zoom()->setTextButton(), zoom()->cancelTextButton()}) {
            QVERIFY(button->y() > field->geometry().bottom());
            QVERIFY(button->geometry().bottom() < zoom()->height());
        }
    }

    void closingRemovesTheHandlers()
    {
        StoreFixture f;
        showPictures(f);
        openOn(0);
        zoom()->close();
        QVERIFY(zoom() && !zoom()->isVisible());
        QCOMPARE(picture(0)->cursor().shape(), Qt::ArrowCursor);
        dragTo(picture(0), QPoint(200, 0));
        QCOMPARE(picture(0)->size(), kFirst.size());
        // Without a visible window a click selects again.
        QTest::mouseClick(picture(2), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(pane()->selectedIndex(), 2);
        // A hidden window outlives a move to another node, and opens again on the new choice.
        f.select(kOther);
        f.select(kPictures);
        QVERIFY(zoom());
        sizeText();
        QVERIFY(zoom()->isVisible());
        QCOMPARE(zoom()->pictureIndex(), 2);
        QCOMPARE(picture(2)->cursor().shape(), Qt::PointingHandCursor);
    }

    // The visible window goes with the node; what it changed is saved on the way.
    void anotherNodeEndsTheWindowAndSavesItsChanges()
    {
        StoreFixture f;
        showPictures(f);
        QVERIFY(mainWindow()->nodeData().saveSelectedNodeData());
        openOn(0);
        QVERIFY(!collectionDocument().hasPendingData());
        dragTo(picture(0), QPoint(200, 0));
        zoom()->textField()->setText(QStringLiteral("Надпись"));
        press(zoom()->setTextButton());
        QVERIFY(collectionDocument().hasPendingData());

        PictureControl *first = picture(0);
        f.select(kOther);
        QVERIFY(!zoom());
        QCOMPARE(first->cursor().shape(), Qt::ArrowCursor);
        const PictureRecords saved = savedPictures(f);
        QCOMPARE(saved.records.size(), 3);
        QCOMPARE(saved.records[0].picture, kFirst);
        QCOMPARE(saved.records[0].displaySize, std::optional<QSize>(QSize(200, 150)));
        QCOMPARE(saved.records[0].text, QStringLiteral("Надпись"));
    }
};

PRAMO_QTEST_MAIN(ZoomWindowTest)
#include "tst_zoom_window.moc"
