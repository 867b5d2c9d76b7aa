/*
 * Writes a tree as linked HTML pages: one page a node in a subfolder, a tree page that the node
 * pages show in a frame, a style sheet and an index. run() settles the page names before it writes
 * a file, since the links need them, then writes the shared files, the node pages and the index in
 * that order. Worker threads make the node pages from members set beforehand, which they only
 * read; m_result is changed by the thread in run() alone.
 */
#include "exchange/html_export.h"

#include "exchange/export_names.h"
#include "exchange/html_text.h"
#include "exchange/node_content.h"
#include "exchange/ordered_work.h"
#include "exchange/output_folder.h"
#include "exchange/picture_files.h"
#include "exchange/text_pictures.h"
#include "texts/texts.h"

#include <QDir>
#include <QUrl>

namespace {

const QLatin1StringView kNodes("nodes");

// body.page fills the window's height and main scrolls by itself, so the tree in nav stays in
// place beside a long page.
const char kStyle[] =
    "body{margin:0;font-family:sans-serif}\n"
    "body.page{display:flex;height:100vh}\n"
    "body.index{padding:0 1.5em}\n"
    "nav{flex:0 0 22em;border-right:1px solid #ccc}\n"
    "nav iframe{border:0;width:100%;height:100%}\n"
    "main{flex:1;overflow:auto;padding:0 1.5em 2em}\n"
    ".path{color:#666}\n"
    ".formatted p{margin:0}\n"
    ".plain{white-space:pre-wrap}\n"
    "figure{margin:1em 0}\n"
    "img{max-width:100%;height:auto}\n";

// Page names may hold blanks, "#" or "%", which mean something else in a link: "Plan (2).html"
// becomes "Plan%20%282%29.html".
QString href(const QString &name)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

// Only the title is escaped; style and bodyClass go in as they are, so they have to be fixed text
// fit for an attribute. tree.html needs topTarget because it is shown in a frame of each node
// page, and its links would otherwise load inside that frame.
QString pageHead(const QString &title, const QString &style, const QString &bodyClass, bool topTarget)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
    appendHtmlEscaped(out, title);
    out += QStringLiteral("</title>\n<link rel=\"stylesheet\" href=\"") + style + QStringLiteral("\">\n");
    if (topTarget)
        out += QStringLiteral("<base target=\"_top\">\n");
    out += QStringLiteral("</head>\n<body class=\"") + bodyClass + QStringLiteral("\">\n");
    return out;
}

// Made for a single run, as the names taken and the result gather in members. The source and the
// progress callback are held by reference and have to outlive it.
class HtmlExport {
public:
    HtmlExport(const ExportSource &source, const QString &outDir, const ExchangeProgress &progress)
        : m_source(source), m_out(outDir), m_progress(progress), m_children(source.children())
    {
    }

    ExportResult run()
    {
        if ((m_result.error = prepareOutputFolder(m_out.path())).isSet())
            return m_result;
        const std::vector<int> lines = m_source.exported();
        // Indexed by line number, not by place among the exported lines; a line outside the export
        // keeps an empty name.
        m_pages.resize(m_source.lines.size());
        for (const int i : lines)
            m_pages[size_t(i)] = m_names.take(m_source.lines[size_t(i)].caption, QStringLiteral(".html"));
        m_inExport.assign(m_source.lines.size(), false);
        for (const int i : lines)
            m_inExport[size_t(i)] = true;

        // The index page last, once all else is there: an export cut short has none.
        const QString list = treeList();
        // The same list serves tree.html and index.html, as both lie in the output folder and its
        // links start at "nodes/". The first failed write skips the rest, and its error is already
        // in m_result.
        if (!write(m_out.filePath(QStringLiteral("style.css")), QByteArray(kStyle))
            || !write(m_out.filePath(QStringLiteral("tree.html")),
                      (pageHead(m_source.title, QStringLiteral("style.css"), QStringLiteral("index"), true) + list
                       + QStringLiteral("</body>\n</html>\n"))
                          .toUtf8()))
            return m_result;
        if ((m_result.error = makeNewFolder(m_out.filePath(kNodes))).isSet())
            return m_result;
        m_nodesPath = m_out.filePath(kNodes) + QLatin1Char('/');

        // The pages are made and written on other threads a few dozen at a time, and taken back
        // here in order for the progress, the notes and the first error.
        const qint64 total = qint64(lines.size());
        // Rounded up: 70 lines make (70 + 31) / 32 = 3 batches, of 32, 32 and 6 lines.
        const size_t batches = (lines.size() + kBatch - 1) / kBatch;
        // The lambda holds lines by reference; declared before work, lines is destroyed after it.
        OrderedWork<Written> work(qsizetype(batches), [&](qsizetype b) {
            return writePages(lines, size_t(b) * kBatch, std::min(lines.size(), size_t(b + 1) * kBatch));
        });
        for (size_t b = 0; b < batches; ++b) {
            // Asked before each batch is taken, so the first call reports 0 nodes. A stop leaves
            // the files written so far in place.
            if (m_progress && !m_progress(m_result.nodes, total)) {
                m_result.error = {ExchangeError::Kind::Cancelled, {}, {}};
                return m_result;
            }
            Written written = work.take(qsizetype(b));
            // Notes and count are taken over before the error is looked at, so a failed batch
            // still reports the pages it finished.
            m_result.notes.append(written.notes);
            m_result.nodes += written.nodes;
            if ((m_result.error = written.error).isSet())
                return m_result;
        }
        if (write(m_out.filePath(QStringLiteral("index.html")),
                  (pageHead(m_source.title, QStringLiteral("style.css"), QStringLiteral("index"), false)
                   + QStringLiteral("<h1>") + htmlEscaped(m_source.title) + QStringLiteral("</h1>\n") + list
                   + QStringLiteral("</body>\n</html>\n"))
                      .toUtf8())
            && m_progress)
            m_progress(total, total);
        return m_result;
    }

private:
    // One thread would spend its time waking for one page at a time.
    static constexpr size_t kBatch = 32;

