#pragma once

#include <QString>
#include <QStringView>

// The field rule shared by every file format: fields count from 1 and are separated by one
// character; a text without the separator is every one of its fields.
QString getField(const QString &text, QChar separator, int n);
// The same field as a view into text, for comparing without a copy.
QStringView getFieldView(QStringView text, QChar separator, int n);
