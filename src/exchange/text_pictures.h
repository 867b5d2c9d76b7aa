#pragma once

#include "exchange/exchange_note.h"
#include "formats/rtf_document.h"

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

// The pictures of a formatted text as files beside its page or note: PNG and JPEG as they are
// stored, each named "<stem> N.png" or "<stem> N.jpg" (the stem is the page's or note's own, so
// no other file has the name). A picture of another kind (a metafile, a device bitmap) is left
// out with a note.
class TextPictures {
public:
    TextPictures(QString stem, QString where, ExchangeNotes &notes)
        : m_stem(std::move(stem)), m_where(std::move(where)), m_notes(notes)
    {
    }
    // The file name for the picture of run, or empty when it is left out (or there is none).
    QString take(const RtfDocument::Run &run);
    std::vector<std::pair<QString, QByteArray>> &files() { return m_files; }

private:
    QString m_stem;
    QString m_where;
    ExchangeNotes &m_notes;
    std::vector<std::pair<QString, QByteArray>> m_files;
};
