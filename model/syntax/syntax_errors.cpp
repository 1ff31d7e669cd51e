// Syntax errors formatted from the engine's string table.
#include "model/syntax/syntax_errors.h"

#include <algorithm>
#include <cstring>

#include "model/util/model_strings.h"
#include "runtime/text/lexer.h"
#include "runtime/text/res_message.h"

namespace {

// Cuts a long text instead of failing: with a size of 256, at most 255 characters are copied and
// the NUL still fits. A size of 0 would wrap size - 1, so size must be at least 1.
void copyLimited(const char* text, char* out, std::size_t size) {
  const std::size_t length = std::min<std::size_t>(std::strlen(text), size - 1);
  std::memcpy(out, text, length);
  out[length] = '\0';
}

}  // namespace

SourcePosition gfSynPosition(const CompileContext* ctx) {
  return SourcePosition{shLexLine(ctx->lexer), shLexColumn(ctx->lexer)};
}

void gfSynSyntaxError(CompileContext* ctx) { gfSynSyntaxErrorAt(ctx, gfSynPosition(ctx)); }

void gfSynSyntaxErrorAt(CompileContext* ctx, SourcePosition position) {
  // The first error wins: gfCompileStatements calls gfSynSyntaxError after a failed statement, and
  // that later position must not replace one already recorded.
  if (ctx->errorText[0] != '\0') return;
  char* text = shFormatResMessage(ctx->heap, ctx->mark, GF_MSG_SYNTAX_ERROR, static_cast<LONG>(position.line),
                                  static_cast<LONG>(position.column));
  copyLimited(text != nullptr ? text : "", ctx->errorText, sizeof ctx->errorText);
  if (text != nullptr) shPoolFree(ctx->heap, text);
}

// Leaves errorText alone, so fetching a caption or the release message does not itself record an
// error.
void gfSynMessageText(CompileContext* ctx, unsigned id, char* out, std::size_t size) {
  char* text = shFormatResMessage(ctx->heap, ctx->mark, id);
  copyLimited(text != nullptr ? text : "", out, size);
  if (text != nullptr) shPoolFree(ctx->heap, text);
}
