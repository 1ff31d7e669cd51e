// Tests of the keyword tables: the short tables entry by entry, every
// keyword searchable with its own id, the ids of the long tables that
// Describe and Modify switch on, synonyms, listed flags, and words that are
// no keywords. Counts and order are checked where the tables are defined.
#include "model/syntax/keyword_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Pairs a table with its C++ name. The name appears in failure messages, and
// IdsAreUniqueExceptForSynonyms builds its lookup keys from it, so it must be spelled exactly like
// the keys listed there.
struct NamedTable {
  const char* name;
  const KeywordTable* table;
};

// The list is built on the first call and shared by reference afterwards. It holds pointers, so
// the loops look at the real tables and not at copies. A table that is left out here is skipped by
// all tests that loop over this list, without any failure to show it, so a new table has to be
// added by hand.
const std::vector<NamedTable>& allTables() {
  static const std::vector<NamedTable> tables = {
      {"StatementKeywords", &StatementKeywords},
      {"ModifyStatementKeywords", &ModifyStatementKeywords},
      {"BackgroundKeywords", &BackgroundKeywords},
      {"BrushKeywords", &BrushKeywords},
      {"PenKeywords", &PenKeywords},
      {"FontKeywords", &FontKeywords},
      {"BooleanKeywords", &BooleanKeywords},
      {"DetailBandKeywords", &DetailBandKeywords},
      {"HeaderBandKeywords", &HeaderBandKeywords},
      {"FooterBandKeywords", &FooterBandKeywords},
      {"SummaryBandKeywords", &SummaryBandKeywords},
      {"GroupKeywords", &GroupKeywords},
      {"SparseKeywords", &SparseKeywords},
      {"HtmlTableKeywords", &HtmlTableKeywords},
      {"TableKeywords", &TableKeywords},
      {"TableColumnKeywords", &TableColumnKeywords},
      {"ColumnTypeKeywords", &ColumnTypeKeywords},
      {"ArgumentTypeKeywords", &ArgumentTypeKeywords},
      {"CrosstabKeywords", &CrosstabKeywords},
      {"BitmapKeywords", &BitmapKeywords},
      {"ButtonKeywords", &ButtonKeywords},
      {"ComputeKeywords", &ComputeKeywords},
      {"EllipseKeywords", &EllipseKeywords},
      {"RectangleKeywords", &RectangleKeywords},
      {"RoundRectangleKeywords", &RoundRectangleKeywords},
      {"LineKeywords", &LineKeywords},
      {"TextKeywords", &TextKeywords},
      {"GroupBoxKeywords", &GroupBoxKeywords},
      {"TableBlobKeywords", &TableBlobKeywords},
      {"NestedReportKeywords", &NestedReportKeywords},
      {"OleKeywords", &OleKeywords},
      {"GraphTextKeywords", &GraphTextKeywords},
      {"ColumnKeywords", &ColumnKeywords},
      {"GraphKeywords", &GraphKeywords},
      {"ReportLevelKeywords", &ReportLevelKeywords},
  };
  return tables;
}

