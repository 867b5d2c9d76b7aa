#include "exchange/markdown_export.h"

#include "exchange/export_names.h"
#include "exchange/markdown_text.h"
#include "exchange/node_content.h"
#include "exchange/ordered_work.h"
#include "exchange/output_folder.h"
#include "exchange/picture_files.h"
#include "exchange/text_pictures.h"
#include "model/node_data_ref.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <atomic>
#include <memory>

namespace {

class MarkdownExport {
public:
    MarkdownExport(const ExportSource &source, const QString &outDir, const ExchangeProgress &progress)
        : m_source(source), m_out(outDir), m_progress(progress), m_children(source.children())
    {
    }

    ExportResult run()
    {
        if ((m_result.error = prepareOutputFolder(m_out)).isSet())
            return m_result;
        // Every name first; then the folders, made here in tree order a little ahead of the
        // notes, which are read, converted and written on other threads a few dozen at a time
        // and taken back here in order for the progress, the notes and the first error.
        plan(m_out, {}, m_source.tops(), -1);
        m_made = std::make_unique<std::atomic<bool>[]>(m_steps.size());
        const qint64 total = qint64(m_steps.size());
        const size_t batches = (m_steps.size() + kBatch - 1) / kBatch;
        OrderedWork<Written> work(qsizetype(batches), [&](qsizetype b) {
            return writeNotes(size_t(b) * kBatch, std::min(m_steps.size(), size_t(b + 1) * kBatch));
        });
        // However this returns, no worker waits for a folder in vain (before work joins them).
        const auto release = qScopeGuard([&] {
            for (size_t k = 0; k < m_steps.size(); ++k) {
                if (!m_made[k].exchange(true))
                    m_made[k].notify_all();
            }
        });
        size_t made = 0;
        for (size_t b = 0; b < batches; ++b) {
            // The folders of the runs the workers may be at: a note waits for its folder only
            // when this thread is behind.
            const size_t reach = std::min(m_steps.size(), (b + size_t(work.ahead())) * kBatch);
            for (; made < reach; ++made) {
                const Step &step = m_steps[made];
                if (step.folder.isEmpty())
                    continue;
                if ((m_result.error = makeNewFolder(step.dir + QLatin1Char('/') + step.folder)).isSet())
                    return m_result;
                m_made[made].store(true);
                m_made[made].notify_all();
            }
            if (m_progress && !m_progress(m_result.nodes, total)) {
                m_result.error = {ExchangeError::Kind::Cancelled, {}, {}};
                return m_result;
            }
            Written written = work.take(qsizetype(b));
            m_result.notes.append(written.notes);
            m_result.nodes += written.nodes;
            if ((m_result.error = written.error).isSet())
                return m_result;
        }
        // Last, once all else is there: an export cut short has no order file.
        m_result.error = writeNewFile(m_out + QLatin1Char('/') + kOrderFileName, m_order.toUtf8());
        if (!m_result.error.isSet() && m_progress)
            m_progress(total, total);
        return m_result;
    }

private:
    // One thread would spend its time waking for one node at a time.
    static constexpr size_t kBatch = 32;

    // What one node becomes: a note, a folder, or a note beside a folder.
    struct Step {
        int line;
        int within;     // the step whose folder it goes into, -1 for the output folder
        QString dir;    // the folder it goes into
        QString note;   // the note's file name, or empty
        QString folder; // the folder's name, or empty
        bool hasData;
    };
    struct Note {
        QByteArray text;
        std::vector<std::pair<QString, QByteArray>> pictures;
        ExchangeNotes notes;
    };
    // What a run of steps left: its notes, and how far it got.
    struct Written {
        ExchangeNotes notes;
        int nodes = 0;
        ExchangeError error;
    };

