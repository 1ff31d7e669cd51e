// Check-box and radio-button cells: their layout within a cell (box size,
// label areas, boxes and buttons), their drawing while a row is painted,
// and the label rectangles the focus mark is drawn around.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/win_types.h"

struct ObjectRecord;
struct PaintContext;
struct ReportObject;

// Option bits of a column's edit-style word for the two styles.
constexpr uint32_t EDITFLAG_CHECKBOX_LEFTTEXT = 0x80000000;
constexpr uint32_t EDITFLAG_CHECKBOX_3D = 0x20000000;
constexpr uint32_t EDITFLAG_CHECKBOX_SCALE = 0x10000000;
constexpr uint32_t EDITFLAG_RADIO_LEFTTEXT = 0x80000000;
constexpr uint32_t EDITFLAG_RADIO_3D = 0x40000000;
constexpr uint32_t EDITFLAG_RADIO_SCALE = 0x20000000;

// The text a check-box or radio-button cell compares: the row's value under
// the column's display format, or "null!" for a null value.
void gfEditStyleCellText(ReportObject* report, ObjectRecord* column, int32_t row, char* buffer, int size);

// Draws a check-box cell of `row` in `cellRect`: its label and its box, a
// bitmap on the screen and lines on printers and metafiles.
void gfEditStyleDrawCheckbox(ReportObject* report, PaintContext* pc, int32_t row, ObjectRecord* column,
                             const RECT* cellRect);

// Draws a radio-button cell of `row` in `cellRect`: each entry of the
// column's code table as a labelled button, the row's value selected.
void gfDrawRadioButtons(ReportObject* report, PaintContext* pc, int32_t row, ObjectRecord* column,
                        const RECT* cellRect);

// With `rect` the cell rectangle of (row, column): 1 and in `rect` the
// rectangle of the check box's label text, 0 (rect unchanged) when the cell
// has no label or no rectangle. Measured on a screen DC of the control.
int gfEditStyleCellRect(ReportObject* report, int32_t row, ObjectRecord* column, RECT* rect);

// With `rect` the cell rectangle: 1 and in `rect` the label rectangle of the
// selected radio button (of the last one when none is selected), 0 when
// there is nothing to show.
int gfDrawRadioItemRect(ReportObject* report, int32_t row, ObjectRecord* column, RECT* rect);

// Invalidates the box of a check-box cell and, with `withLabel`, the
// one-pixel frame around its label.
void gfEditStyleInvalidateCell(ReportObject* report, const RECT* cellRect, ObjectRecord* column, int withLabel);

// Invalidates every button of a radio-button cell and, with `withLabel`, the
// one-pixel frame around each label.
void gfDrawInvalidateCheckCell(ReportObject* report, const RECT* cellRect, ObjectRecord* column, int withLabel);

// Invalidates `rect` of the control window (nothing without a window).
void gfEditStyleInvalidateRect(ReportObject* report, const RECT* rect);
