#pragma once

#include "search/case_fold.h"

#include <QString>
#include <QStringView>

// A text to look for, prepared once for the many places it is looked for in.
class SearchText {
public:
    SearchText(QString text, CaseMatch match);

    // Where the text first is in haystack at or after from; -1 when nowhere.
    qsizetype indexIn(QStringView haystack, qsizetype from = 0) const;
    bool isIn(QStringView haystack) const { return indexIn(haystack) >= 0; }

    const QString &text() const { return m_text; }
    // What a haystack is compared with: the text, folded when the case is ignored.
    const QString &compared() const { return m_compared; }
    CaseMatch match() const { return m_match; }

private:
    bool foldedAt(QStringView haystack, qsizetype start) const;

    QString m_text;
    QString m_compared;
    CaseMatch m_match;
    // With case folded: the place of the compared text's rarest unit, and every unit that folds to it.
    qsizetype m_rare = 0;
    QString m_rareSources;
};
