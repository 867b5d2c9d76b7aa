#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

// The files of this computer a drop brings; none when it brings none, or anything besides them.
QStringList droppedLocalFiles(const QMimeData *data);
// Whether a drop names something that is not a file of this computer (a web address).
bool dropsOtherThanFiles(const QMimeData *data);
// The dropped text files' text, one after the other, read as a text file from elsewhere is read
// (readOutsideText); why each other file was left out goes to refused, one line each.
QString droppedText(const QStringList &paths, QStringList *refused);
