// The object statements of the report syntax: one parser per object kind
// (the statement loop and Modify's CREATE request call them), the attribute
// families several kinds share (background, font, pen, brush), the sharing of
// font records, default display formats and the nest arguments of nested
// reports.
#pragma once

#include <cstdint>

struct BackgroundPair;
struct BrushSpec;
struct CompileContext;
struct CompiledExpr;
struct ExpressionList;
struct FontSpec;
struct GraphTextPart;
struct ObjectRecord;
struct PenSpec;
struct ReportObject;

// Each reads one object statement's attributes up to (not including) its
// closing ")", builds the object in the report's heap and places it in its
// band. Returns 0 on success, with the object in *newObject when newObject is
// not null, or 1 on error (a bad or missing attribute, or no band), when no
// object is placed.
int gfSynParseBitmap(CompileContext* ctx, ObjectRecord** newObject);
int gfSynParseButton(CompileContext* ctx, ObjectRecord** newObject);
int gfSynParseColumn(CompileContext* ctx, ObjectRecord** newObject);
int gfSynParseCompute(CompileContext* ctx, ObjectRecord** newObject);
int gfSynParseCrosstab(CompileContext* ctx, ObjectRecord** newObject);
int gfSynParseEllipse(CompileContext* ctx, ObjectRecord** newObject);
int gfSynParseGraph(CompileContext* ctx, ObjectRecord** newObject);
int gfSynParseGroupBox(CompileContext* ctx, ObjectRecord** newObject);
int gfSynParseLine(CompileContext* ctx, ObjectRecord** newObject);
int gfSynParseOle(CompileContext* ctx, ObjectRecord** newObject);
int gfSynParseRectangle(CompileContext* ctx, ObjectRecord** newObject);
int gfSynParseReport(CompileContext* ctx, ObjectRecord** newObject);
int gfSynParseRoundRectangle(CompileContext* ctx, ObjectRecord** newObject);
int gfSynParseTableBlob(CompileContext* ctx, ObjectRecord** newObject);
int gfSynParseText(CompileContext* ctx, ObjectRecord** newObject);

// The attribute families. Each takes the next word when it belongs to the
// family, requires "=" and reads the value into the record: 1 handled, 0 on
// error (no "=" or a bad value), -1 when the next word is not of the family
// (it is left for the statement's own table; no word at all is -1 too).
int gfSynBackgroundAttr(CompileContext* ctx, BackgroundPair* record);
int gfSynFontAttr(CompileContext* ctx, FontSpec* record);
int gfSynPenAttr(CompileContext* ctx, PenSpec* record);
int gfSynBrushAttr(CompileContext* ctx, BrushSpec* record);

// The FontSpec an object stores for the values collected in `fontSpec`: one
// made earlier in this compile with the same twelve values (marked shared),
// else a copy in the report's heap, entered in the compile's font list. Null
// only when memory failed.
FontSpec* gfSynMakeFont(CompileContext* ctx, const FontSpec* fontSpec);

// A constant display-format value (shared like any format value) for values
// of kind `valueKind` (the codes of TableColumn::type; 1 string, 2 number, 3
// datetime, 4 date, 5 time): "[time]" for 5, "[shortdate] [time]" for 3 and
// "[general]" for every other kind. It carries the default-constant mark.
CompiledExpr* gfSynDefaultFormat(CompileContext* ctx, uint8_t valueKind);

// The value kind a display format takes from an expression of any type: 2
// number, 4 date, 5 time, 3 datetime, 1 anything else; 0 while the type is
// not known (a placeholder).
uint8_t gfSynValueKindOf(const CompiledExpr* expression);

// The report's next computed-field number: 1001 upward, staying at 32000 once
// it is reached.
int16_t gfSynNextComputeNumber(ReportObject* report);

// Nest arguments: "(", then any number of "(" quoted expression ")" with an
// optional "," between them, then ")". Each expression is compiled as a value
// of any type (a number gets the number null as its default) and shared. Null
// for "()" and, with *error set to 1, for a malformed list.
ExpressionList* gfSynParseNestArguments(CompileContext* ctx, int* error);

// One sub-attribute of a graph text part (the rest of an attribute word after
// its text-part prefix): looked up in GraphTextKeywords, "=" required, the
// value shared. Returns 0, or 1 for an unknown sub-attribute, a missing "="
// or a bad value.
int gfSynGraphTextAttr(CompileContext* ctx, const char* subAttribute, GraphTextPart* textPart);
