// Accepting edited text into a live control: typed and handed-over texts of
// every column type against what is stored or refused and what the person
// is told; the host's replies to GFN_ITEMERROR and GFN_ITEMCHANGED; rows
// replaced while the host hears of a change; required columns; query mode;
// and a host that destroys the control while the message box is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/cursor/current_cell.h"
#include "control/cursor/edit_move.h"
#include "control/edit_text/accept_text.h"
#include "control/edit_text/tests/accept_fixture.h"
#include "control/notify/event_args.h"
#include "control/notify/notify_codes.h"
#include "control/rows/row_delete.h"
#include "control/window/control_messages.h"
#include "data/query/query_mode.h"
#include "data/row_records.h"
#include "data/sharing/data_sharing.h"
#include "data/sharing/share_attach.h"
#include "data/update/update_run.h"
#include "format/locale.h"
#include "model/records/table_record.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"
#include "runtime/text/text_helpers.h"

namespace {

const std::string kFails = " does not pass validation test.";

// The codes of the item notifications among those heard.
std::vector<uint16_t> itemCodes(const std::vector<uint16_t>& codes) {
  std::vector<uint16_t> out;
  for (uint16_t code : codes) {
    if (code == GFN_ITEMCHANGED || code == GFN_ITEMERROR) out.push_back(code);
  }
  return out;
}

}  // namespace

TEST_F(AcceptTextTest, TextsOfEveryTypeAreStoredOrRefusedWithTheirMessage) {
  struct Case {
    int16_t column;
    const char* text;
    int16_t result;
    const char* stored;
    std::string message;  // empty: no box
  };
  const std::string hundred(100, '9');
  const std::string tooLong = hundred + "x";
  const Case cases[] = {
      {kString, "abcdef", 1, "abcdef", ""},
      {kString, "abcdefg", 0, "x", "Item 'abcdefg'" + kFails},
      {kString, "", 1, "", ""},
      {kString, "NuLl!", 1, "<null>", ""},
      {kNilIsNull, "", 1, "<null>", ""},
      {kNumber, "1.5", 1, "1.5", ""},
      {kNumber, "12a", 0, "1", "Item '12a'" + kFails},
      {kNumber, tooLong.c_str(), 0, "1", "Item '" + hundred.substr(0, 80) + "'" + kFails},
      {kDateTime, "1999-12-31 23:59:59", 1, "1999-12-31 23:59:59:000000", ""},
      {kDate, "2024-02-29", 1, "2024-02-29", ""},
      {kDate, "2023-02-29", 0, "<null>", "Item '2023-02-29'" + kFails},
      {kTime, "13:45:10", 1, "13:45:10:000000", ""},
      {kDecimal, "2.345", 1, "2.35", ""},
      {kDecimal, "two", 0, "<null>", "Item 'two'" + kFails},
      {kReal, "2.5", 1, "2.5", ""},
      {kReal, "3.4028234e38", 1, "3.402823e+38", ""},
      {kReal, "1e39", 0, "<null>", "Item '1e39'" + kFails},
      {kReal, "-1e39", 0, "<null>", "Item '-1e39'" + kFails},
      {kLong, "2147483647", 1, "2147483647", ""},
      {kLong, "2147483648", 0, "<null>", "Item '2147483648'" + kFails},
      {kLong, "-2147483649", 0, "<null>", "Item '-2147483649'" + kFails},
      {kLong, "1e3", 1, "1000", ""},
      {kLong, "-12.9", 1, "-12", ""},
      {kUnsigned, "4294967295", 1, "4294967295", ""},
      {kUnsigned, "4294967296", 0, "<null>", "Item '4294967296'" + kFails},
      {kUnsigned, "-5", 0, "<null>", "Item '-5'" + kFails},
      {kUnsigned, " -5", 0, "<null>", "Item ' -5'" + kFails},
      {kUnsigned, "2.5e3", 1, "2500", ""},
      {kRule, "ab", 1, "ab", ""},
      {kRule, "abcd", 0, "a", "too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + " <- \"" + c.text + "\"");
    report();
    person.texts.clear();
    EXPECT_EQ(accept(c.column, c.text), c.result);
    EXPECT_EQ(stored(c.column), c.stored);
    if (c.message.empty()) {
      EXPECT_TRUE(person.texts.empty());
      EXPECT_EQ(record->editMarks & EDITMARK_TEXT_CHANGED, 0) << "a stored text clears the changed mark";
    } else {
      ASSERT_EQ(person.texts.size(), 1u);
      EXPECT_EQ(person.texts[0], c.message);
      EXPECT_EQ(person.captions[0], "Gridform Error");
      EXPECT_EQ(person.styles[0], MB_TASKMODAL | MB_ICONWARNING);
      EXPECT_NE(record->editMarks & EDITMARK_TEXT_CHANGED, 0) << "a refused text is validated again on the next try";
    }
  }
}

