/*
 * Searches collections for a text and prints the hits as they arrive. The arguments fill one
 * SearchRequest, collectionsOf turns the folders into its collections, and a SearchWorker then
 * runs while a local event loop takes its signals until finished. Hits go to standard output, what
 * could not be read goes to standard error. The exit code is 0 with a hit, 1 without, 2 for a
 * folder that gives no collection and 64 for a wrong command line.
 */
#include "cli/cli_commands.h"
#include "cli/cli_messages.h"

#include "cli/cli_folders.h"
#include "cli/escaped_text.h"
#include "model/collection_folder.h"
#include "platform/file_error.h"
#include "search/search_worker.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <algorithm>

namespace {

constexpr int kUsage = kUsageExit;

// The file error codes in the words of a script's reader; the program's own message table is
// for the user of the window.
QString fileErrorWords(int code, qint64 sizeLimit)
{
    // The system's cause that a code may carry is for the window's message.
    code = fileErrorTableCode(code);
    switch (code) {
    case FileError::NotFound: return QStringLiteral("no such file");
    case FileError::PathNotFound: return QStringLiteral("no such folder");
    case FileError::TooManyOpen: return QStringLiteral("too many open files");
    case FileError::AccessDenied: return QStringLiteral("permission denied");
    case FileError::ReadFailed: return QStringLiteral("read error");
    case FileError::NotRegular: return QStringLiteral("not a regular file");
    case FileError::TooLarge: {
        constexpr qint64 kMiB = qint64(1) << 20;
        const qint64 mib = sizeLimit / kMiB;
        // Whole GiB are named as such: 1073741824 bytes are 1024 MiB and read "1 GiB", while
        // 1610612736 bytes stay "1536 MiB".
        return mib >= 1024 && mib % 1024 == 0 ? QStringLiteral("larger than %1 GiB").arg(mib / 1024)
                                              : QStringLiteral("larger than %1 MiB").arg(mib);
    }
    default: return QStringLiteral("file error %1").arg(code);
    }
}

// One line for what the search could not read whole, after "pramo-cli search: ".
QString skipLine(const SearchSkip &skip)
{
    const QString path = escapeControls(skip.path);
    // A tree file without a file error has a problem in its content, so the problem's own text is
    // used, and only the titles after that point were missed.
    if (skip.what == SearchSkip::What::TreeFile && !skip.fileError)
        return path + QStringLiteral(": ") + escapeControls(skip.problem.english())
            + QStringLiteral("; the titles from there on were not searched");
    const QString reason = fileErrorWords(skip.fileError, skip.sizeLimit);
    switch (skip.what) {
    case SearchSkip::What::DataFolder:
        // The usual words for NotRegular, "not a regular file", would mislead here, where a folder
        // is expected.
        return path + QStringLiteral(": ")
            + (skip.fileError == FileError::NotRegular ? QStringLiteral("not a folder") : reason)
            + QStringLiteral("; its data files were not searched");
    case SearchSkip::What::TreeFile:
        return path + QStringLiteral(": ") + reason + QStringLiteral("; the titles were not searched");
    case SearchSkip::What::DataFile:
        break;
    }
    return path + QStringLiteral(": ") + reason + QStringLiteral("; not searched");
}

} // namespace

int runSearchCommand(CliContext &ctx)
{
    SearchRequest request;
    // Off until --data or the check after the loop turns it on, so --titles alone leaves the data
    // out.
    request.data = false;
    bool haveText = false;
    QStringList folders;
    bool optionsEnded = false;
    const QStringList &args = ctx.args;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // "-" alone is an ordinary argument, and after "--" everything is, so a text such as "-i"
        // can be searched for.
        if (optionsEnded || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            if (!haveText) {
                request.text = a;
                haveText = true;
            } else {
                folders.append(a);
            }
        } else if (a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (a == QLatin1String("--titles")) {
            request.titles = true;
        } else if (a == QLatin1String("--data")) {
            request.data = true;
        } else if (a == QLatin1String("-i")) {
            request.match = CaseMatch::Folded;
        } else if (a == QLatin1String("-j") && i + 1 < args.size()) {
            // Reached only when a value follows; a "-j" that ends the command line goes to the
            // usage error below.
            bool ok = false;
            request.threads = args[++i].toInt(&ok);
            if (!ok || request.threads < 1) {
                ctx.err << "pramo-cli search: -j wants a number of threads of at least 1, not \""
                        << escapeControls(args[i]) << "\"\n";
                return kUsage;
            }
        } else {
            return usageError(ctx, QStringLiteral("unexpected argument \"%1\"").arg(a));
        }
    }
    if (!haveText || folders.isEmpty())
        return usageError(ctx, haveText ? QStringLiteral("a FOLDER is needed") : QStringLiteral("TEXT and a FOLDER are needed"));
    if (request.text.isEmpty()) {
        ctx.err << "pramo-cli search: the text to search for is empty\n";
        return kUsage;
    }
    // This keeps a request from going out with neither titles nor data to search.
    if (!request.titles)
        request.data = true;
    // The folders are all resolved before the search starts, so one bad folder ends the command
    // before any hit is printed.
    for (const QString &folder : folders) {
        QString reason;
        std::vector<SearchCollection> found = collectionsOf(folder, &reason);
        if (found.empty()) {
            ctx.err << "pramo-cli search: " << escapeControls(folder) << ": " << reason << "\n";
            return 2;
        }
        std::move(found.begin(), found.end(), std::back_inserter(request.collections));
    }

    // The request is moved into the worker below, so the handlers need this copy: hit.collection
    // is an index into it. With two collections from the first FOLDER and one from the second,
    // index 2 is the second FOLDER's.
    const std::vector<SearchCollection> collections = request.collections;
    SearchWorker worker;
    QEventLoop loop;
    qint64 hitCount = 0;
    QObject::connect(&worker, &SearchWorker::hitsFound, &loop, [&](const std::vector<SearchHit> &hits) {
        for (const SearchHit &hit : hits) {
            // Escaping also turns a tab inside a field into "\x09", so a line keeps its three
            // fields.
            ctx.out << escapeControls(collections[size_t(hit.collection)].displayName) << '\t'
                    << escapeControls(hit.text) << '\t' << escapeControls(hit.path) << '\n';
        }
        hitCount += qint64(hits.size());
    });
    // Said as met, and no change to the exit code: a hit elsewhere is still a hit.
    QObject::connect(&worker, &SearchWorker::skipped, &loop, [&](const std::vector<SearchSkip> &skips) {
        for (const SearchSkip &skip : skips)
            ctx.err << "pramo-cli search: " << skipLine(skip) << '\n';
        ctx.err.flush();
    });
    // The signals are connected before start so that none goes unheard; finished is what ends
    // loop.exec.
    QObject::connect(&worker, &SearchWorker::finished, &loop, &QEventLoop::quit);
    worker.start(std::move(request));
    loop.exec();
    ctx.out.flush();
    return hitCount > 0 ? 0 : 1;
}
