// The families of report property setters that gfModReportProperty hands on
// by keyword id. Each returns -1 when the id is not one of its family, else
// the statement handler result (0 applied, 1 failed). The lexer stands after
// the "=".
#pragma once

#include <cstdint>

struct BandRecord;
struct ModifyContext;

// 1 when `id` belongs to the second family (gfModReportPropertyMore).
bool modIsSecondFamily(int16_t id);

// Band heights, colours and pointers; `headerLevel` is the header level a
// bracket index named, else null; `lenient` for the second family.
int modSetBand(ModifyContext* context, int16_t id, BandRecord* headerLevel, bool lenient, int* relayoutFromTop);

// The crosstab properties of the first family.
int modSetCrosstab(ModifyContext* context, int16_t id);
