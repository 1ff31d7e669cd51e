// A graph's hidden label report: a one-row report control, made from the
// generated source, whose computed fields give the graph's texts. The graph
// reaches the control layer only through the table below, which the engine
// installs at start-up. The report is compiled once per graph and kept
// until its source (a label expression or format) changes. A label
// expression that does not compile leaves its label empty and is told once
// to the graph's control, never in a box; a source that does not compile at
// all is not compiled again until it changes.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

class BgrGraph;

// What the label report needs of the control layer.
struct BgrLabelReportHost {
  // Compiles `source` (errors into `errorBuffer`, at least 256 bytes, never
  // into a box) for the owner context and opens it as a hidden control
  // with one empty row. 0 and *window set, the buffer then telling of a
  // computed field whose expression did not compile (that field stays
  // empty); -1 when the source did not compile or no window could be made;
  // -2 when the row could not be inserted (the window is gone then).
  int16_t (*open)(const char* source, void* ownerContext, char* errorBuffer, HWND* window);
  // The column number of the named column or computed field; 0 for none.
  int16_t (*columnNumber)(HWND window, const char* name);
  // The type class of `column` (1 string, 2 number, 3 to 5 date and time,
  // others above 5), or a negative code.
  int16_t (*columnType)(HWND window, int16_t column);
  // Sets and reads a number in `column` of row 1: 0, or a negative code.
  int16_t (*setNumber)(HWND window, int16_t column, double number);
  int16_t (*getNumber)(HWND window, int16_t column, double* out);
  // Tells the host of the control `controlWindow` (0: nobody) that the
  // graph's label expressions do not compile, with the compiler's message.
  void (*reportError)(HWND controlWindow, const char* message);
};

// Installs the table (null: none; no label report can be made then).
void bgrInstallLabelReportHost(const BgrLabelReportHost* host);

// The installed table, or null.
const BgrLabelReportHost* bgrLabelReportHost();

// Makes sure the graph has a label report for its current source, as a
// rendering does when it starts: 0 when it has one (kept from before when
// the source is unchanged and the window lives, else compiled anew and its
// column map filled); -1 when the source
// does not compile or no window could be made; -2 when the row could not be
// inserted; -21 when the source could not be built.
int16_t bgrCreateLabelReport(BgrGraph* graph);

// The label report window, made when there is none (a live one is taken as
// it is, without comparing its source): 0, or -1 with *out 0.
int16_t bgrLabelReportWindow(HWND* out, BgrGraph* graph);

// The column number, in the label report, of display item 1..9 (0 for
// another item or before the report was made).
int16_t bgrLabelColumn(int16_t item, const BgrGraph* graph);

// The data type (1..5) of display item `item`'s computed field into *out:
// 0; -1 without a label report or for a field of another type.
int16_t bgrLabelColumnType(int16_t item, int16_t* out, const BgrGraph* graph);

// Gives the label report window (made when needed) to `newParent`; the
// graph no longer destroys it, though a later bgrCreateLabelReport still
// replaces it. 0 and *out set; -1 when there is none.
int16_t bgrDetachLabelReport(HWND newParent, HWND* out, BgrGraph* graph);
