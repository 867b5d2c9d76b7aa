/*
 * Runs a main window over a temporary folder, with scripted dialogs in place of real ones. The
 * constructor installs the dialogs and resets the shared settings before it builds the first
 * window. Tests then write a collection to disk, open it through the menu command and reach its
 * nodes by row path. Those calls go through mainWindow(), so they act on the newest window.
 */
#include "helpers/store_fixture.h"

#include "helpers/test_window.h"
#include "model/collection_model.h"
#include "model/settings_store.h"
#include "store/collection_commands.h"
#include "helpers/test_window.h"
#include "store/collection_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

StoreFixture::StoreFixture()
{
    setDialogs(&dialogs);
    // settings() outlives a fixture, so values left by an earlier test are wiped here.
    settings() = SettingsFile();
    settings().path_data = m_dir.filePath(QStringLiteral("DataA"));
    newWindow();
}

void StoreFixture::newWindow()
{
    // The old window goes before the new one is built, so two never exist together.
    window.reset();
    window = makeMainWindow(dialogs);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
}

void StoreFixture::reopen(const QString &folder)
{
    window->close();
    newWindow();
    open(folder);
}

StoreFixture::~StoreFixture()
{
    // Members die in reverse order, which would remove m_dir before the window; the reset ends the
    // window while its folder still exists.
    window.reset();
    setDialogs(nullptr);
}

QString StoreFixture::makeCollection(const QString &name, const QByteArray &treeFile)
{
    const QString folder = m_dir.filePath(name);
    QDir().mkpath(folder + QStringLiteral("/Res"));
    QFile f(folder + QStringLiteral("/SpisTree.txt"));
    if (f.open(QIODevice::WriteOnly))
        f.write(treeFile);
    return folder;
}

void StoreFixture::open(const QString &folder)
{
    dialogs.answer(folder);
    mainWindow()->collectionCommands().openCollectionCommand();
}

TreeNode *StoreFixture::node(const QString &rows) const
{
    QModelIndex index;
    // Each row is looked up under the index found before it: "0/1" takes row 0 at the top, then
    // row 1 below that.
    for (const QString &r : rows.split(QLatin1Char('/')))
        index = collectionModel().index(r.toInt(), 0, index);
    return collectionModel().nodeFromIndex(index);
}

void StoreFixture::select(const QString &rows)
{
    collectionTree()->selectNode(node(rows));
}

QByteArray StoreFixture::treeFile(const QString &folder) const
{
    return read(folder + QStringLiteral("/SpisTree.txt"));
}

QByteArray StoreFixture::read(const QString &path) const
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void StoreFixture::blockWrites(const QString &path)
{
    // A path that does not exist counts as a file: a folder is made there, with its missing
    // parents.
    if (QFileInfo(path).isDir()) {
        QDir(path).removeRecursively();
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qWarning("cannot block %s", qPrintable(path));
    } else {
        QFile::remove(path);
        QDir().mkpath(path);
    }
}

void StoreFixture::unblockWrites(const QString &path)
{
    if (QFileInfo(path).isDir()) {
        QDir(path).removeRecursively();
    } else {
        QFile::remove(path);
        QDir().mkpath(path);
    }
}
