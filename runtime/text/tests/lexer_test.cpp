// The lexer: source texts against the token sequences they must give (kinds
// and texts), positions for error messages, the pending-token protocol, the
// rest of the text, and token reference counts.
#include <string>
#include <vector>

#include "runtime/tests/pool_fixture.h"
#include "runtime/text/lexer.h"

namespace {

struct Expected {
  int16_t kind;
  std::string text;
  bool operator==(const Expected&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Expected& token) {
  return out << "{" << token.kind << ", \"" << token.text << "\"}";
}

using Tokens = std::vector<Expected>;
const Expected END{LEX_END, ""};

struct Case {
  const char* text;
  Tokens expected;
};

class LexerTest : public PoolTest {
 protected:
  TokenStream* open(const char* text) {
    ts = shLexCreate(heap, tag, text);
    return ts;
  }
  void TearDown() override {
    shLexDestroy(ts);
    ts = nullptr;
    PoolTest::TearDown();
  }

  // The kind of the pending token, scanning one when none is pending.
  int16_t pendingKind() {
    Token* probe = shLexNextToken(ts, LEX_END);
    if (probe != nullptr) shLexPushBack(ts, probe, LEX_END);
    return ts->pending[ts->pendingIndex].kind;
  }

  // Takes the pending token, whatever its kind.
  Expected take() {
    const int16_t kind = pendingKind();
    Token* token = shLexNextToken(ts, kind);
    Expected got{kind, token->text()};
    shLexRelease(ts, token);
    return got;
  }

  // Every token up to and including the end or the first error.
  Tokens tokens(const char* text, uint16_t dateSwitch = 1) {
    open(text);
    ts->dateSwitch = dateSwitch;
    Tokens got;
    for (int guard = 0; guard < 100; ++guard) {
      got.push_back(take());
      if (got.back().kind == LEX_END || got.back().kind == LEX_ERROR) break;
    }
    return got;
  }

  // Each case in a heap of its own.
  void checkCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      TearDown();
      SetUp();
      EXPECT_EQ(tokens(c.text), c.expected) << "source: " << c.text;
    }
  }

  TokenStream* ts = nullptr;
};

TEST_F(LexerTest, WordsDotsAndNumbers) {
  const std::vector<Case> cases = {
      {"a.b.c", {{LEX_WORD, "a.b.c"}, END}},
      {"a. b", {{LEX_WORD, "a"}, {LEX_DOT, "."}, {LEX_WORD, "b"}, END}},
      {"t.1", {{LEX_WORD, "t.1"}, END}},
      {"abc$#_1 caf\xE9", {{LEX_WORD, "abc$#_1"}, {LEX_WORD, "caf\xE9"}, END}},
      {"_name", {{LEX_OPERATOR, "_"}, {LEX_WORD, "name"}, END}},
      {"42 .5 12. 3.25", {{LEX_INTEGER, "42"}, {LEX_REAL, ".5"}, {LEX_REAL, "12."}, {LEX_REAL, "3.25"}, END}},
      {"1e5 1.5E-3 2e+7", {{LEX_REAL, "1e5"}, {LEX_REAL, "1.5E-3"}, {LEX_REAL, "2e+7"}, END}},
      {"1e", {{LEX_ERROR, "1e"}}},
      {"2e+x", {{LEX_ERROR, "2e+"}}},
      {"2nd", {{LEX_INTEGER, "2"}, {LEX_WORD, "nd"}, END}},
  };
  checkCases(cases);
}

