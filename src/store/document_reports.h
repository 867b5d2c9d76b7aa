#pragma once

#include "platform/file_error.h"
#include "texts/texts.h"

#include <QString>

class CollectionDocument;
class Dialogs;
class NoticeWindow;

// What the open collection's document refused or what failed, said to the user: file errors
// naming the file, damaged files kept aside, the tree file's writes, and short notes.
class DocumentReports {
public:
    DocumentReports(CollectionDocument &document, Dialogs &dialogs, NoticeWindow &notice)
        : m_document(document), m_dialogs(dialogs), m_notice(notice)
    {
    }

    // A short note in the notice window that leaves the focus where it is.
    void showQuietNote(const QString &text) const;

    // The message for a file the program will not change.
    void showNotChanged(const QString &path) const;
    // The information box for a file error, naming the file.
    void showFileError(FileError::Code code, const QString &path) const;

    // The document's saveTree, said to the user: a refused or failed write is shown, naming the
    // file, and leaves the tree modified. False on failure or refusal.
    bool writeTreeFile();
    bool writeTreeFileIfChanged();

    // The document's keepDamagedFile, said to the user: why, and which file holds the copy (after
    // keptText), or that none could be made and the file will not be written over.
    bool keepDamagedFile(const QString &path, const QString &why, Txt keptText);

private:
    CollectionDocument &m_document;
    Dialogs &m_dialogs;
    NoticeWindow &m_notice;
};
