// Column attributes through Modify and Describe: a table of statements and
// the answers Describe then gives, the switch of edit styles that setting an
// option of another style makes, the radio-button column count, columns that
// no object shows, the current cell that follows visibility and protection,
// the key list, value lists, validation and the spin increment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "composite/code_table.h"
#include "control/edit/edit_slot.h"
#include "format/edit_mask/control/mask_control.h"
#include "format/edit_mask/control/mask_window.h"
#include "format/edit_mask/control/window_forms.h"
#include "format/locale.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "platform/user/windows/window.h"
#include "props/item_names.h"
#include "props/tests/describe_fixture.h"

namespace {

// Applies Modify statements to a small report and checks the result through Describe or directly
// in the records. Each test starts with shown(), directly or through maskedEdit(), which builds
// the report from this source and keeps it in the fixture for column(), modify() and describe().
// An empty result of modify() means that the statement applied; anything else is its error text.
// The source sets the cases up: the table has four columns, but only the first three have a column
// object, bonus starts as a key with three radio-button columns, and dept_id has an initial value.
// The second fixture adds the locale and window classes needed for a real mask edit.
const char* const kColumns =
    "release 6;\r\n"
    "gridform(units=1 processing=0 color=16777215)\r\n"
    "header(height=20)\r\n"
    "detail(height=24)\r\n"
    "summary(height=40)\r\n"
    "table(column=(type=char(20) name=dept_id dbname=\"emp.dept_id\" initial=\"A1\")\r\n"
    "      column=(type=long name=salary dbname=\"emp.salary\")\r\n"
    "      column=(type=decimal(2) name=bonus dbname=\"emp.bonus\" key=yes)\r\n"
    "      column=(type=char(10) name=hidden dbname=\"emp.hidden\"))\r\n"
    "column(band=detail id=1 name=dept_id x=\"10\" y=\"2\" width=\"60\" height=\"16\")\r\n"
    "column(band=detail id=2 name=salary x=\"80\" y=\"2\" width=\"60\" height=\"16\")\r\n"
    "column(band=detail id=3 name=bonus x=\"150\" y=\"2\" width=\"60\" height=\"16\" radiobuttons.columns=3)\r\n"
    "data(\"D1\" 100 1.5 \"h\" \"D2\" 200 2.5 \"i\")\r\n";

// Unsigned, so that bit 31 can be formed without overflowing a signed int. `n` must lie between 0
// and 31.
constexpr uint32_t bit(int n) { return uint32_t{1} << n; }

// The request is kept apart from the statement because a column can be set by number and read by
// name, and because the answer need not repeat the text that was set.
struct Case {
  const char* statement;
  const char* request;
  const char* answer;
};

class ColumnAttributesTest : public DescribeTest {
 protected:
  // The display column array belongs to the fixture, not to the report, so the table must let go
  // of it before the fixture's vector is destroyed.
  void TearDown() override {
    if (report_ != nullptr && report_->table != nullptr) {
      report_->table->displayColumns = nullptr;
      report_->table->displayColumnCount = 0;
    }
    if (window_ != 0) DestroyWindow(window_);
  }

  // The control window is made only for a report that was built. Tests assert that the result is
  // not null before they go on, since the other helpers use the stored report.
  ReportObject* shown() {
    report_ = withRows(kColumns);
    if (report_ != nullptr) window_ = testControlWindow(report_);
    return report_;
  }

  // Tests use the result without a null check, so `name` should be one of the three columns that
  // have an object: dept_id, salary or bonus.
  ColumnObject* column(const char* name) { return objectAs<ColumnObject>(gfPropNamedObject(report_, name)); }

  // The three column objects in display order, the current cell on `row`
  // and display column `current`.
  void showColumns(int32_t row, int16_t current) {
    // The vector is a member because the table keeps only a bare pointer to its elements. Filling
    // it again may move them, so the pointer and counts below are set anew on each call.
    display_ = {&column("dept_id")->head, &column("salary")->head, &column("bonus")->head};
    TableRecord* table = report_->table;
    table->displayColumns = display_.data();
    table->displayColumnCount = static_cast<int16_t>(display_.size());
    table->currentCellColumnCount = table->displayColumnCount;
    table->currentRow = row;
    // Counts from 0 in display order: 0 is dept_id, 1 is salary and 2 is bonus. A value of -1
    // stands for no current cell.
    table->currentColumn = current;
  }

