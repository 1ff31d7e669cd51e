// Mailing-label reports: a sheet of label.columns x label.rows labels, each
// showing one row. The detail band of the definition describes one label;
// set-up clones every detail object once per label cell, shifts and clips
// each clone into its cell and binds it to its row by a row offset, while
// the detail objects of the definition (the templates) stay in the band,
// keep their own attributes and are never shown. The outlines of the labels
// are drawn in print preview, which a label report always shows.
#pragma once

#include <cstdint>

struct CompiledExpr;
struct ObjectRecord;
struct PaintContext;
struct ReportObject;

// Where copy index k (0 <= k < rows per detail) sits: its label row and
// column, and its cell in report units relative to the detail band's origin
// (right and bottom one past the label's size), all in 32 bits.
struct LabelCell {
  int32_t row;
  int32_t column;
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};
LabelCell gfLayoutLabelCell(const ReportObject* report, int32_t k);

// Sets a label report up: print preview on, the page, header, group and
// summary bands 0 high, rows per detail := label.rows x label.columns (1
// when that is not positive), every template cloned for each copy index and
// marked as a template, the detail height one sheet of labels, and the tab
// order made again. Objects already cloned by an earlier set-up are left
// alone. Does nothing for a report of another style.
void gfLayoutSetupLabels(ReportObject* report);

// Makes the clone of detail object `object` for copy index k and links it
// at the end of the detail band: a copy of the record with the generated
// flag and a layout record of copy number k + 1, private constant position
// records (their values for row 0) shifted into the cell, computed
// expression and visibility copied with row offset k (a clone that is not a
// column object and has no visibility of its own gets `labelVisibility`),
// clipped into the cell (`hiddenVisibility` when nothing is left). Returns
// the clone.
ObjectRecord* gfLayoutCloneLabel(ReportObject* report, ObjectRecord* object, int32_t k, CompiledExpr* labelVisibility,
                                 CompiledExpr* hiddenVisibility);

// Replaces the integer attribute in `slot` by a private constant copy of
// its value for evalRow: same kind word, a copy of its text, units and
// pixels, axis 1 when `horizontal` is nonzero else 2, no tree, no flags. A
// null slot value stays null.
void gfLayoutConstAttr(ReportObject* report, CompiledExpr** slot, int horizontal);

// Clips the constant position records of a clone into the cell of label
// row `row` and column `column`. An object: x (y) moved to the cell's left
// (top) when before it, width (height) cut to the cell's end, and the clone
// hidden by `hiddenVisibility` when nothing of it is left. A line: each end
// limited to the cell's ranges.
void gfLayoutClipLabelObject(ReportObject* report, ObjectRecord* clone, int32_t row, int32_t column, CompiledExpr* x,
                             CompiledExpr* y, CompiledExpr* width, CompiledExpr* height,
                             CompiledExpr* hiddenVisibility);
void gfLayoutClipLabelLine(ReportObject* report, int32_t row, int32_t column, CompiledExpr* x1, CompiledExpr* y1,
                           CompiledExpr* x2, CompiledExpr* y2);

// Removes every clone from the tail of the detail band and frees all it
// owns (position records, expression and visibility copies, layout record,
// the record itself); clears the control's references to a removed clone;
// the templates show again. The shared hidden visibility goes with the last
// clone that used it.
void gfLayoutRemoveLabelClones(ReportObject* report);

// Removes the clones and sets the labels up again: what a change of a label
// property needs.
void gfLayoutRebuildLabels(ReportObject* report);

// Draws the outlines of the labels of the detail instance of `row` in print
// preview, in the label shape, with the black pen and no fill; the labels
// of the last label row are one pixel shorter.
void gfPaintLabelOutline(ReportObject* report, int32_t row, PaintContext* paintContext);
