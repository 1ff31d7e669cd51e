// The edit-style attributes of a COLUMN statement: six families (check box,
// drop-down child report, drop-down list, edit, edit mask, radio buttons) of
// which one column may use only one, the option bits each sets, and the
// edit-style record the chosen style keeps.
#pragma once

#include <cstdint>

struct ColumnObject;
struct CompileContext;
struct CompiledExpr;
struct TableColumn;

// Option bits and limits of one family, kept apart so that only the chosen
// style's settings reach the column.
struct EditFamilyOptions {
  uint8_t e1;
  uint8_t e2;
  int16_t limit;
  int16_t imeMode;
};

// What the edit-style attributes of one statement have given so far.
struct EditStyleDraft {
  uint8_t families = 0;  // bits of the families given
  EditFamilyOptions radioButtons{0, 0x20, 1, 0};
  EditFamilyOptions dropDownList{0, 0, 0, 0};
  EditFamilyOptions checkBox{0, 0x10, 0, 0};
  EditFamilyOptions dropDownReport{0x20, 0, 0, 0};
  EditFamilyOptions editMask{0, 0, 0, 0};
  EditFamilyOptions edit{0, 0x20, 0, 0};
  char* checkText = nullptr;
  char* checkOn = nullptr;
  char* checkOff = nullptr;
  char* checkOther = nullptr;
  char* reportName = nullptr;
  char* dataColumn = nullptr;
  char* displayColumn = nullptr;
  int16_t percentWidth = 100;
  int16_t lines = 0;
  CompiledExpr* mask = nullptr;
  char* spinRange = nullptr;
  int16_t maskFocusRectangle = 1;
  int16_t spinIncrement = 0;
  CompiledExpr* editFormat = nullptr;
  int16_t editFocusRectangle = 1;
  char* editName = nullptr;
};

// Reads the value of edit-style attribute `id` (a ColumnKeywords id) into the
// draft. `column` is the table column the statement's ID named so far, or
// null before an ID. Returns 1 handled, 0 on error (a bad value, a clash
// with another family, EDIT.FORMAT before ID, EDIT.STYLE), -1 when `id` is no
// edit-style attribute.
int gfSynEditStyleAttr(CompileContext* ctx, int16_t id, const TableColumn* column, EditStyleDraft& draft);

// Gives the column object its edit style: the code of the chosen style (radio
// buttons, drop-down list, check box, drop-down child report, edit mask, in
// that order of precedence, else edit), its option bits, limit and IME mode,
// its record and the edit name; a check box also rebuilds the table column's
// values text. Returns 0, or 1 when the style lacks a required attribute.
int gfSynBuildEditStyle(CompileContext* ctx, const EditStyleDraft& draft, ColumnObject& column,
                        TableColumn& tableColumn);
