/*
 * Sorts the addresses in a drop or on the clipboard into local files and anything else, and joins
 * the contents of files into one text.
 */
#include "store/dropped_files.h"

#include "formats/outside_text.h"
#include "model/file_error_text.h"
#include "platform/safe_file.h"
#include "texts/texts.h"

#include <QDir>
#include <QMimeData>
#include <QUrl>

namespace {

// A text the size of the largest that a plain-text node opens at a bearable pace.
constexpr qint64 kTextFileLimit = qint64(256) << 20;

} // namespace

QStringList droppedLocalFiles(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        // One address that is not local voids the whole list: two files and a web link give no
        // paths at all.
        if (!url.isLocalFile())
            return {};
        paths << url.toLocalFile();
    }
    return paths;
}

bool dropsOtherThanFiles(const QMimeData *data)
{
    // Data without addresses gives false here although its list of files is empty too.
    return data && data->hasUrls() && droppedLocalFiles(data).isEmpty();
}

QString droppedText(const QStringList &paths, QStringList *refused)
{
    QStringList texts;
    for (const QString &path : paths) {
        QByteArray bytes;
        const QString shown = QDir::toNativeSeparators(path);
        // A file that fails to read is noted in refused and the loop goes on, so the others still
        // contribute their text.
        if (const int code = readFileWhole(path, &bytes, kTextFileLimit)) {
            refused->append(shown + QStringLiteral(": ") + fileErrorText(code));
            continue;
        }
        if (std::optional<QString> text = readOutsideText(bytes))
            texts << *text;
        else
            refused->append(tx(Txt::drop_not_text) + QLatin1Char('-') + shown);
    }
    return texts.join(QLatin1Char('\n'));
}
