#include "search/search_text.h"

SearchText::SearchText(QString text, CaseMatch match)
    : m_text(std::move(text)), m_compared(match == CaseMatch::Folded ? foldedCase(m_text) : m_text), m_match(match)
{
}

qsizetype SearchText::indexIn(QStringView haystack, qsizetype from) const
{
    if (m_match == CaseMatch::Exact)
        return haystack.indexOf(m_text, from);
    if (from < 0 || from > haystack.size())
        return -1;
    // Folding keeps every place, so a place in the folded haystack is one in the haystack.
    const qsizetype at = foldedCase(haystack.sliced(from)).indexOf(m_compared);
    return at < 0 ? -1 : at + from;
}
