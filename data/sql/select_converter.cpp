// The graphic select converter: the ZTSELECT grammar, clause by clause, with
// the FROM text cut out while the column list is written and put back before
// the first clause that follows it, joins turned into WHERE predicates or
// handed to the driver, and child converters for nested selects and unions
// that share the parent's lexer and output.
#include "data/sql/select_converter.h"

#include <cstring>
#include <optional>

#include "data/dbi/dbi_commands.h"
#include "data/dbi/dbi_text.h"
#include "data/sql/select_grammar.h"
#include "data/sql/select_words.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/containers/list.h"
#include "runtime/text/lexer.h"
#include "runtime/text/text_helpers.h"

namespace {

enum Clause { CL_COLUMN, CL_COMPUTE, CL_DISTINCT, CL_GROUP, CL_HAVING, CL_JOIN, CL_TABLE, CL_WHERE, CL_VERSION };
const SqlKeyword CLAUSES[] = {{"COLUMN", CL_COLUMN}, {"COMPUTE", CL_COMPUTE}, {"DISTINCT", CL_DISTINCT},
                              {"GROUP", CL_GROUP},   {"HAVING", CL_HAVING},   {"JOIN", CL_JOIN},
                              {"TABLE", CL_TABLE},   {"VERSION", CL_VERSION}, {"WHERE", CL_WHERE}};
enum Tail { TAIL_ARG, TAIL_ORDER, TAIL_UNION };
const SqlKeyword TAILS[] = {{"ARG", TAIL_ARG}, {"ORDER", TAIL_ORDER}, {"UNION", TAIL_UNION}};
const SqlKeyword HEADS[] = {{"ZTSELECT", 0}};
// The clauses share these ids, which index the arrays in Items. IT_ASC has to stay last because
// those arrays are sized by it.
enum Item { IT_NAME, IT_ALIAS, IT_HOLDLOCK, IT_ALL, IT_EXP1, IT_EXP2, IT_LOGIC, IT_OP, IT_NEST, IT_LEFT, IT_RIGHT,
            IT_OUTER1, IT_OUTER2, IT_ASC };
const SqlKeyword NAME_ITEMS[] = {{"NAME", IT_NAME}};
const SqlKeyword GROUP_ITEMS[] = {{"ALL", IT_ALL}, {"NAME", IT_NAME}};
const SqlKeyword HAVING_ITEMS[] = {{"EXP1", IT_EXP1}, {"EXP2", IT_EXP2}, {"LOGIC", IT_LOGIC}, {"OP", IT_OP}};
const SqlKeyword JOIN_ITEMS[] = {{"LEFT", IT_LEFT}, {"OP", IT_OP}, {"OUTER1", IT_OUTER1}, {"OUTER2", IT_OUTER2},
                                 {"RIGHT", IT_RIGHT}};
const SqlKeyword ORDER_ITEMS[] = {{"ASC", IT_ASC}, {"NAME", IT_NAME}};
const SqlKeyword TABLE_ITEMS[] = {{"ALIAS", IT_ALIAS}, {"HOLDLOCK", IT_HOLDLOCK}, {"NAME", IT_NAME}};
const SqlKeyword WHERE_ITEMS[] = {{"EXP1", IT_EXP1}, {"EXP2", IT_EXP2}, {"LOGIC", IT_LOGIC}, {"NEST", IT_NEST},
                                  {"OP", IT_OP}};
const SqlKeyword BOOLEANS[] = {{"FALSE", 0}, {"NO", 0}, {"TRUE", 1}, {"YES", 1}};

// The values of a clause's items, as far as they were given.
struct Items {
  // An item that was not given stays unset, which differs from one given as an empty string.
  // Strings go to `text` and booleans to `flag`, under the same id.
  std::optional<std::string> text[IT_ASC + 1];
  std::optional<bool> flag[IT_ASC + 1];
};

bool readBoolean(TokenStream* lexer, std::optional<bool>& value) {
  std::string word;
  if (!sqlTake(lexer, LEX_WORD, &word)) return false;
  int id = sqlFindKeyword(BOOLEANS, word);
  if (id < 0) return false;
  value = id == 1;
  return true;
}

// Reads "KEYWORD = value" items of a clause whose value is a string or a
// boolean, up to the first token that is not a name.
bool readItems(TokenStream* lexer, const SqlKeyword* table, std::size_t count, Items& items) {
  std::string word;
  while (sqlTake(lexer, LEX_WORD, &word)) {
    int id = sqlFindKeyword(table, count, word);
    if (id < 0 || !sqlTakeEquals(lexer)) return false;
    // These three take a word such as YES or FALSE; the other items take a quoted string. An item
    // given twice keeps its last value.
    if (id == IT_HOLDLOCK || id == IT_ALL || id == IT_ASC) {
      if (!readBoolean(lexer, items.flag[id])) return false;
    } else {
      std::string value;
      if (!sqlTake(lexer, LEX_STRING, &value)) return false;
      items.text[id] = value;
    }
  }
  return true;
}
template <std::size_t N>
bool readItems(TokenStream* lexer, const SqlKeyword (&table)[N], Items& items) {
  return readItems(lexer, table, N, items);
}

std::string lowered(std::string text) {
  for (char& c : text) c = shCharLower(c);
  return text;
}

// Opening minus closing parentheses: "(a" gives 1, "b)" gives -1 and "f(x)" gives 0.
int countParens(const std::string& text) {
  int count = 0;
  for (char c : text) count += c == '(' ? 1 : c == ')' ? -1 : 0;
  return count;
}

// The operand's text before its second '.' (its only '.'), or nothing.
std::optional<std::string> joinTablePart(const std::string& operand) {
  // "t.c" gives "t", "owner.t.c" gives "owner.t", and "c" gives nothing.
  std::size_t first = operand.find('.');
  if (first == std::string::npos) return std::nullopt;
  std::size_t second = operand.find('.', first + 1);
  return operand.substr(0, second == std::string::npos ? first : second);
}

// Holds no state of its own: the flags, table list and held FROM text live in the SelectConverter,
// while a nested select gets a second Conversion over the same lexer and output. selectBlock comes
// first, then tail for the outermost select. A false from a step ends the whole conversion; text
// already written is not undone, because gfSqlFromGraphicSelect then returns the source text
// instead.
class Conversion {
 public:
  explicit Conversion(SelectConverter* converter) : c(converter) {}

