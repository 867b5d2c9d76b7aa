#pragma once

#include <QByteArray>
#include <QMap>
#include <QPoint>
#include <QString>

// Where the user last put each of the program's smaller windows, by the window's name: one line
// "name|left|top|" each. A line that does not read so is passed by.
QMap<QString, QPoint> readWindowPlaces(const QByteArray &bytes);
QByteArray windowPlacesBytes(const QMap<QString, QPoint> &places);
