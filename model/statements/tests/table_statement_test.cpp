// The TABLE statement: column types and lengths, what a column needs, the
// table and symbol-table records built from the columns, retrieval
// arguments with their references in the retrieve text, update settings,
// sort and filter, crosstab data, and the column limit.
#include <gtest/gtest.h>

#include <string>

#include "expr/compile/symbol_table.h"
#include "expr/tree/expr_tree.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/table_record.h"
#include "model/statements/retrieve_arguments.h"
#include "model/syntax/compile_context.h"
#include "model/tests/compile_fixture.h"
#include "runtime/containers/hash_table.h"

namespace {

using TableStatementTest = CompileTest;

std::string tableOf(const std::string& attributes) { return release6("table(" + attributes + ")"); }

// Each row compiles one column and compares its type code, stored length and scale. A char length
// is stored with one added, so char(10) gives 11 and char(0) gives 1. A decimal scale is cut to
// 18, as decimal(30) shows, while its length stays 16. The last rows show that unsignedlong is
// another word for ulong and that type words are read without regard to case.
TEST_F(TableStatementTest, ColumnTypesAndLengths) {
  struct Case {
    const char* type;
    uint8_t code;
    int32_t length;
    uint8_t scale;
  };
  const Case cases[] = {
      {"blob", DATATYPE_BLOB, 0, 0},        {"char(10)", DATATYPE_CHAR, 11, 0},   {"char(0)", DATATYPE_CHAR, 1, 0},
      {"date", DATATYPE_DATE, 12, 0},       {"datetime", DATATYPE_DATETIME, 12, 0},
      {"decimal(4)", DATATYPE_DECIMAL, 16, 4}, {"decimal(30)", DATATYPE_DECIMAL, 16, 18},
      {"long", DATATYPE_LONG, 4, 0},        {"number", DATATYPE_NUMBER, 8, 0},    {"real", DATATYPE_REAL, 4, 0},
      {"time", DATATYPE_TIME, 12, 0},       {"timestamp", DATATYPE_TIMESTAMP, 0, 0},
      {"ulong", DATATYPE_ULONG, 4, 0},      {"unsignedlong", DATATYPE_ULONG, 4, 0}, {"CHAR(2)", DATATYPE_CHAR, 3, 0},
  };
  for (const Case& c : cases) {
    ReportObject* report = compiled(tableOf("column=(type=" + std::string(c.type) + " dbname=\"x\")"));
    ASSERT_NE(report, nullptr) << c.type;
    // Declared columns start at index 1, because entry 0 is the row status slot that the table
    // adds itself.
    const TableColumn& column = report->table->columns[1];
    EXPECT_EQ(column.type, c.code) << c.type;
    EXPECT_EQ(column.length, c.length) << c.type;
    EXPECT_EQ(column.scale, c.scale) << c.type;
  }
  // Refused are char without a length, decimal without a scale, a type word that is not in the
  // list, and a negative length. Zero is still accepted, as the char(0) row above shows.
  for (const char* type : {"char", "decimal", "varchar(3)", "char(-1)"}) {
    EXPECT_EQ(compile(tableOf("column=(type=" + std::string(type) + " dbname=\"x\")")), nullptr) << type;
  }
}

// A column is either computed, with neither type nor dbname, or stored, with both of them. The
// last two cases cover an attribute word that a column does not take and a key value that is not
// one of the accepted words.
TEST_F(TableStatementTest, WhatAColumnNeeds) {
  EXPECT_NE(compile(tableOf("column=(name=c compute=\"1 + 1\")")), nullptr) << "a compute needs no type or dbname";
  EXPECT_EQ(compile(tableOf("column=(type=long name=c)")), nullptr) << "a type without a dbname";
  EXPECT_EQ(compile(tableOf("column=(dbname=\"c\")")), nullptr) << "a dbname without a type";
  EXPECT_EQ(compile(tableOf("column=(type=long dbname=\"c\"")), nullptr) << "the closing parenthesis";
  EXPECT_EQ(compile(tableOf("column=(type=long dbname=\"c\" width=3)")), nullptr);
  EXPECT_EQ(compile(tableOf("column=(type=long dbname=\"c\" key=perhaps)")), nullptr);
}

// One source exercises most table attributes together, so the expected counts depend on all four
// columns. Adding or moving a column here shifts the slot numbers, the key list and the symbol
// table checks below.
TEST_F(TableStatementTest, TheTableRecordAndItsColumns) {
  ReportObject* report = compiled(tableOf(
      "column=(type=long name=Id dbname=\"t.id\" id=7 key=yes identity=yes updatewhereclause=no)"
      " workcolumn=(type=char(20) name=label dbname=\"t.label\" update=yes initial=\"none\" values=\"A~tB/\""
      " criteria.dialog=yes validation=\"len(label) > 0\" validationmsg=\"'needed'\")"
      " column=(type=blob name=photo dbname=\"t.photo\")"
      " column=(name=twice compute=\"id * 2\" key=yes)"
      " update=\"t\" updatewhere=2 updatekeyinplace=yes retrieve.asneeded=yes data.storage=disk language=\"en\""
      " sort.sequence=\"nocase\""));
  ASSERT_NE(report, nullptr);
  const TableRecord* table = report->table;
  ASSERT_NE(table, nullptr);
  // The four slots are the row status entry, id, label and photo. The computed column twice was
  // written last and is gone, so the indexes of the stored columns did not move.
  EXPECT_EQ(table->slotCount, 4) << "linking removed the computed column";
  EXPECT_EQ(table->slotCountCopy, 4);
  EXPECT_EQ(table->viewCount, 1);
  EXPECT_EQ(table->columns[0].type, DATATYPE_ROW_STATUS);
  EXPECT_EQ(table->columns[0].length, 26);
  EXPECT_NE(table->columns[0].flags & TCFLAG_CRITERIA_DIALOG, 0) << "entry 0 says that some column has it";
  const TableColumn& id = table->columns[1];
  EXPECT_STREQ(id.name, "id") << "names are lower-cased";
  EXPECT_STREQ(id.dbName, "t.id");
  // The source says id=7, yet the record holds 1, so the written number does not survive.
  EXPECT_EQ(id.id, 1) << "the id is the position in the list";
  // The whole flag word is compared, so a stray extra flag would fail as well. The attribute
  // updatewhereclause=no sets a bit, which means that a column without that attribute has the bit
  // clear.
  EXPECT_EQ(id.flags, TCFLAG_KEY | TCFLAG_IDENTITY | TCFLAG_NOT_IN_UPDATE_WHERE);
  const TableColumn& label = table->columns[2];
  EXPECT_EQ(label.flags, TCFLAG_UPDATE | TCFLAG_CRITERIA_DIALOG);
  EXPECT_STREQ(label.initial, "none");
  // The tilde escape ~t in the source becomes a real tab, while the slash that ends the pair stays
  // in the text.
  EXPECT_STREQ(label.values, "A\tB/");
  ASSERT_NE(label.validation, nullptr);
  // The two expressions have different roots: the rule must give a boolean, and its message is
  // itself an expression that gives a string, which is why the source quotes it twice.
  EXPECT_EQ(label.validation->head.type, ROOT_BOOLEAN);
  EXPECT_NE(label.validation->tree, nullptr);
  ASSERT_NE(label.validationMessage, nullptr);
  EXPECT_EQ(label.validationMessage->head.type, ROOT_STRING);
  EXPECT_EQ(table->blobColumnCount, 1);
  EXPECT_EQ(table->computedColumnCount, 0);
  ASSERT_NE(table->keyColumns, nullptr);
  ASSERT_EQ(table->keyColumns->count, 1) << "a computed key column is not entered";
  // The key list holds slot indexes and not column ids from the source, so the entry for id is 1
  // and not 7.
  EXPECT_EQ(table->keyColumns->columns[0], 1);
  EXPECT_STREQ(table->updateTable, "t");
  EXPECT_EQ(table->updateWhere, 2);
  EXPECT_EQ(table->flags, TABLEFLAG_RETRIEVE_ASNEEDED | TABLEFLAG_UPDATE_KEY_IN_PLACE);
  EXPECT_EQ(table->dataStorage, 1);
  EXPECT_STREQ(table->language, "en");
  EXPECT_STREQ(table->sortSequence, "nocase");
  EXPECT_EQ(table->retrieveMode, RETRIEVE_NONE);

  const ExprSymbolTable* symbols = report->symbols;
  ASSERT_NE(symbols, nullptr);
  EXPECT_EQ(symbols->columnSlots, 4) << "rebuilt after linking; a blob column is never a column value";
  EXPECT_NE(shHashFind(symbols->columnNames, "label"), nullptr);
  EXPECT_EQ(shHashFind(symbols->columnNames, "twice"), nullptr) << "a computed column is no column name";
  // Together with the accepted value 2 above, these two cases fix the upper and lower bounds of
  // updatewhere.
  EXPECT_EQ(compile(tableOf("column=(type=long dbname=\"a\") updatewhere=3")), nullptr);
  EXPECT_EQ(compile(tableOf("column=(type=long dbname=\"a\") updatewhere=-1")), nullptr);
  EXPECT_EQ(compile(tableOf("column=(type=long dbname=\"a\") data.storage=tape")), nullptr);
}

// A name as long as expressions can name is the longest a column takes.
TEST_F(TableStatementTest, ColumnNamesAreNoLongerThanExpressionsReach) {
  // The name is built from the constant, so the test follows a change of COLUMN_NAME_MAX without
  // being edited.
  const std::string longest(COLUMN_NAME_MAX, 'n');
  ReportObject* report = compiled(release6("table(column=(type=long name=" + longest + " dbname=\"a\"))\r\n"
                                           "compute(band=detail name=c x=\"0\" y=\"0\" width=\"9\" height=\"9\" expression=\"" +
                                           longest + " + 1\")"));
  ASSERT_NE(report, nullptr);
  ReportObject* longer = compiled(release6("table(column=(type=long name=" + longest + " dbname=\"a\"))\r\n"
                                           "compute(band=detail name=c x=\"0\" y=\"0\" width=\"9\" height=\"9\" expression=\"" +
                                           longest + "x + 1\")"));
  ASSERT_NE(longer, nullptr);
  // The statement still compiles when its expression names nothing known. Such a value is kept
  // without a tree, so the failure shows here and not in the result of the compile.
  EXPECT_EQ(objectAs<ComputeObject>(longer->detail->firstObject)->expression->tree, nullptr)
      << "a longer word names no column, not the one its first characters name";
  EXPECT_EQ(compile(tableOf("column=(type=long name=" + longest + "x dbname=\"a\")")), nullptr);
  // The name starts at column 30, after the 29 characters of table(column=(type=long name= with
  // its one blank. It is COLUMN_NAME_MAX + 1 characters long, so the reported position, 31 +
  // COLUMN_NAME_MAX, is the one just behind it.
  EXPECT_EQ(error, "Line 2  Column " + std::to_string(31 + COLUMN_NAME_MAX) + ": incorrect syntax.");
}

// The limit counts declared columns and not slots: 1000 columns are accepted and fill 1001 slots,
// since the row status entry comes on top.
TEST_F(TableStatementTest, AThousandColumnsAndNoMore) {
  // Builds a table of the given size with the database names c0, c1 and so on, so that no two
  // columns share one.
  auto columns = [](int count) {
    std::string attributes;
    for (int index = 0; index < count; ++index) attributes += "column=(type=long dbname=\"c" + std::to_string(index) + "\") ";
    return tableOf(attributes);
  };
  ReportObject* report = compiled(columns(1000));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->table->slotCount, 1001);
  EXPECT_EQ(compile(columns(1001)), nullptr);
}

