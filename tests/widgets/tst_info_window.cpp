#include "qtest_main.h"

#include "helpers/dark_palette.h"
#include "helpers/store_fixture.h"
#include "helpers/test_window.h"

#include "controls/image_button.h"
#include "controls/readable_color.h"
#include "model/editable_collection_model.h"
#include "views/info_window.h"

#include <QComboBox>
#include <QDir>
#include <QTextBlock>
#include <QTextEdit>

namespace {

struct Line {
    QString text;
    QColor colour;
};
using Lines = QList<Line>;

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// The lines of the view; a line whose characters are not all of one colour reads as invalid.
Lines linesOf(const QTextEdit &view)
{
    // A block without fragments, such as an empty line, keeps the invalid colour and so matches
    // none of the expected lines, which have a valid one.
    Lines lines;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        QColor colour;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QColor c = it.fragment().charFormat().foreground().color();
            colour = !colour.isValid() || colour == c ? c : QColor();
        }
        lines.append({block.text(), colour});
    }
    return lines;
}

// Sizes come first because the loop indexes both lists by the actual size. A failed QCOMPARE
// returns from this helper only, so the caller runs on with the test already marked as failed.
void compareLines(const Lines &actual, const Lines &expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        QCOMPARE(actual[i].text, expected[i].text);
        QCOMPARE(actual[i].colour, expected[i].colour);
    }
}

// The block above the font part, in display order; callers append the font lines with <<. The
// total is a parameter of its own because a node of an unknown kind counts in it but in no other
// line.
Lines counterLines(int nodes, int plain, int formatted, int images, int withoutData)
{
    return {
        {QStringLiteral("Количество узлов - %1").arg(nodes), kRed},
        {QStringLiteral("Из них: - "), kBlue},
        {QStringLiteral("Простой текст - %1").arg(plain), kBlue},
        {QStringLiteral("Форм. текст - %1").arg(formatted), kBlue},
        {QStringLiteral("Изображений - %1").arg(images), kBlue},
        {QStringLiteral("Узлов не имеющих данных - %1").arg(withoutData), kBlue},
        {QStringLiteral("Установленный шрифт: - "), kRed},
    };
}

const Line kNoFont{QStringLiteral("Шрифт не установлен"), kRed};

// The window over a model built straight from a tree file, with no collection on disk.
struct ModelFixture {
    EditableCollectionModel model;
    QWidget owner;
};

} // namespace

// Lets Lines be a column type of the test data, which is stored by meta type. The macro
// specialises a Qt template and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Lines)

class InfoWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The counters over every node, each line with its text and its colour.
    void countsTheTree_data()
    {
        QTest::addColumn<QByteArray>("treeFile");
        QTest::addColumn<Lines>("expected");
        QTest::newRow("empty tree") << QByteArray() << (counterLines(0, 0, 0, 0, 0) << kNoFont);
        // The node б1 has the mark MS@ with no text after it and still counts as plain text, so
        // only the three sections are without data: 2 + 3 = 5.
        QTest::newRow("three sections, two plain texts")
            << QByteArray("R|0|А|0|\r\nP|1|а1|2|MS@MSaaaa\r\nR|0|Б|0|\r\nP|1|б1|2|MS@\r\nR|0|В|0|\r\n")
            << (counterLines(5, 2, 0, 0, 3) << kNoFont);
        // Deep nodes count too; a record of an unknown kind is data of no kind.
        QTest::newRow("every kind, deep, unknown kind")
            << QByteArray("R|0|А|0|\r\nP|1|а|1|\r\nP|2|б|1|\r\nP|3|в|3|MR@MRbbbb\r\nP|3|г|4|IM@\r\n"
                          "P|3|д|4|IM@IMcccc\r\nP|2|е|2|XX@XXdddd\r\nP|1|ж|2|MS@\r\n")
            << (counterLines(8, 1, 1, 2, 3) << kNoFont);
    }
    void countsTheTree()
    {
        QFETCH(QByteArray, treeFile);
        QFETCH(Lines, expected);
        ModelFixture f;
        // Loading no bytes may report an error; the window must show zeros even then. Any other
        // row has to load.
        QVERIFY(f.model.load(treeFile).ok() || treeFile.isEmpty());
        // Declared after the fixture, so the window is destroyed before the model and owner it was
        // given. The std::nullopt is the missing font behind the kNoFont line.
        const InfoWindow window(f.model, std::nullopt, f.owner);
        compareLines(linesOf(*window.view()), expected);
    }

    // More nodes than a 16-bit counter holds.
    void countsSeventyThousandNodes()
    {
        QByteArray treeFile;
        for (int section = 0; section < 7; ++section) {
            // One section and 9999 texts make 10000 nodes, seven times over 70000. A 16-bit
            // counter ends at 65535 and would wrap to 4464.
            treeFile += "R|0|Раздел|0|\r\n";
            for (int node = 0; node < 9999; ++node)
                treeFile += "P|1|Узел|2|MS@\r\n";
        }
        ModelFixture f;
        QVERIFY(f.model.load(treeFile).ok());
        const InfoWindow window(f.model, std::nullopt, f.owner);
        compareLines(linesOf(*window.view()), counterLines(70000, 69993, 0, 0, 7) << kNoFont);
    }

    // The font part shows the font the font dialog holds: none before its first use, then the
    // font it starts with (after a cancel) or the one confirmed in it, the colour line in the
    // font's own colour.
    void fontPartFollowsTheFontDialog_data()
    {
        QTest::addColumn<int>("fontPresses");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<Lines>("fontLines");
        QTest::newRow("never used") << 0 << false << Lines{kNoFont};
        QTest::newRow("cancelled") << 1 << false
                                   << Lines{{QStringLiteral("Имя шрифта - Arial"), kBlue},
                                            {QStringLiteral("Размер шрифта - 10"), kBlue},
                                            {QStringLiteral("Цвет шрифта - "), QColor(Qt::black)},
                                            {QStringLiteral("Стиль шрифта - 0"), kBlue}};
        QTest::newRow("bold and italic") << 1 << true
                                         << Lines{{QStringLiteral("Имя шрифта - Liberation Mono"), kBlue},
                                                  {QStringLiteral("Размер шрифта - 14"), kBlue},
                                                  {QStringLiteral("Цвет шрифта - "), QColor(0, 128, 64)},
                                                  {QStringLiteral("Стиль шрифта - 3"), kBlue}};
    }
    void fontPartFollowsTheFontDialog()
    {
        QFETCH(int, fontPresses);
        QFETCH(bool, confirmed);
        QFETCH(Lines, fontLines);
        StoreFixture f;
        const QString folder = f.makeCollection(QStringLiteral("Дом"), "R|0|Раздел|0|\r\nP|1|Текст|1|\r\n");
        f.open(folder);
        f.select(QStringLiteral("0/0"));
        bars().dataKindBox->setCurrentIndex(int(DataKind::PlainText));
        setNodeData();
        FontChoice chosen{QFont(QStringLiteral("Liberation Mono"), 14), QColor(0, 128, 64)};
        chosen.font.setBold(true);
        chosen.font.setItalic(true);
        for (int i = 0; i < fontPresses; ++i) {
            f.dialogs.answer(confirmed ? QVariant::fromValue(chosen) : QVariant());
            QTest::mouseClick(bars().fontButton->visiblePicture(), Qt::LeftButton);
        }

        QTest::mouseClick(bars().infoButton->visiblePicture(), Qt::LeftButton);
        const QList<InfoWindow *> windows = f.window->findChildren<InfoWindow *>();
        QCOMPARE(windows.size(), 1);
        // The title names the collection only: the window says where it lies, in full.
        const Lines folderLine{{QStringLiteral("Папка сборника - ") + QDir::toNativeSeparators(folder), kRed}};
        compareLines(linesOf(*windows[0]->view()), folderLine + counterLines(2, 1, 0, 0, 1) << fontLines);
    }

    // On a dark page every line reads: the window's red and blue are lightened only as far as
    // needed and keep their hue, and the font's colour stays as its sample, on a ground it stands
    // out from.
    void linesReadOnADarkPage()
    {
        const DarkPalette dark;
        ModelFixture f;
        QVERIFY(f.model.load("R|0|А|0|\r\nP|1|а|2|MS@MSaaaa\r\n").ok());
        const QColor fontColour(Qt::black);
        const InfoWindow window(f.model, FontChoice{QFont(QStringLiteral("Arial"), 10), fontColour}, f.owner);
        const QColor page = window.view()->palette().color(QPalette::Base);
        QCOMPARE(page, DarkPalette::palette().color(QPalette::Base));
        const QList<QColor> meant = {kRed, kBlue, kBlue, kBlue, kBlue, kBlue, kRed, kBlue, kBlue, QColor(), kBlue};
        int row = 0;
        for (QTextBlock block = window.view()->document()->begin(); block.isValid(); block = block.next(), ++row) {
            QVERIFY(row < meant.size());
            const QTextCharFormat format = block.begin().fragment().charFormat();
            const QColor shown = format.foreground().color();
            const QString line = block.text();
            if (!meant[row].isValid()) {
                QCOMPARE(shown, fontColour);
                QVERIFY2(contrastRatio(format.background().color(), fontColour) >= kLeastContrast, qPrintable(line));
                continue;
            }
            QVERIFY2(contrastRatio(shown, page) >= kLeastContrast, qPrintable(line + QLatin1Char(' ') + shown.name()));
            QVERIFY2(qAbs(shown.hsvHue() - meant[row].hsvHue()) <= 2, qPrintable(line));
            // No lighter than it has to be.
            QVERIFY2(contrastRatio(shown.darker(110), page) < kLeastContrast || shown == meant[row],
                     qPrintable(line + QLatin1Char(' ') + shown.name()));
        }
        QCOMPARE(row, meant.size());
    }

    // Each press opens one more window beside the main window, with its icon; without a tree
    // nothing opens.
    void opensANewWindowOnEveryPress()
    {
        StoreFixture f;
        QTest::mouseClick(bars().infoButton->visiblePicture(), Qt::LeftButton);
        QVERIFY(f.window->findChildren<InfoWindow *>().isEmpty());

        f.open(f.makeCollection(QStringLiteral("Дом"), "R|0|Раздел|0|\r\n"));
        f.window->move(60, 30);
        for (int press = 1; press <= 2; ++press) {
            QTest::mouseClick(bars().infoButton->visiblePicture(), Qt::LeftButton);
            const QList<InfoWindow *> windows = f.window->findChildren<InfoWindow *>();
            QCOMPARE(windows.size(), press);
            InfoWindow *window = windows.back();
            QVERIFY(window->isVisible());
            QCOMPARE(window->windowTitle(), QStringLiteral("Сведения о сборнике"));
            QCOMPARE(window->windowIcon().cacheKey(), f.window->windowIcon().cacheKey());
            QVERIFY(!window->frameGeometry().intersects(f.window->frameGeometry()));
            QCOMPARE(window->y(), f.window->frameGeometry().top());
            QCOMPARE(window->size(), QSize(430, 430));
            QVERIFY(window->view()->isReadOnly());
            QCOMPARE(window->view()->geometry(), QRect(1, 1, 420, 420));
            window->resize(300, 500);
            QCOMPARE(window->view()->geometry(), QRect(1, 1, 290, 490));
        }

        f.window->collectionCommands().returnToCollectionList();
        QTest::mouseClick(bars().infoButton->visiblePicture(), Qt::LeftButton);
        QCOMPARE(f.window->findChildren<InfoWindow *>().size(), 2);
    }
};

// The moc output is included after the class because a Q_OBJECT class defined in a source file has
// no header to generate it from.
PRAMO_QTEST_MAIN(InfoWindowTest)
#include "tst_info_window.moc"