  std::string modify(const std::string& text) { return modifyError(report_, text); }
  ReportObject* report() const { return report_; }
  std::string describe(const std::string& request) { return describeAnswer(report_, request); }

  // Each statement applies and Describe then gives its answer.
  void expectReadBack(const std::vector<Case>& cases) {
    // The cases run in order on one report, so each statement meets what the earlier ones left
    // behind. The EXPECT checks let the remaining cases run after a failure.
    for (const Case& item : cases) {
      EXPECT_EQ(modify(item.statement), "") << item.statement;
      EXPECT_EQ(describe(item.request), item.answer) << item.statement;
    }
  }

 private:
  ReportObject* report_ = nullptr;
  HWND window_ = 0;
  std::vector<ObjectRecord*> display_;
};

TEST_F(ColumnAttributesTest, SettingsReadBack) {
  ASSERT_NE(shown(), nullptr);
  // Several answers differ from what was set. The accelerator 'quick' comes back as its first
  // letter, Upper and Dept_Name come back in lower case, and ~t becomes a real tab. The last
  // entries address the column without an object, by name and by number.
  const std::vector<Case> cases = {
      {"dept_id.x=12", "dept_id.x", "12"},
      {"dept_id.color=255", "dept_id.color", "255"},
      {"salary.format='#,##0'", "salary.format", "#,##0"},
      {"dept_id.tag='first'", "dept_id.tag", "first"},
      {"dept_id.accelerator='quick'", "dept_id.accelerator", "q"},
      {"dept_id.tabsequence=20", "dept_id.tabsequence", "20"},
      {"salary.tabsequence=0", "salary.tabsequence", "0"},
      {"dept_id.protect=1", "dept_id.protect", "1"},
      {"dept_id.moveable=1", "dept_id.moveable", "1"},
      {"dept_id.slideup=allabove", "dept_id.slideup", "allabove"},
      {"dept_id.criteria.required=yes", "dept_id.criteria.required", "yes"},
      {"dept_id.bitmapname=yes", "dept_id.bitmapname", "yes"},
      {"dept_id.font.height=12", "dept_id.font.height", "12"},
      {"dept_id.background.color=5", "dept_id.background.color", "5"},
      {"dept_id.edit.name='e1'", "dept_id.edit.name", "e1"},
      {"dept_id.edit.limit=10", "dept_id.edit.limit", "10"},
      {"dept_id.edit.case=Upper", "dept_id.edit.case", "upper"},
      {"dept_id.edit.password=yes", "dept_id.edit.password", "yes"},
      {"dept_id.edit.format='@@@'", "dept_id.edit.format", "@@@"},
      {"dept_id.edit.imemode=2", "dept_id.edit.imemode", "2"},
      {"salary.checkbox.on='Y'", "salary.checkbox.on", "Y"},
      {"salary.checkbox.text='Paid'", "salary.checkbox.text", "Paid"},
      {"salary.checkbox.scale=yes", "salary.checkbox.scale", "yes"},
      {"bonus.ddgf.name='DeptList'", "bonus.ddgf.name", "DeptList"},
      {"bonus.ddgf.displaycolumn=Dept_Name", "bonus.ddgf.displaycolumn", "dept_name"},
      {"bonus.ddgf.lines=5", "bonus.ddgf.lines", "5"},
      {"bonus.ddgf.percentwidth=120", "bonus.ddgf.percentwidth", "120"},
      {"bonus.ddgf.case=lower", "bonus.ddgf.case", "lower"},
      {"dept_id.dbname='emp.dept'", "dept_id.dbname", "emp.dept"},
      {"dept_id.initial='B2'", "dept_id.initial", "B2"},
      {"dept_id.update=no", "dept_id.update", "no"},
      {"dept_id.identity=yes", "dept_id.identity", "yes"},
      {"dept_id.updatewhereclause=no", "dept_id.updatewhereclause", "no"},
      {"dept_id.validation='len(dept_id) > 1'", "dept_id.validation", "len(dept_id) > 1"},
      {"dept_id.validationmsg='Too short'", "dept_id.validationmsg", "Too short"},
      {"dept_id.values='Alpha~t1/Beta~t2'", "dept_id.values", "Alpha\t1/Beta\t2"},
      {"hidden.dbname='x.y'", "hidden.dbname", "x.y"},
      {"#4.initial='z'", "#4.initial", "z"},
      {"#4.criteria.dialog=yes", "hidden.criteria.dialog", "yes"},
  };
  expectReadBack(cases);
  // These facts come from the report source and not from a statement above. A column can be
  // addressed by name or by number here too.
  EXPECT_EQ(describe("dept_id.type"), "column");
  EXPECT_EQ(describe("salary.id"), "2");
  EXPECT_EQ(describe("dept_id.name"), "dept_id");
  EXPECT_EQ(describe("dept_id.coltype"), "char(20)");
  EXPECT_EQ(describe("#3.coltype"), "decimal(2)");
  EXPECT_EQ(describe("#2.coltype"), "long");
}

TEST_F(ColumnAttributesTest, ReadOnlyAndMalformedStatementsFail) {
  ASSERT_NE(shown(), nullptr);
  // The list mixes attributes that cannot be set, such as the name and the column type, with
  // values that do not fit, such as edit.case=sideways, and an attribute that does not exist. Only
  // the presence of an error is checked, not its wording.
  for (const char* statement :
       {"dept_id.name='x'", "dept_id.type='x'", "dept_id.id=3", "dept_id.edit.style='ddlb'", "dept_id.coltype='x'",
        "dept_id.compute='1'", "dept_id.row_in_detail=1", "dept_id.attributes='x'", "dept_id.edit.case=sideways",
        "dept_id.visible=maybe", "dept_id.nothing=1", "dept_id.validationmsg=1"}) {
    EXPECT_NE(modify(statement), "") << statement;
  }
  // The answer "!" marks an item that Describe refuses, in contrast to "?" for an attribute that
  // has no value.
  EXPECT_EQ(describe("dept_id.row_in_detail"), "!");
  EXPECT_EQ(describe("dept_id.width.autosize"), "!");
}

TEST_F(ColumnAttributesTest, AnOptionOfAnotherStyleSwitchesTheStyleAndClearsItsOptions) {
  ASSERT_NE(shown(), nullptr);
  ColumnObject* dept = column("dept_id");
  ASSERT_EQ(modify("dept_id.edit.format='@@@' dept_id.edit.password=yes"), "");
  // The limit does not belong to one style alone: setting it under the ddlb name stores 10 but
  // leaves the style at edit.
  EXPECT_EQ(modify("dept_id.ddlb.limit=10"), "");
  EXPECT_EQ(describe("dept_id.edit.style"), "edit");
  EXPECT_EQ(describe("dept_id.ddlb.limit"), "10");

  // The sorted option does belong to the drop-down list, so this statement switches the style. The
  // stored style then carries bit 31 besides the style's own value, and the record with the edit
  // options is gone.
  EXPECT_EQ(modify("dept_id.ddlb.sorted=yes"), "");
  EXPECT_EQ(dept->editStyle, EDITSTYLE_DDLB | bit(31));
  EXPECT_EQ(dept->edit, nullptr);
  // One request with several items gives one line for each. In the new style, an option that was
  // not set reads "no", while the options of the style left behind read "?".
  EXPECT_EQ(describe("dept_id.edit.style dept_id.ddlb.sorted dept_id.ddlb.allowedit dept_id.edit.format "
                     "dept_id.edit.password"),
            "ddlb\nyes\nno\n?\n?");

  EXPECT_EQ(describe("dept_id.checkbox.lefttext"), "?");
  EXPECT_EQ(modify("dept_id.checkbox.lefttext=yes"), "");
  // The answer ends in a line break because the third item, the text of the new check box, is
  // empty. It is no longer "?", since the column now has that style.
  EXPECT_EQ(describe("dept_id.edit.style dept_id.checkbox.lefttext dept_id.checkbox.text"), "checkbox\nyes\n");
}

TEST_F(ColumnAttributesTest, AFailedStatementKeepsTheSwitchItMade) {
  ASSERT_NE(shown(), nullptr);
  ASSERT_EQ(modify("salary.ddlb.sorted=yes"), "");
  // The value is refused, yet the column has already left the ddlb style: it now reads edit, and
  // the sorted option set before is lost.
  EXPECT_NE(modify("salary.edit.format=maybe"), "");
  EXPECT_EQ(describe("salary.edit.style salary.ddlb.sorted"), "edit\n?");
  // Here the failed statement does not switch the style, so the column stays at edit. Whether a
  // failure leaves a switch behind depends on the option.
  EXPECT_NE(modify("salary.ddlb.sorted=maybe"), "");
  EXPECT_EQ(describe("salary.edit.style"), "edit");
}

TEST_F(ColumnAttributesTest, RadioButtonsGetAtLeastOneColumn) {
  ASSERT_NE(shown(), nullptr);
  // The radio-button column count shares its field with the edit limit. It is 0 here, so the
  // switch to radio buttons below has to raise it to 1.
  EXPECT_EQ(column("salary")->editLimit, 0);
  EXPECT_EQ(modify("salary.radiobuttons.scale=yes"), "");
  EXPECT_EQ(describe("salary.edit.style salary.radiobuttons.columns salary.radiobuttons.scale"),
            "radiobuttons\n1\nyes");
  // The limit of 4 survives the switch and becomes the number of radio-button columns, since it is
  // already at least 1. The option is set as 3d and read as threed.
  ASSERT_EQ(modify("dept_id.edit.limit=4 dept_id.radiobuttons.3d=yes"), "");
  EXPECT_EQ(describe("dept_id.radiobuttons.columns dept_id.radiobuttons.threed"), "4\nyes");
  // Autoselect first moves bonus from radio buttons to edit. Setting the column count does not
  // switch back, so -2 is stored and read as it is.
  ASSERT_EQ(modify("bonus.edit.autoselect=yes bonus.radiobuttons.columns=-2"), "");
  EXPECT_EQ(describe("bonus.edit.style bonus.radiobuttons.columns"), "edit\n-2");
  // The minimum is applied when the style switches: lefttext brings back the radio buttons, and -2
  // becomes 1.
  ASSERT_EQ(modify("bonus.radiobuttons.lefttext=yes"), "");
  EXPECT_EQ(describe("bonus.radiobuttons.columns"), "1");
}

TEST_F(ColumnAttributesTest, AColumnWithoutObjectHasOnlyItsTableAttributes) {
  ASSERT_NE(shown(), nullptr);
  // Column 4 exists only in the table. Its database name, name, number, type and initial value are
  // answered from there, visible reads 0, and attributes of an object or an edit style read "?".
  EXPECT_EQ(describe("#4.dbname #4.x #4.visible #4.name #4.id #4.initial #4.coltype #4.criteria.required "
                     "#4.criteria.override_edit #4.editmask.useformat #4.edit.style #4.values #1.dbname"),
            "emp.hidden\n?\n0\nhidden\n4\nnull\nchar(10)\n?\n?\n?\n?\n?\nemp.dept_id");
  EXPECT_EQ(describe("#2.x"), "80");
  // The table has four columns, so number 5 names nothing and gives "!" where column 4 gave "?".
  EXPECT_EQ(describe("#5.x"), "!");
  // Describe answers this attribute for column 4, but Modify refuses to set it without an object.
  // The last check shows that it still reads yes, while column 1 took the change.
  EXPECT_NE(modify("#4.updatewhereclause=no"), "");
  EXPECT_NE(modify("hidden.x=5"), "");
  EXPECT_NE(modify("#4.edit.limit=5"), "");
  EXPECT_EQ(modify("#1.updatewhereclause=no"), "");
  EXPECT_EQ(describe("dept_id.updatewhereclause #4.updatewhereclause"), "no\nyes");
}

TEST_F(ColumnAttributesTest, HidingTheCurrentColumnMovesTheCurrentCell) {
  ReportObject* report = shown();
  ASSERT_NE(report, nullptr);
  struct Move {
    int16_t current;
    const char* hide;
    int16_t expected;
  };
  // The first other column object takes the cell; only the current
  // column's hiding moves it.
  for (const Move& move : {Move{1, "salary", 0}, Move{0, "dept_id", 1}, Move{0, "salary", 0}}) {
    // Each round sets the current cell afresh. Hiding salary at index 1 moves the cell to 0,
    // hiding dept_id at index 0 moves it to 1, and hiding salary while dept_id is current moves
    // nothing.
    showColumns(1, move.current);
    EXPECT_EQ(modify(std::string(move.hide) + ".visible=0"), "") << move.hide;
    EXPECT_EQ(report->table->currentColumn, move.expected) << move.hide;
    EXPECT_EQ(report->table->currentRow, 1) << move.hide;
    // The column is shown again so that the next round starts with all three visible.
    ASSERT_EQ(modify(std::string(move.hide) + ".visible=1"), "");
  }
  showColumns(1, 0);
  // Cuts the display list to dept_id alone, after showColumns has set both counts to 3. No other
  // column can take the cell, so hiding dept_id leaves -1.
  report->table->displayColumnCount = report->table->currentCellColumnCount = 1;
  EXPECT_EQ(modify("dept_id.visible=0"), "");
  EXPECT_EQ(report->table->currentColumn, -1);
}

TEST_F(ColumnAttributesTest, ProtectingAColumnPlacesTheCurrentCellWhenThereIsNone) {
  ReportObject* report = shown();
  ASSERT_NE(report, nullptr);
  // Starts without a current column but with row 1, so that the row 0 found afterwards shows that
  // the cell was placed anew.
  showColumns(1, -1);
  EXPECT_EQ(modify("salary.protect=1"), "");
  EXPECT_EQ(report->table->currentRow, 0);
  EXPECT_EQ(report->table->currentColumn, 2) << "the protected column's cell passes to the next one";
}

TEST_F(ColumnAttributesTest, TheKeyListFollowsTheKeyFlags) {
  ReportObject* report = shown();
  ASSERT_NE(report, nullptr);
  // The source already marks bonus as a key, so the list must hold two entries afterwards. They
  // are column numbers counted from 1, in column order: 1 and then 3, although bonus was marked
  // first.
  ASSERT_EQ(modify("dept_id.key=yes"), "");
  const KeyColumnList* keys = report->table->keyColumns;
  ASSERT_NE(keys, nullptr);
  ASSERT_EQ(keys->count, 2);
  EXPECT_EQ(keys->columns[0], 1);
  EXPECT_EQ(keys->columns[1], 3);
  // With the last key flag gone, the list itself is null and not a list with a count of 0.
  ASSERT_EQ(modify("dept_id.key=no bonus.key=no"), "");
  EXPECT_EQ(report->table->keyColumns, nullptr);
}

TEST_F(ColumnAttributesTest, TheCriteriaDialogMarkOfTheTableFollowsItsColumns) {
  ReportObject* report = shown();
  ASSERT_NE(report, nullptr);
  // Entry 0 stands for the table as a whole, and the columns start at entry 1. This is a
  // reference, so each check below reads the flags as the latest statement left them.
  const uint8_t& mark = report->table->columns[0].flags;
  ASSERT_EQ(modify("dept_id.criteria.dialog=yes #4.criteria.dialog=yes"), "");
  EXPECT_NE(mark & TCFLAG_CRITERIA_DIALOG, 0);
  // Column 4 still asks for the dialog, so the table's mark must stay. It goes only when the last
  // such column is cleared.
  ASSERT_EQ(modify("dept_id.criteria.dialog=no"), "");
  EXPECT_NE(mark & TCFLAG_CRITERIA_DIALOG, 0);
  ASSERT_EQ(modify("hidden.criteria.dialog=no"), "");
  EXPECT_EQ(mark & TCFLAG_CRITERIA_DIALOG, 0);
}

TEST_F(ColumnAttributesTest, ValidationMustBeBooleanAndAnEmptyTextRemovesIt) {
  ASSERT_NE(shown(), nullptr);
  ASSERT_EQ(modify("dept_id.validation='salary > 10'"), "");
  // The sum is a valid expression but gives a number and not a yes/no value. The refused statement
  // must leave the earlier validation in place, which the next check confirms.
  EXPECT_NE(modify("dept_id.validation='salary + 1'"), "");
  EXPECT_EQ(describe("dept_id.validation"), "salary > 10");
  EXPECT_EQ(modify("dept_id.validation=''"), "");
  EXPECT_EQ(describe("dept_id.validation"), "?");
}

TEST_F(ColumnAttributesTest, ANewValueListRebuildsTheCodeTable) {
  ReportObject* report = shown();
  ASSERT_NE(report, nullptr);
  ASSERT_EQ(modify("dept_id.values='Alpha~t1/Beta~t2'"), "");
  // Entry 1 is dept_id. A slash separates the values and a tab separates the two parts of each, so
  // this text gives two entries.
  ASSERT_NE(report->table->columns[1].codeTable, nullptr);
  EXPECT_EQ(report->table->columns[1].codeTable->count, 2);
  // The new list replaces the old one: the count goes from 2 to 1 and does not grow to 3.
  ASSERT_EQ(modify("dept_id.values='Gamma~t3'"), "");
  EXPECT_EQ(report->table->columns[1].codeTable->count, 1);
  EXPECT_EQ(describe("dept_id.values"), "Gamma\t3");
}

TEST_F(ColumnAttributesTest, ANonIntegerTabSequenceOrSpinIncrementStoresNothing) {
  ASSERT_NE(shown(), nullptr);
  ColumnObject* dept = column("dept_id");
  // The value is taken before the failing statement, so that the check does not depend on which
  // sequence the source gives the column.
  const int16_t sequence = dept->tabSequence;
  EXPECT_NE(modify("dept_id.tabsequence=abc"), "");
  EXPECT_EQ(dept->tabSequence, sequence);
  // The increment is refused, but the style has already switched to editmask, where the increment
  // reads 0.
  EXPECT_NE(modify("dept_id.editmask.spinincr=abc"), "");
  EXPECT_EQ(describe("dept_id.edit.style dept_id.editmask.spinincr"), "editmask\n0");
  EXPECT_EQ(modify("dept_id.editmask.spinincr=3"), "");
  EXPECT_EQ(describe("dept_id.editmask.spinincr"), "3");
}

TEST_F(ColumnAttributesTest, EditMaskSettingsReadBack) {
  ASSERT_NE(shown(), nullptr);
  // The mask comes first and switches salary to the editmask style, so the later cases find that
  // style in place. Spin is set to yes and later to no, so that both directions are read back. The
  // doubled tilde in the range is answered as it was written.
  const std::vector<Case> cases = {
      {"salary.editmask.mask='###,##0'", "salary.editmask.mask", "###,##0"},
      {"salary.editmask.spinrange='1~~9'", "salary.editmask.spinrange", "1~~9"},
      {"salary.editmask.spin=yes", "salary.editmask.spin", "yes"},
      {"salary.editmask.autoskip=yes", "salary.editmask.autoskip", "yes"},
      {"salary.editmask.readonly=yes", "salary.editmask.readonly", "yes"},
      {"salary.editmask.focusrectangle=yes", "salary.editmask.focusrectangle", "yes"},
      {"salary.editmask.imemode=1", "salary.editmask.imemode", "1"},
      {"salary.editmask.spin=no", "salary.editmask.spin", "no"},
  };
  expectReadBack(cases);
  EXPECT_EQ(describe("salary.edit.style salary.editmask.useformat"), "editmask\nno");
  // The style of dept_id was not changed. For a column that has an object, useformat reads "no"
  // even so, while the mask, which it does not have, reads "?".
  EXPECT_EQ(describe("dept_id.editmask.useformat dept_id.editmask.mask"), "no\n?");
}

// A masked column whose in-place edit the control has built: the mask, the
// spin and the value list reach the edit-mask window.
class ColumnEditMaskWindowTest : public ColumnAttributesTest {
 protected:
  void SetUp() override {
    ColumnAttributesTest::SetUp();
    // The settings file has to be in place before the locale is loaded on the next line. Its intl
    // section is empty, so the test brings no locale values of its own.
    settings_.write("WIN.INI", "[windows]\r\nload=\r\n[intl]\r\n");
    fmtLoadLocale();
    ASSERT_EQ(emRegisterClasses(), 1);
  }

