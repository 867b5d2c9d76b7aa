#pragma once

#include "platform/printer_service.h"

typedef struct _http_s http_t;
typedef struct _ipp_s ipp_t;

// The print service through libcups. Every request goes over a connection of its own to the
// service the client library names (CUPS_SERVER, client.conf) or to the one given, opened with a
// short timeout, so that a missing or silent service costs the window no more than that.
class CupsPrinterService : public PrinterService {
public:
    // An empty server is the client library's default; another is a host name (on the client
    // library's port) or the path of a local socket.
    explicit CupsPrinterService(QString server = {});
    ~CupsPrinterService() override;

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

    QString errorText() const override { return m_error; }
    int errorNumber() const override { return m_errorNumber; }

private:
    http_t *connect();
    // The request's printer-uri and requesting-user-name for the printer.
    void addPrinterTarget(ipp_t *request, const QByteArray &printer) const;
    void fail(const QString &text);
    // The connection failed with the system's error number err.
    void failWithConnectionError(int err);
    // The last call of the client library on http failed: the service's answer, or the
    // connection's failure when no answer came.
    void failWithServiceError(http_t *http);
    // A job to which no bytes were written.
    bool closeEmptyJob();
    void closeJob(bool cancel);

    QString m_server;
    QString m_error;
    int m_errorNumber = 0;
    // The job being sent: its connection, printer and number.
    http_t *m_job = nullptr;
    QByteArray m_jobPrinter;
    int m_jobId = 0;
    QByteArray m_jobTitle;
    QByteArray m_jobFormat;
    bool m_documentStarted = false;
};
