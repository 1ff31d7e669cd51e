// The attribute readers and setters of report objects of every kind but
// column, graph and crosstab definition: Describe answers name.attribute
// items with them and Modify applies name.attribute=value statements.
//
// Kept as the vocabulary has them, although they look odd to a caller:
// - a nested report's NEWPAGE and TRAIL_FOOTER outside the detail band, and
//   CRITERIA with no quoted text after it, report success without reading a
//   value, so the statement loop goes on at the value token and the error
//   the caller sees names that token;
// - a groupbox lists RIGHTTOLEFT among its attributes but neither reads nor
//   sets it, and a bitmap's STRETCH can be set but not read.
// A FILENAME of a bitmap or button that is a constant the picture loader
// would refuse (absolute, UNC, drive or ".." names) is refused here, so that
// a report from a web page learns at once that it cannot name local files;
// names from expressions are checked by the loader when painted.
#pragma once

struct DescribeContext;
struct ModifyContext;
struct ObjectRecord;

// Readers: 0 answered, nonzero failed. The attribute is lower case.
int gfDescBitmap(DescribeContext* context, ObjectRecord* object, char* attribute);
int gfDescCompute(DescribeContext* context, ObjectRecord* object, char* attribute);
int gfDescEllipse(DescribeContext* context, ObjectRecord* object, char* attribute);
int gfDescLine(DescribeContext* context, ObjectRecord* object, char* attribute);
int gfDescRectangle(DescribeContext* context, ObjectRecord* object, char* attribute);
int gfDescRoundRectangle(DescribeContext* context, ObjectRecord* object, char* attribute);
int gfDescText(DescribeContext* context, ObjectRecord* object, char* attribute);
int gfDescTableBlob(DescribeContext* context, ObjectRecord* object, char* attribute);
int gfDescNestedReport(DescribeContext* context, ObjectRecord* object, char* attribute);
int gfDescOle(DescribeContext* context, ObjectRecord* object, char* attribute);
int gfDescButton(DescribeContext* context, ObjectRecord* object, char* attribute);
int gfDescGroupBox(DescribeContext* context, ObjectRecord* object, char* attribute);

// Setters, the lexer after the "=": 0 applied, 1 failed (the old value
// stays), -1 done.
int gfModBitmap(ModifyContext* context, ObjectRecord* object, char* attribute);
int gfModCompute(ModifyContext* context, ObjectRecord* object, char* attribute);
int gfModEllipse(ModifyContext* context, ObjectRecord* object, char* attribute);
int gfModLine(ModifyContext* context, ObjectRecord* object, char* attribute);
int gfModRectangle(ModifyContext* context, ObjectRecord* object, char* attribute);
int gfModRoundRectangle(ModifyContext* context, ObjectRecord* object, char* attribute);
int gfModText(ModifyContext* context, ObjectRecord* object, char* attribute);
int gfModTableBlob(ModifyContext* context, ObjectRecord* object, char* attribute);
int gfModNestedReport(ModifyContext* context, ObjectRecord* object, char* attribute);
int gfModOle(ModifyContext* context, ObjectRecord* object, char* attribute);
int gfModButton(ModifyContext* context, ObjectRecord* object, char* attribute);
int gfModGroupBox(ModifyContext* context, ObjectRecord* object, char* attribute);
