#pragma once

#include "search/search_skip.h"
#include "search/search_text.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The first non-empty line of a node data file that contains text, or nothing. MS: the lines after
// the format line, which never matches. MR: the plain text, split by paragraph, as `pramo-cli text`
// prints it. IM and any other kind never match. A file that can't be read, is too big or is not a
// regular file gives nothing, and says so in skipped when given (a missing file does not).
std::optional<QString> searchDataFile(const QString &path, const QString &text, CaseMatch match = CaseMatch::Exact,
                                      std::optional<SearchSkip> *skipped = nullptr);

// The same search, with the text prepared once for many files.
class DataFileMatcher {
public:
    explicit DataFileMatcher(QString text, CaseMatch match = CaseMatch::Exact);
    std::optional<QString> search(const QString &path, std::optional<SearchSkip> *skipped = nullptr) const;

private:
    SearchText m_text;
    QByteArray m_utf8; // of the text as compared
    bool m_lineBreak = false; // lines never hold one, so such a text never matches
    bool m_rawSearchDecides = false;
    qsizetype m_rarestByte = 0; // in m_utf8
    QByteArray m_rareSources;   // the bytes of a file that may stand for it
};
