#pragma once

#include <QString>

// Deleting the data of a collection named by a line of the list file. That line can be edited by
// anyone, so only a real collection folder is ever deleted: an absolute path to a folder that is
// not itself a symbolic link and holds a Res folder. A link inside is removed as a link, never
// followed.
class CollectionRemoval {
public:
    enum class Result {
        Removable,     // what check() says of a folder that may be deleted
        MovedToTrash,
        Deleted,
        NotCollection, // missing, relative, a file, or a folder without Res: nothing touched
        SymbolicLink,  // the path itself is a link: nothing touched
        Failed,        // the deletion stopped part way; what it did not reach is still there
    };
    // The trash where the desktop has one, so that the user can get the data back.
    enum class Disposal { TrashWhenPossible, Permanent };

    // Removable, or why the folder must not be deleted.
    static Result check(const QString &path);
    static Result remove(const QString &path, Disposal disposal = Disposal::TrashWhenPossible);
    static bool succeeded(Result result) { return result == Result::MovedToTrash || result == Result::Deleted; }
};
