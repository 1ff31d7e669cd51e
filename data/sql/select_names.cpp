// The converter's output and the writers of names in it: column, table and
// operand names split at their dots and quoted part by part as the driver
// quotes, unless the driver says a name is special.
#include <string>

#include "data/dbi/dbi_commands.h"
#include "data/sql/select_converter.h"
#include "data/sql/select_words.h"
#include "platform/kernel/module_table.h"
#include "runtime/library_instance.h"

namespace {

// `text` split at its first `limit` - 1 dots; the last part keeps the rest.
std::vector<std::string> splitParts(const std::string& text, std::size_t limit) {
  // With limit 3, "a.b.c.d" gives "a", "b" and "c.d"; with limit 2 it gives "a" and "b.c.d". An
  // empty text gives one empty part, so the result is never empty.
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (parts.size() + 1 < limit) {
    std::size_t dot = text.find('.', start);
    if (dot == std::string::npos) break;
    parts.push_back(text.substr(start, dot - start));
    start = dot + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// Each part is quoted by itself, so the dots between parts stay outside the quotes.
std::string joinQuoted(SelectConverter* converter, const std::vector<std::string>& parts) {
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += sqlWord(SQLWORD_DOT);
    joined += sqlQuoteName(converter, parts[i]);
  }
  return joined;
}

}  // namespace

std::string sqlWord(unsigned id) {
  // Room for 32 characters and the NUL; LoadString cuts a longer string. The zeroed buffer makes a
  // string that cannot be loaded come back as an empty text.
  char word[33] = {};
  LoadString(shGetLibraryInstance(), id, word, sizeof word);
  return word;
}

void sqlEmit(SelectConverter* converter, bool lineBreak, std::size_t blanks, const std::string* text) {
  std::string& out = converter->output->text;
  if (text != nullptr) out += *text;
  out.append(blanks, ' ');
  // No newline is written: with blanks 1 and indent 4, a line break leaves six blanks after the
  // text.
  if (lineBreak) out.append(1 + converter->indent, ' ');
}

void sqlEmitText(SelectConverter* converter, const std::string& text) { sqlEmit(converter, false, 0, &text); }

std::string sqlQuoteName(SelectConverter* converter, const std::string& name) {
  DbiBlock* block = converter->dbi;
  if (block->noQuoting) return name;
  char quoted[kDbiQuotedNameSize];
  // The driver call takes a writable pointer, so it gets a copy and the caller's name stays
  // untouched.
  std::string asked = name;
  char* savedText = block->text;
  void* savedPointer = block->pointer;
  dbiQuoteIdentifier(block, asked.data(), quoted);
  // The block is shared with the rest of the conversion, so its text and pointer are put back
  // after the driver call. An empty answer from the driver means the name is used as it was
  // written.
  block->text = savedText;
  block->pointer = savedPointer;
  return quoted[0] != '\0' ? std::string(quoted) : name;
}

// Asks the driver about up to three parts in turn and stops at the first one it reports. The
// answer arrives as the block's error, which is cleared at once so that it is not taken for a
// failure later; nonzero means special.
int32_t sqlCheckName(SelectConverter* converter, const std::string& text) {
  DbiBlock* block = converter->dbi;
  void* savedPointer = block->pointer;
  int32_t answer = 0;
  for (std::string part : splitParts(text, 3)) {
    block->pointer = part.data();
    dbiSendCommand(block, DBI_CMD_IS_SPECIAL_NAME);
    int32_t error = block->error;
    block->error = 0;
    if (error != 0) {
      answer = error;
      break;
    }
  }
  block->pointer = savedPointer;
  return answer;
}

void sqlWriteColumnName(SelectConverter* converter, const std::string& name) {
  if (sqlCheckName(converter, name) != 0) {
    // A special name goes out whole and unquoted, and without the trailing blank that ordinary
    // names get below.
    sqlEmitText(converter, name);
    return;
  }
  std::vector<std::string> parts = splitParts(name, 3);
  // In owner mode a three-part name loses its first part: "own.emp.id" is written as emp.id, each
  // part quoted. Names of one or two parts stay as they are.
  if (parts.size() == 3 && converter->ownerMode) parts.erase(parts.begin());
  std::string written = joinQuoted(converter, parts);
  sqlEmit(converter, false, 1, &written);
}

void sqlWriteTableName(SelectConverter* converter, const std::string& name) {
  std::vector<std::string> parts = splitParts(name, 2);
  const char* logon = converter->dbi->logonName;
  // Only a name without a dot gets the log-on owner: for log-on "own", "emp" becomes own and emp,
  // while "x.emp" keeps its x. A null or empty log-on name adds nothing.
  if (parts.size() == 1 && converter->ownerMode && logon != nullptr && logon[0] != '\0') {
    parts.insert(parts.begin(), logon);
  }
  std::string written = joinQuoted(converter, parts);
  sqlEmit(converter, false, 1, &written);
}

void sqlWriteOperand(SelectConverter* converter, const std::string& text) {
  DbiBlock* block = converter->dbi;
  char quote = block->quoteCharacter != 0 ? block->quoteCharacter : '"';
  std::size_t first = text.find_first_not_of(' ');
  std::string written = text;
  // Quotes are stripped only when the block forbids quoting and the first nonblank character is
  // the quote character. Then every one of them goes, not just the outer pair: "emp"."id" becomes
  // emp.id.
  if (block->noQuoting && first != std::string::npos && text[first] == quote) {
    written.clear();
    for (char c : text) {
      if (c != quote) written += c;
    }
  }
  sqlEmit(converter, false, 1, &written);
}

// Unlike sqlWriteColumnName, this keeps the owner part even in owner mode and adds no trailing
// blank.
std::string sqlRenderOperand(SelectConverter* converter, const std::string& text) {
  if (sqlCheckName(converter, text) != 0) return text;
  return joinQuoted(converter, splitParts(text, 3));
}

// Neither asks whether the name is special nor adds the log-on owner, unlike sqlWriteTableName for
// the latter.
std::string sqlRenderTablePart(SelectConverter* converter, const std::string& text) {
  return joinQuoted(converter, splitParts(text, 2));
}
