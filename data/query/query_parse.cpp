// The criterion grammar, storing a cell's criterion, and the checks of
// columns that require criteria.
#include "control/helpers/error_dialog.h"
#include "data/query/query_parse.h"

#include <cstring>
#include <string>

#include "data/dbi/dbi_connect.h"
#include "data/dbi/dbi_text.h"
#include "format/locale.h"
#include "model/records/nested_link.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/lexer.h"
#include "runtime/text/res_message.h"
#include "runtime/text/text_helpers.h"

namespace {

// Each entry is compared with a whole token text, so "<=" matches only when the lexer delivers it
// as one token. A spelling that is not listed, such as "!=", is refused by parse().
constexpr const char* kOperators[] = {"<", "<=", "<>", "=", ">", ">="};

// lstrcmpi ignores case, so "AND", "Like" and "IN" are recognized as well as their lower-case
// forms.
bool sameWord(const char* text, const char* word) { return lstrcmpi(text, word) == 0; }

const char* skipBlanks(const char* text) {
  while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n') ++text;
  return text;
}

// Where the lexer will scan its next token, as an offset into `text`; only
// meaningful while no token is pending.
std::size_t lexOffset(const TokenStream* ts, const char* text) {
  std::size_t length = std::strlen(text);
  // At the end of the source, or while the lexer reads from a nested source level, no position in
  // `text` applies. The offset is then the text's length, so the rest of the text reads as empty.
  if (ts->current == '\0' || ts->sourceLevel != 0) return length;
  // `current` has already been read, so `next` stands one past it; the 1 leads back to the first
  // character not yet part of a token.
  auto offset = static_cast<std::size_t>(ts->levels[0].next - 1 - text);
  return offset < length ? offset : length;
}

// The next token's kind and text; the token is taken.
struct Taken {
  int16_t kind = LEX_END;
  std::string text;
};

Taken take(TokenStream* ts) {
  Taken taken;
  if (ts->pendingIndex < 0) {
    // Scanning one token makes it pending with its kind.
    shLexAccept(ts, LEX_END);
    // Still nothing pending after the scan means the text is used up; the default LEX_END with an
    // empty text is returned.
    if (ts->pendingIndex < 0) return taken;
  }
  PendingToken& top = ts->pending[ts->pendingIndex];
  taken.kind = top.kind;
  // The text is copied before shLexAccept takes the token, so the result does not depend on the
  // token afterwards.
  taken.text = top.token->text();
  shLexAccept(ts, LEX_ANY);
  return taken;
}

bool isOperator(const std::string& text) {
  for (const char* op : kOperators) {
    if (text == op) return true;
  }
  return false;
}

bool isNumberToken(int16_t kind) { return kind == LEX_INTEGER || kind == LEX_REAL; }

const ColumnObject* columnObject(const ReportObject* control, int16_t column) {
  return objectAs<ColumnObject>(control->table->columns[column].object);
}

bool requiresCriteria(const ReportObject* control, int16_t column) {
  const ColumnObject* object = columnObject(control, column);
  return object != nullptr && (object->flagsC & COLFLAG_CRITERIA_REQUIRED) != 0;
}

// A number column's value as the SQL text it becomes: blanks and thousands
// separators dropped, the decimal separator a point. False when the text is
// no number, which refuses the criterion: the value is written into the
// condition as it stands.
bool numberValue(const std::string& text, std::string& value) {
  if (fmtIsNumberText(text.c_str()) == 0) return false;
  // The extra byte leaves room for the terminator. The string is cut back afterwards to the length
  // that was really written, since normalizing may shorten the text.
  std::string normalized(text.size() + 1, '\0');
  fmtNormalizeNumberText(normalized.data(), text.c_str());
  normalized.resize(std::strlen(normalized.c_str()));
  value.clear();
  // Blanks still left after normalizing are dropped here: "1 234" becomes "1234".
  for (char c : normalized) {
    if (c != ' ' && c != '\t') value += c;
  }
  return !value.empty();
}

// Tells the user that a number column's criterion is no number, unless the
// control is quiet.
void refuseNotANumber(ReportObject* control) {
  // The test comes before the message is built, so a quiet control allocates nothing.
  if ((control->modeFlags & MODE_NO_MESSAGE_BOXES) != 0) return;
  char* message = shFormatResMessage(control->heap, 0, GF_MSG_QUERY_NOT_A_NUMBER);
  gfCtlShowErrorDialog(control, message);
  shPoolFree(control->heap, message);
}

// The body of a SQL string holding `text`, its single quotes doubled.
std::string quotedItem(ReportObject* control, const std::string& text) {
  DbiBlock scratch{};
  DbiBlock* block = control->table->transaction;
  // A table without a transaction borrows a zeroed block on the stack, which needs only the heap
  // that dbiQuoteText allocates from.
  if (block == nullptr) {
    scratch.heap = control->heap;
    block = &scratch;
  }
  // The block may be the table's live transaction, so its text pointer is lent only for the call
  // and put back. Otherwise it would point into `text` after that string is gone.
  char* saved = block->text;
  block->text = const_cast<char*>(text.c_str());
  // The result is copied into a string at once, which lets the scratch block's buffer be freed
  // below. A real transaction keeps its own buffer.
  std::string quoted = dbiQuoteText(block);
  block->text = saved;
  if (block == &scratch) shPoolFree(control->heap, scratch.quotedText);
  return "'" + quoted + "'";
}

// The in list after "in": "(", items separated by commas, ")", the end.
// Number columns take numbers, other columns words or strings, quoted.
bool parseList(ReportObject* control, TokenStream* ts, bool numberColumn, std::string& list) {
  // For a number column "in (1, 2)" gives "(1,2)". An empty list and a trailing comma are refused,
  // because an item must follow "(" and each comma. A failure here does not set parse()'s
  // `notANumber`, so it brings no message box.
  if (take(ts).kind != LEX_LPAREN) return false;
  list = "(";
  for (;;) {
    Taken item = take(ts);
    std::string value;
    if (numberColumn) {
      if (!isNumberToken(item.kind) || !numberValue(item.text, value)) return false;
    } else {
      if (item.kind != LEX_WORD && item.kind != LEX_STRING) return false;
      value = quotedItem(control, item.text);
    }
    list += value;
    Taken separator = take(ts);
    if (separator.kind == LEX_RPAREN) break;
    if (separator.kind != LEX_OPERATOR || separator.text != ",") return false;
    list += ",";
  }
  list += ")";
  // Text after the closing parenthesis refuses the whole criterion.
  return take(ts).kind == LEX_END;
}

// A value taken as the rest of the text in a nested child: one that names
// a retrieval argument of the parent must name one that exists.
bool argumentExists(const ReportObject* control, const std::string& value) {
  if (!gfQueryIsNestedChild(control) || value.empty() || value[0] != ':') return true;
  bool isNull = false;
  // Only existence counts: an argument whose value is NULL is accepted, so `isNull` is ignored.
  return gfQueryParentArgument(control, value.c_str(), &isNull) >= 0;
}

// What the parse gathered before it is stored.
struct ParsedCriterion {
  std::string connector;
  // Empty when no operator was typed; gfQueryParseCriterion then stores an implicit "=".
  std::string op;
  std::string value;
};

// The grammar proper; false refuses the text. `notANumber` is set when a
// number column's value is what failed.
bool parse(ReportObject* control, TokenStream* ts, const char* text, int16_t column, int32_t row,
           ParsedCriterion& parsed, bool& notANumber) {
  const bool numberColumn = gfQueryIsNumberColumn(control, column);
  // The offset must be read before the token is taken, as a value without an operator starts here.
  std::size_t start = lexOffset(ts, text);
  Taken first = take(ts);
  if (first.kind == LEX_WORD && (sameWord(first.text.c_str(), "and") || sameWord(first.text.c_str(), "or"))) {
    // A connector needs an earlier criterion to join to; without one the text is refused.
    if (gfQueryHasEarlier(control, column, row) == 0) return false;
    parsed.connector = sameWord(first.text.c_str(), "or") ? "or" : "and";
    // The start moves past the connector so that it does not become part of the value. "or > 5"
    // gives connector "or", operator ">" and value "5".
    start = lexOffset(ts, text);
    first = take(ts);
  }

  // The operator, and where a value that is the rest of the text begins.
  std::string prefix;
  bool wordValue = false;
  std::size_t restStart = start;
  if (first.kind == LEX_WORD) {
    if (sameWord(first.text.c_str(), "like")) {
      parsed.op = "like";
    } else if (sameWord(first.text.c_str(), "in")) {
      parsed.op = "in";
      return parseList(control, ts, numberColumn, parsed.value);
    } else if (sameWord(first.text.c_str(), "not")) {
      // The position after "not" is kept because the next token decides. "not like a%" has the
      // operator "not like", while "not abc" is a plain value whose text after "not" is read again
      // from here.
      std::size_t afterNot = lexOffset(ts, text);
      Taken next = take(ts);
      if (next.kind == LEX_WORD && sameWord(next.text.c_str(), "like")) {
        parsed.op = "not like";
      } else {
        prefix = "not ";
        wordValue = true;
        restStart = afterNot;
      }
    } else {
      wordValue = true;
    }
  } else if (first.kind == LEX_OPERATOR && isOperator(first.text)) {
    // The operator alone is stored here; its value is read further down.
    parsed.op = first.text;
  } else if (first.kind == LEX_OPERATOR && first.text != "+" && first.text != "-") {
    return false;
  }

  if (wordValue) {
    if (numberColumn) {
      notANumber = true;
      return false;
    }
    // The value is cut from the source text and not joined from tokens, so inner blanks survive:
    // "New York" stays as typed.
    parsed.value = prefix + skipBlanks(text + restStart);
    return !parsed.value.empty() && argumentExists(control, parsed.value);
  }

  // The value: a lone number or string token, else the rest of the text.
  std::size_t valueStart = parsed.op.empty() ? start : lexOffset(ts, text);
  // Without an operator the first token already is the value, so taking another would lose it.
  Taken value = parsed.op.empty() ? first : take(ts);
  const bool lone = (isNumberToken(value.kind) || value.kind == LEX_STRING);
  // A number or string must be the last token: "= 5 6" is refused. Anything else, such as "-5", is
  // taken as the rest of the text from `valueStart`.
  if (lone && take(ts).kind != LEX_END) {
    notANumber = numberColumn;
    return false;
  }
  std::string typed = lone ? value.text : std::string(skipBlanks(text + valueStart));
  if (numberColumn) {
    // The whole typed text must read as a number, so an operator with nothing after it fails here
    // too.
    notANumber = !numberValue(typed, parsed.value);
    return !notANumber;
  }
  // A quoted string may be empty and is not checked as an argument reference, so a quoted text
  // starting with ":" is accepted in a nested child.
  if (value.kind == LEX_STRING) {
    parsed.value = typed;
    return true;
  }
  parsed.value = typed;
  return !parsed.value.empty() && argumentExists(control, parsed.value);
}

// Notes of the required-column rules.
struct RequiredNotes {
  bool equals = false;
  bool otherOperator = false;
  bool orSeen = false;
  bool valueSeen = false;
  // Set by a connector and cleared by the next value, so one connector covers one value only.
  bool afterConnector = false;