  bool selectBlock();
  bool putBackFrom();
  bool tail();

 private:
  void emit(const std::string& text) { sqlEmitText(c, text); }
  void emit(unsigned word) { sqlEmitText(c, sqlWord(word)); }
  void emitBreak(unsigned word) {
    std::string text = sqlWord(word);
    sqlEmit(c, true, 0, &text);
  }
  void emitBreak() { sqlEmit(c, true, 0, nullptr); }
  void emitBlank(const std::string& text) { sqlEmit(c, false, 1, &text); }
  void emitCommaBreakPad() {
    emitBreak(SQLWORD_COMMA);
    emit(SQLWORD_PAD);
  }
  // Closes the parenthesis where() opens around the predicates that follow joins. It has to run
  // before GROUP BY, HAVING or the end of the block, or that parenthesis would enclose them.
  void closeJoinParen() {
    if (!c->joinParenOpen) return;
    emit(SQLWORD_CLOSE);
    c->joinParenOpen = false;
  }
  // Join predicates carry no LOGIC item, so the second and later ones are linked by AND here. The
  // flag is shared with where(), so WHERE is written once whichever comes first.
  void wherePrefix() {
    if (c->firstWhere) {
      emit(SQLWORD_WHERE);
      c->firstWhere = false;
      return;
    }
    emitBreak(SQLWORD_AND);
    emit(SQLWORD_PAD);
  }
  char* poolText(const std::string& text) { return shStrDup(c->heap, text.c_str(), c->tag); }

  bool clauses();
  bool table();
  bool column();
  bool group();
  bool having();
  bool where();
  bool join();
  bool outerJoin(const Items& items);
  bool markOuterSlot(const std::string& operand);
  bool version();
  bool child(bool nested);
  SelectJoinRecord* newJoinRecord(const Items& items);

  SelectConverter* c;
};

}  // namespace