TEST_F(LexerTest, OperatorsAndPunctuation) {
  const std::vector<Case> cases = {
      {"a<=b", {{LEX_WORD, "a"}, {LEX_OPERATOR, "<="}, {LEX_WORD, "b"}, END}},
      {"-5", {{LEX_OPERATOR, "-"}, {LEX_INTEGER, "5"}, END}},
      {"x==1", {{LEX_WORD, "x"}, {LEX_OPERATOR, "="}, {LEX_OPERATOR, "="}, {LEX_INTEGER, "1"}, END}},
      {"<>=:#`", {{LEX_OPERATOR, "<>=:#`"}, END}},
      {"f(a, 'b')", {{LEX_WORD, "f"}, {LEX_LPAREN, "("}, {LEX_WORD, "a"}, {LEX_OPERATOR, ","},
                     {LEX_STRING, "b"}, {LEX_RPAREN, ")"}, END}},
      {",,", {{LEX_OPERATOR, ","}, {LEX_OPERATOR, ","}, END}},
      {"{ } : ` .", {{LEX_LBRACE, "{"}, {LEX_RBRACE, "}"}, {LEX_COLON, ":"}, {LEX_BACKQUOTE, "`"},
                      {LEX_DOT, "."}, END}},
      {"*/x", {{LEX_OPERATOR, "*/"}, {LEX_WORD, "x"}, END}},
      {"+//c\n-", {{LEX_OPERATOR, "+"}, {LEX_OPERATOR, "-"}, END}},
      {"", {END}},
  };
  checkCases(cases);
}

TEST_F(LexerTest, DatesAndTimes) {
  const std::vector<Case> cases = {
      {"1997-05-31", {{LEX_DATE, "1997-05-31"}, END}},
      {"1997-05-31 10:20:30.25", {{LEX_DATETIME, "1997-05-31 10:20:30.25"}, END}},
      {"1997-05-31 x", {{LEX_DATE, "1997-05-31"}, {LEX_WORD, "x"}, END}},
      {"10:20:30 9:05:00:5", {{LEX_TIME, "10:20:30"}, {LEX_TIME, "9:05:00:5"}, END}},
      {"10:20", {{LEX_ERROR, "10:20"}}},
      {"1997-5-31", {{LEX_ERROR, "1997-5"}}},
      {"123:45", {{LEX_INTEGER, "123"}, {LEX_COLON, ":"}, {LEX_INTEGER, "45"}, END}},
      {"12-5", {{LEX_INTEGER, "12"}, {LEX_OPERATOR, "-"}, {LEX_INTEGER, "5"}, END}},
  };
  checkCases(cases);
  EXPECT_EQ(tokens("1997-05-31", 0), (Tokens{{LEX_INTEGER, "1997"}, {LEX_OPERATOR, "-"}, {LEX_INTEGER, "05"},
                                           {LEX_OPERATOR, "-"}, {LEX_INTEGER, "31"}, END}));
}

// The check the layers above install sees every date, time and datetime
// token, and only those; a token it refuses scans as an error, and without a
// check every such token stands.
std::vector<Expected> gChecked;
bool refuseFebruaryThirtieth(int16_t kind, const char* text) {
  gChecked.push_back({kind, text});
  return std::string(text) != "1997-02-30";
}

TEST_F(LexerTest, DateTokensGoThroughTheInstalledCheck) {
  const ShLexDateCheck before = shLexSetDateCheck(refuseFebruaryThirtieth);
  gChecked.clear();
  EXPECT_EQ(tokens("12 1997-05-31 10:20:30.25 10:20:30 x"),
            (Tokens{{LEX_INTEGER, "12"}, {LEX_DATETIME, "1997-05-31 10:20:30.25"}, {LEX_TIME, "10:20:30"},
                    {LEX_WORD, "x"}, END}));
  EXPECT_EQ(gChecked, (std::vector<Expected>{{LEX_DATETIME, "1997-05-31 10:20:30.25"}, {LEX_TIME, "10:20:30"}}));
  TearDown();
  SetUp();
  EXPECT_EQ(tokens("1997-02-30"), (Tokens{{LEX_ERROR, "1997-02-30"}}));

  shLexSetDateCheck(nullptr);
  TearDown();
  SetUp();
  EXPECT_EQ(tokens("1997-02-30"), (Tokens{{LEX_DATE, "1997-02-30"}, END}));
  shLexSetDateCheck(before);
}

