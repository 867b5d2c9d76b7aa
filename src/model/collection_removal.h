#pragma once

#include <QString>
#include <QStringList>

// Deleting the data of a collection named by a line of the list file. That line can name any
// folder, so only a collection's own files ever go: its tree file, which must read as one, its
// Res folder, and what the program and sync tools leave beside them (copies of damaged files,
// temporary files of saves killed midway, conflict copies of the tree file, a tree file being
// received). A sync tool's own files stay, unnamed, and so does the folder then. Anything else stays where it is, and so does the folder then. A path
// that is itself a symbolic link is never entered; a link inside goes as a link, never followed.
class CollectionRemoval {
public:
    enum class Result {
        Removable,       // what check() says of a folder whose data may go
        MovedToTrash,    // all of it went to the trash
        Deleted,         // all of it deleted for good
        PartlyTrashed,   // some went to the trash, the rest (the trash refused it) deleted for good
        NotCollection,   // missing, relative, a file, or a folder without Res: nothing touched
        NoTreeFile,      // no tree file, and more than the empty Res of a collection never saved
        TreeFileDamaged, // the tree file is no regular file or does not read whole: nothing touched
        SymbolicLink,    // the path itself is a link: nothing touched
        Failed,          // the deletion stopped part way; what it did not reach is still there
    };
    // The trash where the desktop has one, so that the user can get the data back.
    enum class Disposal { TrashWhenPossible, Permanent };

    struct Outcome {
        Result result = Result::NotCollection;
        // The names of what stays in the folder because it is not the collection's.
        QStringList kept;
    };

    // "SpisTree.txt": the tree file a collection has unless it was saved under another name.
    static QStringList defaultTreeFileNames();

    // Removable, or why the folder's data must not be deleted. Each of treeFileNames that is
    // in the folder is one of the collection's tree files.
    static Result check(const QString &path, const QStringList &treeFileNames = defaultTreeFileNames());
    static Outcome remove(const QString &path, Disposal disposal = Disposal::TrashWhenPossible,
                          const QStringList &treeFileNames = defaultTreeFileNames());
    static bool succeeded(Result result)
    {
        return result == Result::MovedToTrash || result == Result::Deleted || result == Result::PartlyTrashed;
    }
};