// Frees a join record's texts and the record.
static void freeJoinRecord(PoolHeap* heap, SelectJoinRecord* record) {
  // newJoinRecord clears the record first, so texts that were not set are null and skipped.
  char* texts[] = {record->left,      record->right,      record->operation, record->outer,    record->condition,
                   record->leftTable, record->rightTable, record->leftAlias, record->rightAlias};
  for (char* text : texts) {
    if (text != nullptr) shPoolFree(heap, text);
  }
  shPoolFree(heap, record);
}

// Does nothing without a list and clears the pointer afterwards, so it can run both after the
// joins are used and again when the converter is finished.
static void freeJoinList(SelectConverter* converter) {
  if (converter->ansiJoinList == nullptr) return;
  for (void* item = shListFirst(converter->ansiJoinList); item != nullptr; item = shListNext(converter->ansiJoinList)) {
    freeJoinRecord(converter->heap, static_cast<SelectJoinRecord*>(item));
  }
  shListDestroy(converter->ansiJoinList);
  converter->ansiJoinList = nullptr;
}

// A converter for a nested select or a union, on the parent's lexer and
// output; it asks the owner mode itself.
static void startConverter(SelectConverter* converter, TokenStream* lexer, SelectOutput* output, PoolHeap* heap,
                           uint32_t tag, DbiBlock* block) {
  converter->lexer = lexer;
  converter->output = output;
  converter->heap = heap;
  converter->tag = tag;
  converter->dbi = block;
  // The comma operator sends the question before `result` is read. Only the low 16 bits of the
  // answer count.
  converter->ownerMode = (dbiSendCommand(block, kSqlAskOwnerMode), static_cast<uint16_t>(block->result) != 0);
  // An error raised by the question is dropped, so it does not pass for a failure of the
  // conversion.
  block->error = 0;
}

// Reads one "ZTSELECT( clauses )" and stops behind its closing parenthesis, leaving ORDER, UNION
// and ARG to tail().
bool Conversion::selectBlock() {
  std::string head;
  if (!sqlTake(c->lexer, LEX_WORD, &head) || sqlFindKeyword(HEADS, head) < 0) return false;
  if (!sqlTake(c->lexer, LEX_LPAREN)) return false;
  if (!clauses()) return false;
  return sqlTake(c->lexer, LEX_RPAREN);
}

bool Conversion::clauses() {
  emit(SQLWORD_SELECT);
  std::string keyword;
  while (sqlTake(c->lexer, LEX_WORD, &keyword)) {
    int clause = sqlFindKeyword(CLAUSES, keyword);
    if (clause < 0 || !sqlTake(c->lexer, LEX_LPAREN)) return false;
    // These clauses write text that belongs after FROM, so the held text goes back first. With
    // ansiJoins a JOIN must not do this yet, because outerJoin still has to change the held text.
    if (clause == CL_GROUP || clause == CL_HAVING || clause == CL_WHERE || (clause == CL_JOIN && !c->ansiJoins)) {
      if (!putBackFrom()) return false;
    }
    bool done = false;
    switch (clause) {
      case CL_TABLE: done = table(); break;
      case CL_COLUMN:
      case CL_COMPUTE: done = column(); break;
      case CL_DISTINCT:
        emit(SQLWORD_DISTINCT);
        done = true;
        break;
      case CL_GROUP: done = group(); break;
      case CL_HAVING: done = having(); break;
      case CL_WHERE: done = where(); break;
      case CL_JOIN: done = join(); break;
      case CL_VERSION: done = version(); break;
    }
    if (!done || !sqlTake(c->lexer, LEX_RPAREN)) return false;
  }
  // Covers a select whose last clause is a column or a collected outer join; if the FROM text is
  // already back this does nothing.
  if (!putBackFrom()) return false;
  closeJoinParen();
  return true;
}

