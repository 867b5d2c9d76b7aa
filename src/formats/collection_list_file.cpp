/*
 * Holds a list of "|"-separated entries in memory and edits it line by line. fromBytes keeps valid
 * UTF-8 as one buffer, m_bytes, with each line a span into it; a line added or changed becomes a
 * text of its own, and toBytes writes both kinds back in order. Searches build a Key once and let
 * hasField compare it in whichever form a line has. Edits find a position through findLine or
 * find, or are given one, and then replace or remove that line. m_bytes is set only while loading,
 * because the spans depend on it.
 */
#include "formats/collection_list_file.h"

#include "formats/field.h"
#include "formats/text_file_lines.h"

#include <QSet>
#include <algorithm>

namespace {

constexpr QChar kSeparator = QLatin1Char('|');
constexpr QByteArrayView kMark("\xEF\xBB\xBF");

// QString::fromUtf8 drops a leading byte-order mark; inside the file it is a character of its line.
QString decode(QByteArrayView utf8)
{
    QString text = QString::fromUtf8(utf8);
    if (utf8.startsWith(kMark))
        text.prepend(QChar(0xFEFF));
    return text;
}

// The field rule of getFieldView on UTF-8 bytes, where '|' is never part of another character.
QByteArrayView fieldView(QByteArrayView line, int n)
{
    // A line without a separator is every field at once: "Work" gives "Work" for n = 1, 2 and 3.
    // Otherwise a field past the last is empty, as n = 3 in "a|b".
    if (!line.contains('|'))
        return line;
    qsizetype start = 0;
    for (int field = 1; field < n; ++field) {
        const qsizetype next = line.indexOf('|', start);
        if (next < 0)
            return QByteArrayView();
        start = next + 1;
    }
    const qsizetype end = line.indexOf('|', start);
    return end < 0 ? line.sliced(start) : line.sliced(start, end - start);
}

CollectionListEntry entryOf(const QString &line)
{
    return {getField(line, kSeparator, 1), getField(line, kSeparator, 2), getField(line, kSeparator, 3)};
}

// Only three fields go back, so a rebuilt line loses anything after a third separator: "g|n|f|x"
// with its name changed to m becomes "g|m|f".
QString lineOf(const CollectionListEntry &entry)
{
    return entry.group + kSeparator + entry.name + kSeparator + entry.folder;
}

} // namespace

// encodable is false when the text does not survive the trip through UTF-8. toUtf8 replaces a lone
// surrogate, and without the flag such a key would match a line that really holds the replacement.
// The member order matters: utf8 is read to work out encodable.
CollectionListFile::Key::Key(const QString &text)
    : text(text)
    , utf8(text.toUtf8())
    , encodable(decode(utf8) == text)
{
}

CollectionListFile CollectionListFile::fromBytes(const QByteArray &bytes)
{
    CollectionListFile file;
    QByteArrayView view(bytes);
    if (view.startsWith(kMark))
        view = view.sliced(kMark.size());
    if (!view.isValidUtf8()) {
        // Decoded whole, as it always was, so the replacement characters stay where they were.
        const QStringList lines = splitTextFileLines(bytes);
        file.m_lines.reserve(lines.size());
        for (const QString &line : lines)
            file.m_lines.append(Line{0, 0, line, true});
        return file;
    }
    file.m_bytes = bytes;
    // Spans count from the start of m_bytes, which keeps its mark, while the search runs on view
    // without it: offset is 3 with a mark and 0 without.
    const qsizetype offset = bytes.size() - view.size();
    const qsizetype n = view.size();
    // The line ends of splitTextFileLines: CR, LF or CR LF, nothing after the last one.
    qsizetype cr = view.indexOf('\r');
    qsizetype lf = view.indexOf('\n');
    qsizetype start = 0;
    // cr and lf are the next ends at or after start, searched again only once passed, so finished
    // stretches are not scanned anew. For the bytes a, CR, LF, b the line runs from 0 to 1, start
    // becomes 2, equals lf and moves to 3, and b is left for the check after the loop.
    while (cr >= 0 || lf >= 0) {
        const qsizetype end = cr < 0 ? lf : lf < 0 ? cr : std::min(cr, lf);
        file.m_lines.append(Line{offset + start, end - start, QString(), false});
        start = end + 1;
        if (end == cr && start == lf)
            ++start;
        if (cr >= 0 && cr < start)
            cr = view.indexOf('\r', start);
        if (lf >= 0 && lf < start)
            lf = view.indexOf('\n', start);
    }
    // Text after the last line end is a line too; a file that finishes with a line end gets no
    // extra empty line.
    if (start < n)
        file.m_lines.append(Line{offset + start, n - start, QString(), false});
    return file;
}

QByteArray CollectionListFile::toBytes() const
{
    QByteArray out;
    if (m_lines.isEmpty())
        return out;
    out.reserve(m_bytes.size() + 2 * m_lines.size() + kMark.size());
    // A first line that begins with U+FEFF would lose it to the reader as a byte-order mark;
    // a mark before it keeps it the line's own.
    const Line &first = m_lines.first();
    if (first.isText ? first.text.startsWith(QChar(0xFEFF)) : bytesOf(first).startsWith(kMark))
        out += kMark;
    // Each line on its own encodes as in one text joined by CR LF: no character spans a line end.
    for (const Line &line : m_lines) {
        if (line.isText)
            out += line.text.toUtf8();
        else
            out += bytesOf(line);
        out += "\r\n";
    }
    return out;
}

