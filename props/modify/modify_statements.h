// Modify's statement loop and the grammar pieces its handlers share: the
// "=" after an attribute, a punctuation token, the one error text, and the
// "*." statement that applies one statement to every named object.
//
// A statement is name.attribute=value, where name is "gridform" (a report
// property), an object's name or a column's name; "#n.attribute=value" (a
// column by number); "*.attribute=value"; or one of the words CREATE, TABLE
// and DESTROY (any case) with what follows it. Names are cut to 127
// characters and lower-cased before they are looked up.
#pragma once

#include <cstdint>

struct ModifyContext;

// Runs the statements of the context's lexer in turn until one fails, one
// asks to stop (gridform.crosstab.staticmode), or the text ends. 0 when no
// statement failed, else the failing statement's result (positive), with
// the error text made.
int gfModifyStatements(ModifyContext* context);

// 1 when the next token is the punctuation "=" (consumed), else 0 (another
// punctuation token is put back).
int gfModExpectEquals(ModifyContext* context);

// 1 when the next token is punctuation equal to `text` (case-sensitive;
// consumed), else 0 (put back).
int gfModAcceptPunct(ModifyContext* context, const char* text);

// Makes the error text, "Line %d  Column %d: incorrect syntax." with the
// lexer's line and column, in the heap of the window's report under its own
// tag, unless the call already has one: the first failure is the one
// reported. `code` selects nothing.
void gfModSyntaxError(ModifyContext* context, int code);

// The same at a position of the caller's choice.
void gfModSyntaxErrorAt(ModifyContext* context, uint32_t line, uint32_t column);

// The statement "*.attribute=value": when the next token is "*" directly
// followed by "." and text, the statement after the "." is applied to every
// object that has a name, in the order of the object walk, as if it had
// been written once for each of them; the first object for which it fails
// stops it with that error. Returns 1 when the statement had this form, with
// `result` set to its handler result (0 applied, 1 failed), else 0 (the "*"
// is put back). The statements after it run once, as any others.
int gfModApplyToAllObjects(ModifyContext* context, int* result);
