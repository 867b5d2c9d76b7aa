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

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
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

// The queues of the private service: Q is the default, R takes no jobs.
const QString kOtherQueue = QStringLiteral("P");
const QString kDefaultQueue = QStringLiteral("Q");
const QString kRefusingQueue = QStringLiteral("R");

// The real service, with every call that carries a job counted on the way.
class CountingPrinterService : public PrinterService {
public:
    explicit CountingPrinterService(QString server = {}) : m_real(std::move(server)) {}
    bool available() override { return m_real.available(); }
    QStringList printerNames() override { return m_real.printerNames(); }
    QString defaultPrinter() override { return m_real.defaultPrinter(); }
    std::vector<PaperSize> paperSizes(const QString &printer) override { return m_real.paperSizes(printer); }
    QString defaultPaper(const QString &printer) override { return m_real.defaultPaper(printer); }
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
        PrintWindow w(workspace(), service, mainWindow());
        QVERIFY(w.serviceLine()->isHidden());
        QStringList printers;
        for (int i = 0; i < w.printerChoice()->count(); ++i)
            printers << w.printerChoice()->itemText(i);
        QCOMPARE(printers, QStringList({kOtherQueue, kDefaultQueue, kRefusingQueue}));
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
        QCOMPARE(w.pos(), mainWindow()->frameGeometry().topLeft() + QPoint(0, 40));
        QVERIFY(w.startButton()->geometry().bottom() < 230);
    }

    // A plain text goes as one job of its UTF-8 bytes, in blocks of 256 and the rest, and
    // arrives exactly; an empty text is one job with no data.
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
        PrintWindow w(workspace(), service, mainWindow());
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

    // The chosen copies, orientation and paper reach the job, plain text and formatted text
    // alike; a formatted text arrives as a printable document with its formatting.
    void choicesReachTheJob_data()
    {
        QTest::addColumn<bool>("rich");
        QTest::addColumn<QString>("copies");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("paper");
        QTest::addColumn<QString>("media");
        QTest::addColumn<QSize>("pageBox"); // of a formatted text's document, in points
        QTest::newRow("MS one portrait A4") << false << "1" << false << 0 << "iso_a4_210x297mm" << QSize();
        QTest::newRow("MS three landscape Letter") << false << "3" << true << 1 << "na_letter_8.5x11in" << QSize();
        // Qt's print support lays the page out turned itself, and asks for the paper by the
        // printer's own name.
        QTest::newRow("MR one portrait A4") << true << "1" << false << 0 << "A4" << QSize(595, 842);
        QTest::newRow("MR three landscape Letter") << true << "3" << true << 1 << "Letter" << QSize(792, 612);
    }
    void choicesReachTheJob()
    {
        REQUIRE_SERVER();
        QFETCH(bool, rich);
        QFETCH(QString, copies);
        QFETCH(bool, landscape);
        QFETCH(int, paper);
        QFETCH(QString, media);
        QFETCH(QSize, pageBox);
        StoreFixture f;
        showNode(f, rich ? kRich : kPlain, rich ? DataKind::FormattedText : DataKind::PlainText);
        if (rich)
            workspace().richViewer()->setHtml(QStringLiteral("<p><b>жирный</b> и <i>наклонный</i></p>"));
        else
            workspace().plainViewer()->setPlainText(QStringLiteral("текст"));
        CountingPrinterService service;
        PrintWindow w(workspace(), service, mainWindow());
        w.printerChoice()->setCurrentText(kOtherQueue);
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
        if (!rich) {
            QCOMPARE(optionValue(job->options, QStringLiteral("orientation-requested")),
                     landscape ? QStringLiteral("4") : QStringLiteral("3"));
            QCOMPARE(job->data, QByteArray("текст"));
            return;
        }
        QCOMPARE(service.begins, 0); // Qt's print support sends it, not the plain-text path
        QVERIFY2(job->data.startsWith("%PDF-"), job->data.left(16).constData());
        const QRegularExpression box(QStringLiteral(R"(/MediaBox \[\s*[\d.]+ [\d.]+ ([\d.]+) ([\d.]+)\s*\])"));
        const QRegularExpressionMatch m = box.match(QString::fromLatin1(job->data));
        QVERIFY(m.hasMatch());
        QCOMPARE(QSize(qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble())), pageBox);
        // The bold and the italic words keep their faces.
        QVERIFY(job->data.contains("Bold"));
        QVERIFY(job->data.contains("Italic"));
    }

    // "Старт" on a picture node says pictures are not printed and sends nothing.
    void pictureNodeSendsNothing()
    {
        REQUIRE_SERVER();
        StoreFixture f;
        showNode(f, kPictures, DataKind::Images);
        CountingPrinterService service;
        PrintWindow w(workspace(), service, mainWindow());
        const int before = m_server->lastJobId();
        QTest::mouseClick(w.startButton(), Qt::LeftButton);
        QCOMPARE(f.dialogs.messages(), QStringList{tx(Txt::print_pictures_not_printed)});
        QCOMPARE(service.begins, 0);
        QCOMPARE(m_server->lastJobId(), before);
    }

    // What stops a print says why, and nothing is printed: copies that are not a whole number
    // (checked before the node's kind), and a queue that refuses jobs, with the service's words.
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
        // Qt's print support says nothing of a refusal, so the queue's state is asked first and
        // its reason shown.
        QTest::newRow("queue refuses MS") << kPlain << kRefusingQueue << "1" << tx(Txt::print_refused)
                                          << "not accepting jobs";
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
        PrintWindow w(workspace(), service, mainWindow());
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
        PrintWindow w(workspace(), service, mainWindow());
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
        PrintWindow w(workspace(), service, mainWindow());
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
        PrintWindow w(workspace(), service, mainWindow());
        QVERIFY(isLoaded(module));
        QVERIFY(w.serviceLine()->isHidden());
        QCOMPARE(w.printerChoice()->count(), 3);
        QCOMPARE(w.printerChoice()->currentText(), kDefaultQueue);
        QCOMPARE(w.paperChoice()->currentText(), QStringLiteral("A4"));
        QCOMPARE(service.printerNames(), QStringList({kOtherQueue, kDefaultQueue, kRefusingQueue}));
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
        PrintWindow w(workspace(), service, mainWindow());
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
        QTest::mouseClick(bars().print->visiblePicture(), Qt::LeftButton);
        QVERIFY(!commands.printWindow());
        f.open(f.makeCollection(QStringLiteral("Дом"), kTree));
        QTest::mouseClick(bars().print->visiblePicture(), Qt::LeftButton);
        PrintWindow *first = commands.printWindow();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        first->close();
        QVERIFY(!first->isVisible());
        QTest::mouseClick(bars().print->visiblePicture(), Qt::LeftButton);
        QCOMPARE(commands.printWindow(), first);
        QVERIFY(first->isVisible());
    }
};

PRAMO_QTEST_MAIN(PrintWindowTest)
#include "tst_print_window.moc"
