// Edit styles of column objects: for each of the six families every option
// bit it sets, its defaults, limits and record; which families may be mixed;
// and the check box's rebuilt values text.
#include <gtest/gtest.h>

#include <string>

#include "expr/tree/expr_tree.h"
#include "model/records/band_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/tests/compile_fixture.h"

namespace {

using EditStyleTest = CompileTest;

// Each test adds one column object to this table, compiles the report and reads the edit style
// back from the first object of the detail band. The style is spread over a packed word, a limit,
// an input mode and, for some families, a record of its own, so the helpers below unpack the word
// and the table-driven test compares the parts. Attributes that may not be combined, or are
// incomplete, show as a null report. Column 1 is a text column that already has a values text,
// which the check box test expects to be replaced; column 2 is a number, used for the format type.
const std::string kTable =
    "table(column=(type=char(20) name=label dbname=\"t.label\" values=\"old~t1\") "
    "column=(type=number name=amount dbname=\"t.amount\"))\r\n";

// The style word holds the family code in its low bits and two bytes of option bits above: this
// one from bit 16 and e2 from bit 24. An e2 of 0x20 is therefore bit 29 of the word.
uint8_t e1Of(const ColumnObject* column) { return static_cast<uint8_t>(column->editStyle >> 16); }
uint8_t e2Of(const ColumnObject* column) { return static_cast<uint8_t>(column->editStyle >> 24); }
uint32_t codeOf(const ColumnObject* column) { return column->editStyle & EDITSTYLE_CODE_MASK; }

// The expected style for one set of attributes. The limit is compared with editLimit, which
// families use differently: the text limit for edit, ddlb and ddgf, the number of columns for
// radio buttons and the spin increment for an edit mask.
struct StyleCase {
  const char* attributes;
  uint32_t code;
  uint8_t e1;
  uint8_t e2;
  int16_t limit;
  int16_t imeMode;
};

class EditStyleCases : public EditStyleTest {
 protected:
  // Compiles one column object bound to table column 1 with `attributes` added after its position,
  // and returns it, or null when the report does not compile. The object is taken as the first of
  // the detail band, which holds because the source has no other.
  ColumnObject* column(const std::string& attributes) {
    ReportObject* report =
        compiled(release6(kTable + "column(id=1 x=\"1\" y=\"2\" width=\"3\" height=\"4\" " + attributes + ")"));
    return report != nullptr ? objectAs<ColumnObject>(report->detail->firstObject) : nullptr;
  }
};

TEST_F(EditStyleCases, EachFamilySetsItsCodeBitsAndLimits) {
  // Bits that default to on show up by contrast: no attributes gives e2 0x20 and autoselect=no
  // gives 0, so 0x20 is autoselect. In the same way scale=no takes a default bit away from radio
  // buttons and check boxes. An edit limit of 40000 is capped at 32000, radio buttons without a
  // column count get 1, and 3d and threed are two spellings of one option.
  const StyleCase cases[] = {
      {"", EDITSTYLE_EDIT, 0x00, 0x20, 0, 0},
      {"edit.autoselect=no", EDITSTYLE_EDIT, 0x00, 0x00, 0, 0},
      {"edit.autohscroll=yes edit.autovscroll=yes edit.password=yes edit.hscrollbar=yes edit.vscrollbar=yes "
       "edit.case=upper edit.displayonly=yes edit.nilisnull=yes edit.required=yes edit.validatecode=yes "
       "edit.limit=40000 edit.imemode=3",
       EDITSTYLE_EDIT, 0xF8, 0xBF, 32000, 3},
      {"edit.case=lower edit.codetable=yes", EDITSTYLE_EDIT, 0x80, 0x60, 0, 0},
      {"radiobuttons.columns=3 radiobuttons.lefttext=yes radiobuttons.3d=yes", EDITSTYLE_RADIOBUTTONS, 0x00, 0xE0, 3,
       0},
      {"radiobuttons.threed=yes radiobuttons.scale=no", EDITSTYLE_RADIOBUTTONS, 0x00, 0x40, 1, 0},
      {"ddlb.limit=12 ddlb.imemode=2 ddlb.allowedit=yes ddlb.showlist=yes ddlb.autohscroll=yes ddlb.sorted=yes "
       "ddlb.vscrollbar=yes ddlb.useasborder=yes ddlb.nilisnull=yes ddlb.required=yes ddlb.case=upper",
       EDITSTYLE_DDLB, 0xC0, 0xFE, 12, 2},
      {"ddlb.case=lower", EDITSTYLE_DDLB, 0x00, 0x01, 0, 0},
      {"checkbox.text=\"t\" checkbox.on=\"Y\" checkbox.off=\"N\" checkbox.other=\"?\" checkbox.lefttext=yes "
       "checkbox.3d=yes",
       EDITSTYLE_CHECKBOX, 0x00, 0xF0, 0, 0},
      {"checkbox.text=\"t\" checkbox.on=\"Y\" checkbox.off=\"N\" checkbox.scale=no checkbox.threed=yes",
       EDITSTYLE_CHECKBOX, 0x00, 0x20, 0, 0},
      {"ddgf.name=d_list ddgf.datacolumn=id ddgf.displaycolumn=name ddgf.limit=9 ddgf.imemode=1 ddgf.allowedit=yes "
       "ddgf.showlist=yes ddgf.autohscroll=yes ddgf.vscrollbar=yes ddgf.hscrollbar=yes ddgf.hsplitscroll=yes "
       "ddgf.nilisnull=yes ddgf.required=yes ddgf.case=upper",
       EDITSTYLE_DDGF, 0xE0, 0xFB, 9, 1},
      {"ddgf.name=d ddgf.datacolumn=a ddgf.displaycolumn=b ddgf.useasborder=no ddgf.case=lower", EDITSTYLE_DDGF, 0x00,
       0x04, 0, 0},
      {"editmask.mask=\"##\" editmask.required=yes editmask.autoskip=yes editmask.readonly=yes "
       "editmask.codetable=yes editmask.spin=yes editmask.imemode=4",
       EDITSTYLE_EDITMASK, 0x00, 0xF8, 0, 4},
      {"editmask.mask=\"##\" editmask.spinincr=5", EDITSTYLE_EDITMASK, 0x00, 0x00, 5, 0},
      {"editmask.mask=\"##\" editmask.useformat=yes", EDITSTYLE_EDITMASK, 0x00, 0x04, 0, 0},
  };
  for (const StyleCase& style : cases) {
    SCOPED_TRACE(style.attributes);
    ColumnObject* shown = column(style.attributes);
    // A style that fails to compile ends the whole test here, because the checks below read the
    // object; the cases after it are then not run.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(codeOf(shown), style.code);
    EXPECT_EQ(e1Of(shown), style.e1);
    EXPECT_EQ(e2Of(shown), style.e2);
    EXPECT_EQ(shown->editLimit, style.limit);
    EXPECT_EQ(shown->imeMode, style.imeMode);
  }
}

TEST_F(EditStyleCases, StylesKeepTheirRecords) {
  // Several edit attributes feed one record, while edit.name is kept on the column object itself.
  ColumnObject* edit = column("edit.format=\"@@@\" edit.focusrectangle=no edit.name=\"inplace\"");
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(edit->edit, nullptr);
  EXPECT_STREQ(edit->edit->format->text, "@@@");
  EXPECT_EQ(edit->edit->focusRectangle, 0);
  EXPECT_STREQ(edit->editName, "inplace");
  ColumnObject* mask = column("editmask.mask=\"###\" editmask.spinrange=\"1~t9\" editmask.spinincr=2");
  ASSERT_NE(mask, nullptr);
  EXPECT_STREQ(mask->editMask->mask->text, "###");
  // The ~t in the source is a tab by the time the range is stored.
  EXPECT_STREQ(mask->editMask->spinRange, "1\t9");
  EXPECT_EQ(mask->editMask->spinIncrement, 2);
  // Not given in the source, so this is the default; the edit style above had to turn it off.
  EXPECT_EQ(mask->editMask->focusRectangle, 1);
  ColumnObject* child = column("ddgf.name=D_Codes ddgf.datacolumn=code ddgf.displaycolumn=name ddgf.lines=40000");
  ASSERT_NE(child, nullptr);
  // The report name is lowered on the way in: D_Codes is stored as d_codes.
  EXPECT_STREQ(child->dropDownReport->reportName, "d_codes");
  EXPECT_STREQ(child->dropDownReport->dataColumn, "code");
  EXPECT_STREQ(child->dropDownReport->displayColumn, "name");
  EXPECT_EQ(child->dropDownReport->percentWidth, 100);
  // A line count of 40000 is too large for a signed 16-bit number and ends up as 0, unlike the
  // edit limit, which is capped at its maximum.
  EXPECT_EQ(child->dropDownReport->lines, 0);
  ColumnObject* list = column("ddlb.sorted=yes");
  ASSERT_NE(list, nullptr);
  // A family other than edit leaves the edit record null, so code must look at the style code
  // before following it.
  EXPECT_EQ(list->edit, nullptr);
}

TEST_F(EditStyleTest, TheCheckBoxRebuildsTheColumnValuesWithSlashesDoubled) {
  ReportObject* report = compiled(release6(
      kTable + "column(id=1 x=\"1\" y=\"2\" width=\"3\" height=\"4\" checkbox.text=\"Yes/No\" checkbox.on=\"a/b\" "
               "checkbox.off=\"0\" checkbox.other=\"?\")"));
  ASSERT_NE(report, nullptr);
  // The values text is a list of display text, tab, data value, with a slash between entries. Each
  // state becomes an entry under the same display text, so a slash inside a text has to be doubled
  // or it would end the entry: a/b is written a//b. The earlier values of the column are gone.
  // Array index 1 is the column with id 1.
  EXPECT_STREQ(report->table->columns[1].values, "Yes//No\ta//b/Yes//No\t0/Yes//No\t?");
  auto* box = objectAs<ColumnObject>(report->detail->firstObject)->checkBox;
  // The check box record keeps the texts as given, with single slashes; doubling applies to the
  // values text alone.
  EXPECT_STREQ(box->text, "Yes/No");
  EXPECT_STREQ(box->other, "?");
  ReportObject* plain = compiled(release6(
      kTable + "column(id=1 x=\"1\" y=\"2\" width=\"3\" height=\"4\" checkbox.text=\"x\" checkbox.on=\"1\" "
               "checkbox.off=\"0\")"));
  ASSERT_NE(plain, nullptr);
  // Without checkbox.other there are two entries, not a third with an empty value.
  EXPECT_STREQ(plain->table->columns[1].values, "x\t1/x\t0");
}

TEST_F(EditStyleTest, FamiliesDoNotMixExceptThroughTheirExceptions) {
  const struct {
    const char* attributes;
    bool compiles;
  } cases[] = {
      {"edit.limit=5 ddlb.sorted=yes", false},
      {"ddlb.imemode=1 ddlb.sorted=yes", true},
      {"edit.limit=5 ddlb.imemode=1", true},
      {"radiobuttons.columns=2 edit.imemode=1", false},
      {"checkbox.text=\"a\" checkbox.on=\"1\" checkbox.off=\"0\" ddgf.imemode=1", false},
      {"radiobuttons.columns=2 edit.name=\"x\" editmask.spinincr=1", true},
      {"checkbox.text=\"a\" checkbox.on=\"1\" checkbox.off=\"0\" editmask.useformat=yes", true},
      {"checkbox.text=\"a\" checkbox.on=\"1\"", false},
      {"ddgf.name=a ddgf.datacolumn=b", false},
      {"edit.case=title", false},
      {"edit.autoselect=maybe", false},
      {"edit.limit=\"5\"", false},
  };
  for (const auto& mix : cases) {
    SCOPED_TRACE(mix.attributes);
    const std::string source =
        release6(kTable + "column(id=1 x=\"1\" y=\"2\" width=\"3\" height=\"4\" " + mix.attributes + ")");
    EXPECT_EQ(compile(source) != nullptr, mix.compiles) << error;
  }
  ReportObject* report = compiled(release6(
      kTable + "column(id=1 x=\"1\" y=\"2\" width=\"3\" height=\"4\" edit.limit=5 ddlb.imemode=1)"));
  ASSERT_NE(report, nullptr);
  // The accepted mix still gives a single family: after edit.limit, the later ddlb.imemode leaves
  // the object a drop-down list.
  EXPECT_EQ(codeOf(objectAs<ColumnObject>(report->detail->firstObject)), EDITSTYLE_DDLB);
}

TEST_F(EditStyleTest, EditFormatNeedsTheColumnFirstAndTakesItsType) {
  // The format is compiled for the type of the column, which is known once id has been read, so
  // edit.format ahead of id is an error. The second source differs just in that order.
  EXPECT_EQ(compile(release6(kTable + "column(edit.format=\"0.0\" id=2 x=\"1\" y=\"2\" width=\"3\" height=\"4\")")),
            nullptr);
  ReportObject* report =
      compiled(release6(kTable + "column(id=2 edit.format=\"0.0\" x=\"1\" y=\"2\" width=\"3\" height=\"4\")"));
  ASSERT_NE(report, nullptr);
  const auto* format = objectAs<ColumnObject>(report->detail->firstObject)->edit->format;
  // Column 2 is the number column amount, and its type must have reached the format.
  EXPECT_EQ(exprRootAs<FormatRoot>(format)->columnType, DATATYPE_NUMBER);
}

}  // namespace
