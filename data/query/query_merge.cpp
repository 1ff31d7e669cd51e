// Where the criteria condition and the sort list go in a plain or graphic
// select statement.
#include "data/query/query_merge.h"

#include <string>

#include "data/query/query_criteria.h"
#include "data/query/query_where.h"
#include "data/sql/sql_lexical.h"
#include "data/sql/sql_scan.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/ansi_text.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr std::size_t npos = std::string::npos;

// The first occurrence of `word` in `text` from `from` on, without regard
// to case; npos when there is none.
std::size_t findNoCase(const std::string& text, const std::string& word, std::size_t from = 0) {
  // The bound keeps the comparison inside the text, and a `from` beyond the end simply gives npos.
  for (std::size_t i = from; i + word.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < word.size() && AnsiUpperChar(text[i + k]) == AnsiUpperChar(word[k])) ++k;
    if (k == word.size()) return i;
  }
  return npos;
}

std::size_t rfindNoCase(const std::string& text, const std::string& word) {
  std::size_t found = npos;
  // Restarts one character after each hit and keeps the last one.
  for (std::size_t at = findNoCase(text, word); at != npos; at = findNoCase(text, word, at + 1)) found = at;
  return found;
}

// The clause that ends the WHERE( clauses or follows the columns.
enum class Stop { END, ORDER, GROUP, HAVING, ARG };

struct StopPoint {
  Stop kind = Stop::END;
  std::size_t at = npos;
};

// The first ORDER(, GROUP(, HAVING( or ARG( from `from` on, or the end.
StopPoint nextStop(const std::string& text, std::size_t from) {
  // Starts as the end of the text, which any word found replaces if it lies earlier: GROUP( at 40
  // and ORDER( at 60 give GROUP at 40.
  StopPoint stop{Stop::END, text.size()};
  const std::pair<const char*, Stop> words[] = {
      {"ORDER(", Stop::ORDER}, {"GROUP(", Stop::GROUP}, {"HAVING(", Stop::HAVING}, {"ARG(", Stop::ARG}};
  for (const auto& [word, kind] : words) {
    std::size_t at = findNoCase(text, word, from);
    if (at != npos && at < stop.at) stop = {kind, at};
  }
  return stop;
}

// Where the WHERE( clauses end: from the first WHERE( on, nested selects
// (after NEST and its "=") skipped, the first of ORDER(, GROUP(, HAVING(,
// ARG(, or the end.
StopPoint whereClausesEnd(const std::string& text, std::size_t where) {
  std::size_t from = where;
  for (;;) {
    StopPoint stop = nextStop(text, from);
    std::size_t nest = findNoCase(text, "NEST", from);
    // A NEST behind the stop cannot hide it. One before it may contain an ORDER( or GROUP( of its
    // own, so the search for a stop has to start again after the nested select.
    if (nest == npos || nest > stop.at) return stop;
    std::size_t equals = text.find('=', nest);
    if (equals == npos) return stop;
    // This position lies beyond the NEST just found, so each turn moves forward and the loop ends.
    from = static_cast<std::size_t>(gfQueryNestEnd(text.c_str() + equals + 1) - text.c_str());
  }
}

std::string mergeGraphicWhere(const std::string& text, const std::string& criteria) {
  std::size_t where = findNoCase(text, "WHERE(");
  if (where != npos) {
    StopPoint stop = whereClausesEnd(text, where);
    std::string head = text.substr(0, stop.at);
    std::size_t cut = head.rfind(')');
    // The cut must fall on the parenthesis that closes the last WHERE(. GROUP( and HAVING( stand
    // inside the statement's outer parentheses, so the nearest one before them is right. Before
    // ORDER(, ARG( or the end, the nearest one closes the statement itself, so the one before that
    // is taken.
    if (stop.kind != Stop::GROUP && stop.kind != Stop::HAVING && cut != npos && cut > 0) {
      cut = head.rfind(')', cut - 1);
    }
    if (cut != npos) head.erase(cut);
    // Replaces the closing parenthesis cut above, after giving the last clause its connector.
    // SELECT(... WHERE(x)) with criteria C becomes SELECT(... WHERE(x LOGIC = " and ") C), the
    // final parenthesis being put back below.
    std::string merged = head + " LOGIC = \" and \") " + criteria;
    if (stop.kind == Stop::ORDER || stop.kind == Stop::ARG) merged += ")";
    if (stop.kind == Stop::END) return merged + ")";
    return merged + " " + text.substr(stop.at);
  }
  std::size_t column = rfindNoCase(text, "COLUMN(");
  std::size_t compute = rfindNoCase(text, "COMPUTE(");
  std::size_t last = column == npos ? compute : (compute == npos ? column : std::max(column, compute));
  // Without a WHERE( the criteria go behind the columns, so the search for a stop begins after the
  // start of the last COLUMN( or COMPUTE(, or at the start of the text when there is neither.
  StopPoint stop = nextStop(text, last == npos ? 0 : last + 1);
  std::size_t point = stop.at;
  if (stop.kind == Stop::ORDER || stop.kind == Stop::ARG) {
    // ORDER( and ARG( follow the statement's closing parenthesis, and the criteria must go in
    // front of that parenthesis.
    std::size_t paren = point > 0 ? text.rfind(')', point - 1) : npos;
    if (paren != npos) point = paren;
  } else if (stop.kind == Stop::END) {
    // The closing parentheses the statement ends with, blanks between them
    // ignored.
    std::size_t firstClosing = npos;
    int closing = 0;
    for (std::size_t i = text.size(); i > 0; --i) {
      char c = text[i - 1];
      if (c == ' ') continue;
      if (c != ')') break;
      ++closing;
      firstClosing = i - 1;
    }
    // The run of closing parentheses decides the place: before the last of one or two, and before
    // the second of three or more. SELECT(... COLUMN(a)) thus takes the criteria between its two.
    // With none, they are appended to the text.
    if (closing > 0 && closing < 3) {
      point = text.rfind(')');
    } else if (closing >= 3) {
      point = text.find(')', firstClosing + 1);
    }
  }
  return text.substr(0, point) + " " + criteria + " " + text.substr(point);
}

