/*
 * Builds a new collection from a folder of Markdown and text files: subfolders and notes become
 * nodes, and linked pictures go into the data of the note that links them. A run first reads the
 * order file, then walks the tree from the top, listing a folder, reading its notes and adding
 * each node before its children. The order must be known before the first listing, and files that
 * are neither notes nor folders are judged only after the walk, when the links have been seen.
 * Trouble with a single file becomes a note in the result, while cancelling abandons the whole
 * collection.
 */
#include "exchange/markdown_import.h"

#include "exchange/collection_builder.h"
#include "exchange/markdown_export.h"
#include "exchange/markdown_reader.h"
#include "exchange/picture_files.h"
#include "model/collection_folder.h"
#include "platform/safe_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>

namespace {

// The suffix is compared in lower case, so README.MD counts as a note too.
bool isNoteFile(const QFileInfo &info)
{
    const QString suffix = info.suffix().toLower();
    return info.isFile() && (suffix == QLatin1String("md") || suffix == QLatin1String("markdown")
                             || suffix == QLatin1String("txt"));
}

// Names as people number their notes: "9 ..." before "10 ...", letter case aside. The same in
// every locale, so that an import gives one order wherever it runs.
bool namedBefore(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            QStringView da = QStringView(a).mid(i, ei - i);
            QStringView db = QStringView(b).mid(j, ej - j);
            // Leading zeros go, but one digit always stays, so 000 compares as 0.
            while (da.size() > 1 && da.front() == QLatin1Char('0'))
                da = da.mid(1);
            while (db.size() > 1 && db.front() == QLatin1Char('0'))
                db = db.mid(1);
            // Without leading zeros the longer run is the larger number, so 9 comes before 10 with
            // no conversion that could overflow on a long run of digits.
            if (da.size() != db.size())
                return da.size() < db.size();
            if (const int c = da.compare(db))
                return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        const int c = QStringView(a).mid(i, 1).compare(QStringView(b).mid(j, 1), Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
        ++i;
        ++j;
    }
    // At least one name is used up here, so the one with nothing left comes first: "note" before
    // "note 2".
    if ((a.size() - i) != (b.size() - j))
        return a.size() - i < b.size() - j;
    // Names that differ only in letter case or leading zeros still need a fixed order, such as
    // "007" before "7"; otherwise the result would depend on how the folder was listed.
    return a < b;
}

// One node to be. A folder Plan and a file Plan.md share an entry: the note gives the node's data
// and the folder its children.
struct Entry {
    QString caption;
    QString folder; // a subfolder, or empty
    QString note;   // a note file, or empty
    QString kind;   // the kind code an export of ours wrote for it
    QString order;  // "listed" when an export of ours listed it
};

class MarkdownImport {
public:
    MarkdownImport(const QString &folder, const QString &newFolder, const ExchangeProgress &progress)
        : m_root(QDir(folder).absolutePath()), m_newFolder(newFolder), m_progress(progress)
    {
        // The resolved path serves the checks of where links and pictures lie; m_root stays as
        // given for relative names in notes and for the keys of the order.
        m_resolvedRoot = CollectionFolder::resolvedFolder(m_root);
    }

