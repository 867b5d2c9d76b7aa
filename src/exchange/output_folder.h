#pragma once

#include "exchange/exchange_error.h"

#include <QByteArray>
#include <QString>

// The folder an export writes into: made when missing, refused when it holds anything, so that
// nothing of the user's is ever replaced.
ExchangeError prepareOutputFolder(const QString &dir);
// A new file: one that exists, or a link in its place, is never written through.
ExchangeError writeNewFile(const QString &path, const QByteArray &bytes);
// A new folder inside the output folder.
ExchangeError makeNewFolder(const QString &path);
