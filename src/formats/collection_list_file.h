#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One line of the list file: group "|" name "|" folder (fields by getField with '|').
struct CollectionListEntry {
    QString group;
    QString name;
    QString folder;
    bool operator==(const CollectionListEntry &) const = default;
};

// Which lines a listing shows: every line, empty ones too (the panel without grouping), or only
// the non-empty ones (the collections of a group).
enum class CollectionListing { AllLines, NonEmptyLines };

// An entry of a listing by what it holds: the occurrence-th (from 0) line of the listing whose
// three fields are those of entry. A stale reference can only fail to match, never reach a line
// that names another collection.
struct CollectionListRef {
    CollectionListEntry entry;
    int occurrence = 0;
    CollectionListing listing = CollectionListing::NonEmptyLines;
};

// The lines of the list file in file order, with every query and edit on them. Empty lines are
// kept; every command except the listing without grouping skips them. Edits act on the first
// non-empty line whose group and name match, and rebuild the line they change as
// field 1 "|" field 2 "|" field 3.
class CollectionListFile {
public:
    enum class MoveResult { Moved, NoSuchGroup, NoSuchCollection };

    // CR, LF and CR LF each end a line; a byte-order mark at the start is skipped.
    static CollectionListFile fromBytes(const QByteArray &bytes);
    // Every line followed by CR LF, UTF-8 without a byte-order mark (unless the first line begins
    // with U+FEFF, which a mark before it keeps from being read as one).
    QByteArray toBytes() const;

    QStringList lines() const;
    bool isEmpty() const { return m_lines.isEmpty(); }
    qsizetype size() const { return m_lines.size(); }

    // The fields of a line; an empty entry for an empty line or a position outside the list.
    CollectionListEntry entryAt(qsizetype line) const;
    // Field n (1 to 3) of a line alone, without decoding the rest of it.
    QString fieldAt(qsizetype line, int n) const;
    bool isEmptyAt(qsizetype line) const;
    // The reference that find() takes back to line; one that matches no line for a position
    // outside the list or, in NonEmptyLines, an empty line.
    CollectionListRef refAt(qsizetype line, CollectionListing listing) const;
    // The positions of the non-empty lines of a group, in file order.
    QList<qsizetype> linesOf(const QString &group) const;

    // Field 1 of the non-empty lines, each once, in order of first appearance.
    QStringList groups() const;
    // The non-empty lines of a group, in file order.
    QList<CollectionListEntry> collectionsOf(const QString &group) const;
    // Every line in file order, empty ones as empty entries (the listing without grouping).
    QList<CollectionListEntry> allCollections() const;

    void add(const QString &group, const QString &name, const QString &folder);
    // False when no line changed (then nothing needs writing).
    bool renameGroup(const QString &from, const QString &to);
    bool renameCollection(const QString &group, const QString &from, const QString &to);
    MoveResult moveCollection(const QString &group, const QString &name, const QString &toGroup);
    // The folder (field 3) of the line removed; nullopt when no line matched.
    std::optional<QString> deleteCollection(const QString &group, const QString &name);
    // Without grouping: the line at a position of allCollections() (empty lines count). An empty
    // line renamed becomes "|name|"; an empty line deleted gives an empty folder. False or
    // nullopt for a position outside the list.
    bool renameAt(int position, const QString &name);
    std::optional<QString> deleteAt(int position);

    // The line of ref, or -1 when no line is that entry.
    qsizetype find(const CollectionListRef &ref) const;
    // The edits above on the line of ref; false, nullopt or NoSuchCollection when it has none.
    bool rename(const CollectionListRef &ref, const QString &name);
    MoveResult move(const CollectionListRef &ref, const QString &toGroup);
    std::optional<QString> remove(const CollectionListRef &ref);

private:
    // A line read from a file of valid UTF-8 stays its bytes in m_bytes until an edit replaces it:
    // decoding the whole file on every load and encoding it on every save took most of the time.
    // A file that is not valid UTF-8 is decoded whole as before, so its lines are all text.
    struct Line {
        qsizetype start = 0;
        qsizetype size = 0;
        QString text;
        bool isText = false;
    };
    // A name to compare with the fields of both kinds of line.
    struct Key {
        explicit Key(const QString &text);
        QString text;
        QByteArray utf8;
        bool encodable; // false for a text no valid UTF-8 decodes to (a lone surrogate)
    };

    QByteArrayView bytesOf(const Line &line) const;
    QString textOf(const Line &line) const;
    bool isEmptyLine(const Line &line) const;
    bool hasField(const Line &line, int n, const Key &key) const;
    void setLine(qsizetype at, const QString &text);

    // The position of the first non-empty line of group and name, or -1.
    qsizetype findLine(const QString &group, const QString &name) const;
    bool hasGroup(const QString &group) const;

    QByteArray m_bytes;
    QList<Line> m_lines;
};
