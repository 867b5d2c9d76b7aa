/*
 * Turns a node's data reference into content in memory: the reference gives the kind and the file,
 * the bytes are read whole, and the reader for that kind fills its own part of the result.
 * Failures are not returned as errors but appended to notes under where, and the content comes
 * back with its kind set and whatever could be read.
 */
#include "exchange/node_content.h"

#include "formats/plain_text_file.h"
#include "formats/rtf_reader.h"
#include "model/collection_folder.h"
#include "model/node_data_ref.h"
#include "platform/safe_file.h"

NodeContent readNodeContent(const QString &folder, const QString &dataRef, const QString &where,
                            ExchangeNotes &notes)
{
    NodeContent content;
    const NodeDataRef ref{dataRef};
    content.kind = ref.kind();
    // A node with no data file is no failure: its content goes back empty, without a note.
    if (content.kind == DataKind::None || ref.fileName().isEmpty())
        return content;
    const QString path = CollectionFolder::dataFilePath(folder, dataRef);
    if (path.isEmpty()) {
        notes.append({where, ExchangeNote::Kind::DataMissing, ref.fileName()});
        return content;
    }
    QByteArray bytes;
    // A nonzero code is a failure, and the size limit depends on the kind. NotFound is noted as
    // missing, other codes as unreadable with the code attached.
    if (const FileError::Code code = readFileWhole(path, &bytes, dataFileSizeLimit(content.kind))) {
        if (code == FileError::NotFound)
            notes.append({where, ExchangeNote::Kind::DataMissing, ref.fileName()});
        else
            notes.append({where, ExchangeNote::Kind::DataUnreadable, ref.fileName(), code});
        return content;
    }
    switch (content.kind) {
    case DataKind::PlainText: {
        PlainTextFile file = readPlainTextFile(bytes);
        content.plainFont = file.font.value_or(FontSpec{});
        content.plainLines = std::move(file.lines);
        if (file.problem.isSet())
            notes.append({where, ExchangeNote::Kind::NotUtf8, {}});
        break;
    }
    case DataKind::FormattedText: {
        RtfReadResult read = readRtf(bytes);
        content.formatted = std::move(read.document);
        if (read.status.damaged)
            notes.append({where, ExchangeNote::Kind::DataDamaged, read.status.problem.english()});
        break;
    }
    case DataKind::Images:
        content.pictures = readRawPictureRecords(bytes);
        if (content.pictures.problem.isSet())
            notes.append({where, ExchangeNote::Kind::DataDamaged, content.pictures.problem.english()});
        break;
    case DataKind::None:
        break;
    }
    return content;
}
