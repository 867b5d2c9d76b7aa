#pragma once

#include "platform/printer_service.h"
#include "platform/program_module.h"

#include <memory>

// The print service of the module pramo-cups, loaded on the first call and then asked for every
// call, so that the program starts without libcups. The module makes its service through the C
// function pramoMakePrinterService3; its number changes with PrinterService, so a module built
// against another interface is not taken. When no module loads, available() is false, every other
// call fails, and errorText() names each file tried with the loader's reason.
class LazyPrinterService : public PrinterService {
public:
    // The module files tried in turn; the first that loads serves.
    explicit LazyPrinterService(QStringList modulePaths = printModulePaths());
    ~LazyPrinterService() override;

    // The module beside the executable (a build) and in the library folder of the install,
    // relative to the executable; never the current folder or a search path.
    static QStringList printModulePaths(const QString &executableFolder);
    static QStringList printModulePaths();

    bool available() override;
    QStringList printerNames() override;
    QString defaultPrinter() override;
    std::vector<PaperSize> paperSizes(const QString &printer) override;
    QString defaultPaper(const QString &printer) override;
    PrinterStatus printerStatus(const QString &printer) override;
    bool checkJob(const PrintJobSettings &settings, const QString &format) override;
    bool beginJob(const PrintJobSettings &settings, const QString &title, const QString &format) override;
    bool writeBlock(const QByteArray &block) override;
    bool endJob() override;
    QString errorText() const override;
    int errorNumber() const override;

private:
    // The module's service; none when it does not load. The module is loaded once.
    PrinterService *service();

    bool m_loadTried = false;
    QString m_loadError;
    // The library stays loaded while its service lives, and beyond: QLibrary never unloads it here.
    ProgramModule m_module;
    std::unique_ptr<PrinterService> m_service;
};
