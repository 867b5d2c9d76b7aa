/*
 * Keeps at most one requested folder and opens it as soon as no modal dialog is up, trying again
 * by timer until then.
 */
#include "app/folder_requests.h"

#include "app/main_window.h"
#include "controls/notice_window.h"
#include "model/collection_folder.h"
#include "store/collection_commands.h"
#include "store/workspace.h"
#include "texts/texts.h"

#include <QApplication>

FolderRequests::FolderRequests(MainWindow &window, QObject *parent) : QObject(parent), m_window(window)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &FolderRequests::openPending);
}

void FolderRequests::open(const QString &folder)
{
    m_pending = folder;
    openPending();
}

void FolderRequests::openPending()
{
    if (m_pending.isEmpty())
        return;
    if (QApplication::activeModalWidget()) {
        // The timer is single-shot, so each try that still finds a dialog starts it again.
        m_retry.start();
        return;
    }
    // Emptied before the opening: a request that arrives while openCollection() is still running
    // is then kept, not wiped out afterwards.
    const QString folder = m_pending;
    m_pending.clear();
    // Checked again here: the folder may have changed since the start that named it.
    if (!CollectionFolder::isCollection(folder, m_window.document().treeFileName())) {
        const QString lineEnd = QStringLiteral("\n");
        m_window.notice().showNotice(tx(Txt::not_collection) + lineEnd + folder, tx(Txt::warning_title), true, lineEnd,
                                     false);
        return;
    }
    m_window.collectionCommands().openCollection(folder);
}
