/*
 * Lays spelling marks over the visible part of a text viewer and offers corrections for a marked
 * word. Scrolls, cursor moves, resizes, changes of the spelling and edits not past the last
 * checked range go to schedule(), whose single timer shot runs update(), which rebuilds the marks
 * from nothing. A context menu request goes from eventFilter() through menuAt() and wordAt(), and
 * a chosen suggestion ends in replaceWord(). The small wrappers pick whichever of m_plain and
 * m_rich is set, so the rest works alike for both viewers.
 */
#include "store/spell_marks.h"

#include "model/spelling.h"
#include "model/text_words.h"
#include "store/plain_text_fill.h"
#include "texts/texts.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// Tells our marks from extra selections others make.
constexpr int kMarkProperty = QTextFormat::UserProperty + 0x5370;
// Text read beyond each edge of the screen, so that a word cut by it is still seen whole.
constexpr int kMargin = 64;
constexpr int kMostSuggestions = 7;

QTextCharFormat markFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(Qt::red);
    format.setProperty(kMarkProperty, true);
    return format;
}

bool isMark(const QTextEdit::ExtraSelection &s) { return s.format.hasProperty(kMarkProperty); }

QTextCursor span(QTextDocument *document, int from, int to)
{
    QTextCursor cursor(document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

// The cursor signal is connected here, since QAbstractScrollArea, the type the shared constructor
// works with, does not have it.
SpellMarks::SpellMarks(QPlainTextEdit *viewer, Spelling &spelling) : SpellMarks(viewer, viewer, nullptr, spelling)
{
    connect(viewer, &QPlainTextEdit::cursorPositionChanged, this, &SpellMarks::schedule);
}

SpellMarks::SpellMarks(QTextEdit *viewer, Spelling &spelling) : SpellMarks(viewer, nullptr, viewer, spelling)
{
    connect(viewer, &QTextEdit::cursorPositionChanged, this, &SpellMarks::schedule);
}

// Exactly one of plain and rich is non-null, and viewer is the same widget. As the viewer's child,
// this object is deleted with it; the spelling is held by a QPointer because it may go first.
SpellMarks::SpellMarks(QAbstractScrollArea *viewer, QPlainTextEdit *plain, QTextEdit *rich, Spelling &spelling)
    : QObject(viewer), m_viewer(viewer), m_plain(plain), m_rich(rich), m_spelling(&spelling)
{
    m_pending.setSingleShot(true);
    // With a zero interval the shot comes once the waiting events are handled, so a burst of
    // changes costs one update().
    m_pending.setInterval(0);
    connect(&m_pending, &QTimer::timeout, this, &SpellMarks::update);
    connect(&spelling, &Spelling::changed, this, &SpellMarks::schedule);
    connect(viewer->verticalScrollBar(), &QScrollBar::valueChanged, this, &SpellMarks::schedule);
    connect(viewer->horizontalScrollBar(), &QScrollBar::valueChanged, this, &SpellMarks::schedule);
    // A viewer keeps its document for life.
    connect(document(), &QTextDocument::contentsChange, this, &SpellMarks::onContentsChange);
    viewer->installEventFilter(this);
    viewer->viewport()->installEventFilter(this);
}

QTextDocument *SpellMarks::document() const { return m_plain ? m_plain->document() : m_rich->document(); }

QTextCursor SpellMarks::cursorAt(const QPoint &pos) const
{
    return m_plain ? m_plain->cursorForPosition(pos) : m_rich->cursorForPosition(pos);
}

QTextCursor SpellMarks::textCursor() const { return m_plain ? m_plain->textCursor() : m_rich->textCursor(); }

bool SpellMarks::isReadOnly() const { return m_plain ? m_plain->isReadOnly() : m_rich->isReadOnly(); }

QList<QTextEdit::ExtraSelection> SpellMarks::extraSelections() const
{
    return m_plain ? m_plain->extraSelections() : m_rich->extraSelections();
}

void SpellMarks::setExtraSelections(const QList<QTextEdit::ExtraSelection> &selections)
{
    if (m_plain)
        m_plain->setExtraSelections(selections);
    else
        m_rich->setExtraSelections(selections);
}

void SpellMarks::schedule()
{
    if (!m_pending.isActive())
        m_pending.start();
}

void SpellMarks::onContentsChange(int position, int removed, int added)
{
    // A growth of one or two characters counts as typing: one letter put in at 10 gives 11, and 3
    // characters replaced by 4 there give 14. A longer paste or a deletion gives -1, which matches
    // no cursor position.
    m_typedEnd = added > removed && added - removed <= 2 ? position + added : -1;
    // A long text filling in below the screen leaves what is on it as it was.
    if (m_checkedTo < 0 || position <= m_checkedTo)
        schedule();
}

bool SpellMarks::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::FontChange:
        schedule();
        break;
    case QEvent::ContextMenu: {
        auto *e = static_cast<QContextMenuEvent *>(event);
        const bool keyboard = e->reason() == QContextMenuEvent::Keyboard;
        // From the mouse only the viewport's event is taken, because menuAt() needs e->pos() in
        // viewport coordinates. The keyboard's event is taken from either widget, its point being
        // the middle of the text cursor's rectangle.
        if (!keyboard && watched != m_viewer->viewport())
            break;
        const QPoint pos = keyboard ? (m_plain ? m_plain->cursorRect() : m_rich->cursorRect()).center() : e->pos();
        if (QMenu *menu = menuAt(pos)) {
            // popup() returns at once, so the menu has to delete itself when it closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(keyboard ? m_viewer->viewport()->mapToGlobal(pos) : e->globalPos());
            // Stops the event here, or the viewer would open its standard menu as well. Without a
            // misspelt word the event goes on and that menu appears as usual.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void SpellMarks::update()
{
    // A direct call does the work of the waiting shot too, so the shot is dropped.
    m_pending.stop();
    Spelling *spelling = m_spelling.data();
    // Every mark holds a cursor that each line put in moves: a long text gets its marks once it
    // is all in, at the turn after its last piece (nothing checked, no edit is skipped).
    const bool filling = PlainTextFill::isFilling(m_viewer);
    const bool checking = spelling && spelling->isChecking() && m_viewer->isVisible() && !filling;
    // Stays -1 unless a check runs to its end below, and then onContentsChange() schedules on
    // every edit.
    m_checkedTo = -1;
    // Marks left from an earlier check still have to be taken off when checking stops, so only a
    // viewer without them returns here.
    if (!checking && m_marked == 0)
        return;
    QList<QTextEdit::ExtraSelection> selections = extraSelections();
    selections.removeIf(isMark);
    m_marked = 0;
    if (checking) {
        QTextDocument *doc = document();
        const QRect screen = m_viewer->viewport()->rect();
        const int from = cursorAt(screen.topLeft()).position();
        const int to = cursorAt(screen.bottomRight()).position();
        // characterCount() includes the closing paragraph separator, so the last cursor position
        // is one less; an empty document gives 0.
        const int docEnd = doc->characterCount() - 1;
        const int begin = qMax(0, from - kMargin);
        const int end = qMin(docEnd, to + kMargin);
        const QTextCursor typing = textCursor();
        // Holds only while the cursor still stands where the typing ended. Moving it schedules
        // another update(), which then marks the word if it is wrong.
        const bool typed = m_viewer->hasFocus() && !typing.hasSelection() && typing.position() == m_typedEnd;
        const QTextCharFormat format = markFormat();
        for (QTextBlock block = doc->findBlock(begin); block.isValid() && block.position() <= end; block = block.next()) {
            // Within one block a selection's text is the document's character for character.
            const int blockEnd = block.position() + block.length() - 1;
            // The part of the block inside the range: with begin at 120, a block from 100 to 150
            // is read from 120, and a word found at offset 0 may have lost its start.
            const int start = qMax(begin, block.position());
            const int stop = qMin(end, blockEnd);
            if (stop <= start)
                continue;
            const QString text = span(doc, start, stop).selectedText();
            for (const TextWord &word : spellCheckedWords(text)) {
                const int wordStart = start + int(word.start);
                const int wordEnd = wordStart + int(word.length);
                // Cut by the edge of what was read: seen whole at the next scroll.
                if ((word.start == 0 && start > block.position()) || (wordEnd == stop && stop < blockEnd))
                    continue;
                // Words lying wholly in the margin were read only to find the boundaries, and get
                // no mark.
                if (wordEnd < from || wordStart > to || (typed && wordEnd == m_typedEnd))
                    continue;
                if (spelling->isMisspelt(QStringView(text).sliced(word.start, word.length))) {
                    QTextEdit::ExtraSelection mark;
                    mark.cursor = span(doc, wordStart, wordEnd);
                    mark.format = format;
                    selections << mark;
                    ++m_marked;
                }
            }
        }
        // The margin is included, so an edit just below the screen, which may lengthen a word on
        // it, still leads to a new check.
        m_checkedTo = end;
    }
    // Reached without checking too, to remove the old marks while keeping the selections of
    // others.
    setExtraSelections(selections);
}

QList<QTextCursor> SpellMarks::marks() const
{
    QList<QTextCursor> found;
    for (const QTextEdit::ExtraSelection &s : extraSelections()) {
        if (isMark(s))
            found << s.cursor;
    }
    return found;
}

// Reads at most kMargin characters to each side within the block: position 500 in a block from 100
// to 900 reads 436 to 564. Both ends of a word count as inside, so a cursor right after the last
// letter finds it.
std::optional<QTextCursor> SpellMarks::wordAt(int position) const
{
    QTextDocument *doc = document();
    const QTextBlock block = doc->findBlock(position);
    if (!block.isValid())
        return std::nullopt;
    const int start = qMax(block.position(), position - kMargin);
    const int stop = qMin(block.position() + block.length() - 1, position + kMargin);
    const QString text = span(doc, start, stop).selectedText();
    for (const TextWord &word : spellCheckedWords(text)) {
        const int wordStart = start + int(word.start);
        const int wordEnd = wordStart + int(word.length);
        if (wordStart <= position && position <= wordEnd)
            return span(doc, wordStart, wordEnd);
    }
    return std::nullopt;
}

QMenu *SpellMarks::menuAt(const QPoint &pos)
{
    Spelling *spelling = m_spelling.data();
    if (!spelling || !spelling->isChecking())
        return nullptr;
    const std::optional<QTextCursor> word = wordAt(cursorAt(pos).position());
    if (!word || !spelling->isMisspelt(word->selectedText()))
        return nullptr;
    const QString text = word->selectedText();
    QMenu *menu = m_plain ? m_plain->createStandardContextMenu(pos) : m_rich->createStandardContextMenu(pos);
    // Each new entry goes in before this one, so they stand above the standard ones in the order
    // added. It is null for an empty menu, and insertAction() then appends.
    QAction *first = menu->actions().value(0);
    const QStringList suggestions = spelling->suggestions(text).mid(0, kMostSuggestions);
    for (const QString &suggestion : suggestions) {
        QAction *replace = new QAction(suggestion, menu);
        replace->setEnabled(!isReadOnly());
        // The lambda keeps its own copy of the cursor, which Qt shifts along with edits made while
        // the menu is open.
        connect(replace, &QAction::triggered, this, [this, word, suggestion] { replaceWord(*word, suggestion); });
        menu->insertAction(first, replace);
    }
    if (suggestions.isEmpty()) {
        QAction *none = new QAction(tx(Txt::spell_no_suggestions), menu);
        none->setEnabled(false);
        menu->insertAction(first, none);
    }
    menu->insertSeparator(first);
    // The spelling may be deleted while the menu is open, so the actions below check the pointer
    // when triggered.
    QPointer<Spelling> target = spelling;
    QAction *add = new QAction(tx(Txt::spell_add_word), menu);
    connect(add, &QAction::triggered, this, [target, text] {
        if (target)
            target->addToDictionary(text);
    });
    menu->insertAction(first, add);
    QAction *skip = new QAction(tx(Txt::spell_skip_word), menu);
    connect(skip, &QAction::triggered, this, [target, text] {
        if (target)
            target->ignore(text);
    });
    menu->insertAction(first, skip);
    if (first)
        menu->insertSeparator(first);
    return menu;
}

// Read-only is tested again here, as it may have changed since the menu was built. insertText()
// replaces the selected word, and the viewer's cursor ends up after the new text.
void SpellMarks::replaceWord(const QTextCursor &word, const QString &text)
{
    if (isReadOnly())
        return;
    // Ending inside the word, the selection gives the new text the word's format.
    QTextCursor cursor = word;
    cursor.insertText(text);
    if (m_plain)
        m_plain->setTextCursor(cursor);
    else
        m_rich->setTextCursor(cursor);
}
