#include "formats/collection_list_file.h"

#include "formats/field.h"
#include "formats/text_file_lines.h"

#include <QSet>

namespace {

constexpr QChar kSeparator = QLatin1Char('|');

QStringView groupOf(const QString &line)
{
    return getFieldView(line, kSeparator, 1);
}

CollectionListEntry entryOf(const QString &line)
{
    return {getField(line, kSeparator, 1), getField(line, kSeparator, 2), getField(line, kSeparator, 3)};
}

QString lineOf(const CollectionListEntry &entry)
{
    return entry.group + kSeparator + entry.name + kSeparator + entry.folder;
}

} // namespace

CollectionListFile CollectionListFile::fromBytes(const QByteArray &bytes)
{
    CollectionListFile file;
    file.m_lines = splitTextFileLines(bytes);
    return file;
}

QByteArray CollectionListFile::toBytes() const
{
    // A first line that begins with U+FEFF would lose it to the reader as a byte-order mark;
    // a mark before it keeps it the line's own.
    if (!m_lines.isEmpty() && m_lines.first().startsWith(QChar(0xFEFF)))
        return "\xEF\xBB\xBF" + joinTextFileLines(m_lines);
    return joinTextFileLines(m_lines);
}

QStringList CollectionListFile::groups() const
{
    QStringList groups;
    QSet<QStringView> seen;
    for (const QString &line : m_lines) {
        if (line.isEmpty())
            continue;
        const QStringView group = groupOf(line);
        if (!seen.contains(group)) {
            seen.insert(group);
            groups.append(group.toString());
        }
    }
    return groups;
}

QList<CollectionListEntry> CollectionListFile::collectionsOf(const QString &group) const
{
    QList<CollectionListEntry> entries;
    for (const QString &line : m_lines) {
        if (!line.isEmpty() && groupOf(line) == group)
            entries.append(entryOf(line));
    }
    return entries;
}

QList<CollectionListEntry> CollectionListFile::allCollections() const
{
    QList<CollectionListEntry> entries;
    entries.reserve(m_lines.size());
    for (const QString &line : m_lines)
        entries.append(entryOf(line));
    return entries;
}

void CollectionListFile::add(const QString &group, const QString &name, const QString &folder)
{
    m_lines.append(lineOf({group, name, folder}));
}

bool CollectionListFile::renameGroup(const QString &from, const QString &to)
{
    bool changed = false;
    for (QString &line : m_lines) {
        if (line.isEmpty() || groupOf(line) != from)
            continue;
        CollectionListEntry entry = entryOf(line);
        entry.group = to;
        line = lineOf(entry);
        changed = true;
    }
    return changed;
}

bool CollectionListFile::renameCollection(const QString &group, const QString &from, const QString &to)
{
    const qsizetype at = findLine(group, from);
    if (at < 0)
        return false;
    CollectionListEntry entry = entryOf(m_lines[at]);
    entry.name = to;
    m_lines[at] = lineOf(entry);
    return true;
}

CollectionListFile::MoveResult CollectionListFile::moveCollection(const QString &group, const QString &name,
                                                                  const QString &toGroup)
{
    if (!hasGroup(toGroup))
        return MoveResult::NoSuchGroup;
    const qsizetype at = findLine(group, name);
    if (at < 0)
        return MoveResult::NoSuchCollection;
    CollectionListEntry entry = entryOf(m_lines[at]);
    entry.group = toGroup;
    m_lines[at] = lineOf(entry);
    return MoveResult::Moved;
}

std::optional<QString> CollectionListFile::deleteCollection(const QString &group, const QString &name)
{
    const qsizetype at = findLine(group, name);
    if (at < 0)
        return std::nullopt;
    const QString folder = getField(m_lines[at], kSeparator, 3);
    m_lines.removeAt(at);
    return folder;
}

bool CollectionListFile::renameAt(int position, const QString &name)
{
    if (position < 0 || position >= m_lines.size())
        return false;
    CollectionListEntry entry = entryOf(m_lines[position]);
    entry.name = name;
    m_lines[position] = lineOf(entry);
    return true;
}

std::optional<QString> CollectionListFile::deleteAt(int position)
{
    if (position < 0 || position >= m_lines.size())
        return std::nullopt;
    const QString folder = getField(m_lines[position], kSeparator, 3);
    m_lines.removeAt(position);
    return folder;
}

qsizetype CollectionListFile::findLine(const QString &group, const QString &name) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines[i];
        if (!line.isEmpty() && groupOf(line) == group && getFieldView(line, kSeparator, 2) == name)
            return i;
    }
    return -1;
}

bool CollectionListFile::hasGroup(const QString &group) const
{
    for (const QString &line : m_lines) {
        if (!line.isEmpty() && groupOf(line) == group)
            return true;
    }
    return false;
}