    // What a run of pages left: its notes, and how far it got.
    struct Written {
        ExchangeNotes notes;
        int nodes = 0;
        ExchangeError error;
    };

    // Only for the thread in run(), as it changes m_result; workers call writeNewFile() themselves
    // and hand the error back in Written.
    bool write(const QString &path, const QByteArray &bytes)
    {
        m_result.error = writeNewFile(path, bytes);
        return !m_result.error.isSet();
    }

    // Nested lists, one <li> a node; a loop rather than a recursion, for any depth.
    QString treeList() const
    {
        QString out;
        // A list being written and the next entry in it. The pointers lead to tops and m_children,
        // which stay unchanged while the stack is in use.
        struct Level {
            const std::vector<int> *lines;
            size_t next;
        };
        const std::vector<int> tops = m_source.tops();
        std::vector<Level> stack{{&tops, 0}};
        out += QStringLiteral("<ul class=\"tree\">\n");
        while (!stack.empty()) {
            Level &level = stack.back();
            if (level.next == level.lines->size()) {
                stack.pop_back();
                // An inner list also closes the item that holds it; the outermost one has no such
                // item.
                out += stack.empty() ? QStringLiteral("</ul>\n") : QStringLiteral("</ul></li>\n");
                continue;
            }
            // The index moves on before the push below, which may move the stack's storage and
            // leave level dangling.
            const int i = (*level.lines)[level.next++];
            out += QStringLiteral("<li><a href=\"") + kNodes + QLatin1Char('/') + href(m_pages[size_t(i)])
                   + QStringLiteral("\">");
            appendHtmlEscaped(out, m_source.lines[size_t(i)].caption);
            out += QStringLiteral("</a>");
            const std::vector<int> &kids = m_children[size_t(i)];
            if (kids.empty()) {
                out += QStringLiteral("</li>\n");
            } else {
                out += QStringLiteral("\n<ul>\n");
                stack.push_back({&kids, 0});
            }
        }
        return out;
    }

    // On a worker thread, from what no one changes meanwhile; no two pages share a name.
    Written writePages(const std::vector<int> &lines, size_t from, size_t to) const
    {
        Written out;
        for (size_t k = from; k < to; ++k) {
            const Page page = preparePage(lines[k]);
            out.notes.append(page.notes);
            // Pictures go first, so a page is on disk only after the picture files made for it.
            // The first error ends the batch, and nodes counts only pages written in full.
            for (const auto &[name, png] : page.pictures) {
                if ((out.error = writeNewFile(m_nodesPath + name, png)).isSet())
                    return out;
            }
            if ((out.error = writeNewFile(m_nodesPath + m_pages[size_t(lines[k])], page.html)).isSet())
                return out;
            ++out.nodes;
        }
        return out;
    }

    // One node's page and pictures.
    struct Page {
        QByteArray html;
        std::vector<std::pair<QString, QByteArray>> pictures;
        ExchangeNotes notes;
    };

