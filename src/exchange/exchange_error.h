#pragma once

#include <QString>

// Why an export or import did not run to its end; the window says it in its own words.
struct ExchangeError {
    enum class Kind {
        None,
        OutputNotEmpty,    // path: the output folder, which holds files already
        NewFolderExists,   // path: the folder an import would make
        NotCollection,     // path: the folder to export
        SourceUnreadable,  // path, detail: why
        CannotWrite,       // path, detail: why
        PasswordProtected, // path: a protected document, refused
        NotCherryTree,     // path, detail: what is wrong with it
        Cancelled,
    };

    Kind kind = Kind::None;
    QString path;
    QString detail;
    // The file error code when the detail is a file error; each reader says it in its language.
    int fileError = 0;

    bool isSet() const { return kind != Kind::None; }
    // With a file error code, fileErrorWords the code's text in English.
    QString english(const QString &fileErrorWords = {}) const;
};
