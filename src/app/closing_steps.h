#pragma once

#include <QSize>

class CollectionCommands;
class DocumentReports;
class NodeDataStore;
struct SettingsFile;
struct SettingsWindowFields;

// What closing the main window writes: the layout when it is remembered and changed, then every
// pending edit of the open collection. False when a save failed and the user chose to stay.
struct ClosingSteps {
    CollectionCommands &collections;
    NodeDataStore &nodeData;
    DocumentReports &reports;
    SettingsFile &settings;
    // The fields of the open settings window; none while it is closed.
    const SettingsWindowFields *settingsWindowFields = nullptr;

    bool run(bool layoutChanged, QSize windowSize, int paneWidth);
};
