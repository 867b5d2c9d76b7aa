#pragma once

#include <QObject>
#include <QString>

class Dialogs;
class ImageButton;
class QTextDocument;
class QWidget;
class Workspace;

// The search in the text on screen, line by line (a line is a paragraph of the viewer's text):
// FINDT asks for the text and searches from the top, FINDUP and FINDC go on from the line of the
// last match. The match line goes back to none whenever other data is shown.
class TextSearch : public QObject {
    Q_OBJECT
public:
    // up and down are shown once a text to search for was entered.
    TextSearch(Workspace &workspace, Dialogs &dialogs, ImageButton &up, ImageButton &down, QObject *parent = nullptr);

    void findFromTop();
    void findUp();
    void findDown();

    // The 0-based line of the last match; -1 for none.
    int matchLine() const { return m_matchLine; }
    QString searchText() const { return m_text; }

private:
    enum class Direction { Up, Down };
    void search(int startLine, Direction direction);
    void showStepButtons(bool shown);

    Workspace &m_workspace;
    Dialogs &m_dialogs;
    ImageButton &m_up;
    ImageButton &m_down;
    QString m_text;
    int m_matchLine = -1;
};
