#pragma once

#include <QLabel>

class Workspace;

// A line in the empty right pane while the current node shows no data: how to give it text or
// pictures, or, for a node that may not carry data, where they go instead.
class EmptyPaneHint : public QLabel {
    Q_OBJECT
public:
    EmptyPaneHint(Workspace &workspace, QWidget *dataArea);

    // Follows the current node and what is on screen.
    void refresh();

private:
    Workspace &m_workspace;
};
