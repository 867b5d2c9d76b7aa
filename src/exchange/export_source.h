#pragma once

#include "exchange/exchange_error.h"
#include "formats/tree_file.h"

#include <QString>
#include <vector>

// What an export writes out: a collection's tree, or the subtree of one of its nodes.
struct ExportSource {
    QString folder;                   // the collection folder, whose Res holds the data files
    QString title;                    // the collection's name, for the index page
    std::vector<TreeFile::Line> lines; // depth-first, as the tree file holds them
    int root = -1;                    // the line whose subtree is written; -1: the whole tree

    // The lines written, in order, and for each line the lines of its children.
    std::vector<int> exported() const;
    std::vector<std::vector<int>> children() const;
    // The top lines of what is written: the sections, or the root alone.
    std::vector<int> tops() const;
    // The captions from the top of the tree down to the line, "/" between them.
    QString path(int line) const;
};

// The tree of the collection in folder. A tree file read in part gives the nodes before the
// damage and a note in *damage; a folder that is no collection, or an unreadable file, an error.
ExportSource readExportSource(const QString &folder, const QString &treeFileName, ExchangeError *error,
                              QString *damage);
