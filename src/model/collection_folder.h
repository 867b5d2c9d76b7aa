#pragma once

#include <QString>
#include <functional>

// The layout of a collection folder: the tree file and the Res folder with one data file per
// node that carries saved data.
class CollectionFolder {
public:
    static const QString &resFolderName(); // "Res"
    // The tree file a collection has unless it was saved under another name.
    static const QString &defaultTreeFileName(); // "SpisTree.txt"
    static constexpr int kTreeFileNameLimit = 100;

    // A folder is a collection when it holds a Res folder and a file named treeFileName.
    static bool isCollection(const QString &folder, const QString &treeFileName);
    static QString treeFilePath(const QString &folder, const QString &treeFileName);
    static QString resPath(const QString &folder);

    // A name that stays inside its folder: not empty, not "." or "..", no separator of either
    // platform and no NUL.
    static bool isPlainFileName(const QString &name);
    // The data file of a data reference (kind "@" name) in folder/Res, or an empty string when
    // the name is empty (data never saved) or not a plain name. Every read, write or delete of a
    // data file takes its path from here, so a tree file cannot point outside its Res.
    static QString dataFilePath(const QString &folder, const QString &dataRef);

    // The folder with every link resolved; empty when it does not exist. The open collection's
    // folder is resolved once, when it opens.
    static QString resolvedFolder(const QString &folder);
    // Whether a file may be replaced or deleted for the collection whose folder resolved to
    // resolvedFolder: the file is no symbolic link (a write or delete would act on its target),
    // and the folder it is in, resolved, lies in resolvedFolder. A missing folder is refused.
    static bool mayChange(const QString &resolvedFolder, const QString &path);
    static bool isLink(const QString &path);
    // Whether folder, resolved, is resolvedFolder or lies below it; a missing folder does not.
    static bool liesIn(const QString &resolvedFolder, const QString &folder);
    // Removes what saves killed midway left in the collection folder and its Res, where those
    // lie inside resolvedFolder.
    static void removeSaveLeftovers(const QString &folder, const QString &resolvedFolder);

    // Draws the index of one of the 36 name characters: a number in 0..bound-1.
    using RandomSource = std::function<int(int bound)>;
    // The kind code and four characters of "a..z0..9", drawn again while folder/Res holds a file
    // of that name. Without a random source the global generator is used.
    static QString newDataFileName(const QString &folder, const QString &kindCode,
                                   const RandomSource &random = {});
};