TEST_F(AcceptTextTest, TypedTextIsReadInTheColumnsDataForm) {
  struct Case {
    int16_t column;
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {
      {kCoded, "No", "N"},         // display text to data text
      {kCoded, "None", "<null>"},  // the entry whose data is null!
      {kCoded, "Z", "Z"},          // not in the table: kept as typed
      {kString, "null!", "null!"},  // typed, it is a text like any other
      {kString, "", ""},
      {kNilIsNull, "", "<null>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    report();
    EXPECT_EQ(typeAndAccept(c.column, c.typed), 1);
    EXPECT_EQ(stored(c.column), c.stored);
  }
}

TEST_F(AcceptTextTest, TheHostsReplyToItemErrorDecides) {
  struct Case {
    LRESULT reply;
    int16_t result;
    const char* stored;
    size_t boxes;
  };
  const Case cases[] = {{0, 0, "a", 1}, {1, 0, "a", 0}, {2, 1, "abcd", 0}, {3, 1, "a", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    report();
    person.texts.clear();
    int32_t row = 0;
    std::string name;
    std::string text;
    onNotification = [&](HWND, uint16_t code) -> LRESULT {
      if (code != GFN_ITEMERROR) return 0;
      row = gfEventArgInt(record, 1);
      name = gfEventArgText(record, 2);
      text = gfEventArgText(record, 3);
      return c.reply;
    };
    EXPECT_EQ(accept(kRule, "abcd"), c.result);
    EXPECT_EQ(stored(kRule), c.stored);
    EXPECT_EQ(person.texts.size(), c.boxes);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(name, "rule");
    EXPECT_EQ(text, "abcd");
  }
}

TEST_F(AcceptTextTest, TheHostsReplyToItemChangedDecides) {
  struct Case {
    LRESULT reply;
    int16_t result;
    const char* stored;
    std::vector<uint16_t> codes;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {0, 1, "5", {GFN_ITEMCHANGED}, {}},
      {1, 0, "1", {GFN_ITEMCHANGED, GFN_ITEMERROR}, {"Item '5'" + kFails}},
      {2, 1, "1", {GFN_ITEMCHANGED}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    report();
    person.texts.clear();
    std::vector<std::string> texts;
    onNotification = [&](HWND, uint16_t code) -> LRESULT {
      if (code == GFN_ITEMERROR || code == GFN_ITEMCHANGED) texts.emplace_back(gfEventArgText(record, 3));
      return code == GFN_ITEMCHANGED ? c.reply : 0;
    };
    EXPECT_EQ(accept(kNumber, "5"), c.result);
    EXPECT_EQ(stored(kNumber), c.stored);
    EXPECT_EQ(itemCodes(codes()), c.codes);
    EXPECT_EQ(person.texts, c.boxes);
    for (const std::string& text : texts) EXPECT_EQ(text, "5");
    EXPECT_EQ((record->editMarks & EDITMARK_TEXT_CHANGED) != 0, c.result != 1);
  }
}

TEST_F(AcceptTextTest, TheStoredValueTypedAgainChangesNothing) {
  report();
  EXPECT_EQ(accept(kNumber, "1"), 1);
  EXPECT_EQ(accept(kString, "x"), 1);
  EXPECT_TRUE(itemCodes(codes()).empty()) << "no GFN_ITEMCHANGED for an unchanged value";
  EXPECT_EQ(record->editMarks & EDITMARK_TEXT_CHANGED, 0);
}

// A value the host hears of is dropped when the rows change meanwhile; a
// delete the control refuses changes no rows, so the value stays.
TEST_F(AcceptTextTest, RowsReplacedDuringItemChangedDropTheValue) {
  struct Case {
    int32_t deleted;
    int16_t deleteResult;
    const char* stored;
  };
  const Case cases[] = {{1, 1, "<null>"}, {99, -1, "5"}, {-1, -1, "5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deleted);
    report("", "");
    EXPECT_EQ(accept(kNumber, "null!"), 1) << "null stored first";
    int16_t deleteResult = 0;
    onNotification = [&](HWND, uint16_t code) -> LRESULT {
      if (code == GFN_ITEMCHANGED) deleteResult = gfDeleteRow(record, c.deleted);
      return 0;
    };
    EXPECT_EQ(accept(kNumber, "5"), 1);
    EXPECT_EQ(deleteResult, c.deleteResult);
    if (record->table->primary.count > 0) {
      EXPECT_EQ(stored(kNumber), c.stored);
    }
  }
}

TEST_F(AcceptTextTest, ARequiredColumnLeftNullKeepsTheCell) {
  report();
  moveTo(kRequired);
  record->editMarks &= static_cast<uint8_t>(~EDITMARK_TEXT_CHANGED);
  EXPECT_EQ(gfAcceptText(record, nullptr), 0);
  EXPECT_EQ(person.texts, std::vector<std::string>{"Value required for this item."});
  onNotification = [](HWND, uint16_t code) -> LRESULT { return code == GFN_ITEMERROR ? 3 : 0; };
  EXPECT_EQ(gfAcceptText(record, nullptr), 1) << "the host drops the failure: the cell may be left";
  EXPECT_EQ(person.texts.size(), 1u);
  onNotification = nullptr;
  moveTo(kString);
  EXPECT_EQ(gfAcceptText(record, nullptr), 1) << "an optional column may stay untouched";
}

TEST_F(AcceptTextTest, TheControlsCaptionAndQuietModeApply) {
  report();
  record->messageTitle = const_cast<char*>("Orders");
  EXPECT_EQ(accept(kNumber, "x"), 0);
  EXPECT_EQ(person.captions, std::vector<std::string>{"Orders"});
  record->messageTitle = nullptr;
  record->modeFlags |= MODE_NO_MESSAGE_BOXES;
  EXPECT_EQ(accept(kNumber, "y"), 0) << "refused without a box";
  EXPECT_EQ(person.texts.size(), 1u);
}

TEST_F(AcceptTextTest, QueryModeStoresCriteriaWithTheQueryWordsQuoted) {
  struct Case {
    int16_t column;
    const char* text;
    int16_t result;
    const char* stored;
    size_t boxes;
  };
  const Case cases[] = {
      {kString, "LIKE", 1, "'LIKE'", 0},
      {kString, "or", 1, "'or'", 0},
      {kString, "'in'", 1, "'in'", 0},
      {kString, "> b", 1, "> b", 0},
      {kNumber, "abc", 0, "<null>", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    report("", "retrieve=\"select s, n from t\"");
    ASSERT_EQ(gfQueryModeSwap(record, 1), 1);
    person.texts.clear();
    EXPECT_EQ(accept(c.column, c.text), c.result);
    EXPECT_EQ(stored(c.column), c.stored);
    ASSERT_EQ(person.texts.size(), c.boxes);
    if (c.boxes != 0) {
      EXPECT_EQ(person.texts[0], "Specified criteria is invalid.");
    }
  }
}

TEST_F(AcceptTextTest, NothingIsAcceptedReadOnlyOrOnARowBeingDeleted) {
  report();
  record->stateFlags |= STATE_READONLY;
  EXPECT_EQ(accept(kNumber, "7"), 1);
  EXPECT_EQ(stored(kNumber), "1");
  record->stateFlags &= ~STATE_READONLY;
  record->table->primary.rows[0]->status->flags |= ROWFLAG_BEING_REMOVED;
  EXPECT_EQ(accept(kNumber, "7"), 1);
  EXPECT_EQ(stored(kNumber), "1");
}

// The host destroys the control while the person reads the message: the
// message that asked for the acceptance ends with -1 and nothing touches
// the freed record (the sanitizer build watches); called without a catch
// point the acceptance answers 0 instead of unwinding through the caller.
TEST_F(AcceptTextTest, AControlDestroyedWhileTheMessageBoxIsOpenIsNeverTouchedAgain) {
  report();
  moveTo(kNumber);
  edit = CreateWindow("edit", "", WS_CHILD, 0, 0, 28, 20, window, 0, 0, nullptr);
  SetWindowText(edit, "12a");
  record->editWindow = edit;
  record->editMarks |= EDITMARK_TEXT_CHANGED;
  person.whileOpen = [&] { DestroyWindow(window); };
  EXPECT_EQ(SendMessage(window, GFM_ACCEPTTEXT, 0, 0), -1);
  EXPECT_FALSE(IsWindow(window));

  report();
  record->catchBuffer = nullptr;
  person.whileOpen = [&] { DestroyWindow(window); };
  EXPECT_EQ(accept(kNumber, "12a"), 0);
  EXPECT_FALSE(IsWindow(window));
}

// A host that stores another item while it hears GFN_ITEMCHANGED is not
// told of that one: the first notification is still being handled.
TEST_F(AcceptTextTest, NoSecondItemChangedWhileTheHostHandlesTheFirst) {
  report();
  int16_t inner = 0;
  onNotification = [&](HWND, uint16_t code) -> LRESULT {
    if (code != GFN_ITEMCHANGED || inner != 0) return 0;
    record->editMarks |= EDITMARK_TEXT_CHANGED;
    inner = gfAcceptText(record, shStrDup(record->heap, "zz", record->allocTag));
    return 0;
  };
  EXPECT_EQ(accept(kString, "yy"), 1);
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(itemCodes(codes()), std::vector<uint16_t>{GFN_ITEMCHANGED});
  EXPECT_EQ(stored(kString), "yy") << "the outer value is stored after the inner one";
  heard.clear();
  EXPECT_EQ(accept(kString, "ww"), 1);
  EXPECT_EQ(itemCodes(codes()), std::vector<uint16_t>{GFN_ITEMCHANGED}) << "the mark is cleared afterwards";
}

// A move the caller makes although the text was refused leaves that text
// behind: the next cell never takes what was typed for the old one.
TEST_F(AcceptTextTest, TextTypedForACellIsNeverAcceptedIntoTheNextOne) {
  report();
  EXPECT_EQ(typeAndAccept(kString, "abcdefgh"), 0) << "too long for the string column";
  gfEditMoveToCell(record, 0, kNilIsNull - 1);
  EXPECT_EQ(gfAcceptText(record, nullptr), 1);
  EXPECT_EQ(stored(kNilIsNull), "<null>");
  EXPECT_EQ(stored(kString), "x");
}

// A number typed with thousands separators out of their groups of three is
// most likely one of the other locale: it is refused with the validation
// message and stays in the edit, under either locale.
TEST_F(AcceptTextTest, NumbersWithMisplacedThousandsSeparatorsAreRefusedAndKept) {
  struct Case {
    const char* intl;
    int16_t column;
    const char* text;
    const char* stored;  // what the row holds afterwards
    bool refused;
  };
  const char* us = "sDecimal=.\r\nsThousand=,\r\n";
  const char* german = "sDecimal=,\r\nsThousand=.\r\n";
  const Case cases[] = {
      {us, kNumber, "1,234.5", "1234.5", false}, {us, kNumber, "1,5", "1", true},
      {us, kDecimal, "2,75", "<null>", true},    {us, kLong, "12,34", "<null>", true},
      {german, kNumber, "1.234,5", "1234.5", false}, {german, kNumber, "1,5", "1.5", false},
      {german, kNumber, "1.5", "1", true},           {german, kDecimal, "1.00,5", "<null>", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.intl) + c.text);
    TemporarySettingsDirectory settings;
    settings.write("WIN.INI", std::string("[intl]\r\n") + c.intl);
    fmtLoadLocale();
    report();
    person.texts.clear();
    edit = 0;
    EXPECT_EQ(typeAndAccept(c.column, c.text), c.refused ? 0 : 1);
    EXPECT_EQ(stored(c.column), c.stored);
    if (!c.refused) continue;
    EXPECT_EQ(person.texts, std::vector<std::string>{"Item '" + std::string(c.text) + "'" + kFails});
    char kept[32] = "";
    GetWindowText(edit, kept, sizeof kept);
    EXPECT_STREQ(kept, c.text);
    EXPECT_NE(record->editMarks & EDITMARK_TEXT_CHANGED, 0);
  }
  fmtLoadLocale();
}

// Controls sharing one set of rows: an update of the owner first takes the
// text pending in each sharing control; a refused one stops the update
// before it starts, keeping the text and the person's message. A text
// accepted through one control reloads the edit of another control that
// stands on the same cell.
class SharedAcceptTest : public AcceptTextTest {
 protected:
  SharedAcceptTest() {
    owner = report("", "update=\"t\"");
    ownerWindow = window;
    report();
    EXPECT_EQ(shareData(ownerWindow, window), 0);
  }

  ReportObject* owner = nullptr;
  HWND ownerWindow = 0;
};

TEST_F(SharedAcceptTest, ASharingControlsRefusedTextStopsTheOwnersUpdate) {
  typeInto(kRule, "ab");
  EXPECT_EQ(gfShareAcceptAll(owner), 1);
  EXPECT_EQ(text(owner, 0, kRule), "ab") << "the typed text reached the shared rows";
  EXPECT_EQ(record->editMarks & EDITMARK_TEXT_CHANGED, 0);

  typeInto(kRule, "toolong");
  heard.clear();
  EXPECT_EQ(gfUpdate(owner, 0, 0), -1);
  EXPECT_EQ(person.texts, std::vector<std::string>{"too long"});
  EXPECT_EQ(text(owner, 0, kRule), "ab");
  EXPECT_NE(record->editMarks & EDITMARK_TEXT_CHANGED, 0) << "the refused text stays pending";
  for (const Notification& n : heard) {
    EXPECT_NE(n.code, GFN_NEEDTRANSACTION) << "the update never reached its connection";
  }
}

TEST_F(SharedAcceptTest, AnAcceptedTextReloadsTheEditOfAnotherControlOnThatCell) {
  gfSetCurrentCell(owner, 0, kRule - 1, 0);
  HWND ownerEdit = owner->editWindow;
  ASSERT_NE(ownerEdit, 0u);
  SetWindowText(ownerEdit, "zz");
  owner->editMarks |= EDITMARK_TEXT_CHANGED;

  EXPECT_EQ(typeAndAccept(kRule, "ab"), 1);
  char shown[16] = "";
  GetWindowText(ownerEdit, shown, sizeof shown);
  EXPECT_STREQ(shown, "ab");
  EXPECT_EQ(owner->editMarks & EDITMARK_TEXT_CHANGED, 0) << "the old typing no longer counts";

  gfSetCurrentCell(owner, 0, kString - 1, 0);
  SetWindowText(ownerEdit, "zz");
  EXPECT_EQ(typeAndAccept(kRule, "cd"), 1);
  GetWindowText(ownerEdit, shown, sizeof shown);
  EXPECT_STREQ(shown, "zz") << "another cell's edit is left alone";
}

// With repeat-suppressed columns the next row may show or hide its value
// once a row changes: a stored text repaints its row and the next one whole,
// in the control that took it and in the one sharing its rows.
TEST_F(AcceptTextTest, RepeatSuppressedColumnsRepaintTheNextRowToo) {
  const std::string source =
      "gridform(processing=1 units=1)\n"
      "header(height=0)\nsummary(height=0)\nfooter(height=0)\ndetail(height=20)\n"
      "table(column=(type=long name=id dbname=\"t.id\") column=(type=char(10) name=name dbname=\"t.name\"))\n"
      "column(name=id id=1 x=\"0\" y=\"0\" width=\"50\" height=\"20\" tabsequence=10)\n"
      "column(name=name id=2 x=\"60\" y=\"0\" width=\"80\" height=\"20\" tabsequence=20)\n"
      "sparse(names=\"name\")\n"
      "data(1, \"a\", 2, \"a\", 3, \"c\")\n";
  HWND owner = control(compiled(source), WS_CHILD | WS_VISIBLE, 300, 100);
  HWND typing = control(compiled(source), WS_CHILD | WS_VISIBLE, 300, 100);
  ASSERT_EQ(shareData(owner, typing), 0);
  ReportObject* typed = recordOf(typing);
  ASSERT_GT(typed->sparseObjectCount, 0);
  gfSetCurrentCell(typed, 0, 1, 0);
  typed->editMarks |= EDITMARK_TEXT_CHANGED;
  for (HWND window : {owner, typing}) ValidateRect(window, nullptr);
  EXPECT_EQ(gfAcceptText(typed, shStrDup(typed->heap, "b", typed->allocTag)), 1);
  for (HWND window : {owner, typing}) {
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(window, &update, FALSE)) << (window == owner ? "owner" : "typing");
    EXPECT_EQ(update.left, 0) << (window == owner ? "owner" : "typing");
    EXPECT_GE(update.bottom, 40) << "row 1 too";
  }
}
