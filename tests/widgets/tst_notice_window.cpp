/*
 * Checks the notice window alone, without a main window: how a text is split into lines, how the
 * window's size and place follow from the text and caption, and how a second notice replaces the
 * first. Each test calls showNotice() and then reads the labels and geometry, mostly against exact
 * pixel values. Expected widths and line steps are computed from the window's own font, so they
 * hold whichever font is installed.
 */
#include "qtest_main.h"

#include "controls/notice_window.h"

#include <QLabel>
#include <QPushButton>

class NoticeWindowTest : public QObject {
    Q_OBJECT

    static QStringList shownLines(const NoticeWindow &w)
    {
        // Reads the labels in the window's order, so a comparison checks order as well as text.
        QStringList out;
        for (const QLabel *l : w.noticeLines())
            out << l->text();
        return out;
    }

private slots:
    void lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("lines");
        // A closing separator adds no empty fourth line; this row and the next give the same
        // result.
        QTest::newRow("a|b|c|") << "a|b|c|" << "|" << QStringList{"a", "b", "c"};
        QTest::newRow("a|b|c") << "a|b|c" << "|" << QStringList{"a", "b", "c"};
        QTest::newRow("no separator in text") << "abc" << "|" << QStringList{"abc"};
        // An empty separator means no splitting, so the "|" stays in the text.
        QTest::newRow("empty separator") << "a|b" << "" << QStringList{"a|b"};
    }

    void lines()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QStringList, lines);
        NoticeWindow w;
        w.showNotice(text, QStringLiteral("Предупреждение"), true, separator, false);
        QCOMPARE(shownLines(w), lines);
        const int h = QFontMetrics(w.font()).height();
        for (int i = 0; i < lines.size(); ++i) {
            // A single line sits at 12; several start at 2 and step by the font height plus 2.
            // With a height of 15 that gives 2, 19 and 36.
            const int top = lines.size() == 1 ? 12 : 2 + i * (h + 2);
            QCOMPARE(w.noticeLines()[i]->pos(), QPoint(2, top));
            QCOMPARE(w.noticeLines()[i]->height(), 20);
        }
        // The height follows from the last line: a single one at 12 makes the window 65 high.
        QCOMPARE(w.height(), w.noticeLines().last()->y() + 53);
    }

    void shortTextSize()
    {
        NoticeWindow w;
        w.showNotice(QStringLiteral("0123456789"), QStringLiteral("x"), true, QString(), false);
        QVERIFY(w.isVisible());
        QCOMPARE(w.width(), 204);
        QCOMPARE(w.windowTitle(), QStringLiteral("x"));
        QVERIFY(w.yesButton()->isVisible());
        // Works out to x 87 and y 35, the latter being 23 below the top of the single line.
        QCOMPARE(w.yesButton()->geometry(), QRect(204 / 2 - 15, 12 + 23, 50, 20));
        QCOMPARE(w.yesButton()->text(), QStringLiteral("Да"));
        QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
    }

    void wideTextAndCaptionWiden()
    {
        NoticeWindow w;
        const QString longLine(120, QLatin1Char('W'));
        w.showNotice(longLine, QStringLiteral("c"), false, QString(), false);
        QCOMPARE(w.width(), QFontMetrics(w.font()).horizontalAdvance(longLine) + 4);
        // The third argument decides whether the button is shown; it was true in the tests above.
        QVERIFY(!w.yesButton()->isVisible());
        w.showNotice(QStringLiteral("a"), longLine, false, QString(), false);
        // The caption counts towards the width too, so a one-letter text does not cut it off.
        QCOMPARE(w.width(), QFontMetrics(w.font()).horizontalAdvance(longLine) + 4);
    }

    // Left is half the screen width less half the text's UTF-8 length (integer division), top
    // is half the screen height: on the tests' 1920 x 1080 screen, 960 less that and 540.
    void positionUsesUtf8Bytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("pos");
        // Fourteen two-byte letters and three ASCII characters make 31 bytes, and 31 / 2 is 15, so
        // x is 945. Counting characters would give 17 / 2 = 8 and x 952.
        QTest::newRow("17 characters, 31 bytes") << QStringLiteral("Сборник уже есть!") << QPoint(960 - 15, 540);
        QTest::newRow("10 ASCII bytes") << QStringLiteral("0123456789") << QPoint(960 - 5, 540);
        QTest::newRow("3 characters, 6 bytes") << QStringLiteral("Нет") << QPoint(960 - 3, 540);
    }

    void positionUsesUtf8Bytes()
    {
        QFETCH(QString, text);
        QFETCH(QPoint, pos);
        // The expected points are built on 960 and 540, so another screen size fails here with a
        // clear cause.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1920, 1080));
        NoticeWindow w;
        w.showNotice(text, QStringLiteral("Предупреждение"), true, QString(), false);
        QCOMPARE(w.pos(), pos);
    }

    void secondNoticeReplacesTheFirst()
    {
        NoticeWindow w;
        w.showNotice(QStringLiteral("one|two"), QStringLiteral("c"), true, QStringLiteral("|"), false);
        w.close();
        w.showNotice(QStringLiteral("three"), QStringLiteral("c"), true, QStringLiteral("|"), false);
        QCOMPARE(shownLines(w), QStringList{QStringLiteral("three")});
        // Looks at all child labels, not only the listed ones, so labels left over from the first
        // notice would be found.
        QCOMPARE(w.findChildren<QLabel *>().size(), 1);
        QTest::mouseClick(w.yesButton(), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        // Closing through the button also drops the lines, so nothing old remains for the next
        // notice.
        QVERIFY(w.noticeLines().isEmpty());
    }
};

PRAMO_QTEST_MAIN(NoticeWindowTest)
#include "tst_notice_window.moc"
