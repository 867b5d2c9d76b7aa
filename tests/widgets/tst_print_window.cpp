#include "qtest_main.h"

#include "helpers/print_server.h"
#include "helpers/kinds_tree.h"
#include "helpers/store_fixture.h"
#include "helpers/test_window.h"

#include "controls/image_button.h"
#include "model/file_error_text.h"
#include "platform/cups/cups_printer_service.h"
#include "platform/lazy_printer_service.h"
#include "print/print_window.h"
#include "texts/texts.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTemporaryFile>
#include <QTextEdit>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace kinds;

// The queues of the private service: Q is the default, R takes no jobs, S is stopped and T is a
// raw queue.
const QString kOtherQueue = QStringLiteral("P");
const QString kDefaultQueue = QStringLiteral("Q");
const QString kRefusingQueue = QStringLiteral("R");
const QString kStoppedQueue = QStringLiteral("S");
const QString kRawQueue = QStringLiteral("T");
const QStringList kAllQueues = {kOtherQueue, kDefaultQueue, kRefusingQueue, kStoppedQueue, kRawQueue};

// The real service, with every call that carries a job counted on the way.
class CountingPrinterService : public PrinterService {
public:
    explicit CountingPrinterService(QString server = {}) : m_real(std::move(server)) {}
    bool available() override { return m_real.available(); }
    QStringList printerNames() override { return m_real.printerNames(); }
    QString defaultPrinter() override { return m_real.defaultPrinter(); }
    std::vector<PaperSize> paperSizes(const QString &printer) override { return m_real.paperSizes(printer); }
    QString defaultPaper(const QString &printer) override { return m_real.defaultPaper(printer); }
    PrinterStatus printerStatus(const QString &printer) override { return m_real.printerStatus(printer); }
    bool checkJob(const PrintJobSettings &settings, const QString &format) override
    {
        return m_real.checkJob(settings, format);
    }
    bool beginJob(const PrintJobSettings &settings, const QString &title, const QString &format) override
    {
        ++begins;
        return m_real.beginJob(settings, title, format);
    }
    bool writeBlock(const QByteArray &block) override
    {
        blocks << int(block.size());
        return m_real.writeBlock(block);
    }
    bool endJob() override
    {
        ++ends;
        return m_real.endJob();
    }
    QString errorText() const override { return m_real.errorText(); }
    int errorNumber() const override { return m_real.errorNumber(); }

    int begins = 0;
    int ends = 0;
    QList<int> blocks;

private:
    CupsPrinterService m_real;
};

// A print service on a local socket that takes every connection, reads the request and hangs up:
// a service lost in the middle of a job. It names one printer with one paper size itself.
class HangingUpService : public CupsPrinterService {
public:
    explicit HangingUpService(const QString &socketPath) : CupsPrinterService(socketPath), m_path(socketPath)
    {
        m_listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(socketPath);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        if (::bind(m_listening, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(m_listening, 8) != 0)
            qFatal("no socket for the test's print service");
        m_thread = std::thread([this] {
            for (;;) {
                const int client = ::accept(m_listening, nullptr, nullptr);
                if (client < 0)
                    return;
                // Until the first bytes of a request, or the client's own hang-up.
                char buffer[256];
                while (::recv(client, buffer, sizeof buffer, MSG_DONTWAIT) < 0 && errno == EAGAIN && !m_stop)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ::close(client);
            }
        });
    }
    ~HangingUpService() override
    {
        m_stop = true;
        ::shutdown(m_listening, SHUT_RDWR);
        m_thread.join();
        ::close(m_listening);
        QFile::remove(m_path);
    }
    QStringList printerNames() override { return {kDefaultQueue}; }
    QString defaultPrinter() override { return kDefaultQueue; }
    std::vector<PaperSize> paperSizes(const QString &) override
    {
        return {{QStringLiteral("iso_a4_210x297mm"), QStringLiteral("A4"), QSizeF(210, 297)}};
    }
    QString defaultPaper(const QString &) override { return QStringLiteral("iso_a4_210x297mm"); }

private:
    QString m_path;
    int m_listening = -1;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// A collection with one node of each kind, the given node shown.
void showNode(StoreFixture &f, const QString &rows, DataKind kind)
{
    f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
    setKind(f, rows, kind);
}

// Whether the process has mapped the file, that is, loaded it as a library.
bool isLoaded(const QString &path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QFile::encodeName(path));
}

// A word as the PDF shows it: its page, from 1, and its box in points from the page's top-left.
struct PdfWord {
    int page = 0;
    QRectF box;
    QString text;
};

QByteArray runTool(const QString &tool, const QStringList &arguments, const QByteArray &input)
{
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForStarted())
        return {};
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(20000);
    return p.readAllStandardOutput();
}