QStringList CollectionListFile::lines() const
{
    QStringList lines;
    lines.reserve(m_lines.size());
    for (const Line &line : m_lines)
        lines.append(textOf(line));
    return lines;
}

CollectionListEntry CollectionListFile::entryAt(qsizetype line) const
{
    return line >= 0 && line < m_lines.size() ? entryOf(textOf(m_lines[line])) : CollectionListEntry();
}

QString CollectionListFile::fieldAt(qsizetype line, int n) const
{
    if (line < 0 || line >= m_lines.size())
        return QString();
    const Line &l = m_lines[line];
    return l.isText ? getField(l.text, kSeparator, n) : decode(fieldView(bytesOf(l), n));
}

bool CollectionListFile::isEmptyAt(qsizetype line) const
{
    return line < 0 || line >= m_lines.size() || isEmptyLine(m_lines[line]);
}

// The occurrence tells identical lines apart: of two lines "A|x|p", the second gets 1. A position
// that cannot be listed gets -1, which the count in find, starting at 0, does not equal.
CollectionListRef CollectionListFile::refAt(qsizetype line, CollectionListing listing) const
{
    CollectionListRef ref;
    ref.listing = listing;
    if (line < 0 || line >= m_lines.size() || (listing == CollectionListing::NonEmptyLines && isEmptyAt(line))) {
        ref.occurrence = -1;
        return ref;
    }
    ref.entry = entryAt(line);
    // Counted as find() counts, so that the two agree on every line.
    const Key keys[] = {Key(ref.entry.group), Key(ref.entry.name), Key(ref.entry.folder)};
    for (qsizetype i = 0; i < line; ++i) {
        const Line &other = m_lines[i];
        if (listing == CollectionListing::NonEmptyLines && isEmptyLine(other))
            continue;
        if (hasField(other, 1, keys[0]) && hasField(other, 2, keys[1]) && hasField(other, 3, keys[2]))
            ++ref.occurrence;
    }
    return ref;
}

QList<qsizetype> CollectionListFile::linesOf(const QString &group) const
{
    const Key key(group);
    QList<qsizetype> lines;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (!isEmptyLine(m_lines[i]) && hasField(m_lines[i], 1, key))
            lines.append(i);
    }
    return lines;
}

// Two sets, because a group may appear in both kinds of line: seenBytes spares decoding a repeated
// byte field, seen catches a group already met as text. The views in seenBytes point into m_bytes,
// which this method leaves alone.
QStringList CollectionListFile::groups() const
{
    QStringList groups;
    // Distinct bytes decode to distinct texts, so a group's bytes are decoded once.
    QSet<QByteArrayView> seenBytes;
    QSet<QString> seen;
    for (const Line &line : m_lines) {
        if (isEmptyLine(line))
            continue;
        QString group;
        if (line.isText) {
            group = getField(line.text, kSeparator, 1);
        } else {
            const QByteArrayView bytes = fieldView(bytesOf(line), 1);
            if (seenBytes.contains(bytes))
                continue;
            seenBytes.insert(bytes);
            group = decode(bytes);
        }
        if (!seen.contains(group)) {
            seen.insert(group);
            groups.append(group);
        }
    }
    return groups;
}

QList<CollectionListEntry> CollectionListFile::collectionsOf(const QString &group) const
{
    QList<CollectionListEntry> entries;
    for (const qsizetype line : linesOf(group))
        entries.append(entryAt(line));
    return entries;
}

QList<CollectionListEntry> CollectionListFile::allCollections() const
{
    QList<CollectionListEntry> entries;
    entries.reserve(m_lines.size());
    for (const Line &line : m_lines)
        entries.append(entryOf(textOf(line)));
    return entries;
}

void CollectionListFile::add(const QString &group, const QString &name, const QString &folder)
{
    m_lines.append(Line{0, 0, lineOf({group, name, folder}), true});
}

// A group is only the first field of its lines, so every match is rewritten, and renaming to a
// group that exists merges the two, each line keeping its place.
bool CollectionListFile::renameGroup(const QString &from, const QString &to)
{
    const Key key(from);
    bool changed = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (isEmptyLine(m_lines[i]) || !hasField(m_lines[i], 1, key))
            continue;
        CollectionListEntry entry = entryOf(textOf(m_lines[i]));
        entry.group = to;
        setLine(i, lineOf(entry));
        changed = true;
    }
    return changed;
}

bool CollectionListFile::renameCollection(const QString &group, const QString &from, const QString &to)
{
    const qsizetype at = findLine(group, from);
    if (at < 0)
        return false;
    CollectionListEntry entry = entryOf(textOf(m_lines[at]));
    entry.name = to;
    setLine(at, lineOf(entry));
    return true;
}

