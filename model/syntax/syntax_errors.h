// Syntax errors of a compile: one common text, "Line %d  Column %d:
// incorrect syntax.", with the position where the error was noticed. Only
// the first error of a compile is kept.
#pragma once

#include "model/syntax/compile_context.h"

// The lexer's current line and column.
SourcePosition gfSynPosition(const CompileContext* ctx);

// Records the syntax error at the lexer's current position, unless an error
// is already recorded.
void gfSynSyntaxError(CompileContext* ctx);

// The same at a position remembered earlier.
void gfSynSyntaxErrorAt(CompileContext* ctx, SourcePosition position);

// The text of message `id` from the engine's string table (or "Message %d
// not in resource file."), at most `size` - 1 characters and a NUL, into
// `out`.
void gfSynMessageText(CompileContext* ctx, unsigned id, char* out, std::size_t size);
