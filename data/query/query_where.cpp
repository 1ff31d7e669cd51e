// Building the criteria condition and the sort list from the criteria
// block, in plain SQL or in the graphic select syntax.
#include "data/query/query_where.h"

#include <cstdio>
#include <cstring>

#include "data/dbi/dbi_commands.h"
#include "data/dbi/dbi_text.h"
#include "data/query/query_criteria.h"
#include "data/query/query_parse.h"
#include "data/sql/select_converter.h"
#include "data/sql/sql_scan.h"
#include "format/date_time.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "render/layout/object_layout.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/res_message.h"
#include "runtime/text/text_helpers.h"

namespace {

// The block fields the scanners read and write, put back when the query
// code is done with them.
class BlockFieldsKept {
 public:
  // Saves the four fields before selectItem, sqlString and dateLiteral overwrite them, since those
  // pass their input and output through the block. An object of this class must therefore be
  // declared ahead of the first such call.
  explicit BlockFieldsKept(DbiBlock* block)
      : block_(block), text_(block->text), number_(block->number), result_(block->result), error_(block->error) {}
  ~BlockFieldsKept() {
    // By now block->text may point into a local string of selectItem that no longer exists, so the
    // old pointer has to come back before other code uses the block.
    block_->text = text_;
    block_->number = number_;
    block_->result = result_;
    block_->error = error_;
  }
  // A copy would put the fields back a second time, possibly over values set in the meantime.
  BlockFieldsKept(const BlockFieldsKept&) = delete;
  BlockFieldsKept& operator=(const BlockFieldsKept&) = delete;

 private:
  DbiBlock* block_;
  char* text_;
  int16_t number_;
  intptr_t result_;
  int32_t error_;
};

// The select statement the column expressions are looked up in: plain SQL,
// the graphic syntax converted, line ends as blanks.
struct SelectSource {
  bool graphic = false;
  std::string sql;
};

// A null select text gives an empty, plain source. Where selectItem then finds no item, the
// callers fall back on the column's database name.
SelectSource selectSource(ReportObject* control, DbiBlock* block) {
  SelectSource source;
  const char* select = control->table->selectText;
  if (select == nullptr) return source;
  source.graphic = gfQueryIsGraphic(select);
  if (source.graphic) {
    char* converted = gfSqlFromGraphicSelect(select, control->heap, control->allocTag, block);
    // When the conversion yields null, sql is empty but graphic stays true, so the output is still
    // written as graphic clauses.
    source.sql = converted != nullptr ? converted : "";
    shPoolFree(control->heap, converted);
  } else {
    source.sql = select;
  }
  for (char& c : source.sql) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return source;
}

// The select-list item of `column`, or empty when the list has none.
std::string selectItem(DbiBlock* block, const SelectSource& source, int16_t column) {
  // The scanner takes a writable char*, so it works on a copy and the shared source stays intact
  // for the next column. The item it returns is copied and freed here, and result is zeroed so
  // that no pointer to freed memory stays in the block.
  std::string sql = source.sql;
  block->text = sql.data();
  block->number = column;
  gfSqlSelectItem(block);
  auto* item = reinterpret_cast<char*>(block->result);
  std::string found = item != nullptr ? item : "";
  if (item != nullptr) shPoolFree(block->heap, item);
  block->result = 0;
  return found;
}

// A column whose criteria count: its column object exists and is visible
// for row 0.
bool columnTakesPart(ReportObject* control, int16_t column) {
  ObjectRecord* object = control->table->columns[column].object;
  if (object == nullptr) return false;
  // evalRow belongs to the whole control, so it is switched for this one call only; otherwise
  // later evaluation would go on against row 0.
  const int32_t savedRow = control->evalRow;
  control->evalRow = 0;
  const bool visible = gfLayoutObjectVisible(control, object);
  control->evalRow = savedRow;
  return visible;
}

// The text is handed over in block->text, not as an argument. The enclosing quotes are not part of
// the result; writeValue adds them.
std::string sqlString(DbiBlock* block, const char* text) {
  block->text = const_cast<char*>(text);
  return dbiQuoteText(block);
}

// The database's literal for a value of a date, time or datetime column
// that reads as one; empty otherwise.
std::string dateLiteral(DbiBlock* block, uint8_t type, const char* text) {
  int mode = 0;
  switch (type) {
    case DATATYPE_DATE: mode = DT_PARSE_DATE; break;
    case DATATYPE_TIME: mode = DT_PARSE_TIME; break;
    case DATATYPE_DATETIME:
    case DATATYPE_TIMESTAMP: mode = DT_PARSE_DATETIME; break;
    default: return "";
  }
  DateTimeValue value{};
  // A text that does not read as the column's kind of value is not an error here: the empty result
  // makes writeValue write it as a quoted string.
  if (gfParseDateTime(&value, text, mode) != 0) return "";
  const char* literal = dbiFormatString(block, &value);
  // A formatting error is dropped, because a null literal also ends in the quoted-string fallback.
  block->error = 0;
  return literal != nullptr ? literal : "";
}

// What the condition builder keeps between entries.
struct ConditionWriter {
  ReportObject* control;
  DbiBlock* block;
  bool graphic;
  std::string out;
  // firstOverall holds until the first column is opened, firstInRow until the first one of the
  // current row; gfQueryWhere sets firstInRow again for each row. afterConnector starts true so
  // that the first criterion is joined to nothing.
  bool firstOverall = true;
  bool firstInRow = true;
  bool afterConnector = true;
  bool wroteAny = false;
  bool valueIsList = false;