TEST_F(LexerTest, StringsAndEscapes) {
  const std::vector<Case> cases = {
      {"'a~tb' \"c~nd\"", {{LEX_STRING, "a\tb"}, {LEX_STRING, "c\nd"}, END}},
      {"'it~'s' \"say ~\"hi~\"\"", {{LEX_STRING, "it's"}, {LEX_STRING, "say \"hi\""}, END}},
      {"'~065~h41~HfF~o101~O377'", {{LEX_STRING, "AA\xFF" "A\xFF"}, END}},
      {"'~~~?~\\~a~b~f~r~v'", {{LEX_STRING, "~?\\\a\b\f\r\v"}, END}},
      {"'~q~3'", {{LEX_STRING, "~q~3"}, END}},
      {"'a\"b' \"c'd\"", {{LEX_STRING, "a\"b"}, {LEX_STRING, "c'd"}, END}},
      {"'two\nlines'", {{LEX_STRING, "two\nlines"}, END}},
      {"''", {{LEX_STRING, ""}, END}},
      {"'~256'", {{LEX_ERROR, ""}}},
      {"'x~000'", {{LEX_ERROR, "x"}}},
      {"'~h0g'", {{LEX_ERROR, ""}}},
      {"'~o400'", {{LEX_ERROR, ""}}},
      {"'open", {{LEX_ERROR, "open"}}},
      {"'tilde at end~", {{LEX_ERROR, "tilde at end"}}},
  };
  checkCases(cases);
}

TEST_F(LexerTest, CommentsColumnNumbersAndDirectives) {
  const std::vector<Case> cases = {
      {"a /* one\ntwo */ b // rest\nc", {{LEX_WORD, "a"}, {LEX_WORD, "b"}, {LEX_WORD, "c"}, END}},
      {"/*/ still a comment */x", {{LEX_WORD, "x"}, END}},
      {"/* open", {{LEX_ERROR, ""}}},
      {"x // to the end", {{LEX_WORD, "x"}, END}},
      {"#12 #3x", {{LEX_COLUMN_NUMBER, "12"}, {LEX_COLUMN_NUMBER, "3"}, {LEX_WORD, "x"}, END}},
      {"#include \"shared.inc\"\nx", {{LEX_WORD, "x"}, END}},
      {"#include", {{LEX_ERROR, ""}}},
      {"#define x", {{LEX_ERROR, "define"}}},
      {"#Include x", {{LEX_ERROR, "Include"}}},
  };
  checkCases(cases);
}

// Positions are those of the character after the token; line feeds count
// only between tokens and at the end of line comments.
TEST_F(LexerTest, LinesAndColumnsForMessages) {
  open("ab\n  cd ef");
  EXPECT_EQ(shLexLine(ts), 1);
  EXPECT_EQ(shLexColumn(ts), 1);
  take();
  EXPECT_EQ(shLexColumn(ts), 3);
  take();
  EXPECT_EQ(shLexLine(ts), 2);
  EXPECT_EQ(shLexColumn(ts), 5);
  EXPECT_EQ(shLexSourceName(ts), nullptr);

  shLexDestroy(ts);
  open("/* one\ntwo */ x y");
  take();
  EXPECT_EQ(shLexLine(ts), 1);
  EXPECT_EQ(shLexColumn(ts), 16);

  shLexDestroy(ts);
  open("'a\nb' // c\nd e");
  take();
  EXPECT_EQ(shLexLine(ts), 1);
  take();
  EXPECT_EQ(shLexLine(ts), 2);
  EXPECT_EQ(shLexColumn(ts), 2);

  shLexDestroy(ts);
  open("#include x.inc\ny z");
  take();
  EXPECT_EQ(shLexLine(ts), 1);
  EXPECT_EQ(shLexColumn(ts), 17);
  EXPECT_EQ(ts->sourceLevel, 0);
}

TEST_F(LexerTest, ATokenOfAnotherKindStaysPending) {
  open("name = 5");
  EXPECT_EQ(shLexNextToken(ts, LEX_INTEGER), nullptr);
  EXPECT_EQ(shLexAccept(ts, LEX_OPERATOR), 0);
  Token* name = shLexNextToken(ts, LEX_WORD);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name->text(), "name");
  EXPECT_EQ(name->refCount, 1);
  EXPECT_EQ(shLexAccept(ts, LEX_OPERATOR), 1);
  EXPECT_EQ(shLexAccept(ts, LEX_ANY), 1);
  EXPECT_EQ(shLexAccept(ts, LEX_END), 1);
  EXPECT_EQ(shLexAccept(ts, LEX_END), 1);
  shLexRelease(ts, name);
}

