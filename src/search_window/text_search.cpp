#include "search_window/text_search.h"

#include "controls/image_button.h"
#include "platform/dialogs.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace {
QTextDocument *documentOf(QWidget *viewer)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(viewer))
        return plain->document();
    if (auto *rich = qobject_cast<QTextEdit *>(viewer))
        return rich->document();
    return nullptr;
}

// The match stays highlighted when the focus goes elsewhere, as the user looks for it.
void keepSelectionVisible(QWidget *viewer)
{
    QPalette pal = viewer->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    viewer->setPalette(pal);
}

void select(QWidget *viewer, const QTextCursor &cursor)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(viewer)) {
        plain->setTextCursor(cursor);
        plain->ensureCursorVisible();
    } else if (auto *rich = qobject_cast<QTextEdit *>(viewer)) {
        rich->setTextCursor(cursor);
        rich->ensureCursorVisible();
    }
}
} // namespace

TextSearch::TextSearch(Workspace &workspace, Dialogs &dialogs, ImageButton &up, ImageButton &down, QObject *parent)
    : QObject(parent), m_workspace(workspace), m_dialogs(dialogs), m_up(up), m_down(down)
{
    connect(&workspace, &Workspace::dataKindShown, this, [this] { m_matchLine = -1; });
    // The steps go with FINDT when no text is on screen.
    connect(&workspace, &Workspace::searchInTextAvailable, this,
            [this](bool available) { showStepButtons(available && !m_text.isEmpty()); });
}

void TextSearch::showStepButtons(bool shown)
{
    m_up.setVisible(shown);
    m_down.setVisible(shown);
}

void TextSearch::findFromTop()
{
    const auto answer = m_dialogs.inputQuery(tx(Txt::text_search_title), tx(Txt::text_search_prompt),
                                                         QString());
    m_text = answer.value_or(QString());
    showStepButtons(!m_text.isEmpty());
    if (!m_text.isEmpty())
        search(0, Direction::Down);
}

void TextSearch::findUp()
{
    if (m_matchLine <= 0)
        return;
    search(m_matchLine - 1, Direction::Up);
}

void TextSearch::findDown()
{
    const QTextDocument *document = documentOf(m_workspace.shownViewer());
    if (!document || m_matchLine >= document->blockCount() - 1)
        return;
    search(m_matchLine + 1, Direction::Down);
}

void TextSearch::search(int startLine, Direction direction)
{
    QWidget *viewer = m_workspace.shownViewer();
    QTextDocument *document = documentOf(viewer);
    if (!document || m_text.isEmpty())
        return;
    viewer->setFocus();
    keepSelectionVisible(viewer);
    const int step = direction == Direction::Down ? 1 : -1;
    for (QTextBlock block = document->findBlockByNumber(startLine); block.isValid();
         block = step > 0 ? block.next() : block.previous()) {
        const int column = block.text().indexOf(m_text);
        if (column < 0)
            continue;
        m_matchLine = block.blockNumber();
        QTextCursor cursor(document);
        cursor.setPosition(block.position() + column);
        // Exactly the text searched for: typing over the selection replaces only that.
        cursor.setPosition(block.position() + column + int(m_text.size()), QTextCursor::KeepAnchor);
        select(viewer, cursor);
        return;
    }
}
