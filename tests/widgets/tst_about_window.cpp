#include "qtest_main.h"

#include "helpers/dark_palette.h"
#include "helpers/store_fixture.h"
#include "helpers/test_window.h"

#include "controls/readable_color.h"
#include "texts/texts.h"
#include "views/about_window.h"

#include <QLabel>
#include <QMenu>

namespace {

QList<AboutWindow *> aboutWindows() { return mainWindow()->findChildren<AboutWindow *>(); }

void chooseAbout()
{
    for (QAction *action : mainWindow()->helpMenu()->actions()) {
        if (action->text() == QStringLiteral("Об авторе"))
            action->trigger();
    }
}

} // namespace

class AboutWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Six centred bold lines one under the other, each in its colour; the makers on the second,
    // the version of the build on the third.
    void showsSixLines()
    {
        StoreFixture f;
        chooseAbout();
        QCOMPARE(aboutWindows().size(), 1);
        const QList<QLabel *> &lines = aboutWindows()[0]->lines();
        const QList<QColor> colours = {QColor(71, 24, 150), QColor(165, 77, 0), QColor(165, 77, 15),
                                       QColor(165, 77, 50), QColor(165, 0, 15), QColor(0, 105, 56)};
        QCOMPARE(lines.size(), colours.size());
        QCOMPARE(lines[0]->text(), QStringLiteral("Явил миру"));
        QCOMPARE(lines[1]->text(), QStringLiteral("Разработчики Pramo#"));
        QVERIFY2(lines[2]->text().contains(QStringLiteral(PRAMO_VERSION)), qPrintable(lines[2]->text()));
        // One letter's height of the window's own (not bold) face apart: ascent and descent.
        const QFontMetrics face(aboutWindows()[0]->font());
        const int spacing = face.ascent() + face.descent();
        for (int k = 0; k < lines.size(); ++k) {
            QLabel *line = lines[k];
            QVERIFY(line->isVisible());
            QVERIFY(!line->text().isEmpty());
            QVERIFY(line->font().bold());
            QCOMPARE(line->palette().color(QPalette::WindowText), colours[k]);
            QCOMPARE(line->y(), 2 + k * spacing);
            // Centred: as much room on the left as on the right, give or take the odd pixel.
            QVERIFY2(qAbs(2 * line->x() + line->width() - AboutWindow::kWidth) <= 1,
                     qPrintable(line->text()));
        }
        // All six fit in the window's height, the credits we chose in its width too.
        QVERIFY(lines.back()->geometry().bottom() < AboutWindow::kHeight);
        for (QLabel *line : lines)
            QVERIFY2(line->x() >= 0, qPrintable(line->text()));
    }

    // On a dark window each line still reads, in its own hue.
    void linesReadOnADarkWindow()
    {
        const DarkPalette dark;
        StoreFixture f;
        chooseAbout();
        QCOMPARE(aboutWindows().size(), 1);
        const QList<QColor> colours = {QColor(71, 24, 150), QColor(165, 77, 0), QColor(165, 77, 15),
                                       QColor(165, 77, 50), QColor(165, 0, 15), QColor(0, 105, 56)};
        const QList<QLabel *> &lines = aboutWindows()[0]->lines();
        QCOMPARE(lines.size(), colours.size());
        for (int k = 0; k < lines.size(); ++k) {
            const QColor shown = lines[k]->palette().color(QPalette::WindowText);
            QVERIFY2(contrastRatio(shown, lines[k]->palette().color(QPalette::Window)) >= kLeastContrast,
                     qPrintable(lines[k]->text()));
            // Whole channels round the hue by a degree or so.
            QVERIFY2(qAbs(shown.hsvHue() - colours[k].hsvHue()) <= 2, qPrintable(lines[k]->text()));
        }
    }

    // Every choice opens one more tool window, at the main window's top right, with its icon.
    void opensANewWindowEachTime()
    {
        StoreFixture f;
        f.window->move(40, 20);
        f.window->resize(700, 500);
        for (int choice = 1; choice <= 2; ++choice) {
            chooseAbout();
            QCOMPARE(aboutWindows().size(), choice);
            AboutWindow *window = aboutWindows().back();
            QVERIFY(window->isVisible());
            QCOMPARE(window->windowTitle(), QStringLiteral("О программе"));
            QCOMPARE(window->windowType(), Qt::Tool);
            QCOMPARE(window->size(), QSize(123, 105));
            QCOMPARE(window->pos(), QPoint(40 + 700 - 123, 20));
            QCOMPARE(window->windowIcon().cacheKey(), f.window->windowIcon().cacheKey());
        }
    }

    // A line wider than the window starts left of it and is cut on both sides.
    void wideLineIsCutOnBothSides()
    {
        StoreFixture f;
        const QString kept = tx(Txt::about_line2);
        texts::set(Txt::about_line2, QStringLiteral("Очень длинная строка благодарностей"));
        chooseAbout();
        texts::set(Txt::about_line2, kept);
        QLabel *line = aboutWindows()[0]->lines()[1];
        QVERIFY(line->width() > AboutWindow::kWidth);
        QVERIFY(line->x() < 0);
        QVERIFY(line->geometry().right() >= AboutWindow::kWidth);
        QVERIFY(qAbs(2 * line->x() + line->width() - AboutWindow::kWidth) <= 1);
    }
};

PRAMO_QTEST_MAIN(AboutWindowTest)
#include "tst_about_window.moc"