// Returns the id stored in the matching entry, not the position of the entry: "yes" in
// BooleanKeywords gives 1 although YES is the fourth entry. The tests expect -1 when nothing
// matches. The word goes in as a C string without a length, so it ends at its first zero byte.
int16_t find(const KeywordTable& table, const std::string& word) {
  return findKeyword(word.c_str(), table.entries, table.count);
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can have.
std::string lowered(std::string word) {
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
  return word;
}

// "Font.Height" style: first letter of each dotted part upper, rest lower.
std::string mixed(std::string word) {
  // Starts as true so that the first character of the word counts as the beginning of a part.
  bool start = true;
  for (char& c : word) {
    // Both branches convert, so the result does not depend on the case of the input. The casts to
    // unsigned char keep toupper and tolower within their defined range.
    c = static_cast<char>(start ? std::toupper(static_cast<unsigned char>(c)) : std::tolower(static_cast<unsigned char>(c)));
    // An underscore opens a new part just as a dot does: NEST_ARGUMENTS becomes Nest_Arguments. A
    // digit uses up the start of its part, so RADIOBUTTONS.3D becomes Radiobuttons.3d with a small
    // d.
    start = c == '.' || c == '_';
  }
  return word;
}

// The short tables entry by entry, in table order: keyword, id, and "*" for
// an entry Describe does not list.
TEST(KeywordTables, ShortTablesHoldTheirEntriesInOrder) {
  // One expected table: the name for the failure message, the table itself, and its whole content
  // written as one text.
  struct Listing {
    const char* name;
    const KeywordTable* table;
    const char* entries;
  };
  // The texts are compared literally after splitting, so their form matters: one blank between
  // keyword and id, a comma and one blank between entries, the star directly behind the id, and
  // nothing after the last entry. ColumnKeywords, GraphKeywords and ReportLevelKeywords are not
  // listed here; the tests further down check them by their sets of ids and by sample words.
  const Listing listings[] = {
      {"StatementKeywords", &StatementKeywords,
       "BITMAP 0, BUTTON 1, COLUMN 2, COMBINE 3, COMPUTE 4, CROSSTAB 5, DATA 6, DETAIL 8, ELLIPSE 9, FOOTER 10, GRAPH 11, GRIDFORM 7, GROUP 12, GROUPBOX 13, HEADER 14, HTMLTABLE 15, LINE 16, OLE 17, OVAL 9, RECTANGLE 18, REPORT 19, ROUNDRECTANGLE 20, SPARSE 21, SUMMARY 22, TABLE 23, TABLEBLOB 24, TABLECOLUMN 25, TEXT 26"},
      {"ModifyStatementKeywords", &ModifyStatementKeywords,
       "CREATE 0, DESTROY 2, TABLE 1"},
      {"BackgroundKeywords", &BackgroundKeywords,
       "BACKGROUND.COLOR 0, BACKGROUND.MODE 1"},
      {"BrushKeywords", &BrushKeywords,
       "BRUSH.COLOR 0, BRUSH.HATCH 1"},
      {"PenKeywords", &PenKeywords,
       "PEN.COLOR 2, PEN.STYLE 0, PEN.WIDTH 1"},
      {"FontKeywords", &FontKeywords,
       "FONT.CHARSET 6, FONT.ESCAPEMENT 9, FONT.FACE 11, FONT.FAMILY 8, FONT.HEIGHT 0, FONT.ITALIC 3, FONT.ORIENTATION 10, FONT.PITCH 7, FONT.STRIKETHROUGH 5, FONT.UNDERLINE 4, FONT.WEIGHT 2, FONT.WIDTH 1"},
      {"BooleanKeywords", &BooleanKeywords,
       "FALSE 0, NO 0, TRUE 1, YES 1"},
      {"DetailBandKeywords", &DetailBandKeywords,
       "COLOR 0, HEIGHT 1, HEIGHT.AUTOSIZE 2, POINTER 3, TEXT 4"},
      {"HeaderBandKeywords", &HeaderBandKeywords,
       "COLOR 0, HEIGHT 2, POINTER 1, TEXT 3"},
      {"FooterBandKeywords", &FooterBandKeywords,
       "COLOR 0, HEIGHT 1, POINTER 2, TEXT 3"},
      {"SummaryBandKeywords", &SummaryBandKeywords,
       "COLOR 0, HEIGHT 1, POINTER 2"},
      {"GroupKeywords", &GroupKeywords,
       "BY 0, HEADER.COLOR 1, HEADER.HEIGHT 2, HEADER.POINTER 3, LEVEL 4, NEWPAGE 5, RESETPAGECOUNT 6, SORT 7, TRAILER.COLOR 8, TRAILER.HEIGHT 9, TRAILER.POINTER 10"},
      {"SparseKeywords", &SparseKeywords,
       "NAMES 0*"},
      {"HtmlTableKeywords", &HtmlTableKeywords,
       "BORDER 0, CELLPADDING 1, CELLSPACING 2, GENERATECSS 3, NOWRAP 4, STYLESHEET 5, WIDTH 6"},
      {"TableKeywords", &TableKeywords,
       "ARGUMENTS 0, COLUMN 1, CROSSTABDATA 2, DATA 3, DATA.STORAGE 4, FILTER 5, LANGUAGE 8, PROCEDURE 6, RETRIEVE 7, RETRIEVE.ASNEEDED 10, SORT 11, SORT.SEQUENCE 12, UNBOUND 9, UPDATE 13, UPDATEKEYINPLACE 15, UPDATEWHERE 14, WORKCOLUMN 16"},
      {"TableColumnKeywords", &TableColumnKeywords,
       "COMPUTE 0, CRITERIA.DIALOG 7, DBNAME 1, ID 2, IDENTITY 3, INITIAL 4, KEY 5, NAME 6, TYPE 8, UPDATE 9, UPDATEWHERECLAUSE 10, VALIDATION 11, VALIDATIONMSG 12, VALUES 13"},
      {"ColumnTypeKeywords", &ColumnTypeKeywords,
       "BLOB 0, CHAR 1, DATE 2, DATETIME 3, DECIMAL 4, LONG 5, NUMBER 6, REAL 7, TIME 8, TIMESTAMP 9, ULONG 10, UNSIGNEDLONG 10"},
      {"ArgumentTypeKeywords", &ArgumentTypeKeywords,
       "DATE 0, DATELIST 5, DATETIME 1, DATETIMELIST 6, NUMBER 2, NUMBERLIST 7, STRING 3, STRINGLIST 8, TIME 4, TIMELIST 9"},
      {"CrosstabKeywords", &CrosstabKeywords,
       "BAND 0*, COLUMNS 1, CROSSTABONLY 2*, ROWS 3, SOURCENAMES 5*, VALUES 4"},
      {"BitmapKeywords", &BitmapKeywords,
       "ATTRIBUTES 0, BAND 7, BORDER 2, FILENAME 4, HEIGHT 5, HIDESNAKED 18*, INVERT 6, MOVEABLE 15, NAME 3, PAGE 20, POINTER 1, RESIZEABLE 14, ROTATION 19, SLIDELEFT 16, SLIDEUP 17, STRETCH 8*, TAG 9, TRANSPARENTCOLOR 21, TYPE 10, VISIBLE 22, WIDTH 11, X 12, Y 13"},
      {"ButtonKeywords", &ButtonKeywords,
       "ACTION 1, ATTRIBUTES 2, BAND 15, BORDER 0, COLOR 4, DEFAULTPICTURE 6, FILENAME 7, HEIGHT 10, HIDESNAKED 11*, HTEXTALIGN 12, MOVEABLE 13, NAME 3, PAGE 14, POINTER 5, RESIZEABLE 16, ROTATION 17, SLIDELEFT 22, SLIDEUP 23, SUPPRESSEVENTPROCESSING 24, TAG 18, TEXT 19, TRANSPARENTCOLOR 20, TYPE 21, VISIBLE 25, VTEXTALIGN 26, WIDTH 27, X 8, Y 9"},
      {"ComputeKeywords", &ComputeKeywords,
       "ACCENT 15*, ALIGNMENT 13, ATTRIBUTES 0, BAND 14, BORDER 15, COLOR 2, COLTYPE 3, CROSSTAB.REPEAT 24*, EXPRESSION 1, FORMAT 12, HEIGHT 8, HEIGHT.AUTOSIZE 9, HIDESNAKED 23*, LINEREMOVE 25, MOVEABLE 18, MULTILINE 26, NAME 4, POINTER 5, RESIZEABLE 19, SLIDELEFT 20, SLIDEUP 21, TAG 16, TYPE 17, VISIBLE 22, WIDTH 10, WIDTH.AUTOSIZE 11, X 6, Y 7"},
      {"EllipseKeywords", &EllipseKeywords,
       "ATTRIBUTES 0, BAND 6, HEIGHT 3, HIDESNAKED 14*, MOVEABLE 11, NAME 4, POINTER 5, RESIZEABLE 10, SLIDELEFT 12, SLIDEUP 13, TAG 7, TYPE 8, VISIBLE 15, WIDTH 9, X 1, Y 2"},
      {"RectangleKeywords", &RectangleKeywords,
       "ATTRIBUTES 0, BAND 3, HEIGHT 8, HIDESNAKED 14*, MOVEABLE 11, NAME 1, POINTER 2, RESIZEABLE 10, SLIDELEFT 12, SLIDEUP 13, TAG 4, TYPE 5, VISIBLE 15, WIDTH 9, X 6, Y 7"},
      {"RoundRectangleKeywords", &RoundRectangleKeywords,
       "ATTRIBUTES 0, BAND 3, ELLIPSEHEIGHT 12, ELLIPSEWIDTH 13, HEIGHT 10, HIDESNAKED 16*, MOVEABLE 7, NAME 1, POINTER 2, RESIZEABLE 6, SLIDELEFT 14, SLIDEUP 15, TAG 4, TYPE 5, VISIBLE 17, WIDTH 11, X 8, Y 9"},
      {"LineKeywords", &LineKeywords,
       "ATTRIBUTES 0, BAND 3, HIDESNAKED 14*, MOVEABLE 11, NAME 1, POINTER 2, RESIZEABLE 10, SLIDELEFT 12, SLIDEUP 13, TAG 4, TYPE 5, VISIBLE 15, X1 6, X2 8, Y1 7, Y2 9"},
      {"TextKeywords", &TextKeywords,
       "ACCENT 3*, ALIGNMENT 2, ATTRIBUTES 0, BAND 11, BORDER 3, COLOR 1, HEIGHT 8, HEIGHT.AUTOSIZE 9, HIDESNAKED 19*, MOVEABLE 13, NAME 4, POINTER 5, RESIZEABLE 12, SLIDELEFT 17, SLIDEUP 18, TAG 14, TEXT 16, TYPE 15, VISIBLE 20, WIDTH 10, X 6, Y 7"},
      {"GroupBoxKeywords", &GroupBoxKeywords,
       "ATTRIBUTES 1, BAND 10, BORDER 0, COLOR 3, HEIGHT 7, HIDESNAKED 8*, MOVEABLE 13, NAME 2, POINTER 4, RESIZEABLE 11, RIGHTTOLEFT 12, SLIDELEFT 18, SLIDEUP 19, TAG 15, TEXT 16, TYPE 17, VISIBLE 20, WIDTH 9, X 5, Y 6"},
      {"TableBlobKeywords", &TableBlobKeywords,
       "ATTRIBUTES 0, BAND 10, BORDER 1, CLIENTNAME 3, HEIGHT 5, HIDESNAKED 21*, ID 6, KEYCLAUSE 4, MOVEABLE 18, NAME 7, OLECLASS 9, POINTER 8, RESIZEABLE 17, SLIDELEFT 19, SLIDEUP 20, TABLE 11, TAG 12, TEMPLATE 2, TYPE 13, VISIBLE 22, WIDTH 14, X 15, Y 16"},
      {"NestedReportKeywords", &NestedReportKeywords,
       "ATTRIBUTES 0, BAND 3, BORDER 20, CRITERIA 14, DATAOBJECT 15, HEIGHT 8, HEIGHT.AUTOSIZE 9, HIDESNAKED 16*, MOVEABLE 12, NAME 1, NEST_ARGUMENTS 19, NEWPAGE 21, POINTER 2, RESIZEABLE 11, SLIDELEFT 17, SLIDEUP 18, TAG 4, TRAIL_FOOTER 22, TYPE 5, VISIBLE 13, WIDTH 10, X 6, Y 7"},
      {"OleKeywords", &OleKeywords,
       "ACTIVATION 19*, ATTRIBUTES 0, BAND 3, BINARYINDEX 18, BORDER 9, CLIENTNAME 25, CONTENTSALLOWED 21, DISPLAYTYPE 20, GROUPBY 23, HEIGHT 7, HIDESNAKED 17*, LINKUPDATEOPTIONS 22, MOVEABLE 12, NAME 1, POINTER 2, RANGE 10, RESIZEABLE 11, SIZETODISPLAY 15, SLIDELEFT 14, SLIDEUP 16, TAG 4, TARGET 24, TYPE 26, VISIBLE 13, WIDTH 8, X 5, Y 6"},
      {"GraphTextKeywords", &GraphTextKeywords,
       "ALIGNMENT 1, AUTOSIZE 2, BACKCOLOR 0, DISPLAYEXPRESSION 3, FONT.CHARSET 4, FONT.ESCAPEMENT 5, FONT.FACE 6, FONT.FAMILY 7, FONT.HEIGHT 8, FONT.ITALIC 9, FONT.ORIENTATION 10, FONT.PITCH 11, FONT.STRIKETHROUGH 12, FONT.UNDERLINE 13, FONT.WEIGHT 14, FONT.WIDTH 15, FORMAT 16, TEXTCOLOR 17"},
  };
  // Expected and actual entries are both turned into lists of strings and compared as a whole, so
  // a missing, additional, moved or renumbered entry fails, and so does a changed listed flag.
  for (const Listing& listing : listings) {
    std::vector<std::string> expected;
    std::string text = listing.entries;
    // Splits the text at the separators. For "FALSE 0, NO 0, TRUE 1, YES 1", which is 28
    // characters long, the first entry ends at 7 and the next starts at 9. After the last entry
    // find returns npos, min turns that into 28, and at becomes 30, which ends the loop.
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = std::min(text.find(", ", at), text.size());
      expected.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    std::vector<std::string> actual;
    for (uint16_t i = 0; i < listing.table->count; ++i) {
      const KeywordEntry& entry = listing.table->entries[i];
      // Writes the entry in the same form as the listings: NAMES with id 0 and no listed flag
      // becomes "NAMES 0*".
      actual.push_back(std::string(entry.keyword) + " " + std::to_string(entry.id) + (entry.listed ? "" : "*"));
    }
    // EXPECT instead of ASSERT lets the remaining tables be compared after one has failed.
    EXPECT_EQ(actual, expected) << listing.name;
  }
}

// Takes the words from the tables themselves, so a new entry is covered without touching this
// test. An entry that is present but cannot be reached by the search fails here. Synonyms need no
// special case, because both entries carry the shared id.
TEST(KeywordTables, EveryKeywordIsFoundWithItsOwnIdInAnyCase) {
  for (const NamedTable& named : allTables()) {
    const KeywordTable& table = *named.table;
    for (uint16_t i = 0; i < table.count; ++i) {
      const KeywordEntry& entry = table.entries[i];
      const std::string word = entry.keyword;
      // The comparison is with entry.id and not with i, since ids do not follow the table order:
      // in PenKeywords the first entry, PEN.COLOR, has id 2.
      EXPECT_EQ(find(table, word), entry.id) << named.name << " " << word;
      EXPECT_EQ(find(table, lowered(word)), entry.id) << named.name << " " << lowered(word);
      EXPECT_EQ(find(table, mixed(word)), entry.id) << named.name << " " << mixed(word);
    }
  }
}

// Searched words may come in any case, but the stored spelling is fixed to capitals, digits, dot
// and underscore. A small letter, blank or hyphen in a table fails here.
TEST(KeywordTables, KeywordsAreUpperCaseInTheKeywordAlphabet) {
  for (const NamedTable& named : allTables()) {
    for (uint16_t i = 0; i < named.table->count; ++i) {
      for (const char* c = named.table->entries[i].keyword; *c; ++c) {
        // Plain range comparisons keep the check independent of the locale, which std::isupper
        // would not be.
        const bool allowed = (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '.' || *c == '_';
        EXPECT_TRUE(allowed) << named.name << " " << named.table->entries[i].keyword;
      }
    }
  }
}

// Works in both directions: an id in the synonym set must be used by exactly two entries, and any
// other id by exactly one. An accidental duplicate fails, and so does a synonym pair that has lost
// one of its words.
TEST(KeywordTables, IdsAreUniqueExceptForSynonyms) {
  // The keys are table name, slash and id. "StatementKeywords/9" stands for ELLIPSE and OVAL,
  // "ColumnTypeKeywords/10" for ULONG and UNSIGNEDLONG. Renumbering such a pair means changing its
  // key here too.
  const std::set<std::string> synonyms = {"StatementKeywords/9",  "ColumnKeywords/12", "ComputeKeywords/15",
                                          "TextKeywords/3",       "ColumnTypeKeywords/10",
                                          "BooleanKeywords/0",    "BooleanKeywords/1"};
  for (const NamedTable& named : allTables()) {
    // Counts entries per id. An id that no entry uses never enters the map, so gaps in the
    // numbering go unnoticed here; the id tests of the three long tables look for those.
    std::map<int16_t, int> uses;
    for (uint16_t i = 0; i < named.table->count; ++i) ++uses[named.table->entries[i].id];
    for (const auto& [id, count] : uses) {
      const bool synonym = synonyms.count(std::string(named.name) + "/" + std::to_string(id)) > 0;
      EXPECT_EQ(count, synonym ? 2 : 1) << named.name << " id " << id;
    }
  }
}

// The first pairs are compared with their constants, the others with each other. Equality alone
// would also hold if both words were unknown and gave -1, so the numbers need to be fixed
// somewhere as well.
TEST(KeywordTables, SynonymsResolveToOneId) {
  EXPECT_EQ(find(StatementKeywords, "oval"), KW_STMT_ELLIPSE);
  EXPECT_EQ(find(StatementKeywords, "ellipse"), KW_STMT_ELLIPSE);
  EXPECT_EQ(find(ColumnTypeKeywords, "unsignedlong"), KW_COLTYPE_ULONG);
  EXPECT_EQ(find(ColumnTypeKeywords, "ulong"), KW_COLTYPE_ULONG);
  EXPECT_EQ(find(BooleanKeywords, "no"), find(BooleanKeywords, "false"));
  EXPECT_EQ(find(BooleanKeywords, "yes"), find(BooleanKeywords, "true"));
  // Fixes the actual values, which the two comparisons above leave open: yes is 1 and no is 0.
  EXPECT_EQ(find(BooleanKeywords, "yes"), 1);
  EXPECT_EQ(find(BooleanKeywords, "no"), 0);
  EXPECT_EQ(find(ColumnKeywords, "accent"), find(ColumnKeywords, "border"));
  EXPECT_EQ(find(ComputeKeywords, "accent"), find(ComputeKeywords, "border"));
  EXPECT_EQ(find(TextKeywords, "accent"), find(TextKeywords, "border"));
}

// The search takes a word as it is: it does not trim blanks, strip quotes or accept a beginning of
// a keyword. Cleaning up the text is left to the caller.
TEST(KeywordTables, WordsThatAreNoKeywordsGiveMinusOne) {
  EXPECT_EQ(find(StatementKeywords, "Header"), find(StatementKeywords, "HEADER"));
  EXPECT_EQ(find(StatementKeywords, "header"), KW_STMT_HEADER);
  // Mostly near misses of real keywords: a shorter and a longer form of HEADER, blanks and tabs at
  // the edges, quotes, a trailing dot, and a byte above 127. In "\xC4text" the hex escape ends
  // before the t because t is no hex digit; a letter from a to f in that place would be read into
  // the escape.
  const char* strangers[] = {"head", "headers", "", "header ", " header", "\"header\"", "'text'", "a", "zzzz",
                             "group box", "text\t", "\xC4text", "HEADER.", "_", "0"};
  // The brackets in the message make leading and trailing blanks of the failing word visible.
  for (const char* word : strangers) EXPECT_EQ(find(StatementKeywords, word), -1) << "[" << word << "]";
  // Far longer than any keyword, and with the same first letter as the X entry of tables such as
  // BitmapKeywords, so a comparison that stopped at the end of the keyword would report a match.
  const std::string longWord(5000, 'X');
  for (const NamedTable& named : allTables()) EXPECT_EQ(find(*named.table, longWord), -1) << named.name;
  // The word is in the table, but a count of zero means that no entry may be considered.
  EXPECT_EQ(findKeyword("header", StatementKeywords.entries, 0), -1);
}

// Picks words that stand next to each other or begin alike, where a search that is off by one
// entry or accepts a prefix would return the wrong id.
TEST(KeywordTables, NeighbouringWordsFindTheirOwnEntries) {
  EXPECT_EQ(find(ButtonKeywords, "type"), KW_BUTTON_TYPE);
  EXPECT_EQ(find(ButtonKeywords, "transparentcolor"), KW_BUTTON_TRANSPARENTCOLOR);
  // The ids are fixed as numbers too, because the constants and the table could otherwise shift
  // together unnoticed. They run against the table order: TRANSPARENTCOLOR stands before TYPE and
  // has the lower id here, while TEXT before them has 19.
  EXPECT_EQ(KW_BUTTON_TYPE, 21);
  EXPECT_EQ(KW_BUTTON_TRANSPARENTCOLOR, 20);
  // HEIGHT is a complete prefix of HEIGHT.AUTOSIZE, and both are keywords of their own.
  EXPECT_EQ(find(ColumnKeywords, "height"), KW_COLUMN_HEIGHT);
  EXPECT_EQ(find(ColumnKeywords, "height.autosize"), KW_COLUMN_HEIGHT_AUTOSIZE);
  EXPECT_EQ(find(ReportLevelKeywords, "horizontalscrollmaximum2"), KW_REPORT_HORIZONTALSCROLLMAXIMUM2);
  // "print" begins words such as PRINTER and PRINT.PREVIEW.ZOOM but is no entry itself, so it must
  // not match either of them.
  EXPECT_EQ(find(ReportLevelKeywords, "print"), -1);
  EXPECT_EQ(find(ReportLevelKeywords, "printer"), KW_REPORT_PRINTER);
}

// Letters compare as if they were small. That matters for the underscore, whose code 95 lies
// between Z (90) and a (97): it sorts before the letters here, but folding to capitals would put
// it after them. The resulting order is dot, digits, underscore, letters, then bytes above 127.
TEST(KeywordComparison, FoldsOnlyAsciiLettersAndOrdersOtherBytesByValue) {
  EXPECT_EQ(keywordCompare("Font.Face", "FONT.FACE"), 0);
  EXPECT_LT(keywordCompare("A_B", "AAB"), 0);   // "_" before the letters
  EXPECT_LT(keywordCompare("A.B", "A_B"), 0);   // "." before "_"
  EXPECT_LT(keywordCompare("A9", "A_"), 0);     // digits before "_"
  EXPECT_LT(keywordCompare("ROW", "ROW.RESIZE"), 0);  // a prefix first
  // The two bytes differ by 32, just like an ASCII capital and its small letter, so folding by
  // that distance without a range check would make them equal.
  EXPECT_NE(keywordCompare("\xC4", "\xE4"), 0);  // no folding above 127
  // As an unsigned byte 0xC4 is 196 and sorts after every letter; as a signed char it would be -60
  // and sort first.
  EXPECT_GT(keywordCompare("\xC4", "Z"), 0);     // unsigned bytes
}

// The ids of the long tables are those Describe and Modify switch on.
TEST(KeywordTables, ReportLevelIdsRunFromZeroTo157WithoutFiftyEightToSeventyFour) {
  // A set drops repeated ids, so this test is about which ids exist. That none is used twice is
  // checked in IdsAreUniqueExceptForSynonyms.
  std::set<int16_t> ids;
  for (uint16_t i = 0; i < ReportLevelKeywords.count; ++i) ids.insert(ReportLevelKeywords.entries[i].id);
  std::set<int16_t> expected;
  // Builds 0 to 157 without the 17 ids from 58 to 74, which leaves 141.
  for (int16_t id = 0; id <= 157; ++id)
    if (id < 58 || id > 74) expected.insert(id);
  EXPECT_EQ(ids, expected);
  // Equal sets would not reveal two words that had swapped their ids, so a few words are tied to
  // their numbers.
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
  // A multiset keeps repeats, so count tells how many entries carry an id.
  std::multiset<int16_t> ids;
  for (uint16_t i = 0; i < ColumnKeywords.count; ++i) ids.insert(ColumnKeywords.entries[i].id);
  // The one id with two entries is 12, for ACCENT and BORDER; a gap would show up as a count of 0.
  for (int16_t id = 0; id <= 115; ++id) EXPECT_EQ(ids.count(id), id == 12 ? 2u : 1u) << id;
  EXPECT_EQ(find(ColumnKeywords, "border"), 12);
  EXPECT_EQ(find(ColumnKeywords, "id"), 3);
  EXPECT_EQ(find(ColumnKeywords, "edit.style"), 66);
  EXPECT_EQ(find(ColumnKeywords, "visible"), 96);
  EXPECT_EQ(find(ColumnKeywords, "coltype"), 115);
  EXPECT_EQ(find(ColumnKeywords, "radiobuttons.3d"), 75);
}

TEST(KeywordTables, GraphIdsFollowTheAxisOrder) {
  std::set<int16_t> ids;
  for (uint16_t i = 0; i < GraphKeywords.count; ++i) ids.insert(GraphKeywords.entries[i].id);
  // Together the three checks prove that there are no gaps: 105 different integers with the
  // smallest 0 and the largest 104 must be all of 0 to 104.
  EXPECT_EQ(ids.size(), 105u);
  EXPECT_EQ(*ids.begin(), 0);
  EXPECT_EQ(*ids.rbegin(), 104);
  // Axis words sit at 26, 51 and 78 plus their place in the axis record,
  // which is not their alphabetical place.
  EXPECT_EQ(find(GraphKeywords, "category.label"), 55);
  // Place 22 on the values axis: 78 + 22 = 100. In the same way category.label above has place 4:
  // 51 + 4 = 55.
  EXPECT_EQ(find(GraphKeywords, "values.shadebackedge"), 100);
  EXPECT_EQ(find(GraphKeywords, "series.autoscale"), 26);
  EXPECT_EQ(find(GraphKeywords, "series.minimumvalue"), 35);
  // Comes directly after series.minimumvalue, 26 + 10 against 26 + 9, although it would stand
  // before it in the alphabet.
  EXPECT_EQ(find(GraphKeywords, "series.maxvaldatetime"), 36);
  // Sort has place 23 on both axes that know it: 26 + 23 = 49 for series and 51 + 23 = 74 for
  // category. The values axis has no such word, hence the -1 below.
  EXPECT_EQ(find(GraphKeywords, "series.sort"), 49);
  EXPECT_EQ(find(GraphKeywords, "category.sort"), 74);
  EXPECT_EQ(find(GraphKeywords, "values.sort"), -1);
  EXPECT_EQ(find(GraphKeywords, "hidesnaked"), 104);
}

// Returns the words in table order and in their stored capitals. The callers compare whole
// vectors, so their expected lists must follow that order.
std::vector<std::string> unlisted(const KeywordTable& table) {
  std::vector<std::string> words;
  for (uint16_t i = 0; i < table.count; ++i)
    if (!table.entries[i].listed) words.push_back(table.entries[i].keyword);
  return words;
}

TEST(KeywordTables, ListedFlagsHideWhatDescribeDoesNotList) {
  using Words = std::vector<std::string>;
  // The flag affects listing and not searching: GRID.COLOR is unlisted, yet the search finds it
  // with id 47. Comparing the complete list also catches a word that has become unlisted by
  // mistake.
  EXPECT_EQ(unlisted(ReportLevelKeywords),
            (Words{"CROSSTAB.DYNAMIC", "CROSSTAB.IGNORENEW", "GRID.COLOR", "QUERYCLEAR", "TABLE.LANGUAGE"}));
  EXPECT_EQ(unlisted(ColumnKeywords), (Words{"ACCENT", "CROSSTAB.REPEAT", "HIDESNAKED"}));
  EXPECT_EQ(unlisted(GraphKeywords), (Words{"HIDESNAKED"}));
  EXPECT_EQ(unlisted(ComputeKeywords), (Words{"ACCENT", "CROSSTAB.REPEAT", "HIDESNAKED"}));
  EXPECT_EQ(unlisted(BitmapKeywords), (Words{"HIDESNAKED", "STRETCH"}));
  EXPECT_EQ(unlisted(OleKeywords), (Words{"ACTIVATION", "HIDESNAKED"}));
  EXPECT_EQ(unlisted(SparseKeywords), (Words{"NAMES"}));

  // The opposite view for the crosstab table: of its six entries BAND, CROSSTABONLY and
  // SOURCENAMES drop out, and the three listed ones remain in table order.
  Words crosstabListed;
  for (uint16_t i = 0; i < CrosstabKeywords.count; ++i)
    if (CrosstabKeywords.entries[i].listed) crosstabListed.push_back(lowered(CrosstabKeywords.entries[i].keyword));
  EXPECT_EQ(crosstabListed, (Words{"columns", "rows", "values"}));
}

}  // namespace