// Writes the held FROM text at the current end of the output. A second call finds nothing held and
// succeeds, so callers need not know whether it has run.
bool Conversion::putBackFrom() {
  if (!c->deferredHeld) return true;
  DbiBlock* block = c->dbi;
  if (c->ansiJoins && c->ansiJoinsPresent) {
    // The driver takes the whole join list through `block->text`, so the real text pointer is
    // saved and restored. Its answer comes back in `block->result` as a piece of `block->heap`,
    // which is appended and freed here.
    char* savedText = block->text;
    block->text = reinterpret_cast<char*>(c->ansiJoinList);
    dbiSendCommand(block, DBI_CMD_OUTER_JOIN);
    block->text = savedText;
    auto* joins = reinterpret_cast<char*>(block->result);
    block->result = 0;
    if (joins != nullptr) {
      c->deferredFrom += joins;
      shPoolFree(block->heap, joins);
    }
    freeJoinList(c);
  }
  std::size_t length = c->output->lengthField();
  // Taken before the text is written: markOuterSlot adds a slot's position within the FROM text to
  // it.
  c->fromTextPos = length > 0 ? length - 1 : 0;
  c->fromTextPlaced = true;
  emitBlank(c->deferredFrom);
  c->deferredHeld = false;
  c->deferredFrom.clear();
  // With collected joins the FROM text holds just what the driver wrote, so the tables not marked
  // as joined are still missing. With a and b joined and c not, ", c" is added here.
  if (!c->ansiJoinsPresent) return true;
  for (const SelectTableEntry& entry : c->tables) {
    if (entry.joined) continue;
    emitCommaBreakPad();
    sqlWriteTableName(c, entry.name);
    if (!entry.alias.empty()) emitBlank(sqlQuoteName(c, entry.alias));
    if (entry.holdlock) emit(SQLWORD_HOLDLOCK);
  }
  return true;
}

bool Conversion::table() {
  Items items;
  if (!readItems(c->lexer, TABLE_ITEMS, items) || !items.text[IT_NAME]) return false;
  SelectTableEntry entry;
  entry.name = *items.text[IT_NAME];
  entry.alias = items.text[IT_ALIAS].value_or("");
  entry.holdlock = items.flag[IT_HOLDLOCK].value_or(false);
  if (entry.name.size() > kSqlTableNameLimit || entry.alias.size() > kSqlAliasLimit) return false;
  // The start is noted before the line break, so the cut in column() takes the break along with
  // the FROM text.
  if (c->firstTable) {
    c->fromStart = c->output->lengthField();
    emitBreak();
    emit(SQLWORD_FROM);
    c->firstTable = false;
  } else {
    emitCommaBreakPad();
  }
  // Leaves blank room before the table name that markOuterSlot may later fill with OUTER. The slot
  // goes by the alias if there is one, and its position is relative to the FROM text because that
  // text is cut out and placed elsewhere.
  if (c->outerKeyword) {
    c->outerSlots.push_back({entry.alias.empty() ? entry.name : entry.alias,
                             c->output->lengthField() + 1 - c->fromStart});
    std::string two = "  ";
    sqlEmit(c, false, 5, &two);
  }
  sqlWriteTableName(c, entry.name);
  if (!entry.alias.empty()) emitBlank(sqlQuoteName(c, entry.alias));
  if (entry.holdlock) emit(SQLWORD_HOLDLOCK);
  c->tables.push_back(entry);
  return true;
}

bool Conversion::column() {
  Items items;
  if (!readItems(c->lexer, NAME_ITEMS, items) || !items.text[IT_NAME]) return false;
  if (c->firstColumn) {
    // There is no FROM text to cut before a TABLE clause.
    if (c->firstTable || c->fromStart > c->output->text.size()) return false;
    // The TABLE clauses have already written FROM behind SELECT. Cutting it out lets the column
    // list follow SELECT directly; putBackFrom returns it later.
    std::string& out = c->output->text;
    c->deferredFrom = out.substr(c->fromStart);
    out.resize(c->fromStart);
    c->output->nulCounted = false;
    c->deferredHeld = true;
    c->firstColumn = false;
  } else {
    emitCommaBreakPad();
  }
  sqlWriteColumnName(c, *items.text[IT_NAME]);
  return true;
}

bool Conversion::group() {
  Items items;
  if (!readItems(c->lexer, GROUP_ITEMS, items)) return false;
  bool all = items.flag[IT_ALL].value_or(false);
  // A clause needs ALL or a NAME. If both are given, ALL is written and the name is not.
  if (!all && !items.text[IT_NAME]) return false;
  closeJoinParen();
  if (c->firstGroup) {
    emitBreak();
    emit(SQLWORD_GROUP_BY);
  }
  if (all) {
    emitBreak(SQLWORD_ALL);
    emit(SQLWORD_PAD);
    c->afterGroupAll = true;
    c->firstGroup = false;
    return true;
  }
  // No comma may follow GROUP BY or ALL directly: names a and b give "a, b", and after ALL the
  // first name again goes without one.
  if (!c->firstGroup && !c->afterGroupAll) emitCommaBreakPad();
  c->firstGroup = false;
  c->afterGroupAll = false;
  sqlWriteColumnName(c, *items.text[IT_NAME]);
  return true;
}

