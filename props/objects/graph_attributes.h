// The attributes of graph objects: the frame and layout, the graph type and
// 3D view, three axes of 23 settings each (series.*, category.*, values.*)
// and nine text blocks reached through prefixes such as
// "values.labeldispattr.". Changing a value only stores it, renews the
// graph's dependencies and repaints it; the graph model reads the values
// when it builds the graph for painting.
#pragma once

#include <cstdint>

struct DescribeContext;
struct GraphTextPart;
struct KeywordEntry;
struct ModifyContext;
struct ObjectRecord;

// Answers `attribute` (lower case) of a graph object: 0 answered, nonzero
// failed. A word that is not a graph keyword is tried against the text
// prefixes in turn; no prefix, or an unknown word after it, fails.
int gfDescGraph(DescribeContext* context, ObjectRecord* object, char* attribute);

// Answers the word after a text prefix from `text`: 0 answered, nonzero
// when the word is not a graph text keyword.
int gfDescGraphText(DescribeContext* context, const char* attribute, const GraphTextPart* text);

// Appends the lower-cased names of all `count` entries (listed or not),
// each after `prefix` when one is given, TAB-separated. With a prefix every
// name has a TAB before it; without one the list starts a new answer (a
// line feed first when the answer holds text) and its first name has none.
void gfDescGraphAttrNames(DescribeContext* context, const KeywordEntry* entries, uint16_t count, const char* prefix);

// Sets the word after a text prefix in `text` of `object` from the
// statement's value. Handler result: 0 applied, 1 failed (nothing changed).
int gfModGraphText(ModifyContext* context, ObjectRecord* object, const char* attribute, GraphTextPart* text);
