#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

enum class PageOrientation { Portrait, Landscape };

// A paper size as the print service offers it for one printer.
struct PaperSize {
    QString media; // the service's own name, the one a job asks for
    QString name;  // the name the user reads
    QSizeF millimetres;
};

struct PrintJobSettings {
    QString printer;
    PaperSize paper;
    int copies = 1;
    PageOrientation orientation = PageOrientation::Portrait;
};

// What the print service says of one printer at the moment it is asked.
struct PrinterStatus {
    // A raw queue: it hands every document to the printer as it comes, so a page the program
    // lays out would reach the printer as the bytes of a PDF file.
    bool raw = false;
    // Stopped or paused: the printer takes jobs, and they wait in its queue until it is started.
    bool stopped = false;
};

// The system's print service: its printers, their paper sizes, and jobs of one document sent in
// blocks. A call that fails says why: in the service's own words in errorText(), or, when the
// service never answered (no connection, or a connection lost), by the system's error number in
// errorNumber(), which a window says in the interface's language.
class PrinterService {
public:
    virtual ~PrinterService() = default;

    // Whether a print service answers at all; it never waits long for one that does not.
    virtual bool available() = 0;
    virtual QStringList printerNames() = 0;
    // Empty when the service names no default.
    virtual QString defaultPrinter() = 0;
    virtual std::vector<PaperSize> paperSizes(const QString &printer) = 0;
    // The media name of the printer's default paper; empty when it has none.
    virtual QString defaultPaper(const QString &printer) = 0;
    // Its kind of queue and whether it prints now; a printer the service gives no answer for is
    // taken as an ordinary one that prints.
    virtual PrinterStatus printerStatus(const QString &printer) = 0;

    // Whether the printer would take a job with these settings now, without sending one; for
    // a job that another part of the system sends.
    virtual bool checkJob(const PrintJobSettings &settings, const QString &format) = 0;

    // One job of one document of the given MIME type. Between a successful beginJob() and
    // endJob() the document's bytes go through writeBlock(); a block the service refuses ends
    // the job, and nothing more is sent.
    virtual bool beginJob(const PrintJobSettings &settings, const QString &title, const QString &format) = 0;
    virtual bool writeBlock(const QByteArray &block) = 0;
    virtual bool endJob() = 0;

    virtual QString errorText() const = 0;
    // The system's error number of the last failure when it was the connection's; 0 when the
    // service answered, and errorText() holds its words.
    virtual int errorNumber() const = 0;
};