TEST_F(TableStatementTest, ArgumentsAndTheirReferences) {
  // The commas are uneven on purpose of the check: one stands between the first two arguments and
  // none before the third, and both forms are accepted. The argument when is never referenced,
  // which is no error.
  ReportObject* report = compiled(tableOf(
      "column=(type=long dbname=\"a\")"
      " retrieve=\"select a from t where b = :Region and c in (:Codes) and d = ':quoted' and e = 'it''s :x' and f = :REGION\""
      " arguments=((\"region\", string), (\"codes\", numberlist) (\"when\", datetime))"));
  ASSERT_NE(report, nullptr);
  const TableRecord* table = report->table;
  EXPECT_EQ(table->retrieveMode, RETRIEVE_SELECT);
  const std::string marked = table->selectText;
  // Every bound reference shrinks to the single byte 1, and text inside quotes is left alone. The
  // doubled quote in it''s does not end the literal, so :x stays as written. A hex escape takes in
  // all hex digits that follow it, so the character after \x01 must not be one.
  EXPECT_EQ(marked, "select a from t where b = \x01 and c in (\x01) and d = ':quoted' and e = 'it''s :x' and f = \x01");
  ASSERT_NE(table->arguments, nullptr);
  ASSERT_EQ(table->arguments->count, 3);
  EXPECT_STREQ(table->arguments->items[1].name, "codes");
  EXPECT_EQ(table->arguments->items[1].kind, ARGKIND_NUMBER);
  EXPECT_EQ(table->arguments->items[1].isList, 1);
  EXPECT_EQ(table->arguments->items[2].kind, ARGKIND_DATETIME);
  ASSERT_NE(table->argumentReferences, nullptr);
  ASSERT_EQ(table->argumentReferences->count, 3);
  // The reference keeps its colon and the spelling of the retrieve text, while the binding is held
  // separately as an index into the arguments. That is how :Region and :REGION are two references
  // to argument 0.
  EXPECT_STREQ(table->argumentReferences->items[0].name, ":Region");
  EXPECT_EQ(table->argumentReferences->items[0].argument, 0) << "bound without regard to case";
  EXPECT_EQ(table->argumentReferences->items[1].argument, 1);
  EXPECT_EQ(table->argumentReferences->items[2].argument, 0);
  // The symbol table points to the same argument list as the table and holds no copy.
  EXPECT_EQ(report->symbols->arguments, table->arguments);

  EXPECT_EQ(compile(tableOf("column=(type=long dbname=\"a\") retrieve=\"select :missing\" arguments=((\"x\", string))")), nullptr);
  EXPECT_EQ(compile(tableOf("column=(type=long dbname=\"a\") retrieve=\"select :x\"")), nullptr) << "no declared arguments";
  // Inside one argument the comma between name and type is required, unlike the one between
  // arguments.
  EXPECT_EQ(compile(tableOf("column=(type=long dbname=\"a\") arguments=((\"x\" string))")), nullptr);
  EXPECT_EQ(compile(tableOf("column=(type=long dbname=\"a\") arguments=((\"x\", text))")), nullptr);
  // A double colon and a colon before a digit are no references, so this text passes unchanged
  // although no arguments are declared.
  ReportObject* plain = compiled(tableOf("column=(type=long dbname=\"a\") retrieve=\"select 1 :: 2, :1\""));
  ASSERT_NE(plain, nullptr);
  EXPECT_STREQ(plain->table->selectText, "select 1 :: 2, :1");
  EXPECT_EQ(plain->table->argumentReferences, nullptr);
}