bool Conversion::having() {
  Items items;
  if (!readItems(c->lexer, HAVING_ITEMS, items)) return false;
  if (!items.text[IT_EXP1] || !items.text[IT_EXP2] || !items.text[IT_OP]) return false;
  closeJoinParen();
  if (c->firstHaving) {
    emitBreak();
    emit(SQLWORD_HAVING);
    c->firstHaving = false;
  }
  const std::string& first = *items.text[IT_EXP1];
  std::size_t start = first.find_first_not_of(' ');
  // An operand that already opens with a parenthesis, after blanks, gets no further pair. A blank
  // operand is enclosed.
  bool enclose = start == std::string::npos || first[start] != '(';
  if (enclose) emitBlank(sqlWord(SQLWORD_OPEN));
  emitBlank(first);
  emitBlank(*items.text[IT_OP]);
  const std::string& second = *items.text[IT_EXP2];
  // A subquery needs parentheses of its own, so qty > select ... becomes ( qty > ( select ... ) ).
  if (second.size() >= 6 && lstrcmpi(second.substr(0, 6).c_str(), "select") == 0) {
    emitBlank(sqlWord(SQLWORD_OPEN));
    emitBlank(second);
    emitBlank(sqlWord(SQLWORD_CLOSE));
  } else {
    emitBlank(second);
  }
  if (enclose) emitBlank(sqlWord(SQLWORD_CLOSE));
  // The word linking this condition to the next HAVING clause; the next clause writes no link
  // itself.
  if (items.text[IT_LOGIC]) {
    sqlEmit(c, true, 0, &*items.text[IT_LOGIC]);
    emit(SQLWORD_PAD);
  }
  return true;
}

// Writes one predicate while reading it, so the items must come in SQL order: EXP1, OP, then EXP2
// or NEST, then LOGIC. Apart from the first WHERE and the AND after joins, predicates are linked
// just by the LOGIC of the clause before.
bool Conversion::where() {
  bool followsJoin = false;
  if (c->firstWhere) {
    emitBreak();
    emit(SQLWORD_WHERE);
    c->firstWhere = false;
  } else if (c->lastWasJoin) {
    emitBreak(SQLWORD_AND);
    emit(SQLWORD_PAD);
    c->lastWasJoin = false;
    followsJoin = true;
  }
  int parens = 0;
  bool opSeen = false;
  bool exp2Read = false;
  bool predicateOpen = false;
  std::string op;
  auto closePredicate = [&] {
    if (!predicateOpen) return;
    emitBlank(sqlWord(SQLWORD_CLOSE));
    predicateOpen = false;
  };
  std::string word;
  while (sqlTake(c->lexer, LEX_WORD, &word)) {
    int id = sqlFindKeyword(WHERE_ITEMS, word);
    if (id < 0 || !sqlTakeEquals(c->lexer)) return false;
    if (id == IT_NEST) {
      emit(SQLWORD_OPEN);
      const std::string& out = c->output->text;
      std::size_t lineFeed = out.rfind('\n');
      // The width of the last output line: after "x\r\nab(" it is 6 - 2 - 1 = 3.
      c->indent = lineFeed == std::string::npos ? out.size() : out.size() - lineFeed - 1;
      if (!child(true)) return false;
      emit(" " + sqlWord(SQLWORD_CLOSE));
      // The nested select stands in the place of EXP2, so the predicate ends with it.
      closePredicate();
      continue;
    }
    std::string value;
    if (!sqlTake(c->lexer, LEX_STRING, &value)) return false;
    switch (id) {
      case IT_EXP1:
        parens += countParens(value);
        // A balanced EXP1 gets a pair around the whole predicate. One such as "(a" counts 1 and is
        // written as it stands.
        if (parens == 0) {
          // AND binds tighter than OR, so the conditions after joins share one more parenthesis:
          // join AND ( ( x = 1 ) OR ( y = 2 ) ). Without it the y condition would hold regardless
          // of the join.
          if (followsJoin && !c->joinParenOpen) {
            emitBlank(sqlWord(SQLWORD_OPEN));
            c->joinParenOpen = true;
          }
          emitBlank(sqlWord(SQLWORD_OPEN));
          predicateOpen = true;
        }
        sqlWriteOperand(c, value);
        break;
      case IT_OP:
        emitBlank(value);
        op = value;
        opSeen = true;
        break;
      case IT_EXP2:
        exp2Read = true;
        // A bare list after an operator containing "in" gets its parentheses here: OP "not in"
        // with EXP2 "1,2" gives not in ( 1,2 ). OP has to be read before EXP2 for this to work.
        if (opSeen && value.find('(') == std::string::npos && lowered(op).find("in") != std::string::npos) {
          emitBlank(sqlWord(SQLWORD_OPEN));
          emitBlank(value);
          emitBlank(sqlWord(SQLWORD_CLOSE));
        } else {
          emitBlank(value);
        }
        closePredicate();
        break;
      case IT_LOGIC:
        sqlEmit(c, true, 0, &value);
        emit(SQLWORD_PAD);
        break;
    }
  }
  // Closes a predicate that had an EXP1 but neither an EXP2 nor a nested select.
  if (!exp2Read && predicateOpen) emit(SQLWORD_CLOSE);
  return true;
}

