/*
 * Checks the windows that the main window's button opens with a copy of the selected node's data.
 * A test builds a StoreFixture, opens a collection, gives a node a data kind and fills the viewer,
 * then presses the button with a simulated click and inspects the window that appears. New windows
 * are recognised by the growing number of SeparateViewWindow children of the main window. The
 * three copy tests change the viewer afterwards and compare the window with what was there before,
 * so a view that shared its content with the viewer would fail them.
 */
#include "qtest_main.h"

#include "helpers/kinds_tree.h"
#include "helpers/store_fixture.h"
#include "helpers/test_window.h"

#include "controls/image_button.h"
#include "store/image_pane.h"
#include "views/separate_view_window.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

using namespace kinds;

// Searches anew on each call, so a list taken before a press can be compared with one taken after
// it. A window without the main window among its ancestors would not be found.
QList<SeparateViewWindow *> views() { return mainWindow()->findChildren<SeparateViewWindow *>(); }

// The button as the user presses it; the new window, or none.
SeparateViewWindow *pressWinShow()
{
    const qsizetype before = views().size();
    // The click goes to the picture widget inside the button, at its centre since no position is
    // given.
    QTest::mouseClick(bars().separateViewButton->visiblePicture(), Qt::LeftButton);
    const QList<SeparateViewWindow *> after = views();
    // The count decides whether a window opened. Taking the last element alone would return an
    // older window when a press did nothing.
    return after.size() > before ? after.back() : nullptr;
}

QImage filled(QSize size, QColor colour)
{
    // QImage leaves its pixels uninitialised, so the fill is needed before any comparison.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Every run of characters of one format, the end of each block with the block's own format.
struct Run {
    QString text;
    QTextCharFormat format;
};
QList<Run> runsOf(const QTextDocument &doc)
{
    QList<Run> runs;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            runs.append({it.fragment().text(), it.fragment().charFormat()});
        // The mark gives even an empty block one run, so a lost or added paragraph break shows up
        // as a difference, as does a change in the block's character format.
        runs.append({QStringLiteral("¶"), block.charFormat()});
    }
    return runs;
}

// A failed check returns from this helper only: the test is marked failed, but its caller carries
// on with the next line.
void compareRuns(const QList<Run> &actual, const QList<Run> &expected)
{
    // Equal sizes must be established first, because the loop indexes both lists by the length of
    // the first.
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        QCOMPARE(actual[i].text, expected[i].text);
        QVERIFY2(actual[i].format == expected[i].format, qPrintable(QStringLiteral("run %1").arg(i)));
    }
}

// The cursor is taken by reference and stands after the inserted text on return, so successive
// calls append.
void insert(QTextCursor &cursor, const QString &text, const QString &face, qreal size, QColor colour,
            bool bold = false, bool italic = false, bool underline = false)
{
    // Starts from an empty format and sets each tested property, so nothing carries over from the
    // text before the cursor.
    QTextCharFormat format;
    format.setFontFamilies({face});
    format.setFontPointSize(size);
    format.setForeground(colour);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(italic);
    format.setFontUnderline(underline);
    cursor.insertText(text, format);
}

} // namespace

