#include "search_window/text_search.h"

#include "platform/dialogs.h"
#include "search_window/viewer_match.h"
#include "store/document_reports.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QTextDocument>
#include <QWidget>

TextSearch::TextSearch(Workspace &workspace, Dialogs &dialogs, const DocumentReports &reports, QObject *parent)
    : QObject(parent), m_workspace(workspace), m_dialogs(dialogs), m_reports(reports)
{
    connect(&workspace, &Workspace::dataKindShown, this, [this] { m_matchLine = -1; });
    // The steps go with FINDT when no text is on screen.
    connect(&workspace, &Workspace::searchInTextAvailable, this,
            [this](bool available) { emit stepsOffered(available && !m_text.isEmpty()); });
}

void TextSearch::findFromTop()
{
    const auto answer = m_dialogs.inputQuery(tx(Txt::text_search_title), tx(Txt::text_search_prompt),
                                                         QString());
    // A cancelled dialog counts as an empty text: the former text is dropped and the steps are
    // withdrawn.
    m_text = answer.value_or(QString());
    emit stepsOffered(!m_text.isEmpty());
    if (!m_text.isEmpty())
        search(0, Direction::Down);
}

void TextSearch::findUp()
{
    if (!viewerDocument(m_workspace.shownViewer()) || m_text.isEmpty())
        return;
    if (m_matchLine <= 0) {
        sayNothingFound();
        return;
    }
    search(m_matchLine - 1, Direction::Up);
}

void TextSearch::findDown()
{
    const QTextDocument *document = viewerDocument(m_workspace.shownViewer());
    if (!document || m_text.isEmpty())
        return;
    if (m_matchLine >= document->blockCount() - 1) {
        sayNothingFound();
        return;
    }
    search(m_matchLine + 1, Direction::Down);
}

void TextSearch::search(int startLine, Direction direction)
{
    QWidget *viewer = m_workspace.shownViewer();
    if (!viewerDocument(viewer) || m_text.isEmpty())
        return;
    viewer->setFocus();
    const int line = selectInViewer(viewer, SearchText(m_text, m_match), startLine, direction == Direction::Down ? 1 : -1);
    if (line < 0) {
        sayNothingFound();
        return;
    }
    m_matchLine = line;
}

void TextSearch::sayNothingFound()
{
    // A note, not a box to close: the user goes on with the next search at once.
    m_reports.showQuietNote(tx(Txt::nothing_found));
}
