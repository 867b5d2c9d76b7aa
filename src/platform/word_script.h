#pragma once

#include <QStringView>

// The alphabet a word is written in, which picks its dictionary.
enum class WordScript { None, Cyrillic, Latin, Mixed };

// Marks, apostrophes and hyphens belong to no alphabet; a word without letters is None, one with
// letters of two alphabets (or of another) Mixed.
WordScript wordScript(QStringView word);