// With several sources given, retrieve outranks procedure and procedure outranks unbound. The text
// field serves two modes: it holds the select or the procedure text, and it stays null for the
// other two.
TEST_F(TableStatementTest, RetrieveModesInOrderOfPrecedence) {
  struct Case {
    const char* attributes;
    int16_t mode;
    const char* select;
  };
  const Case cases[] = {
      {"unbound=\"u\" procedure=\"p\" retrieve=\"r\"", RETRIEVE_SELECT, "r"},
      {"unbound=\"u\" procedure=\"p\"", RETRIEVE_PROCEDURE, "p"},
      {"unbound=\"u\"", RETRIEVE_UNBOUND, nullptr},
      {"", RETRIEVE_NONE, nullptr},
  };
  for (const Case& c : cases) {
    ReportObject* report = compiled(tableOf("column=(type=long dbname=\"a\") " + std::string(c.attributes)));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->table->retrieveMode, c.mode) << c.attributes;
    if (c.select == nullptr) {
      EXPECT_EQ(report->table->selectText, nullptr);
    } else {
      EXPECT_STREQ(report->table->selectText, c.select);
    }
  }
}

TEST_F(TableStatementTest, SortAndFilter) {
  const char* columns = "column=(type=char(5) name=name dbname=\"n\") column=(type=long name=qty dbname=\"q\") ";
  // A sort key can be a name or a column number, and 2d means the second column, qty, in
  // descending order. The order letter may be of either case and may follow the number directly.
  ReportObject* simple = compiled(tableOf(std::string(columns) + "sort=\"name A, 2d\" filter=\"qty > 1\""));
  ASSERT_NE(simple, nullptr);
  const SortKeyList* keys = simple->table->sort;
  ASSERT_NE(keys, nullptr);
  ASSERT_EQ(keys->count, 2);
  EXPECT_STREQ(keys->keys[0].root->text, "name");
  EXPECT_EQ(keys->keys[0].descending, 0);
  EXPECT_STREQ(keys->keys[1].root->text, "qty");
  EXPECT_EQ(keys->keys[1].descending, 1);
  ASSERT_NE(simple->table->filter, nullptr);
  EXPECT_EQ(simple->table->filter->head.type, ROOT_BOOLEAN);
  EXPECT_NE(simple->table->filter->tree, nullptr);

  ReportObject* expression = compiled(tableOf(std::string(columns) + "sort=\"upper(name) D, qty * 2\""));
  ASSERT_NE(expression, nullptr);
  keys = expression->table->sort;
  ASSERT_NE(keys, nullptr) << "an expression sort is parsed by the link phase";
  // Before linking, an expression sort is a list with one unresolved key that holds the whole
  // text. A count of 2 and a cleared flag show that the real list has taken its place.
  ASSERT_EQ(keys->count, 2);
  EXPECT_STREQ(keys->keys[0].root->text, "upper(name)");
  EXPECT_EQ(keys->keys[0].descending, 1);
  EXPECT_EQ(keys->keys[1].root->flags & EXPR_FLAG_UNRESOLVED, 0);

  ReportObject* empty = compiled(tableOf(std::string(columns) + "sort=\"\""));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->table->sort, nullptr);
}

