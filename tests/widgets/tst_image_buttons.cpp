/*
 * Checks buttons whose looks come from a shared picture table: first that the table holds the
 * expected pictures at the expected sizes, then that a button shows the right one. A typical test
 * puts an ImageButton on a ButtonBar, calls setupButton with a base name, sends pointer events and
 * reads back the state, the pixels or the released signal. Messages land in one ScriptedDialogs
 * object shared by the tests, so init installs and empties it before each of them. Functions
 * ending in _data feed rows to the test of the same name.
 */
#include "qtest_main.h"

#include "controls/image_button.h"
#include "controls/button_bar.h"
#include "controls/picture_table.h"
#include "helpers/dark_palette.h"
#include "platform/scripted_dialogs.h"

#include <QAction>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QImage>

class ImageButtonsTest : public QObject {
    Q_OBJECT

    ScriptedDialogs m_dialogs;

    // Goes through the label's pixmap to a QImage, because images can be compared by content and
    // pixmaps cannot.
    static QImage shown(const ImageButton &b) { return b.visiblePicture()->pixmap().toImage(); }

private slots:
    // Qt Test runs this before each test function and each data row. Without the clear, a message
    // from an earlier row would break the exact comparisons of the message list.
    void init() { setDialogs(&m_dialogs); m_dialogs.clear(); }
    // Takes the pointer to the member back, so nothing outside keeps it once this object is gone.
    void cleanup() { setDialogs(nullptr); }

