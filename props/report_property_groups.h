// The families of report properties that gfDescReportProperty hands on by
// keyword id. Each returns -1 when the id is not one of its family, else 0
// when it answered and 1 when the item failed.
#pragma once

#include <cstdint>

struct BandRecord;
struct DescribeContext;

// A stored percentage as answered: 100 for a field of 0.
inline int16_t descPercentOrHundred(int16_t percent) { return percent == 0 ? 100 : percent; }

// The answer forms the families share.
void descEscapedText(DescribeContext* context, const char* text, const char* whenNone);
void descPlainText(DescribeContext* context, const char* text, const char* whenNone);

int descPrintProperty(DescribeContext* context, int16_t id);
int descLabelProperty(DescribeContext* context, int16_t id);
// `headerLevel` is the header level a bracket index named, else null.
int descBandProperty(DescribeContext* context, int16_t id, const BandRecord* headerLevel);
int descScrollProperty(DescribeContext* context, int16_t id);
int descHelpProperty(DescribeContext* context, int16_t id);
// `crosstabIndex` is the index of table.crosstabdata(n), 0 without one.
int descTableProperty(DescribeContext* context, int16_t id, int32_t crosstabIndex);
int descHtmlTableProperty(DescribeContext* context, int16_t id);
int descCrosstabProperty(DescribeContext* context, int16_t id);