  // Supplies the connector where none was typed. Blanks aside, a = 5 and b > 3 in row 0 with a = 6
  // in row 1 give (((a = 5) and (b > 3)) or ((a = 6))). The "or" must first close the earlier
  // row's group, while the "and" stays inside it.
  void joinBeforeColumn() {
    if (firstInRow && !afterConnector) {
      if (firstOverall) return;
      if (graphic) {
        gfQueryCloseGroup(out);
        out += " LOGIC = \"or\") ";
      } else {
        out += ") or ";
      }
    } else if (!afterConnector) {
      out += graphic ? " LOGIC = \"and\") " : " and ";
    }
  }

  // Opens up to three parentheses: for the whole condition, for the row and for this criterion.
  // writeValue closes the innermost, the start of the next row closes the row's, and finish closes
  // what remains. In the graphic syntax they stand inside the quoted EXP1 and EXP2 texts, while
  // the WHERE( itself stays open until a LOGIC or finish ends it.
  void openColumn(int16_t column, const std::string& expression) {
    std::string parens = std::string(firstOverall ? "(" : "") + (firstInRow ? "(" : "") + "(";
    if (graphic) {
      const char* dbName = control->table->columns[column].dbName;
      std::string name = !expression.empty() ? expression : std::string(dbName != nullptr ? dbName : "");
      out += " WHERE(EXP1 = \"" + parens + gfQueryEscapeGraphic(name) + "\" ";
    } else {
      out += parens;
      if (!expression.empty()) out += expression;
      else gfQueryAppendDbName(control, out, control->table->columns[column].dbName);
    }
    firstOverall = firstInRow = afterConnector = false;
  }

  // In a nested child a value naming a parent's retrieval argument.
  bool argumentValue(const char* text, bool* isNull) const {
    return gfQueryParentArgument(control, text, isNull) >= 0;
  }

  void writeOperator(int16_t column, const std::string& expression, const QueryEntry& entry,
                     const QueryEntry* next) {
    joinBeforeColumn();
    openColumn(column, expression);
    bool isNull = false;
    // Looks one entry ahead because SQL tests for null with "is", and the operator is written
    // before writeValue reaches the argument.
    const bool nullArgument = next != nullptr && next->kind == QUERY_ENTRY_VALUE &&
                              argumentValue(next->text, &isNull) && isNull;
    // The value after "in" is already a finished list such as (1,2); quoting it again would turn
    // it into a single string.
    valueIsList = std::strcmp(entry.text, "in") == 0;
    if (nullArgument) out += graphic ? " OP = \"is\" " : " is ";
    else if (graphic) out += " OP = \"" + std::string(entry.text) + "\" ";
    else out += " " + std::string(entry.text) + " ";
  }

  void writeConnector(const QueryEntry& entry) {
    // A connector that opens a later row must close the previous row's group before it is written.
    // With 5 in row 0 and "and 4" in row 1 the result is (((a = 5)) and ((a = 4))), blanks aside.
    // firstInRow stays true, so openColumn still opens the new row's group.
    const bool closeRow = firstInRow && !firstOverall;
    if (graphic) {
      if (closeRow) gfQueryCloseGroup(out);
      out += " LOGIC = \"" + std::string(entry.text) + "\")";
    } else {
      out += (closeRow ? ") " : " ") + std::string(entry.text) + " ";
    }
    afterConnector = true;
  }