std::string mergePlainWhere(DbiBlock* block, const std::string& text, const std::string& criteria) {
  std::string scanned = text;
  char* savedText = block->text;
  const intptr_t savedResult = block->result;
  // The scanning functions read the block's text, so the block borrows a local copy for the time
  // being. Offsets found in the copy hold for `text` too. The old text and result must be put back
  // before returning, because the copy ends with this call.
  block->text = scanned.data();
  std::string merged;
  if (gfSqlFindWord(block, "where") != 0) {
    std::size_t point = text.size();
    // Tried in the order in which SQL writes these clauses, so the first one found marks the end
    // of the where condition. With criteria C, "where a > 1 order by a" becomes "where a > 1 and C
    // order by a", blanks aside.
    for (const char* word : {"group", "having", "order"}) {
      if (gfSqlFindWord(block, word) != 0) {
        point = static_cast<std::size_t>(sqlPosition(block));
        break;
      }
    }
    merged = text.substr(0, point) + " and " + criteria + " " + text.substr(point);
  } else {
    gfSqlCriteriaPoint(block);
    const auto* at = reinterpret_cast<const char*>(block->result);
    // The block's result holds an address inside `scanned`; subtracting the start turns it into an
    // offset. A null result puts the where clause at the end.
    std::size_t point = at != nullptr ? static_cast<std::size_t>(at - scanned.c_str()) : text.size();
    merged = text.substr(0, point) + " where " + criteria + (at != nullptr ? " " : "") + text.substr(point);
  }
  block->text = savedText;
  block->result = savedResult;
  return merged;
}

std::string mergePlainOrder(DbiBlock* block, const std::string& text, const std::string& sort) {
  std::string scanned = text;
  char* savedText = block->text;
  block->text = scanned.data();
  std::string merged;
  if (gfSqlFindWord(block, "order") != 0) {
    // Steps over the five letters of "order" and the blanks after it, then over "by" if it comes
    // next. What follows is dropped in favour of the new list: "order by a" with "b desc" gives
    // "order by b desc".
    std::size_t at = static_cast<std::size_t>(sqlPosition(block)) + 5;
    while (at < text.size() && text[at] == ' ') ++at;
    std::size_t by = findNoCase(text, "by", at);
    std::size_t end = by == at ? by + 2 : at;
    if (end < text.size() && text[end] == ' ') ++end;
    merged = text.substr(0, end) + sort;
  } else {
    merged = text + " order by " + sort;
  }
  block->text = savedText;
  return merged;
}

}  // namespace

const char* gfQueryNestEnd(const char* text) {
  int depth = 0;
  bool quoted = false;
  for (const char* c = text; *c != '\0'; ++c) {
    if (quoted) {
      // Stepping over both quotes of a doubled pair keeps the quoted text open, so the parenthesis
      // in 'it''s)' is not counted.
      if (*c == '\'' && c[1] == '\'') ++c;
      else if (*c == '\'') quoted = false;
      continue;
    }
    if (*c == '\'') {
      quoted = true;
    } else if (*c == '(') {
      // In "(a ')' (b)) x" the depth goes 1, 2, 1, 0, the quoted parenthesis being ignored, and
      // the result points to the blank before x. A closing parenthesis met at depth 0 is passed
      // over.
      ++depth;
    } else if (*c == ')' && depth > 0 && --depth == 0) {
      return c + 1;
    }
  }
  return text + shStrLen(text);
}

char* gfQueryMergeWhere(ReportObject* control, const char* text) {
  char* criteria = gfQueryWhere(control);
  if (criteria == nullptr) return gfQueryPoolText(control, text);
  const std::string statement = text;
  // The two syntaxes need different handling: the graphic one is searched as text, while the plain
  // one is scanned through the transaction's block, which the control's table must have.
  std::string merged = gfQueryIsGraphic(text) ? mergeGraphicWhere(statement, criteria)
                                              : mergePlainWhere(control->table->transaction, statement, criteria);
  // The condition is a pool text owned by this function, and `merged` already holds its own copy
  // of it.
  shPoolFree(control->heap, criteria);
  return gfQueryPoolText(control, merged);
}

char* gfQueryMergeOrder(ReportObject* control, const char* text) {
  char* sort = gfQueryOrder(control);
  if (sort == nullptr) return gfQueryPoolText(control, text);
  const std::string statement = text;
  std::string merged;
  if (gfQueryIsGraphic(text)) {
    std::size_t order = findNoCase(statement, "ORDER(");
    merged = order != npos ? statement.substr(0, order) + sort : statement + " " + sort;
  } else {
    merged = mergePlainOrder(control->table->transaction, statement, sort);
  }
  shPoolFree(control->heap, sort);
  return gfQueryPoolText(control, merged);
}