    ImportResult run()
    {
        ImportResult result;
        if (!QFileInfo(m_root).isDir()) {
            result.error = {ExchangeError::Kind::SourceUnreadable, m_root, QStringLiteral("not a folder")};
            return result;
        }
        if ((result.error = m_builder.create(m_newFolder)).isSet())
            return result;
        readOrder();
        // Counts files and folders, pictures included, while the walk steps once per node. A note
        // beside its folder is two here and one there, so the walk can end below the total; the
        // last progress call closes the gap.
        for (QDirIterator it(m_root, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext();) {
            it.next();
            ++m_total;
        }
        const std::vector<Entry> entries = entriesOf(m_root);
        // Sections carry no data: notes at the top go into a section of the folder's name.
        bool loose = false;
        for (const Entry &e : entries)
            loose = loose || (e.folder.isEmpty() && !e.note.isEmpty());
        // Made only when a top entry has a note and no folder. With a.md and a folder Work in
        // Notes, the new section Notes holds a, and Work becomes a section of its own. It comes
        // before the other sections.
        const int looseSection = loose ? m_builder.addNode(-1, QFileInfo(m_root).fileName()) : -1;
        for (const Entry &e : entries) {
            if (m_stopped)
                break;
            addEntry(e.folder.isEmpty() ? looseSection : -1, e);
        }
        // Has to wait for the end of the walk, as a picture may be listed before the note that
        // links it is read, or lie in another folder.
        for (const QString &file : m_others) {
            if (!m_linked.contains(file))
                m_builder.notes().append({{}, ExchangeNote::Kind::FileSkipped, QDir(m_root).relativeFilePath(file)});
        }
        if (m_stopped) {
            m_builder.abandon();
            result.error = {ExchangeError::Kind::Cancelled, {}, {}};
            return result;
        }
        if (m_progress)
            m_progress(m_total, m_total);
        result.error = m_builder.finish();
        result.notes = m_builder.notes();
        result.nodes = m_builder.nodeCount();
        return result;
    }

private:
    // Counts the node about to be added and asks whether to go on. Once stopped it stays stopped,
    // and the loops test the flag to unwind the recursion.
    bool step()
    {
        ++m_done;
        if (m_progress && !m_progress(m_done, m_total))
            m_stopped = true;
        return !m_stopped;
    }

    // The order, captions and kinds an export of ours left, by folder.
    void readOrder()
    {
        // A missing, unreadable or over 256 MiB order file is no error: m_order stays empty and
        // the entries are sorted by name.
        QByteArray bytes;
        const QString file = QDir(m_root).filePath(kOrderFileName);
        if (!QFileInfo(file).isFile() || readFileWhole(file, &bytes, qint64(256) << 20) != 0)
            return;
        for (const QString &line : QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString path = line.section(QLatin1Char('|'), 0, 0);
            if (path.isEmpty())
                continue;
            // The line "Work/Plan.md|Plan?|MS" is stored under "Work" with the name "Plan.md", the
            // caption "Plan?" and the kind "MS". A path without a slash goes under the empty key,
            // the top folder.
            const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
            m_order[slash < 0 ? QString() : path.left(slash)].append(
                {path.mid(slash + 1), line.section(QLatin1Char('|'), 1, 1), line.section(QLatin1Char('|'), 2, 2)});
        }
    }

    // Lists one folder without descending. Notes and folders are first gathered by stem, then put
    // in order; other files are set aside in m_others for the report at the end of the run.
    std::vector<Entry> entriesOf(const QString &dir)
    {
        QHash<QString, Entry> byStem;
        QStringList stems;
        const QFileInfoList infos = QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo &info : infos) {
            // A link whose place is not under the resolved root is reported and not followed.
            if (info.isSymLink() && !CollectionFolder::liesIn(m_resolvedRoot, info.absoluteFilePath())) {
                m_builder.notes().append({{}, ExchangeNote::Kind::FileSkipped, QDir(m_root).relativeFilePath(info.absoluteFilePath())});
                continue;
            }
            QString stem;
            // A folder keeps its full name, while a note loses only its last suffix, so the folder
            // v1.2 and the file v1.2.md meet under the stem v1.2.
            if (info.isDir())
                stem = info.fileName();
            else if (isNoteFile(info))
                stem = info.completeBaseName();
            else {
                m_others.append(info.absoluteFilePath());
                continue;
            }
            if (!byStem.contains(stem)) {
                stems.append(stem);
                byStem.insert(stem, Entry{stem, {}, {}, {}, {}});
            }
            // When several notes share a stem, the .md file takes the place of a .markdown or .txt
            // one, whichever was listed first.
            Entry &e = byStem[stem];
            if (info.isDir())
                e.folder = info.absoluteFilePath();
            else if (e.note.isEmpty() || info.suffix().toLower() == QLatin1String("md"))
                e.note = info.absoluteFilePath();
        }
        // The order an export wrote, then the rest by name.
        std::vector<Entry> out;
        QString rel = QDir(m_root).relativeFilePath(dir);
        // The top folder relative to itself is ".", but readOrder keeps its entries under the
        // empty key.
        if (rel == QLatin1String("."))
            rel.clear();
        for (const OrderEntry &o : m_order.value(rel)) {
            // The order file lists a note with its suffix and a folder without, while the stems
            // here have none.
            QString name = o.name;
            if (name.endsWith(QLatin1String(".md")))
                name.chop(3);
            auto it = byStem.find(name);
            // Listed but no longer there, or already taken by an earlier line.
            if (it == byStem.end())
                continue;
            it->caption = o.caption;
            it->kind = o.kind;
            it->order = QStringLiteral("listed");
            out.push_back(*it);
            // Removing the entry keeps a name listed twice from giving two nodes, and leaves in
            // stems just those the order file does not know. These follow the listed ones, sorted
            // by name.
            byStem.erase(it);
            stems.removeOne(name);
        }
        std::sort(stems.begin(), stems.end(), namedBefore);
        for (const QString &stem : stems)
            out.push_back(byStem.value(stem));
        return out;
    }