  void writeValue(int16_t column, const QueryEntry& entry) {
    const uint8_t type = control->table->columns[column].type;
    std::string text = entry.text;
    bool isNull = false;
    bool unchanged = valueIsList;
    // An argument becomes a ? placeholder, or NULL to follow the "is" of writeOperator. Either
    // would lose its meaning inside quotes, hence unchanged.
    if (argumentValue(entry.text, &isNull)) {
      text = isNull ? " NULL " : " ? ";
      unchanged = true;
    }
    if (!unchanged && gfQueryIsNumberColumn(control, column)) {
      out += graphic ? " EXP2 = \"" + text + ")\" " : " " + text + ")";
    } else if (std::string literal = unchanged ? text : dateLiteral(block, type, text.c_str()); !literal.empty()) {
      out += graphic ? " EXP2 = \"" + gfQueryEscapeGraphic(literal) + ")\"" : literal + ")";
    } else {
      // SQL quoting comes first and graphic escaping goes over its result, because the whole
      // literal stands inside a double-quoted EXP2 text.
      std::string quoted = sqlString(block, text.c_str());
      out += graphic ? " EXP2 = \"'" + gfQueryEscapeGraphic(quoted) + "')\"" : "'" + quoted + "')";
    }
    valueIsList = false;
    wroteAny = true;
  }

  // Closes the last row's group and the whole condition. In the graphic syntax both go into the
  // last value, so EXP2 = "6)" becomes EXP2 = "6)))", and the final parenthesis ends the WHERE(
  // clause.
  void finish() {
    if (!wroteAny) return;
    if (graphic) {
      gfQueryCloseGroup(out);
      gfQueryCloseGroup(out);
    } else {
      out += ")";
    }
    out += ")";
  }
};

// Appends the sort items of `column`'s sort-row criterion.
void gfQueryOrderColumn(ReportObject* control, DbiBlock* block, const SelectSource& source, int16_t column,
                        std::string& out) {
  const QueryCriterion* criterion = gfQueryCriterionAt(control->table->queryCriteria, column, 0);
  if (criterion == nullptr || !columnTakesPart(control, column)) return;
  // Sort entries hold the message text itself, so they are recognised by comparing them with the
  // same messages. A value that is neither "not sorted" nor "ascending" sorts descending.
  const std::string notSorted = gfQueryMessageText(control, GF_MSG_QUERY_NOT_SORTED);
  const std::string ascending = gfQueryMessageText(control, GF_MSG_QUERY_ASCENDING);
  const bool byName = (control->modeFlags & MODE_QUERY_NAME_SORT) != 0;
  for (uint16_t i = 0; i < criterion->count; ++i) {
    const QueryEntry& entry = criterion->entries[i];
    if (entry.kind != QUERY_ENTRY_VALUE || notSorted == entry.text) continue;
    const bool up = ascending == entry.text;
    std::string expression = byName ? selectItem(block, source, column) : "";
    const char* dbName = control->table->columns[column].dbName;
    if (source.graphic) {
      if (byName) {
        std::string name = !expression.empty() ? gfQueryQualifyName(control, expression.c_str())
                                               : std::string(dbName != nullptr ? dbName : "");
        out += " ORDER(NAME = \"" + gfQueryEscapeGraphic(name) + "\" ASC =  ";
      } else {
        out += " ORDER(NAME = \"" + std::to_string(column) + "\" ASC =  ";
      }
      out += up ? "yes) " : "no) ";
      continue;
    }
    // Plain items are separated by commas, so columns 1 and 2 give " 1 asc , 2 desc ". Graphic
    // ORDER( ) clauses just follow one another, which is why that branch continues before this
    // line.
    if (!out.empty()) out += ",";
    if (!byName) {
      out += " " + std::to_string(column) + " ";
    } else if (!expression.empty()) {
      out += " " + expression + " ";
    } else {
      out += " ";
      gfQueryAppendDbName(control, out, dbName);
      out += " ";
    }
    out += up ? "asc " : "desc ";
  }
}

}  // namespace

bool gfQueryIsGraphic(const char* text) {
  // The text must not be null. A text shorter than the word fails at its terminator, so nothing
  // behind it is read.
  const char* at = text;
  while (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n') ++at;
  for (const char* word = "ZTSELECT"; *word != '\0'; ++word, ++at) {
    if (AnsiUpperChar(*at) != *word) return false;
  }
  return true;
}

std::string gfQueryEscapeGraphic(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    // The "~" is escaped as well, so that one in the data cannot be taken for an escape mark:
    // a"b~c becomes a~"b~~c.
    if (c == '"' || c == '~') escaped += '~';
    escaped += c;
  }
  return escaped;
}

