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

PictureTable::PictureTable() = default;

// The pictures are made with lower-case names, and found straight by them; the folder is listed
// only for a name found so not: listing it took a tenth of building the main window.
QString PictureTable::pathOf(const QString &name) const
{
    const QString lower = lowerLatin(name);
    QString path = QStringLiteral(":/pics/") + lower + QStringLiteral(".png");
    if (QFileInfo::exists(path))
        return path;
    if (!m_listed) {
        const QDir dir(QStringLiteral(":/pics"));
        for (const QString &file : dir.entryList(QDir::Files))
            m_paths.insert(lowerLatin(QFileInfo(file).completeBaseName()), dir.filePath(file));
        m_listed = true;
    }
    return m_paths.value(lower);
}

bool PictureTable::contains(const QString &name) const { return !pathOf(name).isEmpty(); }

QPixmap PictureTable::pixmap(const QString &name) const
{
    const QString path = pathOf(name);
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

QStringList PictureTable::names() const
{
    QStringList names;
    for (const QString &file : QDir(QStringLiteral(":/pics")).entryList(QDir::Files))
        names << lowerLatin(QFileInfo(file).completeBaseName());
    return names;
}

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