class SeparateViewTest : public QObject {
    Q_OBJECT

private slots:
    // A window opens exactly for a node with data, at its place beside the main window, with the
    // node's title and the main window's icon, and shows what the node shows; every press opens
    // one more.
    void opensForTheSelectedNode_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("pictureSelected");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("viewClass");
        QTest::newRow("section without data") << kSection << int(DataKind::None) << false << false << QString();
        QTest::newRow("subsection without data") << kPlain << int(DataKind::None) << false << false << QString();
        QTest::newRow("plain text") << kPlain << int(DataKind::PlainText) << false << true << "QPlainTextEdit";
        QTest::newRow("formatted text") << kRich << int(DataKind::FormattedText) << false << true << "QTextEdit";
        QTest::newRow("picture selected") << kPictures << int(DataKind::Images) << true << true << "QScrollArea";
        // An empty class name stands for a window without a view: the node has data, so the window
        // still opens, but there is no selected picture to copy.
        QTest::newRow("no picture selected") << kPictures << int(DataKind::Images) << false << true << QString();
    }
    void opensForTheSelectedNode()
    {
        QFETCH(QString, rows);
        QFETCH(int, kind);
        QFETCH(bool, pictureSelected);
        QFETCH(bool, opens);
        QFETCH(QString, viewClass);
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        f.window->move(70, 50);
        // For None the node is left as the tree text made it.
        if (DataKind(kind) != DataKind::None)
            setKind(f, rows, DataKind(kind));
        f.select(rows);
        if (DataKind(kind) == DataKind::Images) {
            ImagePane *pane = workspace().imagePane();
            QVERIFY(pane->addPicture(filled(QSize(40, 30), Qt::red)));
            if (pictureSelected)
                pane->selectPicture(pane->pictureControl(0));
        }

        // Two presses without closing anything: the count must go 1, 2 where a window opens and
        // stay 0 where none does.
        for (int press = 1; press <= 2; ++press) {
            SeparateViewWindow *window = pressWinShow();
            QCOMPARE(window != nullptr, opens);
            QCOMPARE(views().size(), opens ? press : 0);
            if (!window)
                continue;
            QVERIFY(window->isVisible());
            QCOMPARE(window->windowTitle(), f.node(rows)->caption());
            // Copies of one QIcon share a cache key, so this demands the main window's own icon
            // and not one that merely looks alike.
            QCOMPARE(window->windowIcon().cacheKey(), f.window->windowIcon().cacheKey());
            QVERIFY(!window->frameGeometry().intersects(f.window->frameGeometry()));
            // For a top-level widget y() includes the frame, so it is compared with the frame's
            // top and not with the client area.
            QCOMPARE(window->y(), f.window->frameGeometry().top());
            QCOMPARE(window->size(), QSize(430, 430));
            QCOMPARE(window->view() ? QString::fromLatin1(window->view()->metaObject()->className()) : QString(),
                     viewClass);
            if (window->view()) {
                // One pixel is left free on each side: 430 - 2 = 428. After the resize below, 500
                // x 300 gives 498 x 298, so the view has to follow its window.
                QCOMPARE(window->view()->geometry(), QRect(1, 1, 428, 428));
                window->resize(500, 300);
                QCOMPARE(window->view()->geometry(), QRect(1, 1, 498, 298));
            }
        }
    }

    // Without a tree (before the first collection, and after the return to the list) the button
    // does nothing, even though the last viewer is still on screen.
    void nothingWithoutATree()
    {
        StoreFixture f;
        QVERIFY(!pressWinShow());
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        setKind(f, kPlain, DataKind::PlainText);
        f.window->collectionCommands().returnToCollectionList();
        QVERIFY(!pressWinShow());
        QVERIFY(views().isEmpty());
    }

    // Every character keeps its face, size, colour and style, and the copy stays as it was when
    // the node's text is edited afterwards.
    void formattedCopyKeepsEveryCharacter()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        setKind(f, kRich, DataKind::FormattedText);
        QTextEdit *viewer = workspace().richViewer();
        QTextCursor cursor(viewer->document());
        insert(cursor, QStringLiteral("Заголовок"), QStringLiteral("Liberation Serif"), 18, Qt::darkBlue, true);
        cursor.insertBlock();
        insert(cursor, QStringLiteral("обычный "), QStringLiteral("Liberation Sans"), 10, Qt::black);
        insert(cursor, QStringLiteral("курсив "), QStringLiteral("Liberation Sans"), 12, Qt::red, false, true);
        insert(cursor, QStringLiteral("моно"), QStringLiteral("Liberation Mono"), 9, QColor(0, 128, 0), true,
               false, true);
        const QList<Run> original = runsOf(*viewer->document());
        // Four inserted pieces plus two block ends make six. Fewer would mean that formats had
        // merged and the comparison proved less.
        QVERIFY(original.size() >= 6);

        SeparateViewWindow *window = pressWinShow();
        QVERIFY(window);
        auto *view = qobject_cast<QTextEdit *>(window->view());
        QVERIFY(view);
        QVERIFY(view->isReadOnly());
        QCOMPARE(view->toPlainText(), viewer->toPlainText());
        compareRuns(runsOf(*view->document()), original);

        QTextCursor edit(viewer->document());
        edit.movePosition(QTextCursor::End);
        insert(edit, QStringLiteral(" добавлено"), QStringLiteral("Liberation Serif"), 30, Qt::magenta);
        // Characters 2 to 5, "голо" in "Заголовок", are struck out. This changes a format inside
        // existing text, where the insertion above only adds at the end.
        edit.setPosition(2);
        edit.setPosition(6, QTextCursor::KeepAnchor);
        QTextCharFormat struck;
        struck.setFontStrikeOut(true);
        edit.mergeCharFormat(struck);
        compareRuns(runsOf(*view->document()), original);
    }

    // The plain copy has the viewer's text, face and colour, and typing into it changes nothing.
    void plainCopyIsReadOnlyWithItsFont()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        setKind(f, kPlain, DataKind::PlainText);
        QPlainTextEdit *viewer = workspace().plainViewer();
        viewer->setPlainText(QStringLiteral("первая строка\nвторая"));
        FontChoice chosen{QFont(QStringLiteral("Liberation Mono"), 14), QColor(200, 0, 0)};
        chosen.font.setItalic(true);
        // The answer has to be ready before the click that asks for the font.
        f.dialogs.answer(QVariant::fromValue(chosen));
        QTest::mouseClick(bars().fontButton->visiblePicture(), Qt::LeftButton);
        // Makes sure the choice reached the viewer; otherwise the font comparison below could pass
        // with both at their default.
        QCOMPARE(viewer->font().family(), QStringLiteral("Liberation Mono"));

        SeparateViewWindow *window = pressWinShow();
        QVERIFY(window);
        auto *view = qobject_cast<QPlainTextEdit *>(window->view());
        QVERIFY(view);
        QCOMPARE(view->toPlainText(), QStringLiteral("первая строка\nвторая"));
        QCOMPARE(view->font(), viewer->font());
        QCOMPARE(view->palette().color(QPalette::Text), QColor(200, 0, 0));
        QVERIFY(view->isReadOnly());
        view->setFocus();
        // Keys are sent straight to the view, and Backspace tests deletion as well as typing.
        QTest::keyClicks(view, "abc");
        QTest::keyClick(view, Qt::Key_Backspace);
        QCOMPARE(view->toPlainText(), QStringLiteral("первая строка\nвторая"));
        viewer->appendPlainText(QStringLiteral("третья"));
        QCOMPARE(view->toPlainText(), QStringLiteral("первая строка\nвторая"));
    }

    // The selected picture as the pane shows it, resized and with its text, in a picture control
    // at (1, 1) of its own size; a later change in the pane leaves the copy alone.
    void pictureCopyIsTheDisplayedPicture()
    {
        StoreFixture f;
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        setKind(f, kPictures, DataKind::Images);
        ImagePane *pane = workspace().imagePane();
        QVERIFY(pane->addPicture(filled(QSize(40, 30), Qt::red)));
        QVERIFY(pane->addPicture(filled(QSize(120, 90), Qt::blue)));
        // 120 x 90 becomes 150 x 60, a different aspect ratio, so a copy of the source picture
        // could not pass for the displayed one.
        QVERIFY(pane->resizePicture(1, 150, 60, true));
        QVERIFY(pane->drawImageText(QFont(QStringLiteral("Liberation Sans"), 14), Qt::yellow, 1, QStringLiteral("Надпись")));
        pane->selectPicture(pane->pictureControl(1));
        // Both sides of each comparison are brought to RGB32, so a difference in storage format
        // alone cannot fail it.
        const QImage shown = pane->displayedImage(1).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(150, 60));

        SeparateViewWindow *window = pressWinShow();
        QVERIFY(window);
        auto *view = qobject_cast<QScrollArea *>(window->view());
        QVERIFY(view && view->widget());
        auto *picture = view->widget()->findChild<QLabel *>();
        QVERIFY(picture);
        QCOMPARE(picture->geometry(), QRect(1, 1, 150, 60));
        QCOMPARE(picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32), shown);
        // The pixmap check covers what the label holds; grabbing covers what it paints, so scaling
        // or an offset in drawing would show here.
        QCOMPARE(picture->grab().toImage().convertToFormat(QImage::Format_RGB32), shown);

        QVERIFY(pane->resizePicture(1, 30, 20, true));
        QCOMPARE(picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32), shown);
    }
};

PRAMO_QTEST_MAIN(SeparateViewTest)
#include "tst_separate_view.moc"
