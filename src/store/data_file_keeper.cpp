#include "store/data_file_keeper.h"

#include "platform/safe_file.h"
#include "store/workspace.h"

#include <QFile>

namespace DataFileKeeper {

std::optional<QByteArray> take(Workspace &workspace, const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    QByteArray bytes;
    if (readFileWhole(path, &bytes) != 0)
        return std::nullopt;
    if (QFile::remove(path))
        workspace.document().forgetFile(path);
    return bytes;
}

bool putBack(Workspace &workspace, const QString &path, const std::optional<QByteArray> &bytes)
{
    if (path.isEmpty() || !bytes)
        return true;
    if (const int code = writeFileWhole(path, *bytes)) {
        workspace.showFileError(code, path);
        return false;
    }
    workspace.document().recordFile(path, *bytes);
    return true;
}

} // namespace DataFileKeeper
