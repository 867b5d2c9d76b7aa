#pragma once

#include <QString>
#include <QStringList>

// The help documents in the interface's language: a language file names its own (short_help_file,
// description_file), and the built-in Russian ones stand in where the program has not got those.
// Each list is in order of preference, each name once.
QStringList shortHelpNames();
// The description named by the settings (name_pdf). The built-in default stands for the
// language's own description; any other name is the user's and is taken alone. Empty for an
// empty name.
QStringList descriptionNames(const QString &namePdf);

// The settings window shows the built-in default as the language's own name, and stores that
// name back as the default, so that the file keeps what it read and another language finds its
// own document again.
QString shownDescriptionName(const QString &namePdf);
QString storedDescriptionName(const QString &shown);
