/*
 * Gives each PNG or JPEG picture of a text run a numbered file name and collects its bytes in
 * m_files; other kinds leave only a note.
 */
#include "exchange/text_pictures.h"

QString TextPictures::take(const RtfDocument::Run &run)
{
    if (!run.object || !run.object->picture)
        return {};
    const RtfPicture &picture = *run.object->picture;
    const char *extension = picture.type == RtfPicture::Type::Png    ? "png"
                            : picture.type == RtfPicture::Type::Jpeg ? "jpg"
                                                                     : nullptr;
    if (!extension) {
        m_notes.append({m_where, ExchangeNote::Kind::PictureUnreadable,
                        QStringLiteral("a picture of a kind only a word processor draws, left out")});
        return {};
    }
    // Numbered by the files collected so far, so a picture left out uses no number and leaves no
    // gap.
    const QString name = m_stem + QStringLiteral(" %1.").arg(m_files.size() + 1) + QLatin1String(extension);
    m_files.emplace_back(name, picture.data(run.object->rtf));
    return name;
}
