#pragma once

#include "formats/read_problem.h"

#include <QString>

// The reader's problem in the words of the text table: "строка 3: ..." or "рисунок 1 (байт 259): ...";
// empty when none is set.
QString readProblemText(const ReadProblem &problem);
// A pixel limit as the user reads it, in millions of pixels.
QString megapixelText(qint64 pixels);
