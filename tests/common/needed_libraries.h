#pragma once

#include <QString>

// The program's own list of the libraries it needs (readelf's dynamic section); empty when it
// cannot be read.
QString neededLibraries(const QString &program);
