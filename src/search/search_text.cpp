#include "search/search_text.h"

#include "search/letter_frequency.h"

#include <limits>

SearchText::SearchText(QString text, CaseMatch match)
    : m_text(std::move(text)), m_compared(match == CaseMatch::Folded ? foldedCase(m_text) : m_text), m_match(match)
{
    if (m_match == CaseMatch::Exact || m_compared.isEmpty())
        return;
    int rarest = std::numeric_limits<int>::max();
    for (qsizetype i = 0; i < m_compared.size(); ++i) {
        const QString sources = unitsFoldingTo(m_compared.at(i).unicode());
        int frequency = 0;
        for (const QChar source : sources)
            frequency += unitFrequency(source.unicode());
        if (frequency < rarest) {
            rarest = frequency;
            m_rare = i;
            m_rareSources = sources;
        }
    }
}

qsizetype SearchText::indexIn(QStringView haystack, qsizetype from) const
{
    if (m_match == CaseMatch::Exact)
        return haystack.indexOf(m_text, from);
    if (from < 0 || from > haystack.size() - m_compared.size())
        return -1;
    if (m_compared.isEmpty())
        return from;
    // Each place of a unit that folds to the rarest one is found by a search for that unit alone,
    // far faster than folding all the haystack; the whole text is compared there. The first
    // place wins, whichever unit led to it.
    const qsizetype lastStart = haystack.size() - m_compared.size();
    qsizetype first = -1;
    for (const QChar source : m_rareSources) {
        const qsizetype end = first >= 0 ? first : lastStart + 1; // a start before it or none
        for (qsizetype at = from + m_rare; at - m_rare < end; ++at) {
            at = haystack.indexOf(source, at);
            if (at < 0 || at - m_rare >= end)
                break;
            if (foldedAt(haystack, at - m_rare)) {
                first = at - m_rare;
                break;
            }
        }
    }
    return first;
}

bool SearchText::foldedAt(QStringView haystack, qsizetype start) const
{
    for (qsizetype k = 0; k < m_compared.size(); ++k) {
        if (foldedUnit(haystack[start + k].unicode()) != m_compared[k].unicode())
            return false;
    }
    return true;
}
