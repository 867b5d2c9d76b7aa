#pragma once

#include <QSet>
#include <QString>

// The file names of one output folder: each made from a caption so that any file system takes
// it (no separators, no control characters, none of the characters Windows refuses, none of its
// device names, no dot or blank at the end, at most 100 characters), and each given once in the
// folder, letter case aside: a name that repeats gets " (2)", " (3)"...
class ExportNames {
public:
    // The name of stem + extension (".html", "" for a folder); an empty stem becomes "_".
    QString take(const QString &caption, const QString &extension);
    // Keeps a name of our own (an index page, a style sheet) from being given out.
    void reserve(const QString &name) { m_taken.insert(name.toCaseFolded()); }

    static QString safeStem(const QString &caption);

private:
    QSet<QString> m_taken;
};