// The count is the highest chunk number plus one, here 3, and a number that was skipped leaves a
// null entry. The bare keyword reuses number 2, so "two" is replaced by "again".
TEST_F(TableStatementTest, CrosstabDataChunks) {
  ReportObject* report = compiled(tableOf(
      "column=(type=long dbname=\"a\") crosstabdata(0)=\"zero\" crosstabdata(2)=\"two\" crosstabdata=\"again\""));
  ASSERT_NE(report, nullptr);
  const CrosstabData* data = report->table->crosstabData;
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->count, 3);
  EXPECT_STREQ(data->chunks[0], "zero");
  EXPECT_EQ(data->chunks[1], nullptr);
  EXPECT_STREQ(data->chunks[2], "again") << "without (n) the chunk of the previous CROSSTABDATA";
  EXPECT_NE(compile(tableOf("column=(type=long dbname=\"a\") update(=\"t\"")), nullptr)
      << "a parenthesis after another keyword is taken and ignored";
  EXPECT_EQ(compile(tableOf("column=(type=long dbname=\"a\") update(1)=\"t\"")), nullptr);
}

// The second table starts afresh: its slots are the row status entry, b and c, and the symbol
// table no longer knows the name a.
TEST_F(TableStatementTest, ASecondTableReplacesTheFirst) {
  ReportObject* report = compiled(release6("table(column=(type=long name=a dbname=\"a\"))\r\n"
                                           "table(column=(type=char(3) name=b dbname=\"b\") column=(type=long name=c dbname=\"c\"))"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->table->slotCount, 3);
  EXPECT_STREQ(report->table->columns[1].name, "b");
  EXPECT_EQ(shHashFind(report->symbols->columnNames, "a"), nullptr);
}

}  // namespace
