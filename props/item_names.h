// Reading the name that begins a Describe item or a Modify statement: the
// word cut to 127 characters and lower-cased, a bracket index the lexer cut
// off the word joined back to it, the object it names, and the control a
// request addresses (a nested child is addressed in the context of its
// parent row).
#pragma once

#include <cstdint>
#include <string>

struct ObjectRecord;
struct ReportObject;
struct TableRecord;
struct TokenStream;

// The longest item or statement name that is looked up.
constexpr uint32_t kItemNameMax = 127;

// The copy of a word token's text cut to the name limit and lower-cased, in
// `name` (kItemNameMax + 1 bytes).
void gfPropLowerCasedName(char* name, const char* text);

// A bracket index the lexer cut off the word, as in gridform.header[2].height:
// "[", digits, "]" and, when a dot follows, the next word, joined to `name`.
// False when a "[" that starts one is not followed by the rest.
bool gfPropJoinBracketIndex(TokenStream* lexer, std::string* name);

// The column-number form "#n.attribute" of an item or statement: 0 when the
// next token is no column number, with nothing read. Otherwise 1, with
// `*number` the column (0 when n is not a column of `table` or no ".word"
// follows it) and the word lower-cased in `attribute` (kItemNameMax + 1
// bytes). The digits are checked against the column count as they are read,
// so that no number is cut to a narrower width before its range is known.
int gfPropColumnNumberItem(TokenStream* lexer, const TableRecord* table, int16_t* number, char* attribute);

// The object named `name` (lower case): through the report's object-name
// table while it has one, else by walking its objects.
ObjectRecord* gfPropNamedObject(ReportObject* report, const char* name);

// 1 when `report` is a nested child instance: it has a nested link with a
// parent.
int gfPropIsNestedChild(const ReportObject* report);

// The report a request of `report`'s control works on: the report itself,
// or for a nested child the child entered for its parent row (null when
// that cannot be entered). A nested child entered here is left with
// gfPropLeaveOwner.
ReportObject* gfPropEnterOwner(ReportObject* report);
void gfPropLeaveOwner(ReportObject* report, ReportObject* owner);
