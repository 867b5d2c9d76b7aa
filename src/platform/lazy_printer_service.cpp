/*
 * Forwards printing calls to a service made by a factory function in a separately loaded module.
 * The first call that needs the service makes service() load the module, once; the result, or the
 * text of the failure, is kept for later calls. Without a service the calls answer false, empty or
 * a default value. errorText() and errorNumber() only report and never start the loading.
 */
#include "platform/lazy_printer_service.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kModuleName = QStringLiteral("pramo-cups.so");
// Looked up by this exact name, and the cast to Factory is unchecked, so the module's function
// must keep both the name and the signature.
constexpr char kFactory[] = "pramoMakePrinterService3";
using Factory = PrinterService *(*)();

} // namespace

LazyPrinterService::LazyPrinterService(QStringList modulePaths) : m_module(std::move(modulePaths)) {}

LazyPrinterService::~LazyPrinterService() = default;

QStringList LazyPrinterService::printModulePaths(const QString &executableFolder)
{
    const QDir exe(executableFolder);
    // The module beside the executable is listed first. An absolute install folder is taken as it
    // stands; a relative one counts from the executable's folder, so "../lib" from /opt/x/bin
    // gives /opt/x/lib.
    return {QDir::cleanPath(exe.absoluteFilePath(kModuleName)),
            QDir::cleanPath(exe.absoluteFilePath(QStringLiteral(PRAMO_INSTALLED_MODULE_DIR "/") + kModuleName))};
}

QStringList LazyPrinterService::printModulePaths()
{
    return printModulePaths(QCoreApplication::applicationDirPath());
}

PrinterService *LazyPrinterService::service()
{
    if (m_loadTried)
        return m_service.get();
    // Set before the attempt, so a failed load is neither repeated nor logged again by later
    // calls.
    m_loadTried = true;
    if (const auto make = reinterpret_cast<Factory>(m_module.resolve(kFactory))) {
        // The object the factory returns belongs to m_service from here on.
        m_service.reset(make());
        return m_service.get();
    }
    m_loadError = QStringLiteral("The print service's module did not load: ") + m_module.errorText();
    qWarning().noquote() << m_loadError;
    return nullptr;
}

bool LazyPrinterService::available()
{
    PrinterService *s = service();
    return s && s->available();
}

QStringList LazyPrinterService::printerNames()
{
    PrinterService *s = service();
    return s ? s->printerNames() : QStringList();
}

QString LazyPrinterService::defaultPrinter()
{
    PrinterService *s = service();
    return s ? s->defaultPrinter() : QString();
}

std::vector<PaperSize> LazyPrinterService::paperSizes(const QString &printer)
{
    PrinterService *s = service();
    return s ? s->paperSizes(printer) : std::vector<PaperSize>();
}

QString LazyPrinterService::defaultPaper(const QString &printer)
{
    PrinterService *s = service();
    return s ? s->defaultPaper(printer) : QString();
}

PrinterStatus LazyPrinterService::printerStatus(const QString &printer)
{
    PrinterService *s = service();
    return s ? s->printerStatus(printer) : PrinterStatus();
}

bool LazyPrinterService::checkJob(const PrintJobSettings &settings, const QString &format)
{
    PrinterService *s = service();
    return s && s->checkJob(settings, format);
}

bool LazyPrinterService::beginJob(const PrintJobSettings &settings, const QString &title, const QString &format)
{
    PrinterService *s = service();
    return s && s->beginJob(settings, title, format);
}

bool LazyPrinterService::writeBlock(const QByteArray &block)
{
    PrinterService *s = service();
    return s && s->writeBlock(block);
}

bool LazyPrinterService::endJob()
{
    PrinterService *s = service();
    return s && s->endJob();
}

// Once a service exists its own error text is given, otherwise that of the failed load.
QString LazyPrinterService::errorText() const { return m_service ? m_service->errorText() : m_loadError; }

// A module that failed to load also gives 0, so only errorText() tells of that failure.
int LazyPrinterService::errorNumber() const { return m_service ? m_service->errorNumber() : 0; }