// The target must already have a non-empty line, and that is checked first, so NoSuchGroup is the
// answer when both are missing. Only the group changes; the line keeps its position. A group whose
// last line moves away disappears from groups().
CollectionListFile::MoveResult CollectionListFile::moveCollection(const QString &group, const QString &name,
                                                                  const QString &toGroup)
{
    if (!hasGroup(toGroup))
        return MoveResult::NoSuchGroup;
    const qsizetype at = findLine(group, name);
    if (at < 0)
        return MoveResult::NoSuchCollection;
    CollectionListEntry entry = entryOf(textOf(m_lines[at]));
    entry.group = toGroup;
    setLine(at, lineOf(entry));
    return MoveResult::Moved;
}

std::optional<QString> CollectionListFile::deleteCollection(const QString &group, const QString &name)
{
    const qsizetype at = findLine(group, name);
    if (at < 0)
        return std::nullopt;
    const QString folder = getField(textOf(m_lines[at]), kSeparator, 3);
    m_lines.removeAt(at);
    return folder;
}

bool CollectionListFile::renameAt(int position, const QString &name)
{
    if (position < 0 || position >= m_lines.size())
        return false;
    CollectionListEntry entry = entryOf(textOf(m_lines[position]));
    entry.name = name;
    setLine(position, lineOf(entry));
    return true;
}

// Lines after the removed one move up: after deleteAt(1), what was at 2 is at 1, so positions held
// from before have to be taken again.
std::optional<QString> CollectionListFile::deleteAt(int position)
{
    if (position < 0 || position >= m_lines.size())
        return std::nullopt;
    const QString folder = getField(textOf(m_lines[position]), kSeparator, 3);
    m_lines.removeAt(position);
    return folder;
}

// Matches are counted in file order, skipping empty lines when the listing does. seen++ stands
// last in the condition, so it runs only for a line whose three fields match; with occurrence 1
// the first match is passed over and the second returned.
qsizetype CollectionListFile::find(const CollectionListRef &ref) const
{
    const Key keys[] = {Key(ref.entry.group), Key(ref.entry.name), Key(ref.entry.folder)};
    int seen = 0;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        if (ref.listing == CollectionListing::NonEmptyLines && isEmptyLine(line))
            continue;
        if (hasField(line, 1, keys[0]) && hasField(line, 2, keys[1]) && hasField(line, 3, keys[2])
            && seen++ == ref.occurrence)
            return i;
    }
    return -1;
}

bool CollectionListFile::rename(const CollectionListRef &ref, const QString &name)
{
    const qsizetype at = find(ref);
    return at >= 0 && renameAt(int(at), name);
}

CollectionListFile::MoveResult CollectionListFile::move(const CollectionListRef &ref, const QString &toGroup)
{
    if (!hasGroup(toGroup))
        return MoveResult::NoSuchGroup;
    const qsizetype at = find(ref);
    if (at < 0)
        return MoveResult::NoSuchCollection;
    CollectionListEntry entry = entryOf(textOf(m_lines[at]));
    entry.group = toGroup;
    setLine(at, lineOf(entry));
    return MoveResult::Moved;
}

std::optional<QString> CollectionListFile::remove(const CollectionListRef &ref)
{
    const qsizetype at = find(ref);
    return at < 0 ? std::nullopt : deleteAt(int(at));
}

// Meant for lines that are not text: a text line has start and size 0 and would give an empty
// view. The view borrows from m_bytes and copies nothing.
QByteArrayView CollectionListFile::bytesOf(const Line &line) const
{
    return QByteArrayView(m_bytes).sliced(line.start, line.size);
}

QString CollectionListFile::textOf(const Line &line) const
{
    return line.isText ? line.text : decode(bytesOf(line));
}

// Empty means no characters at all. "||" has three empty fields yet counts as non-empty, so
// groups() lists an empty group name for it.
bool CollectionListFile::isEmptyLine(const Line &line) const
{
    return line.isText ? line.text.isEmpty() : line.size == 0;
}

bool CollectionListFile::hasField(const Line &line, int n, const Key &key) const
{
    if (line.isText)
        return getFieldView(line.text, kSeparator, n) == key.text;
    // Valid UTF-8 and its text determine each other, except for a text no bytes decode to.
    return key.encodable && fieldView(bytesOf(line), n) == QByteArrayView(key.utf8);
}

// The old bytes stay in m_bytes unused, so the spans of the other lines remain right. The position
// must already be known to lie within the list.
void CollectionListFile::setLine(qsizetype at, const QString &text)
{
    m_lines[at] = Line{0, 0, text, true};
}

// With duplicates the first line wins; a later one can be singled out by its position or through a
// CollectionListRef.
qsizetype CollectionListFile::findLine(const QString &group, const QString &name) const
{
    const Key groupKey(group);
    const Key nameKey(name);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        if (!isEmptyLine(line) && hasField(line, 1, groupKey) && hasField(line, 2, nameKey))
            return i;
    }
    return -1;
}

bool CollectionListFile::hasGroup(const QString &group) const
{
    const Key key(group);
    for (const Line &line : m_lines) {
        if (!isEmptyLine(line) && hasField(line, 1, key))
            return true;
    }
    return false;
}
