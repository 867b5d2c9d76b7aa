#pragma once

class Workspace;

// The commands on the data of the node on screen that are neither typing nor the tree.
class NodeDataCommands {
public:
    explicit NodeDataCommands(Workspace &workspace) : m_workspace(workspace) {}

    // WRITE_DAT_OUT: the shown data into a file the user names (text, RTF or the selected
    // picture as PNG).
    void exportNodeData();
    // LOAD_IM: a picture file into the picture column on screen; nothing without one.
    void loadPicture();

private:
    Workspace &m_workspace;
};
