// The writers of Describe answers and the readers every object kind shares.
// Each writer appends one answer to the request's answer text, after a line
// feed when the answer already holds text: an empty answer adds only that
// line feed, and at the start of the answer nothing (see gfDescribe).
#pragma once

#include <cstdint>

struct CompiledExpr;
struct DescribeContext;
struct KeywordTable;
struct ObjectRecord;

// Writes `text`; a null text writes "".
void gfDescWriteText(DescribeContext* context, const char* text);

// The same for a text of any length.
void gfDescWriteHugeText(DescribeContext* context, const char* text);

// Writes an attribute value's source text: unchanged, unless it holds "?",
// "!", a TAB or a line feed or begins with a double quote; then between
// double quotes with a tilde before every inner double quote. A null value,
// or one of a kind that keeps no source text, writes "?".
void gfDescWriteValue(DescribeContext* context, const CompiledExpr* value);

// Writes "yes" for a nonzero flag, else "no".
void gfDescWriteYesNo(DescribeContext* context, int flag);

// Writes a signed number in decimal.
void gfDescWriteLong(DescribeContext* context, int32_t number);

// Writes the lower-cased names of the listed entries of `table`, in table
// order, each after a TAB. With `first` set the list starts a new answer (a
// line feed before it when the answer holds text) and its first name has no
// TAB, so that a reader's own table and the tables of the attribute groups
// it also accepts (written with `first` clear) make one TAB-separated line.
void gfDescAttributeList(DescribeContext* context, const KeywordTable& table, int first);

// Writes the name of the object's band: "detail", "header" for the first
// header level and "header[n]" for level n, "footer", "summary",
// "background", "foreground", "header.g" and "trailer.g" for the bands of
// group g (counted from 1). "?" for a null object or a band that is none of
// these.
void gfDescBandName(DescribeContext* context, const ObjectRecord* object);

// Writes "yes" or "no" from the object's slide-left flag; "?" for a null
// object.
void gfDescSlideLeft(DescribeContext* context, const ObjectRecord* object);

// Writes "allabove", "directlyabove" or "no" from the object's slide-up
// flags; "?" for a null object.
void gfDescSlideUp(DescribeContext* context, const ObjectRecord* object);