// Builds the record the driver reads for an outer join. LEFT, RIGHT, OP and one of OUTER1 and
// OUTER2 must be present, since they are read unchecked; join() sees to that. The caller owns the
// record and its texts.
SelectJoinRecord* Conversion::newJoinRecord(const Items& items) {
  auto* record = static_cast<SelectJoinRecord*>(shPoolAlloc(c->heap, sizeof(SelectJoinRecord), c->tag));
  std::memset(record, 0, sizeof *record);
  const std::string& left = *items.text[IT_LEFT];
  const std::string& right = *items.text[IT_RIGHT];
  const std::string& op = *items.text[IT_OP];
  record->left = poolText(sqlRenderOperand(c, left));
  record->right = poolText(sqlRenderOperand(c, right));
  record->operation = poolText(op);
  record->outer = poolText(sqlRenderOperand(c, items.text[IT_OUTER1] ? *items.text[IT_OUTER1] : *items.text[IT_OUTER2]));
  // Room for the predicate the driver writes: with "a.x", "=" and "b.y" it is 7 * 3 + 100 = 121
  // bytes.
  record->conditionSize = static_cast<uint32_t>((op.size() + right.size() + left.size()) * 3 + 100);
  record->condition = static_cast<char*>(shPoolAlloc(c->heap, record->conditionSize, c->tag));
  std::memset(record->condition, 0, record->conditionSize);
  record->version = c->version;
  return record;
}

// Overwrites the blanks left before a table with OUTER. An operand without a dot, or one naming no
// slot, changes nothing and succeeds; a slot that is not blank fails. The word replaces exactly
// five characters, so the positions of the other slots stay valid.
bool Conversion::markOuterSlot(const std::string& operand) {
  std::size_t dot = operand.rfind('.');
  if (dot == std::string::npos) return true;
  std::string name = operand.substr(0, dot);
  for (const SelectOuterSlot& slot : c->outerSlots) {
    if (slot.name != name) continue;
    std::string& out = c->output->text;
    std::size_t position = c->fromTextPos + slot.position;
    if (!c->fromTextPlaced || position + 5 > out.size() || out[position] != ' ') return false;
    out.replace(position, 5, "OUTER");
    return true;
  }
  return true;
}

