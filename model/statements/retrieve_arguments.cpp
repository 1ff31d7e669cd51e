// The three-state scan of retrieve texts (normal, reference, quoted) and the
// binding of the names it found.
#include "model/statements/retrieve_arguments.h"

#include <cstring>
#include <string>
#include <vector>

#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/compile_context.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/text/text_helpers.h"

namespace {

// Characters 128-255 count as letters, as the source lexer reads them.
bool isReferenceLetter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte >= 128;
}

// Digits, "_" and "$" can go on a name but not start one: ":a1" is a reference, while ":1" is
// copied as plain text.
bool continuesReference(char c) { return isReferenceLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '$'; }

// Header and items share one block. A name used twice gets two entries, so the n-th mark in the
// text always belongs to the n-th item.
ArgumentReferenceList* referenceList(ReportObject* report, const std::vector<std::string>& names) {
  const std::size_t size = sizeof(ArgumentReferenceList) + names.size() * sizeof(ArgumentReference);
  auto* list = static_cast<ArgumentReferenceList*>(shPoolAlloc(report->heap, static_cast<uint32_t>(size), report->allocTag));
  if (list == nullptr) return nullptr;
  list->count = static_cast<uint16_t>(names.size());
  for (std::size_t index = 0; index < names.size(); ++index) {
    list->items[index] = ArgumentReference{shStrDup(report->heap, names[index].c_str(), report->allocTag), -1, 0};
  }
  return list;
}

}  // namespace

char* gfSynScanRetrieveArgs(CompileContext* ctx, TableRecord* table, const char* text) {
  ReportObject* report = ctx->report;
  std::string marked;
  std::vector<std::string> references;
  bool quoted = false;
  // For a = :id and b = ':x' the scan lists ":id", puts the mark in its place and copies ':x'
  // unchanged.
  for (const char* at = text; *at != '\0';) {
    if (quoted) {
      // The pair is copied whole and the state stays quoted, so in 'it''s :x' the ":x" is still
      // text.
      if (at[0] == '\'' && at[1] == '\'') {
        marked += "''";
        at += 2;
        continue;
      }
      if (*at == '\'') quoted = false;
      marked += *at++;
      continue;
    }
    // After a final ":" at[1] is the terminator, which is no letter, so the colon is copied as it
    // stands.
    if (*at == ':' && isReferenceLetter(at[1])) {
      const char* end = at + 1;
      while (continuesReference(*end)) ++end;
      // The stored name keeps its ":", which gfSynBindRetrieveArgs skips when it compares.
      references.emplace_back(at, end);
      marked += SELECT_ARGUMENT_MARK;
      at = end;
      continue;
    }
    if (*at == '\'') quoted = true;
    marked += *at++;
  }
  table->argumentReferences = references.empty() ? nullptr : referenceList(report, references);
  return shStrDup(report->heap, marked.c_str(), report->allocTag);
}

int gfSynBindRetrieveArgs(CompileContext*, TableRecord* table) {
  ArgumentReferenceList* references = table->argumentReferences;
  if (references == nullptr || references->count == 0) return 1;
  const ArgumentDeclarationList* arguments = table->arguments;
  if (arguments == nullptr) return 0;
  for (uint16_t index = 0; index < references->count; ++index) {
    ArgumentReference& reference = references->items[index];
    // Reset first, so that an index from an earlier binding cannot pass for a match when the table
    // is bound again.
    reference.argument = -1;
    for (uint16_t declared = 0; declared < arguments->count; ++declared) {
      if (lstrcmpi(reference.name + 1, arguments->items[declared].name) == 0) {
        reference.argument = static_cast<int16_t>(declared);
        break;
      }
    }
    // Stops at the first name without a match; the references after it keep the index they had.
    if (reference.argument < 0) return 0;
  }
  return 1;
}