void gfQueryCloseGroup(std::string& text) {
  // Works only while the last quote is the one that ends the value, so callers close the group
  // before they append LOGIC = "...".
  std::size_t quote = text.rfind('"');
  if (quote != std::string::npos) text.erase(quote);
  text += ")\"";
}

void gfQueryAppendDbName(ReportObject* control, std::string& text, const char* dbName) {
  if (dbName == nullptr) return;
  DbiBlock* block = control->table->transaction;
  std::string name = dbName;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = name.find('.', start);
    std::string part = name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    char quoted[kDbiQuotedNameSize];
    // Emptied before each part, so that a driver that writes nothing leaves the plain part in use
    // and not the previous part's quoted name.
    quoted[0] = '\0';
    if (block != nullptr) dbiQuoteIdentifier(block, part.data(), quoted);
    text += quoted[0] != '\0' ? std::string(quoted) : part;
    if (dot == std::string::npos) break;
    text += ".";
    start = dot + 1;
  }
}

std::string gfQueryQualifyName(ReportObject* control, const char* expression) {
  DbiBlock* block = control->table->transaction;
  if (block == nullptr) return expression;
  BlockFieldsKept kept(block);
  QualifiedNameRecord record{};
  record.textPosition = expression;
  if (gfSqlParseQualifiedName(block, &record) == nullptr || record.special != 0) return expression;
  std::string name;
  // An owner reported for an expression with fewer than two points was not written there, so it is
  // left out: t.a stays t.a.
  if (shCountChar(expression, '.') == 2 && record.owner[0] != '\0') name += std::string(record.owner) + ".";
  if (record.table[0] != '\0') name += std::string(record.table) + ".";
  return name + record.column;
}

char* gfQueryWhere(ReportObject* control) {
  TableRecord* table = control->table;
  if (table == nullptr || table->queryCriteria == nullptr || table->transaction == nullptr) return nullptr;
  DbiBlock* block = table->transaction;
  // Declared before source and writer are built, as both work through the block; the fields come
  // back only after the result text is made.
  BlockFieldsKept kept(block);
  const SelectSource source = selectSource(control, block);
  ConditionWriter writer{control, block, source.graphic, {}};
  for (int32_t row = gfQueryFirstCriteriaRow(control); row <= gfQueryLastCriteriaRow(control); ++row) {
    writer.firstInRow = true;
    for (int16_t column = 1; column < table->slotCount; ++column) {
      const QueryCriterion* criterion = gfQueryCriterionAt(table->queryCriteria, column, row);
      if (criterion == nullptr || criterion->count == 0 || !columnTakesPart(control, column)) continue;
      const std::string expression = selectItem(block, source, column);
      for (uint16_t i = 0; i < criterion->count; ++i) {
        const QueryEntry& entry = criterion->entries[i];
        // Null for the last entry, which writeOperator takes as no value to look ahead to.
        const QueryEntry* next = i + 1 < criterion->count ? &criterion->entries[i + 1] : nullptr;
        // Entries are stored in the order they are written out: "OR > 3" is connector, operator,
        // value. The writer can therefore append each one as it comes.
        switch (entry.kind) {
          case QUERY_ENTRY_OPERATOR: writer.writeOperator(column, expression, entry, next); break;
          case QUERY_ENTRY_CONNECTOR: writer.writeConnector(entry); break;
          case QUERY_ENTRY_VALUE: writer.writeValue(column, entry); break;
          default: break;
        }
      }
    }
  }
  writer.finish();
  return writer.out.empty() ? nullptr : gfQueryPoolText(control, writer.out);
}

char* gfQueryOrder(ReportObject* control) {
  TableRecord* table = control->table;
  if (table == nullptr || table->queryCriteria == nullptr || (control->modeFlags & MODE_QUERY_SORT) == 0 ||
      table->transaction == nullptr) {
    return nullptr;
  }
  DbiBlock* block = table->transaction;
  BlockFieldsKept kept(block);
  const SelectSource source = selectSource(control, block);
  std::string out;
  // Items are appended by rising column number, so that number alone decides which column sorts
  // first.
  for (int16_t column = 1; column < table->slotCount; ++column) gfQueryOrderColumn(control, block, source, column, out);
  return out.empty() ? nullptr : gfQueryPoolText(control, out);
}
