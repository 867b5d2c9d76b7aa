#pragma once

#include <QString>

// The target of a HYPERLINK field's instruction ("HYPERLINK \"url\" \o \"tip\"", a bookmark after
// \l as "#name"); empty for any other field.
QString hyperlinkTarget(const QString &instruction);
// The instruction of a field linking to a target as hyperlinkTarget reads it.
QString hyperlinkInstruction(const QString &target);