// The words of a PDF file in reading order, by pdftotext of poppler.
QList<PdfWord> pdfWords(const QByteArray &pdf)
{
    const QString html = QString::fromUtf8(
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-"), QStringLiteral("-")}, pdf));
    QList<PdfWord> words;
    int page = 0;
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (QRegularExpressionMatchIterator it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.append({page, QRectF(from, to), m.captured(5)});
    }
    return words;
}

// The font names of a PDF file, by pdffonts of poppler.
QString pdfFonts(const QByteArray &pdf)
{
    QTemporaryFile file;
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
        return {};
    return QString::fromUtf8(runTool(QStringLiteral("pdffonts"), {file.fileName()}, {}));
}

// The colour the text of a PDF file's first page is drawn in: the darkest pixel of its upper
// half, away from the page's number in black at its foot, rendered by pdftoppm of poppler large
// enough for a letter's stem to cover whole pixels.
QColor pdfTextColour(const QByteArray &pdf)
{
    QTemporaryDir folder;
    const QString root = folder.filePath(QStringLiteral("page"));
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"), QStringLiteral("150"),
             QStringLiteral("-"), root},
            pdf);
    const QImage page(root + QStringLiteral(".png"));
    if (page.isNull())
        return {};
    QColor darkest;
    for (int y = 0; y < page.height() / 2; ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (!darkest.isValid() || c.lightness() < darkest.lightness())
                darkest = c;
        }
    return darkest;
}

QString optionValue(const QStringList &options, const QString &name)
{
    for (const QString &o : options)
        if (o.startsWith(name + QLatin1Char('=')))
            return o.mid(name.size() + 1);
    return {};
}

} // namespace

class PrintWindowTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<PrintServer> m_server;

    bool serverUp() const { return m_server && m_server->isRunning(); }