    // Adds the node and then, depth first, its children. The node has to come first because the
    // children need its number as their parent.
    void addEntry(int parent, const Entry &e)
    {
        if (!step())
            return;
        ImportedData data;
        // Our export writes a subsection without data as an empty note of no kind.
        const bool withoutData = !e.order.isEmpty() && e.kind.isEmpty();
        if (!e.note.isEmpty() && !withoutData)
            data = readNote(e.note, parent, e.caption, e.kind);
        // Listed before the node is added, since the builder is told at that point whether
        // children will follow; a folder with no usable entries counts as having none.
        const std::vector<Entry> children = e.folder.isEmpty() ? std::vector<Entry>{} : entriesOf(e.folder);
        const int node = m_builder.addNodeWithData(parent, e.caption, data, !e.folder.isEmpty() && !children.empty());
        for (const Entry &child : children) {
            if (m_stopped)
                return;
            addEntry(node, child);
        }
    }

    // Reads one note and the pictures it links. A file that cannot be read gives empty data and a
    // note, so the node is still made and the import goes on.
    ImportedData readNote(const QString &file, int parent, const QString &caption, const QString &kind)
    {
        ImportedData data;
        // The node does not exist yet, so its path for the notes is put together from the parent's
        // path and the caption.
        const QString where = (parent >= 0 ? m_builder.path(parent) + QLatin1Char('/') : QString()) + caption;
        QByteArray bytes;
        if (const FileError::Code code = readFileWhole(file, &bytes, dataFileLimit)) {
            Q_UNUSED(code);
            m_builder.notes().append({where, ExchangeNote::Kind::DataMissing, QDir(m_root).relativeFilePath(file)});
            return data;
        }
        if (QFileInfo(file).suffix().toLower() == QLatin1String("txt")) {
            QStringDecoder decoder(QStringDecoder::Utf8);
            QString text = decoder.decode(bytes);
            // Bytes that are not UTF-8 are reported, but the decoded text is still used.
            if (decoder.hasError())
                m_builder.notes().append({where, ExchangeNote::Kind::NotUtf8, {}});
            // The pairs go first; replacing single carriage returns before them would turn one
            // line end into two.
            text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            // A final newline ends the last line and does not start another: "a", newline, "b",
            // newline gives two lines. Only one is removed, so blank lines before it stay.
            if (text.endsWith(QLatin1Char('\n')))
                text.chop(1);
            data.textKind = DataKind::PlainText;
            data.plainLines = text.split(QLatin1Char('\n'));
            return data;
        }
        const MarkdownNote note = readMarkdown(bytes);
        if (note.notUtf8)
            m_builder.notes().append({where, ExchangeNote::Kind::NotUtf8, {}});
        // The kind comes from the order file alone, so a note that is not listed there is never
        // taken as plain text on this path.
        if (kind == dataKindCode(DataKind::PlainText)) {
            data.textKind = DataKind::PlainText;
            QString text = note.document.plainText();
            text.chop(1);
            data.plainLines = text.split(QLatin1Char('\n'));
        } else if (!note.document.paragraphs.isEmpty() || note.pictures.isEmpty()) {
            // A note of pictures alone gets no text. One with neither text nor pictures still gets
            // an empty formatted text.
            data.textKind = DataKind::FormattedText;
            data.formatted = note.document;
        }
        // Only our own export wrote a picture's text as its description.
        const bool ownPictures = kind == dataKindCode(DataKind::Images);
        const QDir here = QFileInfo(file).dir();
        for (qsizetype n = 0; n < note.pictures.size(); ++n) {
            const QString &link = note.pictures[n];
            // A name as it stands, or percent-encoded as a link may hold it; never a web address.
            QString path;
            if (QUrl(link).isRelative() && !link.startsWith(QLatin1Char('/'))) {
                // The literal name is tried first, so a file really called my%20cat.png is found;
                // only then is the link decoded to "my cat.png". A link with a scheme or a leading
                // slash leaves the path empty and is reported below.
                path = QDir::cleanPath(here.filePath(link));
                if (!QFileInfo(path).isFile())
                    path = QDir::cleanPath(here.filePath(QUrl::fromPercentEncoding(link.toUtf8())));
            }
            // The path has been cleaned of its dot-dot steps, so a link such as ../pictures/a.png
            // is judged by the folder it ends up in, which has to lie under the root.
            if (path.isEmpty() || !QFileInfo(path).isFile()
                || !CollectionFolder::liesIn(m_resolvedRoot, QFileInfo(path).absolutePath())) {
                m_builder.notes().append({where, ExchangeNote::Kind::PictureUnreadable, link});
                continue;
            }
            // Marked before reading, so a picture that fails to load is reported once as
            // unreadable and not again as a skipped file.
            m_linked.insert(QFileInfo(path).absoluteFilePath());
            QByteArray picture;
            if (readFileWhole(path, &picture, dataFileLimit) != 0) {
                m_builder.notes().append({where, ExchangeNote::Kind::PictureUnreadable, link});
                continue;
            }
            DecodedPicture decoded = decodePicture(picture);
            if (decoded.image.isNull()) {
                m_builder.notes().append({where, ExchangeNote::Kind::PictureUnreadable, link + QStringLiteral(": ") + decoded.problem});
                continue;
            }
            // The texts run parallel to the links, so both are read with the same index n, even
            // after earlier pictures were passed over.
            data.pictures.append({decoded.image, ownPictures ? note.pictureTexts[n] : QString()});
        }
        return data;
    }

    // The limit of 512 MiB holds for each note and each picture file on its own.
    static constexpr qint64 dataFileLimit = qint64(512) << 20;

    QString m_root;
    QString m_resolvedRoot;
    QString m_newFolder;
    // Only a reference, so the callback has to outlive the import object.
    const ExchangeProgress &m_progress;
    CollectionBuilder m_builder;
    struct OrderEntry {
        QString name;
        QString caption;
        QString kind;
    };
    // Keyed by the folder's path below the root, with "/" between names; each list keeps the order
    // of the lines in the file.
    QHash<QString, QList<OrderEntry>> m_order;
    QStringList m_others;
    // Absolute file paths, in the same form as m_others, so that the two can be compared.
    QSet<QString> m_linked;
    qint64 m_total = 0;
    qint64 m_done = 0;
    bool m_stopped = false;
};

} // namespace

ImportResult importMarkdownFolder(const QString &folder, const QString &newFolder, const ExchangeProgress &progress)
{
    return MarkdownImport(folder, newFolder, progress).run();
}
