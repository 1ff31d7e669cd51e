// Tests of the keyword tables: every table sorted under the comparison and
// searchable, the ids that Describe and Modify switch on, synonyms, listed
// flags, and words that are no keywords.
#include "model/keyword_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Joins a table with its name, which appears in failure messages and forms the "name/id" keys of
// the synonym list.
struct NamedTable {
  const char* name;
  const KeywordTable* table;
  uint16_t count;  // as the vocabulary gives it
};

// The general tests loop over this list, so a new table is checked only once it is entered here,
// with its count, and the expected total of 35 is raised. The static local is built on the first
// call and shared by all tests.
const std::vector<NamedTable>& allTables() {
  static const std::vector<NamedTable> tables = {
      {"StatementKeywords", &StatementKeywords, 28},
      {"ModifyStatementKeywords", &ModifyStatementKeywords, 3},
      {"BackgroundKeywords", &BackgroundKeywords, 2},
      {"BrushKeywords", &BrushKeywords, 2},
      {"PenKeywords", &PenKeywords, 3},
      {"FontKeywords", &FontKeywords, 12},
      {"BooleanKeywords", &BooleanKeywords, 4},
      {"DetailBandKeywords", &DetailBandKeywords, 5},
      {"HeaderBandKeywords", &HeaderBandKeywords, 4},
      {"FooterBandKeywords", &FooterBandKeywords, 4},
      {"SummaryBandKeywords", &SummaryBandKeywords, 3},
      {"GroupKeywords", &GroupKeywords, 11},
      {"SparseKeywords", &SparseKeywords, 1},
      {"HtmlTableKeywords", &HtmlTableKeywords, 7},
      {"TableKeywords", &TableKeywords, 17},
      {"TableColumnKeywords", &TableColumnKeywords, 14},
      {"ColumnTypeKeywords", &ColumnTypeKeywords, 12},
      {"ArgumentTypeKeywords", &ArgumentTypeKeywords, 10},
      {"CrosstabKeywords", &CrosstabKeywords, 6},
      {"BitmapKeywords", &BitmapKeywords, 23},
      {"ButtonKeywords", &ButtonKeywords, 28},
      {"ComputeKeywords", &ComputeKeywords, 28},
      {"EllipseKeywords", &EllipseKeywords, 16},
      {"RectangleKeywords", &RectangleKeywords, 16},
      {"RoundRectangleKeywords", &RoundRectangleKeywords, 18},
      {"LineKeywords", &LineKeywords, 16},
      {"TextKeywords", &TextKeywords, 22},
      {"GroupBoxKeywords", &GroupBoxKeywords, 20},
      {"TableBlobKeywords", &TableBlobKeywords, 23},
      {"NestedReportKeywords", &NestedReportKeywords, 23},
      {"OleKeywords", &OleKeywords, 27},
      {"GraphTextKeywords", &GraphTextKeywords, 18},
      {"ColumnKeywords", &ColumnKeywords, 117},
      {"GraphKeywords", &GraphKeywords, 105},
      {"ReportLevelKeywords", &ReportLevelKeywords, 141},
  };
  return tables;
}

// Passes the table's own count, so the tests search exactly as many entries as the table claims to
// have.
int16_t find(const KeywordTable& table, const std::string& word) {
  return findKeyword(word.c_str(), table.entries, table.count);
}

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char can hold.
std::string lowered(std::string word) {
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
  return word;
}

// "Font.Height" style: first letter of each dotted part upper, rest lower.
std::string mixed(std::string word) {
  // A part starts at the beginning and after "." or "_". Whatever character comes first uses up
  // the start, digits included: RADIOBUTTONS.3D becomes Radiobuttons.3d, with a small d.
  bool start = true;
  for (char& c : word) {
    c = static_cast<char>(start ? std::toupper(static_cast<unsigned char>(c)) : std::tolower(static_cast<unsigned char>(c)));
    start = c == '.' || c == '_';
  }
  return word;
}

// The size is asserted first, so a forgotten or doubled entry in the list stops the test before
// the single counts are compared.
TEST(KeywordTables, ThereAreThirtyFiveWithTheirCounts) {
  ASSERT_EQ(allTables().size(), 35u);
  for (const NamedTable& named : allTables()) EXPECT_EQ(named.table->count, named.count) << named.name;
}

// Comparing neighbours is enough, since the order carries over from one pair to the next.
// Requiring strictly less also rules out the same keyword twice. The loop starts at 1, so a table
// with one entry, such as SparseKeywords, has nothing to compare.
TEST(KeywordTables, EveryTableIsStrictlyAscendingUnderTheComparison) {
  for (const NamedTable& named : allTables()) {
    const KeywordTable& table = *named.table;
    for (uint16_t i = 1; i < table.count; ++i) {
      EXPECT_LT(keywordCompare(table.entries[i - 1].keyword, table.entries[i].keyword), 0)
          << named.name << ": " << table.entries[i - 1].keyword << " before " << table.entries[i].keyword;
    }
  }
}