#define REQUIRE_SERVER()                                                                           \
    if (!serverUp())                                                                               \
        QSKIP(qPrintable(QStringLiteral("no private print service: ") + m_server->whyNotRunning()));

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<PrintServer>();
        if (!serverUp())
            return;
        QVERIFY(m_server->addQueue(kOtherQueue));
        QVERIFY(m_server->addQueue(kDefaultQueue));
        QVERIFY(m_server->makeDefault(kDefaultQueue));
        QVERIFY(m_server->addQueue(kRefusingQueue));
        QVERIFY(m_server->refuseJobs(kRefusingQueue, QStringLiteral("closed for the test")));
        QVERIFY(m_server->addQueue(kStoppedQueue));
        QVERIFY(m_server->stopPrinter(kStoppedQueue, QStringLiteral("paused for the test")));
        QVERIFY(m_server->addRawQueue(kRawQueue));
    }
    void cleanupTestCase() { m_server.reset(); }

    // The printers and the default printer's paper sizes come from the service, the defaults
    // picked; copies and orientation start as "1" and "Портрет".
    void choicesComeFromTheService()
    {
        REQUIRE_SERVER();
        StoreFixture f;
        showNode(f, kPlain, DataKind::PlainText);
        CountingPrinterService service;
        PrintWindow w(workspace(), f.dialogs, service, mainWindow());
        QVERIFY(w.serviceLine()->isHidden());
        QStringList printers;
        for (int i = 0; i < w.printerChoice()->count(); ++i)
            printers << w.printerChoice()->itemText(i);
        QCOMPARE(printers, kAllQueues);
        QCOMPARE(w.printerChoice()->currentText(), kDefaultQueue);
        QCOMPARE(w.paperChoice()->count(), 2);
        QCOMPARE(w.paperChoice()->currentText(), QStringLiteral("A4"));
        QCOMPARE(w.paperChoice()->itemText(1), QStringLiteral("Letter"));
        QCOMPARE(w.copiesField()->text(), QStringLiteral("1"));
        QVERIFY(w.portraitChoice()->isChecked());
        QVERIFY(!w.landscapeChoice()->isChecked());
        QCOMPARE(w.windowTitle(), QStringLiteral("Параметры печати"));
        QCOMPARE(w.size(), QSize(400, 230));
        QCOMPARE(w.printerChoice()->geometry().right(), 400 - 16 + 5 + 2 - 1);
        QVERIFY(!w.frameGeometry().intersects(mainWindow()->frameGeometry()));
        QCOMPARE(w.y(), mainWindow()->frameGeometry().top());
        QVERIFY(w.startButton()->geometry().bottom() < 230);
        QCOMPARE(w.previewButton()->text(), QStringLiteral("Просмотр"));
        QCOMPARE(w.previewButton()->y(), w.startButton()->y());
        QVERIFY(w.previewButton()->x() > w.startButton()->geometry().right());
        QVERIFY(w.previewButton()->isEnabled());
    }

    // The paper list follows the printer chosen. A raw queue names no sizes: the list is empty
    // and closed, and there are no pages of ours to preview.
    void paperFollowsThePrinter()
    {
        REQUIRE_SERVER();
        StoreFixture f;
        showNode(f, kPlain, DataKind::PlainText);
        CountingPrinterService service;
        PrintWindow w(workspace(), f.dialogs, service, mainWindow());
        w.paperChoice()->setCurrentIndex(1);
        w.printerChoice()->setCurrentText(kRawQueue);
        QCOMPARE(w.paperChoice()->count(), 0);
        QVERIFY(!w.paperChoice()->isEnabled());
        QVERIFY(!w.previewButton()->isEnabled());
        w.printerChoice()->setCurrentText(kOtherQueue);
        QCOMPARE(w.paperChoice()->count(), 2);
        QCOMPARE(w.paperChoice()->currentText(), QStringLiteral("A4")); // the printer's default again
        QVERIFY(w.paperChoice()->isEnabled());
        QVERIFY(w.previewButton()->isEnabled());
    }

    // To a raw queue a plain text goes as one job of its UTF-8 bytes, in blocks of 256 and the
    // rest, and arrives exactly; an empty text is one job with no data.
    void plainTextArrivesInBlocks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("blocks");
        QTest::newRow("600 bytes") << QString(600, QLatin1Char('x')) << QList<int>{256, 256, 88};
        QTest::newRow("two-byte letters and line breaks")
            << QStringLiteral("строка\n").repeated(46) + QStringLiteral("ы") << QList<int>{256, 256, 88};
        QTest::newRow("exactly one block") << QString(256, QLatin1Char('y')) << QList<int>{256};
        QTest::newRow("empty") << QString() << QList<int>{};
    }
    void plainTextArrivesInBlocks()
    {
        REQUIRE_SERVER();
        QFETCH(QString, text);
        QFETCH(QList<int>, blocks);
        StoreFixture f;
        showNode(f, kPlain, DataKind::PlainText);
        workspace().plainViewer()->setPlainText(text);
        CountingPrinterService service;
        PrintWindow w(workspace(), f.dialogs, service, mainWindow());
        w.printerChoice()->setCurrentText(kRawQueue);
        const int before = m_server->lastJobId();
        QTest::mouseClick(w.startButton(), Qt::LeftButton);
        QCOMPARE(f.dialogs.messages(), QStringList());
        QCOMPARE(service.begins, 1);
        QCOMPARE(service.blocks, blocks);
        QCOMPARE(service.ends, 1);
        QCOMPARE(m_server->lastJobId(), before + 1);
        if (text.isEmpty()) {
            // The service ends a job without a document at once, and no printer sees it.
            QCOMPARE(m_server->jobState(before + 1), QStringLiteral("aborted"));
            return;
        }
        const std::optional<PrintServer::Job> job = m_server->capturedJob(before + 1);
        QVERIFY(job);
        QCOMPARE(job->data, text.toUtf8());
        QCOMPARE(job->format, QStringLiteral("text/plain"));
    }

    // The chosen copies, orientation and paper reach the job. Plain text and formatted text alike
    // arrive as a printable document laid out by Qt's print support, the formatted one with its
    // formatting; to a raw queue a plain text goes as it is, with no paper asked for.
    void choicesReachTheJob_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("copies");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("paper");
        QTest::addColumn<QString>("media");
        QTest::addColumn<QSize>("pageBox"); // of the document, in points; none for a raw job
        // Qt's print support lays the page out turned itself, and asks for the paper by the
        // printer's own name.
        QTest::newRow("MS one portrait A4") << kPlain << kOtherQueue << "1" << false << 0 << "A4" << QSize(595, 842);
        QTest::newRow("MS three landscape Letter")
            << kPlain << kOtherQueue << "3" << true << 1 << "Letter" << QSize(792, 612);
        QTest::newRow("MR one portrait A4") << kRich << kOtherQueue << "1" << false << 0 << "A4" << QSize(595, 842);
        QTest::newRow("MR three landscape Letter")
            << kRich << kOtherQueue << "3" << true << 1 << "Letter" << QSize(792, 612);
        QTest::newRow("MS raw three landscape") << kPlain << kRawQueue << "3" << true << -1 << "" << QSize();
    }
    void choicesReachTheJob()
    {
        REQUIRE_SERVER();
        QFETCH(QString, rows);
        QFETCH(QString, printer);
        QFETCH(QString, copies);
        QFETCH(bool, landscape);
        QFETCH(int, paper);
        QFETCH(QString, media);
        QFETCH(QSize, pageBox);
        StoreFixture f;
        const bool rich = rows == kRich;
        showNode(f, rows, rich ? DataKind::FormattedText : DataKind::PlainText);
        if (rich)
            workspace().richViewer()->setHtml(QStringLiteral("<p><b>жирный</b> и <i>наклонный</i></p>"));
        else
            workspace().plainViewer()->setPlainText(QStringLiteral("текст"));
        CountingPrinterService service;
        PrintWindow w(workspace(), f.dialogs, service, mainWindow());
        w.printerChoice()->setCurrentText(printer);
        w.paperChoice()->setCurrentIndex(paper);
        w.copiesField()->setText(copies);
        (landscape ? w.landscapeChoice() : w.portraitChoice())->setChecked(true);
        const int before = m_server->lastJobId();
        QTest::mouseClick(w.startButton(), Qt::LeftButton);
        QCOMPARE(f.dialogs.messages(), QStringList());
        QCOMPARE(m_server->lastJobId(), before + 1);
        const std::optional<PrintServer::Job> job = m_server->capturedJob(before + 1);
        QVERIFY(job);
        QCOMPARE(job->copies, copies.toInt());
        QCOMPARE(optionValue(job->options, QStringLiteral("media")), media);
        if (!pageBox.isValid()) {
            QCOMPARE(optionValue(job->options, QStringLiteral("orientation-requested")),
                     landscape ? QStringLiteral("4") : QStringLiteral("3"));
            QCOMPARE(job->data, QByteArray("текст"));
            return;
        }
        QCOMPARE(service.begins, 0); // Qt's print support sends it, not the raw path
        QVERIFY2(job->data.startsWith("%PDF-"), job->data.left(16).constData());
        const QRegularExpression box(QStringLiteral(R"(/MediaBox \[\s*[\d.]+ [\d.]+ ([\d.]+) ([\d.]+)\s*\])"));
        const QRegularExpressionMatch m = box.match(QString::fromLatin1(job->data));
        QVERIFY(m.hasMatch());
        QCOMPARE(QSize(qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble())), pageBox);
        if (rich) {
            // The bold and the italic words keep their faces.
            QVERIFY(job->data.contains("Bold"));
            QVERIFY(job->data.contains("Italic"));
        } else {
            QCOMPARE(pdfWords(job->data).value(0).text, QStringLiteral("текст"));
        }
    }

    // A plain text is laid out as a formatted one is: in the node's font, within margins on
    // every side, over as many pages as it needs, each line broken between words, and in the
    // node's colour unless that would not read on paper.
    void plainTextIsLaidOutInTheNodesFont_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("onPaper");
        QTest::newRow("dark red") << QColor(128, 0, 0) << QColor(128, 0, 0);
        QTest::newRow("light grey for a dark screen") << QColor(230, 230, 230) << QColor(Qt::black);
    }
    void plainTextIsLaidOutInTheNodesFont()
    {
        REQUIRE_SERVER();
        QFETCH(QColor, colour);
        QFETCH(QColor, onPaper);
        StoreFixture f;
        showNode(f, kPlain, DataKind::PlainText);
        QPlainTextEdit *viewer = workspace().plainViewer();
        viewer->setFont(QFont(QStringLiteral("Liberation Serif"), 14));
        QPalette pal = viewer->palette();
        pal.setColor(QPalette::Text, colour);
        viewer->setPalette(pal);
        // Long words in long lines, enough for two pages, and a line of its own.
        const QString word = QStringLiteral("данные");
        const QString text = (word + QLatin1Char(' ')).repeated(600).trimmed() + QStringLiteral("\nконец");
        viewer->setPlainText(text);
        CountingPrinterService service;
        PrintWindow w(workspace(), f.dialogs, service, mainWindow());
        const int before = m_server->lastJobId();
        QTest::mouseClick(w.startButton(), Qt::LeftButton);
        QCOMPARE(f.dialogs.messages(), QStringList());
        QCOMPARE(service.begins, 0);
        const std::optional<PrintServer::Job> job = m_server->capturedJob(before + 1);
        QVERIFY(job);
        QCOMPARE(job->format, QStringLiteral("application/pdf"));
        QVERIFY2(pdfFonts(job->data).contains(QStringLiteral("LiberationSerif")), qPrintable(pdfFonts(job->data)));

        QList<PdfWord> words = pdfWords(job->data);
        // Each page's number, which Qt's layout puts at its foot.
        const qsizetype numbers = words.removeIf([](const PdfWord &w) { return w.text == QString::number(w.page); });
        QCOMPARE(words.size(), 601);
        QSet<int> pages;
        QMap<std::pair<int, int>, int> wordsOnLine; // (page, line top) -> words
        for (const PdfWord &w : words) {
            QVERIFY2(w.text == word || (&w == &words.back() && w.text == QStringLiteral("конец")), qPrintable(w.text));
            // 2 cm of A4's 595 x 842 points kept free on every side, give or take a point.
            QVERIFY2(w.box.left() > 55 && w.box.right() < 595 - 55, qPrintable(w.text));
            QVERIFY2(w.box.top() > 55 && w.box.bottom() < 842 - 55, qPrintable(w.text));
            pages << w.page;
            ++wordsOnLine[{w.page, qRound(w.box.top())}];
        }
        QVERIFY(pages.size() >= 2);
        QCOMPARE(numbers, pages.size());
        // Lines filled with as many words as fit, not one a line.
        QVERIFY(wordsOnLine.first() >= 5);
        const QColor shown = pdfTextColour(job->data);
        QVERIFY2(qAbs(shown.red() - onPaper.red()) + qAbs(shown.green() - onPaper.green())
                         + qAbs(shown.blue() - onPaper.blue())
                     <= 12,
                 qPrintable(shown.name()));
    }

    // "Старт" on a picture node says pictures are not printed and sends nothing.
    void pictureNodeSendsNothing()
    {
        REQUIRE_SERVER();
        StoreFixture f;
        showNode(f, kPictures, DataKind::Images);
        CountingPrinterService service;
        PrintWindow w(workspace(), f.dialogs, service, mainWindow());
        const int before = m_server->lastJobId();
        QTest::mouseClick(w.startButton(), Qt::LeftButton);
        QCOMPARE(f.dialogs.messages(), QStringList{tx(Txt::print_pictures_not_printed)});
        QCOMPARE(service.begins, 0);
        QCOMPARE(m_server->lastJobId(), before);
    }

    // What stops a print says why, and nothing is printed: copies that are not a whole number
    // (checked before the node's kind) or fewer than one, and a queue that refuses jobs, with the
    // service's words.
    void refusalsAreShown_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("copies");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("serviceWords");
        QTest::newRow("copies not a number") << kPlain << kDefaultQueue << "два"
                                             << tx(Txt::print_copies_not_number).arg(QStringLiteral("два")) << "";
        QTest::newRow("copies not a number on pictures")
            << kPictures << kDefaultQueue << "1.5" << tx(Txt::print_copies_not_number).arg(QStringLiteral("1.5"))
            << "";
        QTest::newRow("no copies") << kPlain << kDefaultQueue << "0" << tx(Txt::print_copies_below_one) << "";
        QTest::newRow("fewer than none to a raw queue")
            << kPlain << kRawQueue << "-2" << tx(Txt::print_copies_below_one) << "";
        // Qt's print support says nothing of a refusal, so the queue's state is asked first and
        // its reason shown.
        QTest::newRow("queue refuses MS") << kPlain << kRefusingQueue << "1" << tx(Txt::print_refused)
                                          << "closed for the test";
        QTest::newRow("queue refuses MR") << kRich << kRefusingQueue << "1" << tx(Txt::print_refused)
                                          << "closed for the test";
    }
    void refusalsAreShown()
    {
        REQUIRE_SERVER();
        QFETCH(QString, rows);
        QFETCH(QString, printer);
        QFETCH(QString, copies);
        QFETCH(QString, message);
        QFETCH(QString, serviceWords);
        StoreFixture f;
        const DataKind kind = rows == kPictures ? DataKind::Images
                            : rows == kRich    ? DataKind::FormattedText
                                               : DataKind::PlainText;
        showNode(f, rows, kind);
        if (kind == DataKind::PlainText)
            workspace().plainViewer()->setPlainText(QStringLiteral("текст"));
        if (kind == DataKind::FormattedText)
            workspace().richViewer()->setPlainText(QStringLiteral("текст"));
        CountingPrinterService service;
        PrintWindow w(workspace(), f.dialogs, service, mainWindow());
        w.printerChoice()->setCurrentText(printer);
        w.copiesField()->setText(copies);
        const int before = m_server->lastJobId();
        QTest::mouseClick(w.startButton(), Qt::LeftButton);
        const QStringList shown = f.dialogs.messages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith(message), qPrintable(shown[0]));
        QVERIFY2(shown[0].contains(serviceWords), qPrintable(shown[0]));
        QVERIFY(service.blocks.isEmpty());
        QCOMPARE(m_server->lastJobId(), before);
    }

    // A job sent to a stopped printer waits in its queue, and the window says so, whichever way
    // the text went.
    void stoppedPrinterIsSaid_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::newRow("MS") << kPlain;
        QTest::newRow("MR") << kRich;
    }
    void stoppedPrinterIsSaid()
    {
        REQUIRE_SERVER();
        QFETCH(QString, rows);
        StoreFixture f;
        const bool rich = rows == kRich;
        showNode(f, rows, rich ? DataKind::FormattedText : DataKind::PlainText);
        if (rich)
            workspace().richViewer()->setPlainText(QStringLiteral("текст"));
        else
            workspace().plainViewer()->setPlainText(QStringLiteral("текст"));
        CountingPrinterService service;
        PrintWindow w(workspace(), f.dialogs, service, mainWindow());
        w.printerChoice()->setCurrentText(kStoppedQueue);
        const int before = m_server->lastJobId();
        QTest::mouseClick(w.startButton(), Qt::LeftButton);
        QCOMPARE(f.dialogs.messages(), QStringList{QStringLiteral("Принтер остановлен: задание ждёт в очереди")});
        QCOMPARE(m_server->lastJobId(), before + 1);
        QCOMPARE(m_server->jobState(before + 1), QStringLiteral("pending"));
        // A printer that prints says nothing.
        w.printerChoice()->setCurrentText(kOtherQueue);
        QTest::mouseClick(w.startButton(), Qt::LeftButton);
        QCOMPARE(f.dialogs.messages().size(), 1);
        QVERIFY(m_server->capturedJob(before + 2));
    }

    // "Просмотр" shows the pages "Старт" would print, in the choices made, and prints nothing;
    // on a picture node it says pictures are not printed.
    void previewShowsThePages_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("MS portrait") << kPlain << false;
        QTest::newRow("MR landscape") << kRich << true;
        QTest::newRow("pictures") << kPictures << false;
    }
    void previewShowsThePages()
    {
        REQUIRE_SERVER();
        QFETCH(QString, rows);
        QFETCH(bool, landscape);
        StoreFixture f;
        const DataKind kind = rows == kPictures ? DataKind::Images
                            : rows == kRich    ? DataKind::FormattedText
                                               : DataKind::PlainText;
        showNode(f, rows, kind);
        const QString text = QStringLiteral("строка\n").repeated(200);
        if (kind == DataKind::PlainText)
            workspace().plainViewer()->setPlainText(text);
        if (kind == DataKind::FormattedText)
            workspace().richViewer()->setPlainText(text);
        CountingPrinterService service;
        PrintWindow w(workspace(), f.dialogs, service, mainWindow());
        (landscape ? w.landscapeChoice() : w.portraitChoice())->setChecked(true);
        const int before = m_server->lastJobId();
        QTest::mouseClick(w.previewButton(), Qt::LeftButton);
        QCOMPARE(m_server->lastJobId(), before);
        QCOMPARE(service.begins, 0);
        if (kind == DataKind::Images) {
            QCOMPARE(f.dialogs.messages(), QStringList{tx(Txt::print_pictures_not_printed)});
            QVERIFY(!w.previewWindow());
            return;
        }
        QCOMPARE(f.dialogs.messages(), QStringList());
        QPrintPreviewDialog *preview = w.previewWindow();
        QVERIFY(preview);
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        QCOMPARE(preview->windowTitle(), tx(Txt::print_preview_caption));
        QCOMPARE(preview->printer()->printerName(), kDefaultQueue);
        QCOMPARE(preview->printer()->pageLayout().orientation(), landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        auto *pages = preview->findChild<QPrintPreviewWidget *>();
        QVERIFY(pages);
        // 200 lines take several pages, fewer upright than turned.
        QVERIFY2(pages->pageCount() >= (landscape ? 5 : 3), qPrintable(QString::number(pages->pageCount())));
        preview->close();
        QTRY_VERIFY(!w.previewWindow());
        QCOMPARE(m_server->lastJobId(), before);
    }

    // Printed from the preview, through Qt's print dialog, the pages go to the printer chosen,
    // and a stopped printer is said as after "Старт".
    void printedFromThePreview()
    {
        REQUIRE_SERVER();
        StoreFixture f;
        showNode(f, kPlain, DataKind::PlainText);
        workspace().plainViewer()->setPlainText(QStringLiteral("текст"));
        CountingPrinterService service;
        PrintWindow w(workspace(), f.dialogs, service, mainWindow());
        w.printerChoice()->setCurrentText(kStoppedQueue);
        QTest::mouseClick(w.previewButton(), Qt::LeftButton);
        QPrintPreviewDialog *preview = w.previewWindow();
        QVERIFY(preview);
        QAction *print = nullptr;
        for (QAction *action : preview->findChildren<QAction *>())
            if (action->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print"))
                print = action;
        QVERIFY(print);
        const int before = m_server->lastJobId();
        // Qt's print dialog, as the user confirms it.
        bool confirmed = false;
        QTimer::singleShot(0, this, [&confirmed] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                confirmed = true;
                dialog->accept();
            }
        });
        print->trigger();
        QVERIFY(confirmed);
        QCOMPARE(f.dialogs.messages(), QStringList{tx(Txt::print_printer_stopped)});
        QCOMPARE(m_server->lastJobId(), before + 1);
        QCOMPARE(m_server->jobState(before + 1), QStringLiteral("pending"));
    }

    // A connection to the service lost during the job is said in the interface's language, with
    // the cause; the C library's words ("Bad file descriptor") never reach the user.
    void lostConnectionIsSaidInOurWords_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::newRow("MS") << kPlain;
        QTest::newRow("MR") << kRich;
    }
    void lostConnectionIsSaidInOurWords()
    {
        QFETCH(QString, rows);
        StoreFixture f;
        const bool rich = rows == kRich;
        showNode(f, rows, rich ? DataKind::FormattedText : DataKind::PlainText);
        if (rich)
            workspace().richViewer()->setPlainText(QStringLiteral("текст"));
        else
            workspace().plainViewer()->setPlainText(QStringLiteral("текст"));
        HangingUpService service(f.root() + QStringLiteral("/hangs-up.sock"));
        PrintWindow w(workspace(), f.dialogs, service, mainWindow());
        QVERIFY(w.serviceLine()->isHidden());
        QTest::mouseClick(w.startButton(), Qt::LeftButton);
        const QStringList shown = f.dialogs.messages();
        QCOMPARE(shown.size(), 1);
        QVERIFY(service.errorNumber() != 0);
        QCOMPARE(shown[0], tx(Txt::print_connection_lost).arg(systemErrorText(service.errorNumber())));
        QVERIFY2(!shown[0].contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(shown[0]));
    }

    // Without a print service the window says so in its one line, and "Старт" says that no
    // printer is chosen.
    void noServiceIsSaidInOneLine()
    {
        StoreFixture f;
        showNode(f, kPlain, DataKind::PlainText);
        CountingPrinterService service(f.root() + QStringLiteral("/no-service.sock"));
        PrintWindow w(workspace(), f.dialogs, service, mainWindow());
        QCOMPARE(w.serviceLine()->text(), tx(Txt::print_no_service));
        QVERIFY(w.serviceLine()->isVisible());
        QCOMPARE(w.printerChoice()->count(), 0);
        QTest::mouseClick(w.startButton(), Qt::LeftButton);
        QCOMPARE(f.dialogs.messages(), QStringList{tx(Txt::print_no_printer_chosen)});
        QCOMPARE(service.begins, 0);
    }

    // The print service's module is loaded by the first call, not before, and the first file
    // of the list that loads serves; through it the window lists the queues.
    void moduleLoadsOnFirstCall()
    {
        REQUIRE_SERVER();
        StoreFixture f;
        showNode(f, kPlain, DataKind::PlainText);
        // A copy of its own, so that no other test has loaded it yet.
        const QString module = f.root() + QStringLiteral("/pramo-cups.so");
        QVERIFY(QFile::copy(QStringLiteral(PRAMO_CUPS_MODULE), module));
        LazyPrinterService service({f.root() + QStringLiteral("/none/pramo-cups.so"), module});
        QVERIFY(!isLoaded(module));
        PrintWindow w(workspace(), f.dialogs, service, mainWindow());
        QVERIFY(isLoaded(module));
        QVERIFY(w.serviceLine()->isHidden());
        QCOMPARE(w.printerChoice()->count(), kAllQueues.size());
        QCOMPARE(w.printerChoice()->currentText(), kDefaultQueue);
        QCOMPARE(w.paperChoice()->currentText(), QStringLiteral("A4"));
        QCOMPARE(service.printerNames(), kAllQueues);
    }

    // A module that is not there, is no library, or lies where anyone may write is not used:
    // every call fails, the window says that no service answers, and the error names the file.
    void unusableModuleMeansNoService_data()
    {
        // What lies at the module's path: nothing, a file that is no library, or the module.
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("anyoneMayWrite");
        QTest::addColumn<QString>("reason");
        // The loader's reason in the system's words, in whatever language they are.
        QTest::newRow("missing") << QStringLiteral("none") << false << QString::fromLocal8Bit(std::strerror(ENOENT));
        QTest::newRow("no library") << QStringLiteral("text") << false << QString();
        QTest::newRow("anyone may write") << QStringLiteral("module") << true << QStringLiteral("anyone may write");
    }
    void unusableModuleMeansNoService()
    {
        QFETCH(QString, file);
        QFETCH(bool, anyoneMayWrite);
        QFETCH(QString, reason);
        StoreFixture f;
        showNode(f, kPlain, DataKind::PlainText);
        const QString folder = f.root() + QStringLiteral("/modules");
        QVERIFY(QDir().mkpath(folder));
        const QString module = folder + QStringLiteral("/pramo-cups.so");
        if (file == QLatin1String("module")) {
            QVERIFY(QFile::copy(QStringLiteral(PRAMO_CUPS_MODULE), module));
        } else if (file == QLatin1String("text")) {
            QFile text(module);
            QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a library") > 0);
        }
        if (anyoneMayWrite)
            QVERIFY(QFile::setPermissions(folder, QFile::permissions(folder) | QFile::WriteOther));

        LazyPrinterService service({module});
        PrintWindow w(workspace(), f.dialogs, service, mainWindow());
        QCOMPARE(w.serviceLine()->text(), tx(Txt::print_no_service));
        QCOMPARE(w.printerChoice()->count(), 0);
        QTest::mouseClick(w.startButton(), Qt::LeftButton);
        QCOMPARE(f.dialogs.messages(), QStringList{tx(Txt::print_no_printer_chosen)});
        QVERIFY(!isLoaded(module));
        const PrintJobSettings job{kDefaultQueue, {}, 1, PageOrientation::Portrait};
        QVERIFY(!service.checkJob(job, QStringLiteral("application/pdf")));
        QVERIFY(!service.beginJob(job, QStringLiteral("Дом"), QStringLiteral("text/plain")));
        QVERIFY(!service.writeBlock("text"));
        QVERIFY(!service.endJob());
        QVERIFY(service.paperSizes(kDefaultQueue).empty());
        QVERIFY2(service.errorText().contains(module), qPrintable(service.errorText()));
        QVERIFY2(service.errorText().contains(reason), qPrintable(service.errorText()));
    }

    // PRINT makes the window only once a tree is shown, and only once; after a close it shows
    // the same window again.
    void printOpensOneWindow()
    {
        StoreFixture f;
        CommandHandler &commands = mainWindow()->commandHandler();
        QTest::mouseClick(bars().printButton->visiblePicture(), Qt::LeftButton);
        QVERIFY(!commands.printWindow());
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        QTest::mouseClick(bars().printButton->visiblePicture(), Qt::LeftButton);
        PrintWindow *first = commands.printWindow();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        first->close();
        QVERIFY(!first->isVisible());
        QTest::mouseClick(bars().printButton->visiblePicture(), Qt::LeftButton);
        QCOMPARE(commands.printWindow(), first);
        QVERIFY(first->isVisible());
    }
};

PRAMO_QTEST_MAIN(PrintWindowTest)
#include "tst_print_window.moc"
