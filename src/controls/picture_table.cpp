/*
 * Indexes the embedded pictures by lower-case base name once, at first use, and decodes a picture
 * anew from its resource path at each request. Lookups fold the name the same way as the index
 * does, so both sides must go through lowerLatin.
 */
#include "controls/picture_table.h"

#include "platform/dialogs.h"

#include <QDir>

namespace {
// Folds A to Z only; other letters must match in case.
QString lowerLatin(const QString &name)
{
    QString out = name;
    for (QChar &c : out) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return out;
}
} // namespace

PictureTable &PictureTable::instance()
{
    static PictureTable table;
    return table;
}

PictureTable::PictureTable()
{
    const QDir dir(QStringLiteral(":/pics"));
    // completeBaseName cuts only the last extension: "a.b.png" is stored as "a.b".
    for (const QString &file : dir.entryList(QDir::Files))
        m_paths.insert(lowerLatin(QFileInfo(file).completeBaseName()), dir.filePath(file));
}

bool PictureTable::contains(const QString &name) const { return m_paths.contains(lowerLatin(name)); }

QPixmap PictureTable::pixmap(const QString &name) const
{
    const auto it = m_paths.constFind(lowerLatin(name));
    return it == m_paths.constEnd() ? QPixmap() : QPixmap(*it);
}

QStringList PictureTable::names() const { return m_paths.keys(); }

QPixmap loadTablePicture(const QString &name)
{
    // Checked first so that an unknown name is reported, where pixmap() would return a null
    // picture silently.
    if (!PictureTable::instance().contains(name)) {
        dialogs().message(QStringLiteral("Not found-") + name);
        return {};
    }
    return PictureTable::instance().pixmap(name);
}