// Each keyword is looked up as stored, in small letters and in mixed case. Finding its own id each
// time shows that the sort order and the search agree for every entry, not just for a few samples.
TEST(KeywordTables, EveryKeywordIsFoundWithItsOwnIdInAnyCase) {
  for (const NamedTable& named : allTables()) {
    const KeywordTable& table = *named.table;
    for (uint16_t i = 0; i < table.count; ++i) {
      const KeywordEntry& entry = table.entries[i];
      const std::string word = entry.keyword;
      EXPECT_EQ(find(table, word), entry.id) << named.name << " " << word;
      EXPECT_EQ(find(table, lowered(word)), entry.id) << named.name << " " << lowered(word);
      EXPECT_EQ(find(table, mixed(word)), entry.id) << named.name << " " << mixed(word);
    }
  }
}

// The order of the tables depends on how these characters compare. A small letter or another sign
// in a keyword would bring in cases that the ordering tests below do not cover.
TEST(KeywordTables, KeywordsAreUpperCaseInTheKeywordAlphabet) {
  for (const NamedTable& named : allTables()) {
    for (uint16_t i = 0; i < named.table->count; ++i) {
      for (const char* c = named.table->entries[i].keyword; *c; ++c) {
        const bool allowed = (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '.' || *c == '_';
        EXPECT_TRUE(allowed) << named.name << " " << named.table->entries[i].keyword;
      }
    }
  }
}

TEST(KeywordTables, IdsAreUniqueExceptForSynonyms) {
  // Each key is a table name and an id. A listed id must occur exactly twice, so removing one of
  // the two synonyms fails as surely as adding a third. BooleanKeywords has both its ids listed,
  // which accounts for its 4 entries.
  const std::set<std::string> synonyms = {"StatementKeywords/9",  "ColumnKeywords/12", "ComputeKeywords/15",
                                          "TextKeywords/3",       "ColumnTypeKeywords/10",
                                          "BooleanKeywords/0",    "BooleanKeywords/1"};
  for (const NamedTable& named : allTables()) {
    std::map<int16_t, int> uses;
    // A missing id starts at 0 in the map, so the first increment gives 1.
    for (uint16_t i = 0; i < named.table->count; ++i) ++uses[named.table->entries[i].id];
    for (const auto& [id, count] : uses) {
      const bool synonym = synonyms.count(std::string(named.name) + "/" + std::to_string(id)) > 0;
      EXPECT_EQ(count, synonym ? 2 : 1) << named.name << " id " << id;
    }
  }
}

// Pairs of words must lead to one id, so code that switches on the id needs no case for the second
// spelling. For booleans the numbers themselves are fixed too: 1 for yes and true, 0 for no and
// false.
TEST(KeywordTables, SynonymsResolveToOneId) {
  EXPECT_EQ(find(StatementKeywords, "oval"), KW_STMT_ELLIPSE);
  EXPECT_EQ(find(StatementKeywords, "ellipse"), KW_STMT_ELLIPSE);
  EXPECT_EQ(find(ColumnTypeKeywords, "unsignedlong"), KW_COLTYPE_ULONG);
  EXPECT_EQ(find(ColumnTypeKeywords, "ulong"), KW_COLTYPE_ULONG);
  EXPECT_EQ(find(BooleanKeywords, "no"), find(BooleanKeywords, "false"));
  EXPECT_EQ(find(BooleanKeywords, "yes"), find(BooleanKeywords, "true"));
  EXPECT_EQ(find(BooleanKeywords, "yes"), 1);
  EXPECT_EQ(find(BooleanKeywords, "no"), 0);
  EXPECT_EQ(find(ColumnKeywords, "accent"), find(ColumnKeywords, "border"));
  EXPECT_EQ(find(ComputeKeywords, "accent"), find(ComputeKeywords, "border"));
  EXPECT_EQ(find(TextKeywords, "accent"), find(TextKeywords, "border"));
}

// The search takes the word as it is: it trims no blanks or tabs, strips no quotes and accepts no
// prefix. The strangers are mostly near misses of HEADER and TEXT, one character too short, too
// long or out of place.
TEST(KeywordTables, WordsThatAreNoKeywordsGiveMinusOne) {
  EXPECT_EQ(find(StatementKeywords, "Header"), find(StatementKeywords, "HEADER"));
  EXPECT_EQ(find(StatementKeywords, "header"), KW_STMT_HEADER);
  const char* strangers[] = {"head", "headers", "", "header ", " header", "\"header\"", "'text'", "a", "zzzz",
                             "group box", "text\t", "\xC4text", "HEADER.", "_", "0"};
  for (const char* word : strangers) EXPECT_EQ(find(StatementKeywords, word), -1) << "[" << word << "]";
  // A word far longer than a keyword must simply not match, in every table.
  const std::string longWord(5000, 'X');
  for (const NamedTable& named : allTables()) EXPECT_EQ(find(*named.table, longWord), -1) << named.name;
  // With a count of 0 no entry may be read, so even a word that is in the table gives -1.
  EXPECT_EQ(findKeyword("header", StatementKeywords.entries, 0), -1);
}

// These words share a beginning with a neighbour, where a search that compared only part of the
// word would go wrong. HEIGHT is a full prefix of HEIGHT.AUTOSIZE and both exist, whereas "print"
// only begins other keywords and must give -1.
TEST(KeywordTables, NeighbouringWordsFindTheirOwnEntries) {
  EXPECT_EQ(find(ButtonKeywords, "type"), KW_BUTTON_TYPE);
  EXPECT_EQ(find(ButtonKeywords, "transparentcolor"), KW_BUTTON_TRANSPARENTCOLOR);
  EXPECT_EQ(KW_BUTTON_TYPE, 21);
  EXPECT_EQ(KW_BUTTON_TRANSPARENTCOLOR, 20);
  EXPECT_EQ(find(ColumnKeywords, "height"), KW_COLUMN_HEIGHT);
  EXPECT_EQ(find(ColumnKeywords, "height.autosize"), KW_COLUMN_HEIGHT_AUTOSIZE);
  EXPECT_EQ(find(ReportLevelKeywords, "horizontalscrollmaximum2"), KW_REPORT_HORIZONTALSCROLLMAXIMUM2);
  EXPECT_EQ(find(ReportLevelKeywords, "print"), -1);
  EXPECT_EQ(find(ReportLevelKeywords, "printer"), KW_REPORT_PRINTER);
}

// The order follows from folding letters to lower case: "_" is 0x5F, below "a" at 0x61 but above
// "A" at 0x41. Folding to upper case would put "_" after the letters, and the tables would no
// longer be sorted. The digits (0x30 to 0x39) and "." (0x2E) come before both.
TEST(KeywordComparison, FoldsOnlyAsciiLettersAndOrdersOtherBytesByValue) {
  EXPECT_EQ(keywordCompare("Font.Face", "FONT.FACE"), 0);
  EXPECT_LT(keywordCompare("A_B", "AAB"), 0);   // "_" before the letters
  EXPECT_LT(keywordCompare("A.B", "A_B"), 0);   // "." before "_"
  EXPECT_LT(keywordCompare("A9", "A_"), 0);     // digits before "_"
  EXPECT_LT(keywordCompare("ROW", "ROW.RESIZE"), 0);  // a prefix first
  EXPECT_NE(keywordCompare("\xC4", "\xE4"), 0);  // no folding above 127
  // As an unsigned byte 0xC4 is 196 and follows every letter; as a signed char it would be -60 and
  // come first.
  EXPECT_GT(keywordCompare("\xC4", "Z"), 0);     // unsigned bytes
}

// The ids of the long tables are those Describe and Modify switch on.
TEST(KeywordTables, ReportLevelIdsRunFromZeroTo157WithoutFiftyEightToSeventyFour) {
  // From 0 to 157 there are 158 numbers; without the 17 from 58 to 74, 141 remain, which is the
  // table's count. The equal sets therefore also show that no id is used twice.
  std::set<int16_t> ids;
  for (uint16_t i = 0; i < ReportLevelKeywords.count; ++i) ids.insert(ReportLevelKeywords.entries[i].id);
  std::set<int16_t> expected;
  for (int16_t id = 0; id <= 157; ++id)
    if (id < 58 || id > 74) expected.insert(id);
  EXPECT_EQ(ids, expected);
  // Fixed numbers are compared here instead of the KW_ constants, so renumbering the constants and
  // the table together still fails.
  EXPECT_EQ(find(ReportLevelKeywords, "attributes"), 0);
  EXPECT_EQ(find(ReportLevelKeywords, "type"), 151);
  EXPECT_EQ(find(ReportLevelKeywords, "zoom"), 130);
  EXPECT_EQ(find(ReportLevelKeywords, "print.preview.zoom"), 57);
  EXPECT_EQ(find(ReportLevelKeywords, "grid.color"), 47);
  EXPECT_EQ(find(ReportLevelKeywords, "table.sqlselect"), 157);
  EXPECT_EQ(find(ReportLevelKeywords, "crosstab.columns"), 75);
  EXPECT_EQ(find(ReportLevelKeywords, "header"), 80);
}

TEST(KeywordTables, ColumnIdsRunFromZeroTo115WithAccentSharingBorder) {
  // A multiset keeps duplicates, so the shared id 12 can be counted. The 116 ids from 0 to 115
  // with one of them doubled make 117, the count of the table, which leaves no room for an id
  // outside the range.
  std::multiset<int16_t> ids;
  for (uint16_t i = 0; i < ColumnKeywords.count; ++i) ids.insert(ColumnKeywords.entries[i].id);
  for (int16_t id = 0; id <= 115; ++id) EXPECT_EQ(ids.count(id), id == 12 ? 2u : 1u) << id;
  EXPECT_EQ(find(ColumnKeywords, "border"), 12);
  EXPECT_EQ(find(ColumnKeywords, "id"), 3);
  EXPECT_EQ(find(ColumnKeywords, "edit.style"), 66);
  EXPECT_EQ(find(ColumnKeywords, "visible"), 96);
  EXPECT_EQ(find(ColumnKeywords, "coltype"), 115);
  EXPECT_EQ(find(ColumnKeywords, "radiobuttons.3d"), 75);
}

// 105 different ids with 0 as the lowest and 104 as the highest leave no gap, as only 105 whole
// numbers lie in that range.
TEST(KeywordTables, GraphIdsFollowTheAxisOrder) {
  std::set<int16_t> ids;
  for (uint16_t i = 0; i < GraphKeywords.count; ++i) ids.insert(GraphKeywords.entries[i].id);
  EXPECT_EQ(ids.size(), 105u);
  EXPECT_EQ(*ids.begin(), 0);
  EXPECT_EQ(*ids.rbegin(), 104);
  // Axis words sit at 26, 51 and 78 plus their place in the axis record,
  // which is not their alphabetical place.
  EXPECT_EQ(find(GraphKeywords, "category.label"), 55);
  EXPECT_EQ(find(GraphKeywords, "values.shadebackedge"), 100);
  // The series words start at 26, so autoscale has place 0, minimumvalue place 9 and
  // maxvaldatetime place 10, although "max" sorts before "min".
  EXPECT_EQ(find(GraphKeywords, "series.autoscale"), 26);
  EXPECT_EQ(find(GraphKeywords, "series.minimumvalue"), 35);
  EXPECT_EQ(find(GraphKeywords, "series.maxvaldatetime"), 36);
  // Sort has place 23 on both axes: 26 + 23 = 49 for the series and 51 + 23 = 74 for the category.
  // The values axis has no such word, so the lookup below must give -1.
  EXPECT_EQ(find(GraphKeywords, "series.sort"), 49);
  EXPECT_EQ(find(GraphKeywords, "category.sort"), 74);
  EXPECT_EQ(find(GraphKeywords, "values.sort"), -1);
  EXPECT_EQ(find(GraphKeywords, "hidesnaked"), 104);
}

// Collects the hidden keywords in table order, which is sorted, so the expected lists have to be
// written in that order too.
std::vector<std::string> unlisted(const KeywordTable& table) {
  std::vector<std::string> words;
  for (uint16_t i = 0; i < table.count; ++i)
    if (!table.entries[i].listed) words.push_back(table.entries[i].keyword);
  return words;
}

// Whole lists are compared, so a flag changed in either direction shows up: a keyword newly hidden
// adds a word, and one newly listed removes it. Hidden keywords can still be found; the flag does
// not affect the lookup.
TEST(KeywordTables, ListedFlagsHideWhatDescribeDoesNotList) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(unlisted(ReportLevelKeywords),
            (Words{"CROSSTAB.DYNAMIC", "CROSSTAB.IGNORENEW", "GRID.COLOR", "QUERYCLEAR", "TABLE.LANGUAGE"}));
  EXPECT_EQ(unlisted(ColumnKeywords), (Words{"ACCENT", "CROSSTAB.REPEAT", "HIDESNAKED"}));
  EXPECT_EQ(unlisted(GraphKeywords), (Words{"HIDESNAKED"}));
  EXPECT_EQ(unlisted(ComputeKeywords), (Words{"ACCENT", "CROSSTAB.REPEAT", "HIDESNAKED"}));
  EXPECT_EQ(unlisted(BitmapKeywords), (Words{"HIDESNAKED", "STRETCH"}));
  EXPECT_EQ(unlisted(OleKeywords), (Words{"ACTIVATION", "HIDESNAKED"}));
  EXPECT_EQ(unlisted(SparseKeywords), (Words{"NAMES"}));

  // For the crosstab table the listed words are collected instead: three of its six entries.
  Words crosstabListed;
  for (uint16_t i = 0; i < CrosstabKeywords.count; ++i)
    if (CrosstabKeywords.entries[i].listed) crosstabListed.push_back(lowered(CrosstabKeywords.entries[i].keyword));
  EXPECT_EQ(crosstabListed, (Words{"columns", "rows", "values"}));
}

}  // namespace
