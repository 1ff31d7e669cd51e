// The syntax compiler's entry: report source text ("release 6;" and the
// statements that follow) to a new ReportObject with a pool heap of its own.
#pragma once

struct CompileContext;
struct OwnerContext;
struct ReportObject;

// Compiles NUL-terminated `source` into a new report, or returns null. An
// absent or empty source gives null at once, without a message. On a
// release or syntax error the message ("Line %d  Column %d: incorrect
// syntax." for every syntax error) goes into `errorBuffer` (null, or at least
// 256 bytes), or, without a buffer and unless the owner context asks for no
// message boxes, into a task-modal warning box captioned "Gridform Error";
// the report's heap is destroyed and nothing of it remains. `ownerContext`
// is the calling report's owner context, or null. The caller frees a
// returned report by destroying its heap.
ReportObject* gfCompile(const char* source, char* errorBuffer, OwnerContext* ownerContext);

// The statement loop over the compile's lexer, ending with the link phase:
// 0 on success, 1 after an error (recorded in the compile's error text).
int gfCompileStatements(CompileContext* ctx);
