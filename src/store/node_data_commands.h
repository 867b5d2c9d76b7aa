#pragma once

class Dialogs;
class DocumentReports;
class Workspace;
struct SettingsFile;

// The commands on the data of the node on screen that are neither typing nor the tree.
class NodeDataCommands {
public:
    NodeDataCommands(Workspace &workspace, DocumentReports &reports, const SettingsFile &settings, Dialogs &dialogs)
        : m_workspace(workspace), m_reports(reports), m_settings(settings), m_dialogs(dialogs)
    {
    }

    // WRITE_DAT_OUT: the shown data into a file the user names (text, RTF or the selected
    // picture as PNG).
    void exportNodeData();
    // LOAD_IM: a picture file into the picture column on screen; nothing without one.
    void loadPicture();

private:
    Workspace &m_workspace;
    DocumentReports &m_reports;
    const SettingsFile &m_settings;
    Dialogs &m_dialogs;
};