// Depending on the driver, the join is either collected for putBackFrom to place in the FROM
// clause or turned at once into a WHERE predicate.
bool Conversion::outerJoin(const Items& items) {
  const std::string& left = *items.text[IT_LEFT];
  const std::string& right = *items.text[IT_RIGHT];
  std::optional<std::string> leftPart;
  std::optional<std::string> rightPart;
  if (c->ansiJoins) {
    leftPart = joinTablePart(left);
    rightPart = joinTablePart(right);
    if (!leftPart || !rightPart || leftPart->size() > kSqlJoinTableLimit || rightPart->size() > kSqlJoinTableLimit) {
      return false;
    }
    // Outer joins collected for the FROM clause go into the FROM text that
    // the column list holds back.
    if (!c->deferredHeld) return false;
  }
  // OUTER1 marks the table of the right operand, otherwise the left one is marked.
  if (c->outerKeyword && !markOuterSlot(items.text[IT_OUTER1] ? right : left)) return false;
  SelectJoinRecord* record = newJoinRecord(items);
  if (c->ansiJoins) {
    const SelectTableEntry* leftEntry = nullptr;
    const SelectTableEntry* rightEntry = nullptr;
    for (SelectTableEntry& entry : c->tables) {
      if (!entry.alias.empty() && entry.alias == *leftPart) leftEntry = &entry;
      if (!entry.alias.empty() && entry.alias == *rightPart) rightEntry = &entry;
      if (entry.name == *leftPart || entry.name == *rightPart) entry.joined = true;
    }
    record->leftTable = poolText(leftEntry ? leftEntry->name : sqlRenderTablePart(c, *leftPart));
    record->rightTable = poolText(rightEntry ? rightEntry->name : sqlRenderTablePart(c, *rightPart));
    if (leftEntry) record->leftAlias = poolText(leftEntry->alias);
    if (rightEntry) record->rightAlias = poolText(rightEntry->alias);
    // The first collected join drops the held table list and keeps a bare FROM. The names return
    // with the driver's join text and the loop in putBackFrom.
    if (c->firstAnsiJoin) {
      c->deferredFrom = " FROM ";
      c->ansiJoinList = shListCreate(c->heap, c->tag);
      c->firstAnsiJoin = false;
    }
    // The list now owns the record; freeJoinList releases it.
    shListAppend(c->ansiJoinList, record);
    c->ansiJoinsPresent = true;
    return true;
  }
  DbiBlock* block = c->dbi;
  char* savedText = block->text;
  block->text = reinterpret_cast<char*>(record);
  dbiSendCommand(block, DBI_CMD_OUTER_JOIN);
  block->text = savedText;
  // Ends the buffer whatever the driver wrote, so that the copy below stays within it. The copy is
  // needed because the record is freed before the condition is written.
  record->condition[record->conditionSize - 1] = '\0';
  std::string condition = record->condition;
  freeJoinRecord(c->heap, record);
  if (!putBackFrom()) return false;
  wherePrefix();
  emitBlank(sqlWord(SQLWORD_OPEN));
  emit(condition);
  emitBlank(sqlWord(SQLWORD_CLOSE));
  return true;
}

bool Conversion::join() {
  Items items;
  if (!readItems(c->lexer, JOIN_ITEMS, items)) return false;
  if (!items.text[IT_LEFT] || !items.text[IT_RIGHT] || !items.text[IT_OP]) return false;
  if (items.text[IT_OUTER1] || items.text[IT_OUTER2]) {
    if (!outerJoin(items)) return false;
  } else {
    // With ansiJoins this is where the FROM text goes back, so outer joins must come before the
    // first plain join: a later one finds nothing held and fails.
    if (!putBackFrom()) return false;
    wherePrefix();
    emitBlank(sqlWord(SQLWORD_OPEN));
    emitBlank(sqlRenderOperand(c, *items.text[IT_LEFT]));
    emitBlank(*items.text[IT_OP]);
    emitBlank(sqlRenderOperand(c, *items.text[IT_RIGHT]));
    emitBlank(sqlWord(SQLWORD_CLOSE));
  }
  // Collected joins write no WHERE. If none has been written yet, where() must write it rather
  // than an AND.
  if (!c->firstWhere) c->lastWasJoin = true;
  return true;
}

bool Conversion::version() {
  std::string number;
  // An empty VERSION() is accepted and leaves the version as it was.
  if (!sqlTake(c->lexer, LEX_INTEGER, &number) && !sqlTake(c->lexer, LEX_REAL, &number)) return true;
  if (number.size() > 128) number.resize(128);
  long value = 0;
  for (char digit : number) {
    // Only the leading digits count, so "4.2" gives 4. The mask at each step keeps a long number
    // from overflowing: 65537 becomes 1.
    if (digit < '0' || digit > '9') break;
    value = (value * 10 + (digit - '0')) & 0xFFFF;
  }
  c->version = static_cast<int16_t>(static_cast<uint16_t>(value));
  return true;
}