  // The order matters: the base class destroys the control window first, because a window class
  // cannot be unregistered while a window of that class still exists.
  void TearDown() override {
    ColumnAttributesTest::TearDown();
    emUnregisterClasses(0);
  }

  // The shown report with `name` made an edit-mask column: the mask edit
  // the control made for it.
  HWND maskedEdit(const char* name) {
    if (shown() == nullptr) return 0;
    // Setting a mask switches the column to the editmask style, so the slot is looked up only
    // after this statement. Every failure on the way gives 0, which the tests assert against.
    if (!modify(std::string(name) + ".editmask.mask='#####'").empty()) return 0;
    const EditSlot* slot = gfEditSlotOf(report(), &column(name)->head);
    return slot != nullptr ? slot->edit : 0;
  }

 private:
  TemporarySettingsDirectory settings_;
};

TEST_F(ColumnEditMaskWindowTest, TheWindowTakesTheMaskOrTheStatementFails) {
  const HWND edit = maskedEdit("salary");
  ASSERT_NE(edit, 0);
  // The record is fetched once and read again after a later mask change, so the test also relies
  // on the same window staying in use.
  const EditMaskRecord* record = emGetRecord(edit);
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(modify("salary.editmask.mask='#####'"), "");
  emSetValueText(edit, "42");
  // A column that has a mask keeps the window's value across a new one.
  ASSERT_EQ(modify("salary.editmask.mask='###,##0'"), "");
  EXPECT_STREQ(record->maskText, "###,##0");
  EXPECT_EQ(record->valueType, 2);
  EXPECT_EQ(emText(record), "42");
  // The window does not accept this mask, so the whole statement fails and the column keeps the
  // mask it had.
  EXPECT_NE(modify("salary.editmask.mask='[CURRENCY(7)]'"), "");
  EXPECT_EQ(describe("salary.editmask.mask"), "###,##0");
}

TEST_F(ColumnEditMaskWindowTest, TheSpinComesAndGoesWithItsOption) {
  ASSERT_NE(maskedEdit("salary"), 0);
  // The spin option makes the column's edit children again: the record of
  // the mask edit the column has after each statement.
  const auto maskRecord = [&] {
    const EditSlot* slot = gfEditSlotOf(report(), &column("salary")->head);
    return slot != nullptr ? emGetRecord(slot->edit) : nullptr;
  };
  ASSERT_EQ(modify("salary.editmask.mask='#####' salary.editmask.spin=yes"), "");
  ASSERT_NE(maskRecord(), nullptr);
  EXPECT_NE(maskRecord()->spinWindow, 0);
  // The range text '0~~50' gives 50 as the upper end. The record is fetched again for each check,
  // since the edit it belonged to may have been replaced.
  ASSERT_EQ(modify("salary.editmask.spinincr=5 salary.editmask.spinrange='0~~50'"), "");
  EXPECT_EQ(maskRecord()->spinIncrement, 5);
  EXPECT_EQ(maskRecord()->spinHigh, 50);
  ASSERT_EQ(modify("salary.editmask.spin=no"), "");
  // The mask edit itself is still there without the spin; only its spin window is gone.
  EXPECT_EQ(maskRecord()->spinWindow, 0);
}

}  // namespace