    Page preparePage(int i) const
    {
        Page out;
        const TreeFile::Line &line = m_source.lines[size_t(i)];
        const QString where = m_source.path(i);
        const NodeContent content = readNodeContent(m_source.folder, line.dataRef, where, out.notes);

        // The page lies one folder below the shared files, hence the "../" in its links to them.
        QString page = pageHead(line.caption, QStringLiteral("../style.css"), QStringLiteral("page"), false);
        page += QStringLiteral("<nav><iframe src=\"../tree.html\" title=\"");
        appendHtmlEscaped(page, m_treeTitle);
        page += QStringLiteral("\"></iframe></nav>\n<main>\n<p class=\"path\"><a href=\"../index.html\">");
        appendHtmlEscaped(page, m_source.title);
        page += QStringLiteral("</a>");
        QList<int> ancestors;
        // Stops at the first ancestor outside the export, which has no page to link to. With B of
        // A/B/C as the root, C's page shows the collection's title and B, while its notes still
        // carry the full A/B/C.
        for (int p = line.parent; p >= 0 && m_inExport[size_t(p)]; p = m_source.lines[size_t(p)].parent)
            ancestors.prepend(p);
        for (const int p : ancestors) {
            page += QStringLiteral(" / <a href=\"") + href(m_pages[size_t(p)]) + QStringLiteral("\">");
            appendHtmlEscaped(page, m_source.lines[size_t(p)].caption);
            page += QStringLiteral("</a>");
        }
        page += QStringLiteral("</p>\n<h1>");
        appendHtmlEscaped(page, line.caption);
        page += QStringLiteral("</h1>\n");

        switch (content.kind) {
        case DataKind::PlainText: appendPlainHtml(page, content.plainLines, content.plainFont); break;
        case DataKind::FormattedText: {
            TextPictures pictures(m_pages[size_t(i)].chopped(5), where, out.notes);
            appendFormattedHtml(page, content.formatted, &pictures);
            out.pictures = std::move(pictures.files());
            break;
        }
        case DataKind::Images: appendPictures(page, i, content, out); break;
        case DataKind::None: break;
        }

        // m_children covers the whole tree, but the children of an exported line are exported too,
        // so each has a page name.
        const std::vector<int> &kids = m_children[size_t(i)];
        if (!kids.empty()) {
            page += QStringLiteral("<ul class=\"children\">\n");
            for (const int k : kids) {
                page += QStringLiteral("<li><a href=\"") + href(m_pages[size_t(k)]) + QStringLiteral("\">");
                appendHtmlEscaped(page, m_source.lines[size_t(k)].caption);
                page += QStringLiteral("</a></li>\n");
            }
            page += QStringLiteral("</ul>\n");
        }
        page += QStringLiteral("</main>\n</body>\n</html>\n");
        out.html = page.toUtf8();
        return out;
    }

    void appendPictures(QString &page, int i, const NodeContent &content, Page &out) const
    {
        // "<page's name> N.png": page names are unique and end in ".html", so these are too.
        const QString stem = m_pages[size_t(i)].chopped(5);
        int number = 0;
        for (const auto &record : content.pictures.records) {
            // Counted before the check for a null picture, so the number is the record's place: if
            // the first of two is null, the other still gets " 2.png".
            ++number;
            if (record.picture.isNull())
                continue;
            const QString name = stem + QStringLiteral(" %1.png").arg(number);
            out.pictures.emplace_back(name, writePng(record.picture));
            const QSize shown = record.displaySize.value_or(record.picture.size);
            page += QStringLiteral("<figure><img src=\"") + href(name) + QStringLiteral("\" alt=\"");
            appendHtmlEscaped(page, record.text);
            page += QStringLiteral("\" width=\"%1\" height=\"%2\">").arg(shown.width()).arg(shown.height());
            if (!record.text.isEmpty()) {
                page += QStringLiteral("<figcaption>");
                appendHtmlEscaped(page, record.text);
                page += QStringLiteral("</figcaption>");
            }
            page += QStringLiteral("</figure>\n");
        }
    }

    const ExportSource &m_source;
    QDir m_out;
    QString m_nodesPath; // with the "/" after it
    const ExchangeProgress &m_progress;
    const std::vector<std::vector<int>> m_children;
    std::vector<QString> m_pages;
    std::vector<bool> m_inExport;
    ExportNames m_names;
    // Looked up when the object is made, so the workers read a ready string and need not call
    // tx().
    const QString m_treeTitle = tx(Txt::export_tree_title);
    ExportResult m_result;
};

} // namespace

ExportResult exportHtml(const ExportSource &source, const QString &outDir, const ExchangeProgress &progress)
{
    return HtmlExport(source, outDir, progress).run();
}
