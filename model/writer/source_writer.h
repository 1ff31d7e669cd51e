// The source writer: a compiled report written back as "release 6;" source
// text, which the syntax compiler reads again. Describe answers the whole
// syntax of a report with it; report files store it as the report's source.
// The writer appends to the answer of a Describe request and only reads the
// model.
#pragma once

#include <cstdint>
#include <string>

struct CompiledExpr;
struct DescribeContext;
struct ObjectRecord;
struct ReportObject;

// Appends the whole source text of the context's report to its answer, with
// CR LF line ends (a line feed first when the answer already holds text):
// the release line, the GRIDFORM statement, the band statements, the TABLE
// and HTMLTABLE statements, the groups, the objects band by band and the
// SPARSE statement. A report without a table writes no TABLE statement. A
// generated crosstab that keeps the source of its design (crosstabDesign)
// writes that source instead of its generated objects.
void gfSrcWriteReport(DescribeContext* context);

// The whole source text of `report` as gfSrcWriteReport writes it, built
// under a request mark of the report's heap that is freed before returning.
std::string gfSrcReportText(ReportObject* report);

// The table's select text with each argument reference put back by name:
// a new text in the report's heap under the report's tag, which the caller
// frees; null when the report has no table or the table no select text.
// `merge` asks for the query-mode criteria and sort to be merged in (a
// table without criteria gives the plain text either way).
char* gfSrcRetrieveText(DescribeContext* context, int merge);

// A sort key's source without the blanks and commas that the key parser
// leaves around it, so that writing and reading a sort again keeps its text.
std::string gfSrcSortKeyText(const CompiledExpr* key);

// Writes the objects of a band's list from `first` on, in list order, one
// statement a line. Generated objects, objects of unknown kinds, and column
// and table-blob objects whose table column is not written, leave no line.
void gfSrcWriteObject(DescribeContext* context, const ObjectRecord* first);

// The head attributes every object statement but the crosstab's begins
// with: name, visible, pointer and tag values, the flag words the object's
// kind accepts, and its band.
void gfSrcWriteCommon(DescribeContext* context, const ObjectRecord* object);

// Writes `name`="value" and a blank for an attribute value, the value being
// its source text escaped for the quotes. An absent value, or a default the
// compiler made where the source gave none, writes nothing.
void gfSrcWriteAttr(DescribeContext* context, const CompiledExpr* value, const char* name);