bool Conversion::child(bool nested) {
  // A fresh converter gives the inner select its own first-clause flags, tables and joins, while
  // its text continues in the shared output.
  SelectConverter converter;
  startConverter(&converter, c->lexer, c->output, c->heap, c->tag, c->dbi);
  converter.ansiJoins = c->ansiJoins;
  Conversion inner(&converter);
  if (!nested) {
    sqlEmit(&converter, true, 0, nullptr);
    std::string word = sqlWord(SQLWORD_UNION);
    sqlEmit(&converter, true, 0, &word);
  }
  bool done = inner.selectBlock() && (nested || inner.putBackFrom());
  // Releases joins still in the list when the inner select failed before they were placed.
  freeJoinList(&converter);
  return done;
}

bool Conversion::tail() {
  if (!putBackFrom()) return false;
  std::string keyword;
  while (sqlPeekKind(c->lexer) != LEX_END) {
    if (!sqlTake(c->lexer, LEX_WORD, &keyword)) return false;
    int id = sqlFindKeyword(TAILS, keyword);
    if (id < 0 || !sqlTake(c->lexer, LEX_LPAREN)) return false;
    // Ends the SQL: the arguments are read from the source text by gfSqlSelectArguments. ORDER and
    // UNION must therefore come before the first ARG.
    if (id == TAIL_ARG) return true;
    if (id == TAIL_UNION) {
      if (!child(false) || !sqlTake(c->lexer, LEX_RPAREN)) return false;
      continue;
    }
    Items items;
    if (!readItems(c->lexer, ORDER_ITEMS, items) || !items.text[IT_NAME] || !sqlTake(c->lexer, LEX_RPAREN)) {
      return false;
    }
    if (c->firstOrder) {
      emitBreak();
      emit(SQLWORD_ORDER_BY);
      c->firstOrder = false;
    } else {
      emitCommaBreakPad();
    }
    sqlWriteColumnName(c, *items.text[IT_NAME]);
    emit(SQLWORD_PAD);
    // Without an ASC item the key is written as descending.
    emit(items.flag[IT_ASC].value_or(false) ? SQLWORD_ASC : SQLWORD_DESC);
  }
  return true;
}

// Null gives null. Without a block, or when the text already starts with select, the result is a
// plain copy. A failed conversion also returns a copy of the source, so callers must look at
// `block->error` to notice it. The result belongs to `heap`.
char* gfSqlFromGraphicSelect(const char* text, PoolHeap* heap, uint32_t tag, DbiBlock* block) {
  if (text == nullptr) return nullptr;
  if (block == nullptr || dbiStartsWithWord(text, "select")) return shStrDup(heap, text, tag);
  SelectOutput output;
  SelectConverter converter;
  TokenStream* lexer = shLexCreate(heap, tag, text);
  startConverter(&converter, lexer, &output, heap, tag, block);
  converter.ansiJoins = (dbiSendCommand(block, kSqlAskAnsiJoins), block->result != 0);
  converter.outerKeyword = (dbiSendCommand(block, kSqlAskOuterKeyword), static_cast<uint16_t>(block->result) != 0);
  // Clears what the questions left behind, so the caller does not take their answers for results
  // of the conversion.
  block->error = 0;
  block->result = 0;
  Conversion conversion(&converter);
  // A driver answering both modes would have outer joins both in the FROM
  // clause and marked by OUTER: no such SQL exists.
  bool done = lexer != nullptr && !(converter.ansiJoins && converter.outerKeyword) && conversion.selectBlock() &&
              conversion.tail();
  freeJoinList(&converter);
  sqlCloseLexer(lexer);
  if (!done) {
    // Clearing the message first and copying one byte less than its size keeps it terminated even
    // when the text is cut.
    std::memset(block->message, 0, sizeof block->message);
    std::strncpy(block->message, dbiLoadMessage(SQLWORD_CONVERSION_FAILED), sizeof block->message - 1);
    block->error = kSqlConversionFailed;
    return shStrDup(heap, text, tag);
  }
  sqlEmit(&converter, true, 1, nullptr);
  return shStrDup(heap, output.text.c_str(), tag);
}