TEST_F(LexerTest, PushBackKeepsFiveTokensAndDropsTheSixth) {
  open("a b c d e f g");
  Token* taken[6];
  for (Token*& token : taken) token = shLexNextToken(ts, LEX_WORD);
  for (int i = 5; i >= 0; --i) shLexPushBack(ts, taken[i], LEX_WORD);
  std::vector<std::string> order;
  for (int i = 0; i < 6; ++i) order.push_back(take().text);
  EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "d", "e", "f", "g"}));
  shLexRelease(ts, taken[0]);
}

TEST_F(LexerTest, RestOfTheTextAfterAFailedRequestStartsAtThePendingToken) {
  open("where  name = 'x' // note");
  shLexAccept(ts, LEX_WORD);
  EXPECT_EQ(shLexNextToken(ts, LEX_INTEGER), nullptr);
  Token* rest = shLexNextToken(ts, LEX_REST);
  ASSERT_NE(rest, nullptr);
  EXPECT_STREQ(rest->text(), "name = 'x' // note");
  shLexRelease(ts, rest);
  EXPECT_EQ(take(), (Expected{LEX_WORD, "name"}));
  EXPECT_EQ(take(), END);
}

// A token whose last reference goes is kept as the lexer's one spare piece
// and serves the next token that fits it; a token still held is never
// reused, and the lexer frees its spare when it goes.
TEST_F(LexerTest, ReleasedTokensServeTheNextTokenThatFits) {
  const uint32_t before = livePieces();
  open("alpha beta gamma a_much_longer_word delta");
  const uint32_t opened = livePieces();
  Token* alpha = shLexNextToken(ts, LEX_WORD);
  EXPECT_EQ(livePieces(), opened + 1);
  ++alpha->refCount;
  shLexRelease(ts, alpha);
  EXPECT_EQ(livePieces(), opened + 1);
  shLexRelease(ts, alpha);
  EXPECT_EQ(livePieces(), opened + 1);
  Token* beta = shLexNextToken(ts, LEX_WORD);
  EXPECT_EQ(beta, alpha);
  EXPECT_STREQ(beta->text(), "beta");
  EXPECT_EQ(beta->refCount, 1);
  Token* gamma = shLexNextToken(ts, LEX_WORD);
  EXPECT_NE(gamma, beta);
  EXPECT_STREQ(beta->text(), "beta");
  shLexRelease(ts, beta);
  shLexRelease(ts, gamma);
  EXPECT_EQ(livePieces(), opened + 1);
  EXPECT_EQ(take(), (Expected{LEX_WORD, "a_much_longer_word"}));
  EXPECT_EQ(take(), (Expected{LEX_WORD, "delta"}));
  EXPECT_EQ(livePieces(), opened + 1);
  EXPECT_EQ(shLexAccept(ts, LEX_END), 1);
  shLexDestroy(ts);
  ts = nullptr;
  EXPECT_EQ(livePieces(), before);
}

TEST_F(LexerTest, LongTokensGrowTheBuffer) {
  const std::string word(70000, 'w');
  const std::string source = "'" + word + "' " + word;
  EXPECT_EQ(tokens(source.c_str()), (Tokens{{LEX_STRING, word}, {LEX_WORD, word}, END}));
}

// The buffer grows in proportion to what it holds, so that a long token is
// scanned in time linear in its length: after a text of a megabyte it has
// room for half as much again, where steps of a fixed size leave it just
// large enough.
TEST_F(LexerTest, TheBufferGrowsInProportionToTheToken) {
  const std::string text(1 << 20, 't');
  const std::string source = "'" + text + "'";
  open(source.c_str());
  EXPECT_EQ(take(), (Expected{LEX_STRING, text}));
  EXPECT_GE(ts->capacity, text.size() + text.size() / 2);
  EXPECT_LE(ts->capacity, 2 * text.size() + 2);
}

// Positions past 16 bits, for lines longer than 65,535 characters.
TEST_F(LexerTest, ColumnsOfVeryLongLinesDoNotWrap) {
  const std::string source = std::string(70000, ' ') + "x y";
  open(source.c_str());
  EXPECT_EQ(take(), (Expected{LEX_WORD, "x"}));
  EXPECT_EQ(shLexLine(ts), 1u);
  EXPECT_EQ(shLexColumn(ts), 70002u);
}

}  // namespace
