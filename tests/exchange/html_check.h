#pragma once

#include <QJsonObject>
#include <QString>

// The pages below root as a real HTML5 parser reads them (tests/exchange/html5_check.py):
// "errors" (parse errors, links leading out of root or to nothing) and "texts" of each page.
QJsonObject checkHtmlFolder(const QString &root);
