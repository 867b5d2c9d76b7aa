#pragma once

#include <QString>
#include <QtGlobal>

struct SearchHit {
    bool title = false;       // a title hit, else a data hit
    qsizetype collection = 0; // index into SearchRequest::collections
    QString text;             // the first matching line of the file, or the node title
    QString path;             // the data file's full path; the collection folder for a title hit
};
