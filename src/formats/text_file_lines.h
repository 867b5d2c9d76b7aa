#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The text-file conventions of the program's own files: UTF-8, a leading byte-order mark skipped,
// CR LF, LF and CR each ending a line. A line end after the last line adds no empty line.
QStringList splitTextFileLines(const QByteArray &bytes);
// The same lines joined by LF in one string, without a string for each line. A piece of a file
// after its start keeps a byte-order mark as text.
QString textFileText(QByteArrayView bytes, bool fileStart = true);
// Every line followed by lineEnd, UTF-8 without a byte-order mark. The program's files end
// their lines in CR LF; the settings file in CR CR LF, as the earlier program wrote it.
QByteArray joinTextFileLines(const QStringList &lines, QByteArrayView lineEnd = "\r\n");
// The 1-based number of the first line, as splitTextFileLines counts them, that is not valid UTF-8;
// 0 when every line is.
int firstLineNotUtf8(const QByteArray &bytes);
