#pragma once

#include <QByteArray>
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

    const QStringList &lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }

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

private:
    // The position of the first non-empty line of group and name, or -1.
    qsizetype findLine(const QString &group, const QString &name) const;
    bool hasGroup(const QString &group) const;

    QStringList m_lines;
};
