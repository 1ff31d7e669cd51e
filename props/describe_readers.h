// The readers Describe's item loop calls and the report-level answers they
// build on. Every reader takes the request's context, the object where
// there is one and the lower-cased attribute text, writes its answer and
// returns 0, or returns nonzero when the item failed.
#pragma once

#include <cstdint>

struct DescribeContext;
struct ObjectRecord;

// The item loop: reads items until one fails or the request ends. Returns 0
// when every item answered, 1 when one failed ("!" is then in the answer).
int gfDescStatements(DescribeContext* context);

// gridform.<attribute>: the report properties.
int gfDescReportProperty(DescribeContext* context, char* attribute);

// The attributes of a table column, with the object that shows it (null
// when none does) and its number.
int gfDescColumn(DescribeContext* context, ObjectRecord* object, char* attribute, int16_t columnNumber);

// The column-number item #n.attribute: 1 when the next token is a column
// number, with the item's result (0 answered, 1 failed) in `result`; 0 when
// it is not, with nothing read.
int gfDescColumnByNumber(DescribeContext* context, int* result);

// The attributes of an object of a kind other than column, by its kind's
// reader; the item fails for kinds that have none.
int gfDescObjectAttribute(DescribeContext* context, ObjectRecord* object, char* attribute);

// The item evaluate('expression', row), the word evaluate already read.
int gfDescEvaluate(DescribeContext* context);

// The answers of gridform.data, gridform.syntax.data, gridform.objects and
// gridform.bands.
void gfDescData(DescribeContext* context);
void gfDescSyntaxData(DescribeContext* context);
void gfDescObjectList(DescribeContext* context);
void gfDescBandList(DescribeContext* context);

// Gives `object`, when it has no name, a generated name that is entered in
// the report's object names, and returns the object's name. With a null
// object, a fresh generated name for a column. The request's name counter
// starts from the tick count at its first use and goes on from there.
char* gfDescEnsureName(DescribeContext* context, ObjectRecord* object);
