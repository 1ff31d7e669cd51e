// The golden conversions of graphic selects: each input with the fake
// driver it is converted under and the SQL it must give, blank for blank.
// The SQLite tests prepare the plain ones against a schema with their tables.
#pragma once

#include <string>
#include <vector>

// Supplies the input and expected-output pairs that a select converter is checked against.
// selectGoldenCases builds the whole table anew on each call, and a case names the driver
// behaviour it assumes, the text to convert and the exact SQL wanted. The expected strings are put
// together from literals, the blank runs of B and the two shared join texts, so a change to one of
// these helpers changes several cases at once. kGoldenSchema holds the statements that create the
// tables, which have to run before a golden statement can be prepared.
enum class GoldenDriver {
  PLAIN,          // quotes nothing, answers 0 everywhere
  ANSI,           // outer joins built by the driver into the FROM clause
  CONDITION,      // outer join conditions written by the driver
  OUTER_KEYWORD,  // outer tables marked by OUTER, conditions by the driver
};

// Returns a std::string, which is also what lets the cases join it to plain literals with +. The
// count must not be negative: it converts to an unsigned size, and the constructor would throw.
inline std::string B(int n) { return std::string(n, ' '); }

// Ends without a blank, so the cases that use it give "WHERE ( emp.dept_id *= dept.id) ", while a
// join written as plain criteria has a blank before the closing parenthesis.
inline const char* const kCondition = "emp.dept_id *= dept.id";
// Holds neither the FROM keyword nor a trailing blank; the cases add both. Marking the join with
// OUTER1='dept.id' or with OUTER2='emp.dept_id' is expected to give this same text.
inline const char* const kFromText = "emp LEFT OUTER JOIN dept ON emp.dept_id = dept.id";

// The cases fill this by position, so the order of the members matters, and sqlite must stay last
// for its default to apply where a case leaves it out.
struct Golden {
  GoldenDriver mode;
  std::string text;
  std::string sql;
  // Turned off only in PLAIN cases. The *= cases of the other modes keep the default although
  // SQLite does not parse that operator, so a test has to look at mode as well before it prepares
  // a statement.
  bool sqlite = true;  // standard SQL that SQLite prepares
};