    void everyButtonHasItsFourStates_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QSize>("size");
        // The sizes are exact pixel sizes, and the four pictures of a set must share one. A new
        // button picture needs a row here and four entries in the table.
        const std::pair<const char *, QSize> sets[] = {
            {"set_data", {27, 27}},   {"find", {27, 27}},        {"op_sp", {27, 27}},
            {"win_show", {30, 40}},   {"info_dat", {30, 40}},    {"font_text", {30, 40}},
            {"copy_text", {30, 40}},  {"cut_text", {30, 40}},    {"paste_text", {30, 40}},
            {"undo_text", {30, 40}},  {"print", {30, 40}},       {"load_im", {30, 40}},
            {"findt", {25, 40}},      {"findup", {25, 20}},      {"findc", {25, 20}},
            {"write_dat", {25, 40}},  {"write_dat_out", {25, 40}}, {"open_b", {40, 40}},
            {"create_b", {40, 40}},   {"rename_b", {40, 40}},    {"del_b", {40, 40}},
            {"rename_g", {40, 40}},   {"move_g", {40, 40}},      {"save_set", {30, 20}},
            {"font", {30, 20}},       {"reset", {15, 20}},       {"butt", {20, 20}},
            {"start", {40, 20}},      {"break", {40, 20}},       {"clear_li", {40, 20}},
            {"set", {30, 25}},        {"unset", {20, 20}},      {"size_back", {30, 25}},
        };
        for (const auto &[name, size] : sets)
            QTest::newRow(name) << QString::fromLatin1(name) << size;
    }

    void everyButtonHasItsFourStates()
    {
        QFETCH(QString, base);
        QFETCH(QSize, size);
        // The bare name is the normal look and the suffixes give the other three: "find" asks for
        // find, find_s, find_p and find_d.
        for (const char *suffix : {"", "_s", "_p", "_d"}) {
            const QPixmap p = PictureTable::instance().pixmap(base + QLatin1String(suffix));
            // Tested before the size so that a missing picture is reported by its full name, not
            // as a mismatch of sizes.
            QVERIFY2(!p.isNull(), qPrintable(base + QLatin1String(suffix)));
            QCOMPARE(p.size(), size);
        }
    }

    // Pictures that are looked up by bare name only, with no set of states asked for.
    void singlePictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("split") << "split" << QSize(6, 30);
        QTest::newRow("bgr_set") << "bgr_set" << QSize(220, 220);
        QTest::newRow("icon") << "icon" << QSize(32, 32);
        for (int i = 0; i < 5; ++i)
            QTest::newRow(qPrintable(QStringLiteral("pic%1").arg(i))) << QStringLiteral("pic%1").arg(i) << QSize(32, 32);
    }

    void singlePictures()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QCOMPARE(PictureTable::instance().pixmap(name).size(), size);
    }

    void lookupIgnoresLatinCase()
    {
        // The table's own name is lower case, as singlePictures looks it up, so upper case must
        // reach the same entry.
        QVERIFY(!loadTablePicture(QStringLiteral("BGR_SET")).isNull());
        // Must come before the failing lookup below, since messages accumulate within a test.
        QVERIFY(m_dialogs.messages().isEmpty());
        // An unknown name gives a null pixmap and one message that repeats the name; it does not
        // throw.
        QVERIFY(loadTablePicture(QStringLiteral("nothing")).isNull());
        QCOMPARE(m_dialogs.messages(), QStringList{QStringLiteral("Not found-nothing")});
    }

    void statesDiffer()
    {
        ButtonBar bar;
        ImageButton b(&bar);
        b.setupButton(&bar, 0, 0, 40, 40, QStringLiteral("PRINT"));
        QCOMPARE(b.pictureName(), QStringLiteral("print"));
        const QImage normal = shown(b);
        // The event is built by hand and sent straight to the button, so the test needs neither a
        // visible window nor a real pointer.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(&b, &enter);
        QCOMPARE(b.shownState(), ImageButton::State::Hover);
        QVERIFY(shown(b) != normal);
        b.showDisabled(true);
        QVERIFY(shown(b) != normal);
        // Enabling goes back to Normal rather than to the look before disabling: the button was in
        // Hover when it was disabled, and no leave event has arrived since.
        b.showDisabled(false);
        QCOMPARE(b.shownState(), ImageButton::State::Normal); // even with the pointer over it
        QCOMPARE(shown(b), normal);
    }

    // The states are decoded when first shown, but a missing one is reported as the button is
    // made, not when the pointer first comes over it.
    void missingStatesAreReportedAtOnce()
    {
        ButtonBar bar;
        ImageButton b(&bar);
        // "split" exists only as a single picture, so the lookups of its three other states must
        // fail, in the order _s, _p, _d.
        b.setupButton(&bar, 0, 0, 40, 40, QStringLiteral("split"));
        QCOMPARE(m_dialogs.messages(), (QStringList{QStringLiteral("Not found-split_s"), QStringLiteral("Not found-split_p"),
                                                    QStringLiteral("Not found-split_d")}));
        QVERIFY(!shown(b).isNull());
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(&b, &enter);
        // The hover look has no picture, so the label goes blank instead of keeping the normal
        // one. The message count below stays at 3: hovering must not report the same gap again.
        QVERIFY(shown(b).isNull());
        QCOMPARE(m_dialogs.messages().size(), 3);
    }

    // A picture mostly too dark to be told from a dark palette's background gets an outline in the
    // palette's text colour, drawn under the picture; a light picture there, and every picture on
    // a light palette, is shown as the table has it. A new palette redraws the picture shown.
    void darkPicturesGetAnOutline_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("outlinedOnDark");
        QTest::newRow("font_text") << "font_text" << true;
        QTest::newRow("unset") << "unset" << true;
        QTest::newRow("copy_text") << "copy_text" << false;
    }
    void darkPicturesGetAnOutline()
    {
        QFETCH(QString, name);
        QFETCH(bool, outlinedOnDark);
        // Both sides are brought to ARGB32, because QImage's comparison also takes the format into
        // account and the loop below reads plain, not premultiplied, colours.
        const QImage table = PictureTable::instance().pixmap(name).toImage().convertToFormat(QImage::Format_ARGB32);
        // As the table has it, or outlined in the colour given.
        const auto shownAs = [&table](const ImageButton &b, const QColor &outline) {
            const QImage image = shown(b).convertToFormat(QImage::Format_ARGB32);
            // An invalid colour stands for "no outline expected" and demands an exact match with
            // the table.
            if (!outline.isValid())
                return image == table;
            // At least one outline pixel has to be found; otherwise a picture left without an
            // outline would pass the loop unnoticed.
            bool added = false;
            for (int y = 0; y < table.height(); ++y) {
                for (int x = 0; x < table.width(); ++x) {
                    const QRgb was = table.pixel(x, y);
                    const QRgb is = image.pixel(x, y);
                    // The picture itself is drawn over the outline unchanged.
                    if (qAlpha(was) == 255 && is != was)
                        return false;
                    // Fainter pixels lose their colour to the rounding of premultiplied alpha.
                    if (qAlpha(was) == 0 && qAlpha(is) >= 64) {
                        // The limit of 6 follows from the alpha threshold. At alpha 64 a
                        // premultiplied channel moves in steps of about 255 / 64, or 4 levels, so
                        // rounding shifts it by up to 2, and three channels add up to 6. A white
                        // outline read as (253, 253, 253) passes; (252, 253, 253) differs by 7 and
                        // fails.
                        if (qAbs(qRed(is) - outline.red()) + qAbs(qGreen(is) - outline.green())
                                + qAbs(qBlue(is) - outline.blue())
                            > 6)
                            return false;
                        added = true;
                    }
                }
            }
            return added;
        };
        const QPalette dark = DarkPalette::palette();
        // For a light picture the colour stays invalid, which makes shownAs ask for the untouched
        // table picture even on the dark palette.
        const QColor outline = outlinedOnDark ? dark.color(QPalette::WindowText) : QColor();

        ButtonBar darkBar;
        // Set before the button is made, so this case covers the first drawing; the second bar
        // below covers a change of palette afterwards.
        darkBar.setPalette(dark);
        ImageButton madeOnDark(&darkBar);
        madeOnDark.setupButton(&darkBar, 0, 0, table.width(), table.height(), name);
        QVERIFY(shownAs(madeOnDark, outline));

        ButtonBar bar;
        ImageButton b(&bar);
        b.setupButton(&bar, 0, 0, table.width(), table.height(), name);
        QVERIFY(shownAs(b, QColor()));
        // The button inherits the bar's palette, and setPalette notifies children before it
        // returns, so the picture can be checked without running the event loop.
        bar.setPalette(dark);
        QVERIFY(shownAs(b, outline));
        // A default-constructed palette drops the bar's own colours and brings back the
        // application's.
        bar.setPalette(QPalette());
        QVERIFY(shownAs(b, QColor()));
    }

    void disabledButtonIgnoresThePointer()
    {
        ButtonBar bar;
        ImageButton b(&bar);
        b.setupButton(&bar, 0, 0, 40, 40, QStringLiteral("PRINT"));
        b.showDisabled(true);
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(&b, &enter);
        QCOMPARE(b.shownState(), ImageButton::State::Disabled);
        // Leaving is tested as well because on an enabled button it leads to Normal, which would
        // make a disabled button look available.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&b, &leave);
        QCOMPARE(b.shownState(), ImageButton::State::Disabled);
    }

    void pictureIsUnscaledAndOneWider()
    {
        ButtonBar bar;
        ImageButton b(&bar);
        b.setupButton(&bar, 5, 6, 40, 20, QStringLiteral("findup"));
        QCOMPARE(b.geometry(), QRect(5, 6, 40, 20));
        // The label is one pixel wider than the button, 41 against 40, while the 25 x 20 picture
        // in it keeps its own size.
        QCOMPARE(b.visiblePicture()->size(), QSize(41, 20));
        QCOMPARE(b.visiblePicture()->pixmap().size(), QSize(25, 20));
        QVERIFY(!b.visiblePicture()->hasScaledContents());
    }

    void stateMachineAndCommand_data()
    {
        QTest::addColumn<int>("button");
        // Stored as int and cast back to Qt::MouseButton in the test. Both buttons must behave the
        // same.
        QTest::newRow("left") << int(Qt::LeftButton);
        QTest::newRow("right") << int(Qt::RightButton);
    }

    void stateMachineAndCommand()
    {
        QFETCH(int, button);
        ButtonBar bar;
        // The bar is larger than the 40 x 40 button, so the release at (80, 50) is inside the bar
        // but clearly off the button.
        bar.resize(100, 60);
        ImageButton b(&bar);
        b.setupButton(&bar, 0, 0, 40, 40, QStringLiteral("write_dat"));
        bar.show();
        int released = 0;
        // Records the state seen from inside the handler. Starting at Normal, it can only become
        // Hover if the button changes its look before it emits released.
        ImageButton::State atCommand = ImageButton::State::Normal;
        QObject::connect(&b, &ImageButton::released, &b, [&] {
            ++released;
            atCommand = b.shownState();
        });
        // Mouse events go to the picture label, which covers the button and so is what a real
        // pointer would hit.
        QTest::mousePress(b.visiblePicture(), Qt::MouseButton(button), {}, QPoint(5, 5));
        QCOMPARE(b.shownState(), ImageButton::State::Pressed);
        QCOMPARE(released, 0);
        // Released off the button: the command runs all the same.
        QTest::mouseRelease(b.visiblePicture(), Qt::MouseButton(button), {}, QPoint(80, 50));
        QCOMPARE(released, 1);
        QCOMPARE(atCommand, ImageButton::State::Hover);
        // Although the release was outside, the look stays Hover until a leave event arrives.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&b, &leave);
        QCOMPARE(b.shownState(), ImageButton::State::Normal);
    }

    // The button gives its action: a release triggers it, and the button is offered, and looks
    // it, exactly while the action is enabled.
    void buttonFollowsItsAction()
    {
        ButtonBar bar;
        bar.resize(100, 60);
        ImageButton b(&bar);
        b.setupButton(&bar, 0, 0, 40, 40, QStringLiteral("write_dat"));
        bar.show();
        QAction action;
        // Counts how often the action really fires; the expected total goes 1, still 1 while
        // disabled, then 2.
        QSignalSpy triggered(&action, &QAction::triggered);
        b.setAction(&action);
        QTest::mouseClick(b.visiblePicture(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(triggered.size(), 1);
        action.setEnabled(false);
        QVERIFY(!b.isEnabled());
        QCOMPARE(b.shownState(), ImageButton::State::Disabled);
        // A click from code and one from the mouse are both tried, since they reach the button by
        // different routes.
        b.click();
        QTest::mouseClick(b.visiblePicture(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(triggered.size(), 1);
        action.setEnabled(true);
        QVERIFY(b.isEnabled());
        QCOMPARE(b.shownState(), ImageButton::State::Normal);
        b.click();
        QCOMPARE(triggered.size(), 2);
        // Another change of the action leaves the look as the pointer made it.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(&b, &enter);
        // A new text makes the action emit its changed signal just as enabling does. If the button
        // reset its look on each such signal, Hover would be lost here.
        action.setText(QStringLiteral("другое"));
        QCOMPARE(b.shownState(), ImageButton::State::Hover);
    }

    void throwingCommandIsShownAndSurvived()
    {
        ButtonBar bar;
        ImageButton b(&bar);
        b.setupButton(&bar, 0, 0, 40, 40, QStringLiteral("print"));
        // The exception has to be caught within the button's own code, because Qt does not support
        // exceptions passing through its event handling.
        QObject::connect(&b, &ImageButton::released, &b, [] { throw std::runtime_error("broken command"); });
        QTest::mouseClick(b.visiblePicture(), Qt::LeftButton);
        QCOMPARE(m_dialogs.messages(), QStringList{QStringLiteral("broken command")});
        // The look is already Hover when the command runs, so the exception cannot leave the
        // button stuck in Pressed.
        QCOMPARE(b.shownState(), ImageButton::State::Hover);
    }
};

// The class is declared in a source file, so the moc output has to be included below for the test
// to link.
PRAMO_QTEST_MAIN(ImageButtonsTest)
#include "tst_image_buttons.moc"