  // State carries over from entry to entry, so a column's entries must be fed in row order, and in
  // stored order within a row.
  void note(const QueryEntry& entry) {
    switch (entry.kind) {
      case QUERY_ENTRY_OPERATOR:
        // An implicit "=" is stored with the text "=" and counts as well; "like", "in" and the
        // comparisons count as other operators.
        if (std::strcmp(entry.text, "=") == 0) equals = true;
        else otherOperator = true;
        break;
      case QUERY_ENTRY_CONNECTOR:
        if (sameWord(entry.text, "or")) orSeen = true;
        afterConnector = true;
        break;
      case QUERY_ENTRY_VALUE:
        // Values of different rows follow each other without a connector,
        // and rows are joined by OR.
        if (valueSeen && !afterConnector) orSeen = true;
        valueSeen = true;
        afterConnector = false;
        break;
      default: break;
    }
  }
};

}  // namespace

bool gfQueryIsNestedChild(const ReportObject* control) {
  return gfNestIsChild(control);
}

bool gfQueryIsNumberColumn(const ReportObject* control, int16_t column) {
  switch (control->table->columns[column].type) {
    case DATATYPE_NUMBER:
    case DATATYPE_DECIMAL:
    case DATATYPE_REAL:
    case DATATYPE_LONG:
    case DATATYPE_ULONG:
      return true;
    default:
      return false;
  }
}

