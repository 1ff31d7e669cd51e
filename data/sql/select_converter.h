// Conversion of the graphic select syntax ("ZTSELECT(TABLE(...) COLUMN(...)
// ...)") into the SQL SELECT text of the database behind a block, exact to
// the blank: the driver is asked how to quote names, whether outer joins go
// into the FROM clause or are marked by OUTER, and whether tables take the
// log-on owner, and it builds the outer-join texts. Also the reader of a
// select text's retrieval-argument list (ARG clauses).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/dbi/dbi_block.h"
#include "data/sql/argument_descriptor.h"

struct TokenStream;

// Driver commands the converter asks.
constexpr uint16_t kSqlAskOwnerMode = 239;
constexpr uint16_t kSqlAskAnsiJoins = 207;
constexpr uint16_t kSqlAskOuterKeyword = 272;

// The block's error when a conversion fails.
constexpr int32_t kSqlConversionFailed = 440;

// Longest names the converter takes; longer ones fail the conversion.
constexpr std::size_t kSqlTableNameLimit = 257;
constexpr std::size_t kSqlAliasLimit = 128;
constexpr std::size_t kSqlJoinTableLimit = 129;

struct SelectTableEntry {
  std::string name;   // as written in the clause
  std::string alias;  // empty when none
  bool joined = false;  // in an ANSI outer join: not listed again
  bool holdlock = false;
};

// OUTER-keyword mode: where a table's seven blanks lie in the FROM text.
struct SelectOuterSlot {
  std::string name;  // the table's alias, else its name
  std::size_t position;
};

// The text being built, shared by a converter and its children. The length
// field counts the NUL until the first FROM text is cut out, the characters
// afterwards; where that cut falls depends on it.
struct SelectOutput {
  std::string text;
  bool nulCounted = true;
  std::size_t lengthField() const { return text.size() + (nulCounted ? 1 : 0); }
};

struct SelectConverter {
  TokenStream* lexer = nullptr;
  bool firstColumn = true;
  bool firstTable = true;
  bool firstGroup = true;
  bool firstHaving = true;
  bool firstOrder = true;
  bool firstWhere = true;
  bool afterGroupAll = false;
  bool ansiJoins = false;
  bool outerKeyword = false;
  bool firstAnsiJoin = true;
  bool lastWasJoin = false;
  bool ansiJoinsPresent = false;
  bool joinParenOpen = false;
  std::size_t fromStart = 0;
  std::size_t fromTextPos = 0;
  bool fromTextPlaced = false;
  bool deferredHeld = false;
  std::string deferredFrom;
  PoolHeap* heap = nullptr;
  uint32_t tag = 0;
  std::size_t indent = 0;
  SelectOutput* output = nullptr;
  DbiBlock* dbi = nullptr;
  std::vector<SelectTableEntry> tables;
  ShList* ansiJoinList = nullptr;
  bool ownerMode = false;
  std::vector<SelectOuterSlot> outerSlots;
  int16_t version = 0;
};

// Appends `text` (when not null), `blanks` blanks, and with `lineBreak` one
// blank and the converter's indent.
void sqlEmit(SelectConverter* converter, bool lineBreak, std::size_t blanks, const std::string* text);
void sqlEmitText(SelectConverter* converter, const std::string& text);

// The name writers: each quotes through the driver (command 172, unless the
// block's no-quoting flag is set) and appends to the output, or renders a
// new text.
std::string sqlQuoteName(SelectConverter* converter, const std::string& name);
int32_t sqlCheckName(SelectConverter* converter, const std::string& text);
void sqlWriteColumnName(SelectConverter* converter, const std::string& name);
void sqlWriteTableName(SelectConverter* converter, const std::string& name);
void sqlWriteOperand(SelectConverter* converter, const std::string& text);
std::string sqlRenderOperand(SelectConverter* converter, const std::string& text);
std::string sqlRenderTablePart(SelectConverter* converter, const std::string& text);

// A new text in `heap` under `tag` (the caller frees it): a text that begins
// with the word "select" as a copy; anything else converted from the
// graphic select syntax. When the conversion fails the result is again a
// copy of the input, and the block has error 440 and string 440 as its
// message. Null for a null text; a copy without a block.
char* gfSqlFromGraphicSelect(const char* text, PoolHeap* heap, uint32_t tag, DbiBlock* block);

// The ARG clauses of a select text as a list in `heap` under `tag` (the
// caller frees it), or null when there are none or they do not parse. A
// graphic select is read from its first "ARG("; any other text from after
// its first byte 0x01, which is overwritten with a NUL in the caller's text.
SelectArgumentList* gfSqlSelectArguments(char* text, PoolHeap* heap, uint32_t tag);
