#pragma once

#include "search/case_fold.h"

#include <QObject>
#include <QString>

class Dialogs;
class DocumentReports;
class QTextDocument;
class QWidget;
class Workspace;

// The search in the text on screen, line by line (a line is a paragraph of the viewer's text):
// FINDT asks for the text and searches from the top, FINDUP and FINDC go on from the line of the
// last match; a search that finds nothing says so. The match line goes back to none whenever
// other data is shown. It ignores case, as the search window does, until told otherwise.
class TextSearch : public QObject {
    Q_OBJECT
public:
    TextSearch(Workspace &workspace, Dialogs &dialogs, const DocumentReports &reports, QObject *parent = nullptr);

    void findFromTop();
    void findUp();
    void findDown();

    // The 0-based line of the last match; -1 for none.
    int matchLine() const { return m_matchLine; }
    QString searchText() const { return m_text; }
    void setCaseMatch(CaseMatch match) { m_match = match; }
    CaseMatch caseMatch() const { return m_match; }

signals:
    // The steps up and down are offered once a text to search for was entered, while there is a
    // text on screen to search.
    void stepsOffered(bool offered);

private:
    enum class Direction { Up, Down };
    void search(int startLine, Direction direction);
    void sayNothingFound();

    Workspace &m_workspace;
    Dialogs &m_dialogs;
    const DocumentReports &m_reports;
    QString m_text;
    int m_matchLine = -1;
    CaseMatch m_match = CaseMatch::Folded;
};