int gfQueryParentArgument(const ReportObject* control, const char* reference, bool* isNull) {
  *isNull = false;
  // The nested-child test must come first, since the link to the parent is followed right after
  // it.
  if (!gfQueryIsNestedChild(control) || reference[0] != ':') return -1;
  const TableRecord* parentTable = control->nestedLink->parent->table;
  if (parentTable == nullptr || parentTable->arguments == nullptr) return -1;
  const ArgumentDeclarationList* arguments = parentTable->arguments;
  for (int i = 0; i < arguments->count; ++i) {
    const char* name = arguments->items[i].name;
    if (name == nullptr) continue;
    // A declared name may carry its own colon; it is skipped so that ":dept" matches both "dept"
    // and ":DEPT".
    if (name[0] == ':') ++name;
    if (lstrcmpi(name, reference + 1) != 0) continue;
    // Values are matched to declarations by index. A missing list, a list too short for this index
    // and an empty value all count as NULL.
    const ArgumentValueList* values = parentTable->argumentValues;
    *isNull = values == nullptr || i >= values->count || values->items[i].value == nullptr;
    return i;
  }
  return -1;
}

int gfQueryParseCriterion(ReportObject* control, TokenStream* ts, const char* text, QueryCriterion** criterion,
                          int16_t column, int32_t row) {
  ParsedCriterion parsed;
  bool notANumber = false;
  // Nothing is stored until the whole text has parsed, so a refused text leaves no partial
  // entries.
  if (!parse(control, ts, text, column, row, parsed, notANumber)) {
    gfQueryFreeEntries(control, *criterion);
    if (notANumber) refuseNotANumber(control);
    return 0;
  }
  // The entries are stored in the order connector, operator, value, which RequiredNotes relies on.
  // A typed "5" gives an implicit "=" and the value "5".
  if (!parsed.connector.empty()) gfQueryAddEntry(control, criterion, QUERY_ENTRY_CONNECTOR, parsed.connector.c_str(), 0);
  const bool implicit = parsed.op.empty();
  gfQueryAddEntry(control, criterion, QUERY_ENTRY_OPERATOR, implicit ? "=" : parsed.op.c_str(), implicit ? 1 : 0);
  gfQueryAddEntry(control, criterion, QUERY_ENTRY_VALUE, parsed.value.c_str(), 0);
  return 1;
}

