/*
 * Stores the window layout, then the pending edits, and lets the user decide about closing when
 * either of the two fails.
 */
#include "app/closing_steps.h"

#include "model/settings_store.h"
#include "store/collection_commands.h"
#include "store/document_reports.h"
#include "store/node_data_store.h"

bool ClosingSteps::run(bool layoutChanged, QSize windowSize, int paneWidth)
{
    SettingsFile &s = settings;
    collections.rememberTreeView();
    bool saved = true;
    if (s.save_win && layoutChanged) {
        // The cast keeps only 16 bits: unclamped, a height of 70000 would wrap to 4464 instead of
        // stopping at 65535.
        s.h_form = quint16(qBound(0, windowSize.height(), 65535));
        s.form_width = quint16(qBound(0, windowSize.width(), 65535));
        s.panl_width = quint16(qBound(0, paneWidth, 65535));
        if (const FileError::Code code = saveSettingsFile(s, settingsFilePath(), settingsWindowFields)) {
            reports.showFileError(code, settingsFilePath());
            saved = false;
        }
    }
    // The call stands left of && so that a failed layout save cannot skip saving the edits.
    saved = nodeData.savePendingChanges() && saved;
    // After a failure the user may stay and save the collection elsewhere; nothing is dropped.
    return saved || collections.confirmDropUnsaved();
}
