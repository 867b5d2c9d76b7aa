#include "exchange/markdown_export.h"

#include "exchange/export_names.h"
#include "exchange/markdown_text.h"
#include "exchange/node_content.h"
#include "exchange/output_folder.h"
#include "exchange/picture_files.h"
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
        m_total = qint64(m_source.exported().size());
        if (writeFolder(m_out, {}, m_source.tops()))
            write(m_out + QLatin1Char('/') + kOrderFileName, m_order.toUtf8());
        if (m_progress && !m_result.error.isSet())
            m_progress(m_total, m_total);
        return m_result;
    }

private:
    bool write(const QString &path, const QByteArray &bytes)
    {
        m_result.error = writeNewFile(path, bytes);
        return !m_result.error.isSet();
    }

    // The nodes of one folder; the recursion goes as deep as the tree, which the program bounds.
    // rel: the folder's path below the output folder, "" for the output folder itself.
    bool writeFolder(const QString &dir, const QString &rel, const std::vector<int> &lines)
    {
        ExportNames names;
        names.reserve(kOrderFileName);
        for (const int i : lines) {
            if (m_progress && !m_progress(m_result.nodes, m_total)) {
                m_result.error = {ExchangeError::Kind::Cancelled, {}, {}};
                return false;
            }
            const TreeFile::Line &line = m_source.lines[size_t(i)];
            const std::vector<int> &kids = m_children[size_t(i)];
            const bool hasData = !line.dataRef.isEmpty() && !line.topLevel;
            // A section is a folder, and so is a node with children; a subsection without data
            // is an empty note, which costs far less than a folder.
            const bool folder = !kids.empty() || line.topLevel;
            QString name;
            // A folder and a note of one stem are read back as one node, so each stem is given once.
            if (folder) {
                name = names.take(line.caption, {});
                names.reserve(name + QStringLiteral(".md"));
            } else {
                name = names.take(line.caption, QStringLiteral(".md"));
                names.reserve(name.chopped(3));
            }
            // The kind lets our own import give a plain text and a picture's text back as they were.
            const QString relName = rel.isEmpty() ? name : rel + QLatin1Char('/') + name;
            m_order += relName + QLatin1Char('|') + line.caption + QLatin1Char('|')
                     + (hasData ? NodeDataRef{line.dataRef}.kindCode() : QString()) + QLatin1Char('\n');
            ++m_result.nodes;
            // Data beside children (the tree file allows it) goes next to the folder.
            if (hasData && !writeNote(dir, folder ? name + QStringLiteral(".md") : name, i, names))
                return false;
            if (!hasData && !folder && !write(dir + QLatin1Char('/') + name, {}))
                return false;
            if (folder) {
                const QString sub = dir + QLatin1Char('/') + name;
                if ((m_result.error = makeNewFolder(sub)).isSet())
                    return false;
                if (!kids.empty() && !writeFolder(sub, relName, kids))
                    return false;
            }
        }
        return true;
    }

    bool writeNote(const QString &dir, const QString &name, int i, ExportNames &names)
    {
        const TreeFile::Line &line = m_source.lines[size_t(i)];
        const NodeContent content = readNodeContent(m_source.folder, line.dataRef, m_source.path(i), m_result.notes);
        QString text;
        switch (content.kind) {
        case DataKind::PlainText: text = markdownOfPlain(content.plainLines); break;
        case DataKind::FormattedText: text = markdownOfFormatted(content.formatted); break;
        case DataKind::Images: {
            int number = 0;
            for (const auto &record : content.pictures.records) {
                ++number;
                if (record.picture.isNull())
                    continue;
                const QString png = names.take(QFileInfo(name).completeBaseName() + QStringLiteral(" %1").arg(number),
                                               QStringLiteral(".png"));
                if (!write(dir + QLatin1Char('/') + png, writePng(record.picture)))
                    return false;
                text += QStringLiteral("![") + markdownEscapedInline(record.text) + QStringLiteral("](<") + png
                        + QStringLiteral(">)\n\n");
            }
            break;
        }
        case DataKind::None: break;
        }
        return write(dir + QLatin1Char('/') + name, text.toUtf8());
    }

    const ExportSource &m_source;
    QString m_out;
    const ExchangeProgress &m_progress;
    const std::vector<std::vector<int>> m_children;
    qint64 m_total = 0;
    QString m_order; // one file for the whole export: a file a folder cost as much as the notes
    ExportResult m_result;
};

} // namespace

ExportResult exportMarkdown(const ExportSource &source, const QString &outDir, const ExchangeProgress &progress)
{
    return MarkdownExport(source, outDir, progress).run();
}
