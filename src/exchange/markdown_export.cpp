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
        // Every name first, then the folders, then the notes and their pictures: read, converted
        // and written on other threads a few dozen at a time, and taken back here in tree order
        // for the progress, the notes and the first error.
        plan(m_out, {}, m_source.tops(), 0);
        if ((m_result.error = makeFolders()).isSet())
            return m_result;
        const qint64 total = qint64(m_steps.size());
        const size_t batches = (m_steps.size() + kBatch - 1) / kBatch;
        OrderedWork<Written> work(qsizetype(batches), [&](qsizetype b) {
            return writeNotes(size_t(b) * kBatch, std::min(m_steps.size(), size_t(b + 1) * kBatch));
        });
        for (size_t b = 0; b < batches; ++b) {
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
        int depth;      // of the folder it goes into, 0 for the output folder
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

    // A folder costs more than a note: they are made a level of the tree at a time, each
    // level's on several threads, before any note goes into them.
    ExchangeError makeFolders() const
    {
        std::vector<std::vector<QString>> levels;
        for (const Step &step : m_steps) {
            if (step.folder.isEmpty())
                continue;
            if (levels.size() <= size_t(step.depth))
                levels.resize(size_t(step.depth) + 1);
            levels[size_t(step.depth)].push_back(step.dir + QLatin1Char('/') + step.folder);
        }
        for (const std::vector<QString> &paths : levels) {
            const auto make = [&](size_t from, size_t to) {
                for (size_t k = from; k < to; ++k) {
                    if (ExchangeError e = makeNewFolder(paths[k]); e.isSet())
                        return e;
                }
                return ExchangeError{};
            };
            if (paths.size() <= kBatch) {
                if (ExchangeError e = make(0, paths.size()); e.isSet())
                    return e;
                continue;
            }
            const size_t parts = (paths.size() + kBatch - 1) / kBatch;
            OrderedWork<ExchangeError> work(qsizetype(parts), [&](qsizetype p) {
                return make(size_t(p) * kBatch, std::min(paths.size(), size_t(p + 1) * kBatch));
            });
            for (size_t p = 0; p < parts; ++p) {
                if (ExchangeError e = work.take(qsizetype(p)); e.isSet())
                    return e;
            }
        }
        return {};
    }

    // The names of one folder's nodes, then of their children; as deep as the tree, which the
    // program bounds. rel: the folder's path below the output folder, "" for the output folder.
    void plan(const QString &dir, const QString &rel, const std::vector<int> &lines, int depth)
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
            Step step{i, depth, dir, {}, {}, hasData};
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
                plan(dir + QLatin1Char('/') + name, relName, kids, depth + 1);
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

    // On a worker thread: the folders are all there, and no two steps share a name.
    Written writeNotes(size_t from, size_t to) const
    {
        Written out;
        for (size_t k = from; k < to; ++k) {
            const Step &step = m_steps[k];
            const Note note = prepareNote(step);
            out.notes.append(note.notes);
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

    const ExportSource &m_source;
    QString m_out;
    const ExchangeProgress &m_progress;
    const std::vector<std::vector<int>> m_children;
    std::vector<Step> m_steps;
    QString m_order; // one file for the whole export: a file a folder cost as much as the notes
    ExportResult m_result;
};

} // namespace

ExportResult exportMarkdown(const ExportSource &source, const QString &outDir, const ExchangeProgress &progress)
{
    return MarkdownExport(source, outDir, progress).run();
}
