#pragma once

#include <QString>

// "Текстовые файлы|*.txt|Все файлы|*.*" -> "Текстовые файлы (*.txt);;Все файлы (*.*)"
QString toQtFileFilter(const QString &pairs);