int gfQuerySetCriterion(ReportObject* control, const char* text, int16_t column, int32_t row) {
  QueryCriteriaBlock* block = control->table->queryCriteria;
  // Columns count from 1 and `slotCount` is the exclusive upper bound; a cell outside the criteria
  // is refused before anything is touched.
  if (block == nullptr || column < 1 || column >= control->table->slotCount || row < 0 ||
      row >= kQueryCriteriaSlots) {
    return 1;
  }
  const bool required = requiresCriteria(control, column);
  // The sort row is handled before the grammar and the required-column rules, so neither applies
  // to its text.
  if ((control->modeFlags & MODE_QUERY_SORT) != 0 && row == 0) {
    QueryColumnCriteria criteria = gfQueryColumnArray(control, block, column);
    if (criteria[0] == nullptr) criteria[0] = gfQueryNewCriterion(control);
    gfQueryFreeEntries(control, criteria[0]);
    gfQueryAddEntry(control, &criteria[0], QUERY_ENTRY_VALUE, text != nullptr ? text : "", 0);
    return 0;
  }
  if (text == nullptr || *skipBlanks(text) == '\0') {
    // Clearing a cell that has no criterion succeeds without creating anything.
    QueryCriterion* old = gfQueryCriterionAt(block, column, row);
    if (old == nullptr) return 0;
    if (required) {
      // Judge the column as it would be without this row's criterion.
      block->columns[column][row] = nullptr;
      const int ok = gfQueryColumnRequiredOk(control, column);
      block->columns[column][row] = old;
      // The old criterion is already back in its slot, so refusing changes nothing.
      if (ok == 0) return 1;
    }
    gfQueryFreeEntries(control, old);
    shPoolFree(control->heap, old);
    block->columns[column][row] = nullptr;
    return 0;
  }
  QueryColumnCriteria criteria = gfQueryColumnArray(control, block, column);
  if (criteria[row] == nullptr) criteria[row] = gfQueryNewCriterion(control);
  gfQueryFreeEntries(control, criteria[row]);
  TokenStream* ts = shLexCreate(control->heap, control->allocTag, text);
  // The slot's own address is passed, so the column keeps a valid pointer when the criterion moves
  // as it grows.
  const int parsed = gfQueryParseCriterion(control, ts, text, &criteria[row], column, row);
  // The stream is released before the result is looked at, so both outcomes free it.
  shLexDestroy(ts);
  if (parsed == 0) return 1;
  if (required && gfQueryColumnRequiredOk(control, column) == 0) return 1;
  return 0;
}

