#pragma once

#include <QString>

// "Текстовые файлы|*.txt|Все файлы|*.*" -> "Текстовые файлы (*.txt);;Все файлы (*.*)"
QString ToQtFileFilter(const QString &pairs);
