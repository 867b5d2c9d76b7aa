/*
 * Cuts a text at white space, drops the stretches that look like addresses and splits the others
 * into words. Positions count from the start of the whole text throughout, so the words found need
 * no shifting. A run with a digit or underscore is still read to its end, then left out as one
 * piece.
 */
#include "model/text_words.h"

namespace {

bool isWordPart(QChar c) { return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_'); }

// Joins two letters into one word.
bool isInnerJoin(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('-') || c == QChar(0x2019) || c == QChar(0x02BC)
        || c == QChar(0x2010) || c == QChar(0x2011);
}

bool isAddressLike(QStringView chunk)
{
    for (qsizetype i = 0; i < chunk.size(); ++i) {
        const QChar c = chunk[i];
        if (c == QLatin1Char('@') || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return true;
        // A dot that ends a stretch, as in "end.", does not count, nor does one between digits;
        // "e.g." does.
        if (c == QLatin1Char('.') && i > 0 && i + 1 < chunk.size() && chunk[i - 1].isLetter() && chunk[i + 1].isLetter())
            return true;
    }
    return false;
}

void addWords(QStringView text, qsizetype from, qsizetype to, QList<TextWord> &words)
{
    qsizetype i = from;
    while (i < to) {
        // A combining mark with no letter before it cannot begin a word.
        if (!isWordPart(text[i]) || text[i].isMark()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        bool code = false;
        while (end < to) {
            const QChar c = text[end];
            if (isWordPart(c)) {
                code = code || c.isDigit() || c == QLatin1Char('_') || c.isNumber();
                ++end;
            } else if (isInnerJoin(c) && end + 1 < to && text[end + 1].isLetter() && isWordPart(text[end - 1])) {
                ++end;
            } else {
                break;
            }
        }
        // "12-abc" is one run and goes whole, but in "abc-12" no letter follows the hyphen, so
        // "abc" is kept.
        if (!code)
            words << TextWord{i, end - i};
        i = end;
    }
}

} // namespace

QList<TextWord> spellCheckedWords(QStringView text)
{
    QList<TextWord> words;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        if (!isAddressLike(text.sliced(i, end - i)))
            addWords(text, i, end, words);
        i = end;
    }
    return words;
}
