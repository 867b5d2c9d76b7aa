#pragma once

#include "model/data_kind.h"

class QPlainTextEdit;
class QTextEdit;
class QWidget;
class TreeNode;
class ImagePane;
class Spelling;
class Workspace;
struct SettingsFile;
struct FontSpec;

// Makes the viewers of nodes: empty, in the data area, attached to their node, with every edit
// marking the node changed.
class NodeViewerFactory {
public:
    NodeViewerFactory(Workspace &workspace, const SettingsFile &settings, Spelling &spelling)
        : m_workspace(workspace), m_settings(settings), m_spelling(spelling)
    {
    }

    QPlainTextEdit *createPlainViewer(TreeNode *node);
    QTextEdit *createRichViewer(TreeNode *node);
    ImagePane *createImagePane(TreeNode *node);
    // The viewer for a kind (none for None).
    QWidget *createViewer(TreeNode *node, DataKind kind);

    // A stored font on a text viewer, its colour included.
    static void applyFont(QWidget *viewer, const FontSpec &spec);
    // Back to the font and text colour of the viewer's container.
    static void clearFont(QWidget *viewer);
    // Applies the configured font of a kind to an empty text viewer.
    void applyConfiguredFont(QWidget *viewer, DataKind kind);

private:
    void placeInDataArea(QWidget *viewer);

    Workspace &m_workspace;
    const SettingsFile &m_settings;
    Spelling &m_spelling;
};