inline std::vector<Golden> selectGoldenCases() {
  const std::string kJoinTables = "TABLE(NAME='emp') TABLE(NAME='dept') COLUMN(NAME='emp.id') ";
  // Ends in one blank. With the B(1) and the three blanks of "   WHERE" that follow, five blanks
  // stand between dept and WHERE.
  const std::string kFromEmpDept = "    FROM emp ," + B(11) + "dept ";
  // Some expectations are easy to miss. Join conditions come first in WHERE, and the criteria
  // after them gain an extra pair of parentheses: "( ( emp.sal > 100 ) )". The value '1, 2' is
  // wrapped to "( 1, 2 )", but '(1, 2)' stays as it is, and a nested SELECT given as a value is
  // wrapped too. An ORDER without ASC gives DESC, just as ASC=no does. Text that is no ZTSELECT
  // comes back unchanged.
  return {
      {GoldenDriver::PLAIN, "select * from t", "select * from t"},
      {GoldenDriver::PLAIN, "SELECT,x", "SELECT,x", false},
      {GoldenDriver::PLAIN,
       "ZTSELECT(TABLE(NAME='emp') COLUMN(NAME='emp.id') COLUMN(NAME='emp.nm') WHERE(EXP1='emp.sal' OP='>' "
       "EXP2='100'))",
       "  SELECT" + B(2) + "emp.id ," + B(11) + "emp.nm " + "    FROM emp  " + B(1) + "   WHERE ( emp.sal > 100 ) " +
           B(2)},
      {GoldenDriver::PLAIN,
       "ZTSELECT(" + kJoinTables + "JOIN(LEFT='emp.dept_id' OP='=' RIGHT='dept.id') WHERE(EXP1='emp.sal' OP='>' "
       "EXP2='100'))",
       "  SELECT" + B(2) + "emp.id " + kFromEmpDept + B(1) + "   WHERE ( emp.dept_id = dept.id ) " + "and" + B(10) +
           "( ( emp.sal > 100 ) )" + B(2)},
      {GoldenDriver::CONDITION,
       "ZTSELECT(" + kJoinTables + "JOIN(LEFT='emp.dept_id' OP='=' RIGHT='dept.id' OUTER1='dept.id') "
       "WHERE(EXP1='emp.sal' OP='>' EXP2='100'))",
       "  SELECT" + B(2) + "emp.id " + kFromEmpDept + B(1) + "   WHERE ( " + kCondition + ") " + "and" + B(10) +
           "( ( emp.sal > 100 ) )" + B(2)},
      {GoldenDriver::ANSI, "ZTSELECT(" + kJoinTables + "JOIN(LEFT='emp.dept_id' OP='=' RIGHT='dept.id' OUTER1='dept.id'))",
       "  SELECT" + B(2) + "emp.id " + " FROM " + kFromText + B(3)},
      {GoldenDriver::ANSI,
       "ZTSELECT(TABLE(NAME='emp') TABLE(NAME='dept') TABLE(NAME='loc' ALIAS='l' HOLDLOCK=yes) COLUMN(NAME='emp.id') "
       "JOIN(LEFT='emp.dept_id' OP='=' RIGHT='dept.id' OUTER2='emp.dept_id'))",
       "  SELECT" + B(2) + "emp.id " + " FROM " + kFromText + B(1) + "," + B(11) + "loc l " + " HOLDLOCK" + B(2)},
      {GoldenDriver::PLAIN,
       "ZTSELECT(TABLE(NAME='emp') COLUMN(NAME='emp.id') WHERE(EXP1='emp.dept' OP='in' "
       "NEST=ZTSELECT(TABLE(NAME='dept') COLUMN(NAME='dept.id'))))",
       "  SELECT" + B(2) + "emp.id " + "    FROM emp  " + B(1) + "   WHERE ( emp.dept in (" + "  SELECT dept.id " +
           "     FROM dept  " + " )) " + B(58)},
      {GoldenDriver::PLAIN,
       "ZTSELECT(TABLE(NAME='emp') COLUMN(NAME='emp.id')) UNION(ZTSELECT(TABLE(NAME='old') COLUMN(NAME='old.id'))) "
       "ORDER(NAME='emp.id' ASC=yes)",
       "  SELECT" + B(2) + "emp.id " + "    FROM emp  " + "    UNION  " + "  SELECT old.id " + "     FROM old  " +
           " ORDER BY emp.id " + B(9) + "ASC" + B(2)},
      {GoldenDriver::PLAIN, "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='a') WHERE(EXP1='a' OP='not in' EXP2='1, 2'))",
       "  SELECT  a     FROM t  " + B(1) + "   WHERE ( a not in ( 1, 2 ) ) " + B(2)},
      {GoldenDriver::PLAIN, "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='a') WHERE(EXP1='a' OP='not in' EXP2='(1, 2)'))",
       "  SELECT  a     FROM t  " + B(1) + "   WHERE ( a not in (1, 2) ) " + B(2)},
      {GoldenDriver::PLAIN,
       "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='a') WHERE(EXP1='(a' OP='=' EXP2='1' LOGIC='or' EXP1='b)' OP='=' "
       "EXP2='2'))",
       "  SELECT  a     FROM t  " + B(1) + "   WHERE (a = 1 or" + B(10) + "( b) = 2 ) " + B(2)},
      {GoldenDriver::PLAIN, "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='x') GROUP(ALL=yes NAME='z') GROUP(NAME='x'))",
       "  SELECT  x     FROM t  " + B(1) + "GROUP BY ALL" + B(11) + "x " + B(2), false},
      {GoldenDriver::PLAIN, "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='x') GROUP(NAME='x') GROUP(NAME='y'))",
       "  SELECT  x     FROM t  " + B(1) + "GROUP BY x ," + B(11) + "y " + B(2)},
      {GoldenDriver::PLAIN, "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='x')) ORDER(NAME='x') ORDER(NAME='y' ASC=no)",
       "  SELECT  x     FROM t  " + B(1) + "ORDER BY x " + B(9) + "DESC," + B(11) + "y " + B(9) + "DESC" + B(2)},
      {GoldenDriver::PLAIN, "ZTSELECT(DISTINCT() TABLE(NAME='t') COLUMN(NAME='x') VERSION(3))",
       "  SELECT DISTINCT  x     FROM t  " + B(2)},
      {GoldenDriver::PLAIN,
       "ZTSELECT(TABLE(NAME='t') COLUMN(NAME='x') GROUP(NAME='x') HAVING(EXP1='count(*)' OP='>' EXP2='1' "
       "LOGIC='and') HAVING(EXP1='(sum(a))' OP='<' EXP2='SELECT max(b) from u'))",
       "  SELECT  x     FROM t  " + B(1) + "GROUP BY x " + B(1) + "  HAVING ( count(*) > 1 ) and" + B(10) +
           "(sum(a)) < ( SELECT max(b) from u ) " + B(2)},
      {GoldenDriver::PLAIN,
       "ZTSELECT(" + kJoinTables + "JOIN(LEFT='emp.dept_id' OP='=' RIGHT='dept.id') WHERE(EXP1='emp.sal' OP='>' "
       "EXP2='100') GROUP(NAME='emp.id'))",
       "  SELECT" + B(2) + "emp.id " + kFromEmpDept + B(1) + "   WHERE ( emp.dept_id = dept.id ) " + "and" + B(10) +
           "( ( emp.sal > 100 ) )" + B(1) + "GROUP BY emp.id " + B(2)},
      {GoldenDriver::PLAIN, "ZTSELECT(TABLE(NAME='t') COMPUTE(NAME='a+b') COLUMN(NAME='#odd.c')) ARG(NAME='x' TYPE=string)",
       "  SELECT  a+b ," + B(11) + "#odd.c" + "    FROM t  " + B(2), false},
      {GoldenDriver::OUTER_KEYWORD, "ZTSELECT(" + kJoinTables + "JOIN(LEFT='emp.dept_id' OP='=' RIGHT='dept.id' OUTER1='dept.id'))",
       "  SELECT  emp.id " + std::string("    FROM ") + B(7) + "emp ," + B(11) + " OUTER " + "dept " + B(1) +
           "   WHERE ( " + kCondition + ") " + B(2)},
  };
}

// The tables the golden statements read, as SQLite creates them.
inline const char* const kGoldenSchema[] = {
    "create table emp (id integer, nm varchar(20), sal integer, dept_id integer, dept integer)",
    "create table dept (id integer)",
    "create table old (id integer)",
    "create table loc (id integer)",
    "create table t (a integer, b integer, x integer, y integer)",
    "create table u (b integer)",
};
