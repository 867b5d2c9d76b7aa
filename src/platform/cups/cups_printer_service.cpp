#include "platform/cups/cups_printer_service.h"

#include <cups/cups.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// A service that has not accepted the connection by then is taken as absent.
constexpr int kConnectMsec = 1000;
// The longest wait for an answer once connected.
constexpr double kAnswerSeconds = 5.0;

struct HttpClose {
    void operator()(http_t *http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

// The destinations the service knows, freed with the list.
struct DestList {
    // A null connection must not reach cupsGetDests2, which would take it as the library's default
    // connection. The call writes dests while count is being initialised, so dests has to stay
    // declared before count.
    explicit DestList(http_t *http) : count(http ? cupsGetDests2(http, &dests) : 0) {}
    ~DestList() { cupsFreeDests(count, dests); }
    DestList(const DestList &) = delete;
    DestList &operator=(const DestList &) = delete;

    cups_dest_t *dests = nullptr;
    int count = 0;
};

// The printer's destination and its details, freed together.
struct Destination {
    // Both stay null for a printer that isn't found, and info may be null on its own; callers test
    // info before using either.
    cups_dest_t *dest = nullptr;
    cups_dinfo_t *info = nullptr;
    Destination(http_t *http, const QString &printer)
    {
        dest = cupsGetNamedDest(http, printer.toUtf8().constData(), nullptr);
        if (dest)
            info = cupsCopyDestInfo(http, dest);
    }
    ~Destination()
    {
        if (info)
            cupsFreeDestInfo(info);
        if (dest)
            cupsFreeDests(1, dest);
    }
    Destination(const Destination &) = delete;
    Destination &operator=(const Destination &) = delete;
};

// The job's settings as the service's options; the caller frees them.
int jobOptions(const PrintJobSettings &settings, cups_option_t **options)
{
    // Each call takes the count so far and returns the new one. The list pointer must be null on
    // entry, as the first call allocates the list.
    int count = cupsAddIntegerOption("copies", settings.copies, 0, options);
    count = cupsAddOption(CUPS_ORIENTATION,
                          settings.orientation == PageOrientation::Landscape ? CUPS_ORIENTATION_LANDSCAPE
                                                                             : CUPS_ORIENTATION_PORTRAIT,
                          count, options);
    // Without a paper no media option is sent, which leaves the choice to the service.
    if (!settings.paper.media.isEmpty())
        count = cupsAddOption(CUPS_MEDIA, settings.paper.media.toUtf8().constData(), count, options);
    return count;
}

} // namespace

CupsPrinterService::CupsPrinterService(QString server) : m_server(std::move(server)) {}

// A job still open here was never finished by endJob, so it is cancelled.
CupsPrinterService::~CupsPrinterService() { closeJob(true); }

http_t *CupsPrinterService::connect()
{
    const QByteArray host = m_server.isEmpty() ? QByteArray(cupsServer()) : m_server.toUtf8();
    // A local socket (a path) ignores the port.
    const int port = ippPort();
    http_t *http = httpConnect2(host.constData(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMsec, nullptr);
    if (!http) {
        failWithConnectionError(errno);
        return nullptr;
    }
    httpSetTimeout(http, kAnswerSeconds, nullptr, nullptr);
    return http;
}

void CupsPrinterService::fail(const QString &text)
{
    m_error = text;
    m_errorNumber = 0;
}

void CupsPrinterService::failWithConnectionError(int err)
{
    // Kept in the library's words for a look from outside; a window says the number.
    m_error = QString::fromLocal8Bit(std::strerror(err));
    m_errorNumber = err ? err : ECONNABORTED;
}

void CupsPrinterService::failWithServiceError(http_t *http)
{
    // The client library reports a connection that failed as an internal error in the C
    // library's words ("Bad file descriptor"); the connection keeps the error number.
    if (cupsLastError() == IPP_STATUS_ERROR_INTERNAL && http && httpError(http) != 0) {
        failWithConnectionError(httpError(http));
        return;
    }
    QString text = QString::fromUtf8(cupsLastErrorString());
    if (text.isEmpty())
        text = QString::fromUtf8(ippErrorString(cupsLastError()));
    fail(text);
}

bool CupsPrinterService::available()
{
    // The temporary closes the connection at the end of the statement; on failure connect() has
    // already set the error text.
    return Connection(connect()) != nullptr;
}

QStringList CupsPrinterService::printerNames()
{
    Connection http(connect());
    // Without a connection the list is empty, and so is the answer.
    const DestList list(http.get());
    QStringList names;
    for (int i = 0; i < list.count; ++i) {
        // An instance is a set of saved options of a printer, not a printer of its own.
        if (!list.dests[i].instance)
            names << QString::fromUtf8(list.dests[i].name);
    }
    return names;
}

QString CupsPrinterService::defaultPrinter()
{
    Connection http(connect());
    const DestList list(http.get());
    // With no name and no instance the library looks for the default destination; null means that
    // none is marked.
    const cups_dest_t *chosen = cupsGetDest(nullptr, nullptr, list.count, list.dests);
    return chosen ? QString::fromUtf8(chosen->name) : QString();
}

std::vector<PaperSize> CupsPrinterService::paperSizes(const QString &printer)
{
    Connection http(connect());
    if (!http)
        return {};
    Destination d(http.get(), printer);
    if (!d.info) {
        failWithServiceError(http.get());
        return {};
    }
    std::vector<PaperSize> sizes;
    const int count = cupsGetDestMediaCount(http.get(), d.dest, d.info, CUPS_MEDIA_FLAGS_DEFAULT);
    for (int i = 0; i < count; ++i) {
        cups_size_t size{};
        if (!cupsGetDestMediaByIndex(http.get(), d.dest, d.info, i, CUPS_MEDIA_FLAGS_DEFAULT, &size))
            continue;
        // A standard size by its short name ("A4", "Letter"); the service describes the others.
        const pwg_media_t *standard = pwgMediaForPWG(size.media);
        const char *label = standard && standard->ppd
                              ? standard->ppd
                              : cupsLocalizeDestMedia(http.get(), d.dest, d.info, CUPS_MEDIA_FLAGS_DEFAULT, &size);
        // The sizes are given in hundredths of a millimetre.
        sizes.push_back({QString::fromUtf8(size.media), QString::fromUtf8(label ? label : size.media),
                         QSizeF(size.width / 100.0, size.length / 100.0)});
    }
    return sizes;
}

QString CupsPrinterService::defaultPaper(const QString &printer)
{
    Connection http(connect());
    if (!http)
        return {};
    // Unlike in paperSizes, an unknown printer leaves the error text as it was.
    Destination d(http.get(), printer);
    if (!d.info)
        return {};
    // The user's own choice for the printer, then the printer's default; the client library's
    // guess from the locale only when the printer names none.
    if (const char *chosen = cupsGetOption(CUPS_MEDIA, d.dest->num_options, d.dest->options))
        return QString::fromUtf8(chosen);
    if (ipp_attribute_t *given = cupsFindDestDefault(http.get(), d.dest, d.info, CUPS_MEDIA))
        if (const char *media = ippGetString(given, 0, nullptr))
            return QString::fromUtf8(media);
    cups_size_t size{};
    if (!cupsGetDestMediaDefault(http.get(), d.dest, d.info, CUPS_MEDIA_FLAGS_DEFAULT, &size))
        return {};
    return QString::fromUtf8(size.media);
}

PrinterStatus CupsPrinterService::printerStatus(const QString &printer)
{
    Connection http(connect());
    if (!http)
        return {};
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    addPrinterTarget(request, printer.toUtf8());
    static const char *const wanted[] = {"printer-make-and-model", "printer-state"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    ipp_t *answer = cupsDoRequest(http.get(), request, "/");
    PrinterStatus status;
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        failWithServiceError(http.get());
    } else {
        // The scheduler's own name for a queue without a driver, which filters nothing.
        const char *model = ippGetString(ippFindAttribute(answer, "printer-make-and-model", IPP_TAG_TEXT), 0, nullptr);
        status.raw = model && std::strcmp(model, "Local Raw Printer") == 0;
        ipp_attribute_t *state = ippFindAttribute(answer, "printer-state", IPP_TAG_ENUM);
        status.stopped = state && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
    }
    ippDelete(answer);
    return status;
}

void CupsPrinterService::addPrinterTarget(ipp_t *request, const QByteArray &printer) const
{
    char uri[HTTP_MAX_URI];
    // The assembler percent-encodes the printer name, so one with a space still makes a valid URI.
    // The host in it is fixed; the connection passed to cupsDoRequest decides where the request
    // goes.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     printer.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
}

bool CupsPrinterService::checkJob(const PrintJobSettings &settings, const QString &format)
{
    Connection http(connect());
    if (!http)
        return false;
    const QByteArray printer = settings.printer.toUtf8();
    // A queue that refuses jobs passes a validation: its state is asked for as well.
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    addPrinterTarget(request, printer);
    static const char *const wanted[] = {"printer-is-accepting-jobs", "printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    ipp_t *answer = cupsDoRequest(http.get(), request, "/");
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        ippDelete(answer);
        failWithServiceError(http.get());
        return false;
    }
    ipp_attribute_t *accepting = ippFindAttribute(answer, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    if (accepting && !ippGetBoolean(accepting, 0)) {
        ipp_attribute_t *why = ippFindAttribute(answer, "printer-state-message", IPP_TAG_TEXT);
        const char *text = why ? ippGetString(why, 0, nullptr) : nullptr;
        fail(QString::fromUtf8(text && *text ? text : ippErrorString(IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)));
        ippDelete(answer);
        return false;
    }
    ippDelete(answer);

    request = ippNewRequest(IPP_OP_VALIDATE_JOB);
    addPrinterTarget(request, printer);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, format.toUtf8().constData());
    cups_option_t *options = nullptr;
    const int count = jobOptions(settings, &options);
    cupsEncodeOptions2(request, count, options, IPP_TAG_JOB);
    cupsFreeOptions(count, options);
    ippDelete(cupsDoRequest(http.get(), request, "/"));
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        failWithServiceError(http.get());
        return false;
    }
    return true;
}

bool CupsPrinterService::beginJob(const PrintJobSettings &settings, const QString &title, const QString &format)
{
    closeJob(true);
    m_job = connect();
    if (!m_job)
        return false;
    m_jobPrinter = settings.printer.toUtf8();
    const QByteArray name = title.toUtf8();
    cups_option_t *options = nullptr;
    const int count = jobOptions(settings, &options);
    m_jobId = cupsCreateJob(m_job, m_jobPrinter.constData(), name.constData(), count, options);
    cupsFreeOptions(count, options);
    if (m_jobId == 0) {
        failWithServiceError(m_job);
        closeJob(false);
        return false;
    }
    m_jobTitle = name;
    m_jobFormat = format.toUtf8();
    m_documentStarted = false;
    return true;
}

bool CupsPrinterService::writeBlock(const QByteArray &block)
{
    if (!m_job)
        return false;
    // The document starts with its first bytes: the service refuses a document without any.
    if (!m_documentStarted) {
        if (cupsStartDocument(m_job, m_jobPrinter.constData(), m_jobId, m_jobTitle.constData(),
                              m_jobFormat.constData(), 1)
            != HTTP_STATUS_CONTINUE) {
            failWithServiceError(m_job);
            closeJob(true);
            return false;
        }
        m_documentStarted = true;
    }
    if (cupsWriteRequestData(m_job, block.constData(), size_t(block.size())) != HTTP_STATUS_CONTINUE) {
        failWithServiceError(m_job);
        closeJob(true);
        return false;
    }
    return true;
}

bool CupsPrinterService::endJob()
{
    if (!m_job)
        return false;
    const bool ok = m_documentStarted
                        ? cupsFinishDocument(m_job, m_jobPrinter.constData()) <= IPP_STATUS_OK_EVENTS_COMPLETE
                        : closeEmptyJob();
    if (!ok)
        failWithServiceError(m_job);
    closeJob(!ok);
    return ok;
}

bool CupsPrinterService::closeEmptyJob()
{
    // A job without a document is closed as it is; the service ends it without printing.
    ipp_t *request = ippNewRequest(IPP_OP_CLOSE_JOB);
    addPrinterTarget(request, m_jobPrinter);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", m_jobId);
    ippDelete(cupsDoRequest(m_job, request, "/jobs/"));
    // The status is read here because cupsLastError reports on the latest request only.
    return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

void CupsPrinterService::closeJob(bool cancel)
{
    if (!m_job)
        return;
    httpClose(m_job);
    m_job = nullptr;
    // A job left half-sent would wait in the queue for the rest.
    if (cancel && m_jobId != 0) {
        // The refusal, not what the cancel meets.
        const QString why = m_error;
        const int whyNumber = m_errorNumber;
        Connection http(connect());
        if (http)
            cupsCancelJob2(http.get(), m_jobPrinter.constData(), m_jobId, 0);
        m_error = why;
        m_errorNumber = whyNumber;
    }
    m_jobId = 0;
}