    // The names of one folder's nodes, then of their children; as deep as the tree, which the
    // program bounds. rel: the folder's path below the output folder, "" for the output folder.
    void plan(const QString &dir, const QString &rel, const std::vector<int> &lines, int within)
    {
        ExportNames names;
        names.reserve(kOrderFileName);
        for (const int i : lines) {
            const TreeFile::Line &line = m_source.lines[size_t(i)];
            const std::vector<int> &kids = m_children[size_t(i)];
            const bool hasData = !line.dataRef.isEmpty() && !line.topLevel;
            // A section is a folder, and so is a node with children; a subsection without data
            // is an empty note, which costs far less than a folder.
            const bool folder = !kids.empty() || line.topLevel;
            Step step{i, within, dir, {}, {}, hasData};
            QString name;
            // A folder and a note of one stem are read back as one node, so each stem is given
            // once; a note's pictures are "<stem> N.png", so no folder ends in ".png".
            if (folder) {
                QString caption = line.caption;
                if (ExportNames::safeStem(caption).endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
                    caption += QLatin1Char('_');
                name = names.take(caption, {});
                names.reserve(name + QStringLiteral(".md"));
                step.folder = name;
                // Data beside children (the tree file allows it) goes next to the folder.
                if (hasData)
                    step.note = name + QStringLiteral(".md");
            } else {
                name = names.take(line.caption, QStringLiteral(".md"));
                names.reserve(name.chopped(3));
                step.note = name;
            }
            const QString relName = rel.isEmpty() ? name : rel + QLatin1Char('/') + name;
            // The kind lets our own import give a plain text and a picture's text back as they were.
            m_order += relName + QLatin1Char('|') + line.caption + QLatin1Char('|')
                       + (hasData ? NodeDataRef{line.dataRef}.kindCode() : QString()) + QLatin1Char('\n');
            m_steps.push_back(step);
            if (!kids.empty())
                plan(dir + QLatin1Char('/') + name, relName, kids, int(m_steps.size()) - 1);
        }
    }

    // Made on a worker thread from what no one changes meanwhile.
    Note prepareNote(const Step &step) const
    {
        Note out;
        if (!step.hasData)
            return out;
        const TreeFile::Line &line = m_source.lines[size_t(step.line)];
        const NodeContent content = readNodeContent(m_source.folder, line.dataRef, m_source.path(step.line), out.notes);
        QString text;
        switch (content.kind) {
        case DataKind::PlainText: text = markdownOfPlain(content.plainLines); break;
        case DataKind::FormattedText: {
            TextPictures pictures(step.note.chopped(3), m_source.path(step.line), out.notes);
            text = markdownOfFormatted(content.formatted, &pictures);
            out.pictures = std::move(pictures.files());
            break;
        }
        case DataKind::Images: {
            const QString stem = step.note.chopped(3);
            int number = 0;
            for (const auto &record : content.pictures.records) {
                ++number;
                if (record.picture.isNull())
                    continue;
                const QString png = stem + QStringLiteral(" %1.png").arg(number);
                out.pictures.emplace_back(png, writePng(record.picture));
                text += QStringLiteral("![") + markdownEscapedInline(record.text) + QStringLiteral("](<") + png
                        + QStringLiteral(">)\n\n");
            }
            break;
        }
        case DataKind::None: break;
        }
        out.text = text.toUtf8();
        return out;
    }

    // On a worker thread; no two steps share a name.
    Written writeNotes(size_t from, size_t to)
    {
        Written out;
        for (size_t k = from; k < to; ++k) {
            const Step &step = m_steps[k];
            const Note note = prepareNote(step);
            out.notes.append(note.notes);
            awaitFolder(step.within);
            for (const auto &[name, png] : note.pictures) {
                if ((out.error = writeNewFile(step.dir + QLatin1Char('/') + name, png)).isSet())
                    return out;
            }
            if (!step.note.isEmpty()
                && (out.error = writeNewFile(step.dir + QLatin1Char('/') + step.note, note.text)).isSet())
                return out;
            ++out.nodes;
        }
        return out;
    }

    void awaitFolder(int step) const
    {
        if (step >= 0)
            m_made[size_t(step)].wait(false);
    }

    const ExportSource &m_source;
    QString m_out;
    const ExchangeProgress &m_progress;
    const std::vector<std::vector<int>> m_children;
    std::vector<Step> m_steps;
    std::unique_ptr<std::atomic<bool>[]> m_made; // a step's folder is made, or given up
    QString m_order; // one file for the whole export: a file a folder cost as much as the notes
    ExportResult m_result;
};

} // namespace

ExportResult exportMarkdown(const ExportSource &source, const QString &outDir, const ExchangeProgress &progress)
{
    return MarkdownExport(source, outDir, progress).run();
}
