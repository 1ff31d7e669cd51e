// Which columns of a crosstab belong to which value expression and header
// texts, as the crosstab row functions of expressions ask.
#pragma once

#include <cstdint>

struct ReportObject;

// Non-zero when `column` and `value` are non-zero and the crosstab of
// `report` generated the column for value expression `value`.
int gfCrossColumnIsValue(ReportObject* report, int16_t column, int16_t value);

// Non-zero when `column` belongs to value expression `value` and its header
// texts from the first level down to (level count - `level`) match `text`.
int gfCrossColumnMatchesHeader(ReportObject* report, int16_t column, int16_t value, int16_t level, const char* text);