int gfQueryColumnRequiredOk(ReportObject* control, int16_t column) {
  const QueryCriteriaBlock* block = control->table->queryCriteria;
  if (block == nullptr || block->columns[column] == nullptr) return 0;
  RequiredNotes notes;
  for (int32_t row = 0; row <= gfQueryLastCriteriaRow(control); ++row) {
    const QueryCriterion* criterion = block->columns[column][row];
    if (criterion == nullptr) continue;
    for (uint16_t i = 0; i < criterion->count; ++i) notes.note(criterion->entries[i]);
  }
  // "=5" alone passes and ">5" alone fails for want of an "=". "=5" with "and >3" in the next row
  // passes, but "=5" with ">3" fails, because rows without a connector count as OR.
  return notes.equals && !(notes.otherOperator && notes.orSeen) ? 1 : 0;
}

void gfQueryCheckRequired(ReportObject* control, int32_t* outRow, int16_t* outColumn, char* name,
                          int32_t firstRow, int16_t firstColumn) {
  const TableRecord* table = control->table;
  const QueryCriteriaBlock* block = table->queryCriteria;
  if (block == nullptr) return;
  // `firstRow` does not count the sort row, so this offset turns it into an index into the stored
  // rows.
  const int32_t offset = gfQueryFirstCriteriaRow(control);
  for (int16_t column = firstColumn < 1 ? 1 : firstColumn; column < table->slotCount; ++column) {
    if (!requiresCriteria(control, column)) continue;
    // Stays -1 as long as the column passes; it also ends the row walk at the first failure.
    int32_t failedRow = -1;
    if (block->columns[column] == nullptr) {
      failedRow = offset + firstRow;
    } else {
      // Fresh notes for each column keep one column's OR or operator from failing the next.
      RequiredNotes notes;
      const int32_t walkStart = offset + firstRow;
      for (int32_t row = walkStart; row <= gfQueryLastCriteriaRow(control) && failedRow < 0; ++row) {
        const QueryCriterion* criterion = block->columns[column][row];
        if (criterion == nullptr || criterion->count == 0) continue;
        for (uint16_t i = 0; i < criterion->count; ++i) notes.note(criterion->entries[i]);
        // Another operator fails at once in the first row walked, and later only together with an
        // OR. With "=1" and then ">2", the second row fails, since its value follows without a
        // connector.
        if (notes.otherOperator && (notes.orSeen || row == walkStart)) failedRow = row;
      }
    }
    if (failedRow < 0) continue;
    *outColumn = column;
    *outRow = failedRow + 1;
    const ObjectRecord* object = table->columns[column].object;
    if (name != nullptr && object != nullptr && object->name != nullptr) shStrCpy(name, object->name);
    return;
  }
}
