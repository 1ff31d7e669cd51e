// The field tables of the report records, one per record, in the order the
// records nest: embedded records come before the records that hold them.
// Field arrays are constant data local to this file; the layouts are the
// interface.
#include "model/records/record_layouts.h"

#include <iterator>

#include "model/records/attribute_records.h"
#include "model/records/band_record.h"
#include "model/records/graph_object.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"

// Maps the members of each report record to fixed byte positions in the stored image, so that a
// block can be walked without relying on native padding or pointer size. Each record has a
// constant array of entries and a RecordLayout that joins it to the stored and native sizes. An
// embedded record points to another layout, and a record of variable length ends in a trailing
// array counted by one of its earlier fields. The two functions at the end choose a layout at run
// time, by object kind or by edit-style code, and return null where there is none.
constexpr FieldLayout kReportObjectFields[] = {
    GF_FIELD(ReportObject, tag, 0, 4, Bytes, None),
    GF_FIELD(ReportObject, heap, 4, 4, Transient, None),
    GF_FIELD(ReportObject, allocTag, 8, 4, Transient, None),
    GF_FIELD(ReportObject, window, 16, 2, Transient, None),
    GF_FIELD(ReportObject, windowStyle, 24, 4, Transient, None),
    GF_FIELD(ReportObject, table, 28, 4, Pointer, TableRecord),
    GF_FIELD(ReportObject, header, 32, 4, Pointer, BandRecord),
    GF_FIELD(ReportObject, footer, 36, 4, Pointer, BandRecord),
    GF_FIELD(ReportObject, detail, 40, 4, Pointer, BandRecord),
    GF_FIELD(ReportObject, summary, 44, 4, Pointer, BandRecord),
    GF_FIELD(ReportObject, background, 48, 4, Pointer, BandRecord),
    GF_FIELD(ReportObject, foreground, 52, 4, Pointer, BandRecord),
    GF_FIELD(ReportObject, groups, 56, 4, Pointer, GroupRecord),
    GF_FIELD(ReportObject, groupHeaderTotal, 60, 4, Integer, None),
    GF_FIELD(ReportObject, fontCache, 64, 4, Transient, None),
    GF_FIELD(ReportObject, brushCache, 68, 4, Transient, None),
    GF_FIELD(ReportObject, penCache, 72, 4, Transient, None),
    GF_FIELD(ReportObject, cursorCache, 76, 4, Transient, None),
    GF_FIELD(ReportObject, reply, 80, 2, Transient, None),
    GF_FIELD(ReportObject, charWidth, 128, 2, Integer, None),
    GF_FIELD(ReportObject, charHeight, 130, 2, Integer, None),
    GF_FIELD(ReportObject, printerDpiX, 132, 2, Integer, None),
    GF_FIELD(ReportObject, screenDpiX, 134, 2, Integer, None),
    GF_FIELD(ReportObject, printerDpiY, 136, 2, Integer, None),
    GF_FIELD(ReportObject, screenDpiY, 138, 2, Integer, None),
    GF_FIELD(ReportObject, pageHeightPx, 140, 4, Transient, None),
    GF_FIELD(ReportObject, pageWidthPx, 144, 4, Transient, None),
    GF_FIELD(ReportObject, groupCount, 148, 2, Integer, None),
    GF_FIELD(ReportObject, color, 164, 4, Integer, None),
    GF_FIELD(ReportObject, clientWidth, 168, 2, Transient, None),
    GF_FIELD(ReportObject, clientHeight, 170, 2, Transient, None),
    GF_FIELD(ReportObject, scrollX, 172, 4, Transient, None),
    GF_FIELD(ReportObject, scrollX2, 176, 4, Transient, None),
    GF_FIELD(ReportObject, scrollY, 180, 4, Transient, None),
    GF_FIELD(ReportObject, rowInnerOffset, 184, 4, Transient, None),
    GF_FIELD(ReportObject, scrollMaxX, 192, 4, Transient, None),
    GF_FIELD(ReportObject, scrollMaxX2, 196, 4, Transient, None),
    GF_FIELD(ReportObject, scrollMaxY, 200, 4, Transient, None),
    GF_FIELD(ReportObject, reportWidth, 204, 4, Integer, None),
    GF_FIELD(ReportObject, splitX, 256, 2, Transient, None),
    GF_FIELD(ReportObject, editSlots, 260, 4, Transient, None),
    GF_FIELD(ReportObject, editWindow, 264, 2, Transient, None),
    GF_FIELD(ReportObject, currentEditSlot, 268, 2, Transient, None),
    GF_FIELD(ReportObject, units, 270, 2, Integer, None),
    GF_FIELD(ReportObject, dataGeneration, 292, 4, Transient, None),
    GF_FIELD(ReportObject, evalRow, 296, 4, Transient, None),
    GF_FIELD(ReportObject, ownerContext, 300, 4, Transient, None),
    GF_FIELD(ReportObject, catchBuffer, 304, 4, Transient, None),
    GF_FIELD(ReportObject, objectAggregates, 308, 4, Pointer, AggregateList),
    GF_FIELD(ReportObject, objectAggregateValues, 312, 4, Pointer, AggregateValues),
    GF_FIELD(ReportObject, pageAggregates, 316, 4, Pointer, AggregateList),
    GF_FIELD(ReportObject, pageAggregateValues, 320, 4, Pointer, AggregateValues),
    GF_FIELD(ReportObject, bandRowsDependents, 328, 4, Pointer, DependencyList),
    GF_FIELD(ReportObject, clockDependents, 332, 4, Pointer, DependencyList),
    GF_FIELD(ReportObject, timerInterval, 336, 4, Integer, None),
    GF_FIELD(ReportObject, lastClockRepaint, 340, 4, Transient, None),
    GF_FIELD(ReportObject, symbols, 344, 4, Transient, None),
    GF_FIELD(ReportObject, objectNames, 348, 4, Transient, None),
    GF_FIELD(ReportObject, namedObjectCount, 352, 2, Integer, None),
    GF_FIELD(ReportObject, sparseNames, 372, 4, Pointer, Text),
    GF_FIELD(ReportObject, sparseObjects, 376, 4, Transient, None),
    GF_FIELD(ReportObject, sparseObjectCount, 380, 2, Transient, None),
    GF_FIELD(ReportObject, processing, 384, 2, Integer, None),
    GF_FIELD(ReportObject, gridColumns, 388, 4, Transient, None),
    GF_FIELD(ReportObject, gridColor, 392, 4, Integer, None),
    GF_FIELD(ReportObject, printDocumentName, 400, 4, Pointer, Text),
    GF_FIELD(ReportObject, printFileName, 404, 4, Pointer, Text),
    GF_FIELD(ReportObject, printPageRange, 408, 4, Pointer, Text),
    GF_FIELD(ReportObject, printMarginLeft, 412, 4, Integer, None),
    GF_FIELD(ReportObject, printMarginRight, 416, 4, Integer, None),
    GF_FIELD(ReportObject, printMarginTop, 420, 4, Integer, None),
    GF_FIELD(ReportObject, printMarginBottom, 424, 4, Integer, None),
    GF_FIELD(ReportObject, printColumnsWidth, 428, 4, Integer, None),
    GF_FIELD(ReportObject, printOrientation, 432, 2, Integer, None),
    GF_FIELD(ReportObject, printPaperSize, 434, 2, Integer, None),
    GF_FIELD(ReportObject, printPaperSource, 436, 2, Integer, None),
    GF_FIELD(ReportObject, printCopies, 438, 2, Integer, None),
    GF_FIELD(ReportObject, printQuality, 440, 2, Integer, None),
    GF_FIELD(ReportObject, printColor, 442, 2, Integer, None),
    GF_FIELD(ReportObject, printDuplex, 444, 2, Integer, None),
    GF_FIELD(ReportObject, printScale, 446, 2, Integer, None),
    GF_FIELD(ReportObject, printColumns, 448, 2, Integer, None),
    GF_FIELD(ReportObject, printRangeInclude, 450, 2, Integer, None),
    GF_FIELD(ReportObject, printDriverName, 456, 4, Transient, None),
    GF_FIELD(ReportObject, printDeviceName, 460, 4, Transient, None),
    GF_FIELD(ReportObject, printPortName, 464, 4, Transient, None),
    GF_FIELD(ReportObject, marginLeftPx, 468, 2, Transient, None),
    GF_FIELD(ReportObject, marginTopPx, 470, 2, Transient, None),
    GF_FIELD(ReportObject, marginRightPx, 472, 2, Transient, None),
    GF_FIELD(ReportObject, marginBottomPx, 474, 2, Transient, None),
    GF_FIELD(ReportObject, printAbort, 476, 2, Transient, None),
    GF_FIELD(ReportObject, labelName, 488, 4, Pointer, Text),
    GF_FIELD(ReportObject, labelWidth, 492, 2, Integer, None),
    GF_FIELD(ReportObject, labelHeight, 494, 2, Integer, None),
    GF_FIELD(ReportObject, labelRows, 496, 2, Integer, None),
    GF_FIELD(ReportObject, labelRowsSpacing, 498, 2, Integer, None),
    GF_FIELD(ReportObject, labelColumns, 500, 2, Integer, None),
    GF_FIELD(ReportObject, labelColumnsSpacing, 502, 2, Integer, None),
    GF_FIELD(ReportObject, labelTopDown, 504, 2, Integer, None),
    GF_FIELD(ReportObject, labelSheet, 506, 2, Integer, None),
    GF_FIELD(ReportObject, labelShape, 508, 2, Integer, None),
    GF_FIELD(ReportObject, labelEllipseHeight, 510, 2, Integer, None),
    GF_FIELD(ReportObject, labelEllipseWidth, 512, 2, Integer, None),
    GF_FIELD(ReportObject, rowsPerDetail, 516, 4, Integer, None),
    GF_FIELD(ReportObject, pointer, 520, 4, Pointer, CompiledExpr),
    GF_FIELD(ReportObject, zoom, 524, 2, Integer, None),
    GF_FIELD(ReportObject, dragScrollTimer, 532, 2, Transient, None),
    GF_FIELD(ReportObject, previewZoom, 550, 2, Integer, None),
    GF_FIELD(ReportObject, lastComputeNumber, 558, 2, Integer, None),
    GF_FIELD(ReportObject, gridLines, 562, 2, Integer, None),
    GF_FIELD(ReportObject, messageTitle, 568, 4, Pointer, Text),
    GF_FIELD(ReportObject, helpFile, 576, 4, Transient, None),
    GF_FIELD(ReportObject, helpTopic, 580, 4, Transient, None),
    GF_FIELD(ReportObject, helpFilter, 584, 4, Transient, None),
    GF_FIELD(ReportObject, helpSaveAs, 588, 4, Transient, None),
    GF_FIELD(ReportObject, helpRetrieveArgument, 592, 4, Transient, None),
    GF_FIELD(ReportObject, helpImportFile, 596, 4, Transient, None),
    GF_FIELD(ReportObject, helpSort, 600, 4, Transient, None),
    GF_FIELD(ReportObject, helpRetrieveCriteria, 604, 4, Transient, None),
    GF_FIELD(ReportObject, helpSortExpression, 608, 4, Transient, None),
    GF_FIELD(ReportObject, helpCrosstab, 612, 4, Transient, None),
    GF_FIELD(ReportObject, helpCommand, 628, 2, Integer, None),
    GF_FIELD(ReportObject, nestedLink, 660, 4, Transient, None),
    GF_FIELD(ReportObject, fontBias, 680, 2, Integer, None),
    GF_FIELD(ReportObject, rowResize, 686, 2, Integer, None),
    GF_FIELD(ReportObject, savedNestedData, 708, 4, Transient, None),
    GF_FIELD(ReportObject, crosstabReport, 720, 4, Transient, None),
    GF_FIELD(ReportObject, inPlaceOle, 736, 4, Transient, None),
    GF_FIELD(ReportObject, currentRowDependents, 744, 4, Pointer, DependencyList),
    GF_ARRAY(ReportObject, eventArgs, 752, 4, 6, Transient, None),
    GF_FIELD(ReportObject, notifyCallback, 796, 4, Transient, None),
    GF_FIELD(ReportObject, htmlTable, 824, 4, Pointer, HtmlTableSettings),
    GF_FIELD(ReportObject, stateFlags, 840, 4, Integer, None),
    GF_FIELD(ReportObject, modeFlags, 848, 4, Integer, None),
    GF_FIELD(ReportObject, buttonFlags, 859, 1, Integer, None),
    GF_FIELD(ReportObject, rowSetList, 910, 4, Transient, None),
};
// The stored size is the end of the last field: rowSetList starts at 910 and takes 4 bytes, which
// gives 914. It need not be a multiple of 4, as it owes nothing to sizeof(ReportObject), which
// follows the compiler's alignment and pointer size. Positions without an entry are allowed, such
// as bytes 12 to 15 between allocTag and window. The eventArgs entry alone covers six elements,
// from 752 up to 776. Fields marked Transient, such as window, fontCache and scrollX, are zero in
// a stored block, so their values have to be set up anew after reading.
constexpr RecordLayout ReportObjectLayout = {"ReportObject", 914, sizeof(ReportObject),
                                             kReportObjectFields, std::size(kReportObjectFields)};

// The stored rect takes 8 bytes whatever the native member's size is, which the width check
// accepts because the field is Transient. The object list hangs on firstObject and lastObject, and
// the objects lead back here through their band pointer, so the blocks form cycles: following
// pointers without remembering visited blocks would not end.
constexpr FieldLayout kBandRecordFields[] = {
    GF_FIELD(BandRecord, next, 0, 4, Pointer, BandRecord),
    GF_FIELD(BandRecord, previous, 4, 4, Pointer, BandRecord),
    GF_FIELD(BandRecord, height, 8, 4, Integer, None),
    GF_FIELD(BandRecord, color, 12, 4, Pointer, CompiledExpr),
    GF_FIELD(BandRecord, firstObject, 16, 4, Pointer, ObjectRecord),
    GF_FIELD(BandRecord, lastObject, 20, 4, Pointer, ObjectRecord),
    GF_FIELD(BandRecord, pointer, 24, 4, Pointer, CompiledExpr),
    GF_FIELD(BandRecord, rect, 28, 8, Transient, None),
    GF_FIELD(BandRecord, level, 44, 2, Integer, None),
    GF_FIELD(BandRecord, scrollsVertically, 46, 2, Integer, None),
    GF_FIELD(BandRecord, scrollsHorizontally, 48, 2, Integer, None),
    GF_FIELD(BandRecord, heightAutosize, 50, 2, Integer, None),
    GF_FIELD(BandRecord, clipRegion, 52, 2, Transient, None),
    GF_FIELD(BandRecord, clipRegionRight, 56, 2, Transient, None),
};
// The last entry ends at 58, yet the size is 64: bytes 58 to 63 belong to the block though no
// entry describes them. The entry count comes from std::size, so adding an entry needs no second
// edit. Brace initialisation into the 16-bit fieldCount compiles only because the count is a
// constant that fits.
constexpr RecordLayout BandRecordLayout = {"BandRecord", 64, sizeof(BandRecord),
                                           kBandRecordFields, std::size(kBandRecordFields)};

// The 30 in the last entry is the position of expressionCount, not a number of elements. If
// expressionCount is ever moved, that argument has to move with it, or the check reports that
// there is no 16-bit count field at its count position.
constexpr FieldLayout kGroupRecordFields[] = {
    GF_FIELD(GroupRecord, next, 0, 4, Pointer, GroupRecord),
    GF_FIELD(GroupRecord, previous, 4, 4, Pointer, GroupRecord),
    GF_FIELD(GroupRecord, header, 8, 4, Pointer, BandRecord),
    GF_FIELD(GroupRecord, trailer, 12, 4, Pointer, BandRecord),
    GF_FIELD(GroupRecord, sort, 16, 4, Pointer, SortKeyList),
    GF_FIELD(GroupRecord, aggregates, 20, 4, Pointer, AggregateList),
    GF_FIELD(GroupRecord, position, 28, 2, Integer, None),
    GF_FIELD(GroupRecord, expressionCount, 30, 2, Integer, None),
    GF_FIELD(GroupRecord, newPage, 36, 1, Integer, None),
    GF_FIELD(GroupRecord, resetPageCount, 37, 1, Integer, None),
    GF_TAIL(GroupRecord, expressions, 40, 4, 30, Pointer, CompiledExpr),
};
// Here 40 is both the size of the fixed part and the start of the trailing array, and the two must
// stay equal. With an expressionCount of 3 the expressions lie at 40, 44 and 48, and the whole
// block is 40 + 3 * 4 = 52 bytes long.
constexpr RecordLayout GroupRecordLayout = {"GroupRecord", 40, sizeof(GroupRecord),
                                            kGroupRecordFields, std::size(kGroupRecordFields)};

// Every font attribute is a pointer to a compiled expression, even those that sound like plain
// numbers, so a reader has to follow block numbers here and must not take the 4 bytes as values.
constexpr FieldLayout kFontValuesFields[] = {
    GF_FIELD(FontValues, charset, 0, 4, Pointer, CompiledExpr),
    GF_FIELD(FontValues, face, 4, 4, Pointer, CompiledExpr),
    GF_FIELD(FontValues, family, 8, 4, Pointer, CompiledExpr),
    GF_FIELD(FontValues, height, 12, 4, Pointer, CompiledExpr),
    GF_FIELD(FontValues, italic, 16, 4, Pointer, CompiledExpr),
    GF_FIELD(FontValues, pitch, 20, 4, Pointer, CompiledExpr),
    GF_FIELD(FontValues, strikethrough, 24, 4, Pointer, CompiledExpr),
    GF_FIELD(FontValues, weight, 28, 4, Pointer, CompiledExpr),
    GF_FIELD(FontValues, width, 32, 4, Pointer, CompiledExpr),
    GF_FIELD(FontValues, underline, 36, 4, Pointer, CompiledExpr),
    GF_FIELD(FontValues, orientation, 40, 4, Pointer, CompiledExpr),
    GF_FIELD(FontValues, escapement, 44, 4, Pointer, CompiledExpr),
};
// Twelve pointers of 4 bytes give 48. This layout has to be defined before the tables of FontSpec
// and GraphTextPart, since GF_EMBED reads its size in a constant expression. A change of that size
// shifts both of those records.
constexpr RecordLayout FontValuesLayout = {"FontValues", 48, sizeof(FontValues),
                                           kFontValuesFields, std::size(kFontValuesFields)};

// The shared field is an Integer between two Transient ones, so it keeps its stored value while
// cachedFont before it and widthRatio after it are written as zeros.
constexpr FieldLayout kFontSpecFields[] = {
    GF_EMBED(FontSpec, values, 0, FontValuesLayout),
    GF_FIELD(FontSpec, cachedFont, 48, 6, Transient, None),
    GF_FIELD(FontSpec, shared, 54, 2, Integer, None),
    GF_FIELD(FontSpec, widthRatio, 56, 4, Transient, None),
};
// The fields leave no gap: 48 bytes of embedded values, 6 for cachedFont, 2 for shared and 4 for
// widthRatio make 60. A font pointer in a column, compute, text, button or group box leads to a
// separate block of this size.
constexpr RecordLayout FontSpecLayout = {"FontSpec", 60, sizeof(FontSpec),
                                         kFontSpecFields, std::size(kFontSpecFields)};

// Only the three expressions that describe the pen are kept. The cachedPen bytes are written as
// zeros, so a pen read from a block starts with nothing cached.
constexpr FieldLayout kPenSpecFields[] = {
    GF_FIELD(PenSpec, style, 0, 4, Pointer, CompiledExpr),
    GF_FIELD(PenSpec, width, 4, 4, Pointer, CompiledExpr),
    GF_FIELD(PenSpec, color, 8, 4, Pointer, CompiledExpr),
    GF_FIELD(PenSpec, cachedPen, 12, 8, Transient, None),
};
// The 20 bytes are part of the positions in two other tables: the brush of ShapeParts starts at
// 20, and in LineObject the pen at 44 is followed by x1 at 64.
constexpr RecordLayout PenSpecLayout = {"PenSpec", 20, sizeof(PenSpec),
                                        kPenSpecFields, std::size(kPenSpecFields)};

// This has the same form as the pen table, but with two expressions, so the 8 cached bytes start
// at 8 instead of 12.
constexpr FieldLayout kBrushSpecFields[] = {
    GF_FIELD(BrushSpec, hatch, 0, 4, Pointer, CompiledExpr),
    GF_FIELD(BrushSpec, color, 4, 4, Pointer, CompiledExpr),
    GF_FIELD(BrushSpec, cachedBrush, 8, 8, Transient, None),
};
// Embedded in ShapeParts at 20, these 16 bytes end at 36, which is where the background pair
// starts there.
constexpr RecordLayout BrushSpecLayout = {"BrushSpec", 16, sizeof(BrushSpec),
                                          kBrushSpecFields, std::size(kBrushSpecFields)};

// Both members are expressions, and there is no cached part, unlike in the pen and the brush.
constexpr FieldLayout kBackgroundPairFields[] = {
    GF_FIELD(BackgroundPair, mode, 0, 4, Pointer, CompiledExpr),
    GF_FIELD(BackgroundPair, color, 4, 4, Pointer, CompiledExpr),
};
// The smallest of the embedded parts, and the one used most widely: columns, computes, shapes,
// lines, texts, buttons and group boxes hold it inside their own block. It is never reached
// through a block number, so no PointerTarget names it.
constexpr RecordLayout BackgroundPairLayout = {"BackgroundPair", 8, sizeof(BackgroundPair),
                                               kBackgroundPairFields, std::size(kBackgroundPairFields)};

// The reserved field is an Integer, so its two bytes travel as a number instead of being cleared
// as a Transient field would be. The trailing array takes its length from position 0, the count
// field.
constexpr FieldLayout kExpressionListFields[] = {
    GF_FIELD(ExpressionList, count, 0, 2, Integer, None),
    GF_FIELD(ExpressionList, reserved, 2, 2, Integer, None),
    GF_TAIL(ExpressionList, items, 4, 4, 0, Pointer, CompiledExpr),
};
// The size covers only the count and the reserved field. A list of 3 items takes 4 + 3 * 4 = 16
// bytes, and an empty list is just these 4 bytes.
constexpr RecordLayout ExpressionListLayout = {"ExpressionList", 4, sizeof(ExpressionList),
                                               kExpressionListFields, std::size(kExpressionListFields)};

// The styleSheet entry leads to plain text while its neighbours lead to compiled expressions. The
// targets matter because both look alike in the block: a 4-byte block number.
constexpr FieldLayout kHtmlTableSettingsFields[] = {
    GF_FIELD(HtmlTableSettings, generateCss, 0, 4, Pointer, CompiledExpr),
    GF_FIELD(HtmlTableSettings, noWrap, 4, 4, Pointer, CompiledExpr),
    GF_FIELD(HtmlTableSettings, border, 8, 4, Pointer, CompiledExpr),
    GF_FIELD(HtmlTableSettings, cellSpacing, 12, 4, Pointer, CompiledExpr),
    GF_FIELD(HtmlTableSettings, cellPadding, 16, 4, Pointer, CompiledExpr),
    GF_FIELD(HtmlTableSettings, styleSheet, 20, 4, Pointer, Text),
    GF_FIELD(HtmlTableSettings, width, 24, 4, Pointer, CompiledExpr),
};
// Seven pointers of 4 bytes fill the 28 bytes without a gap.
constexpr RecordLayout HtmlTableSettingsLayout = {"HtmlTableSettings", 28, sizeof(HtmlTableSettings),
                                                  kHtmlTableSettingsFields, std::size(kHtmlTableSettingsFields)};

// Each object kind embeds this head at position 0, so the kind number lies at byte 32 in any
// object block. That lets a reader fetch the kind first and then ask objectKindLayout how to read
// the rest. The layout member is a native pointer but is marked Transient, so no block number is
// stored for it.
constexpr FieldLayout kObjectHeadFields[] = {
    GF_FIELD(ObjectRecord, next, 0, 4, Pointer, ObjectRecord),
    GF_FIELD(ObjectRecord, previous, 4, 4, Pointer, ObjectRecord),
    GF_FIELD(ObjectRecord, name, 8, 4, Pointer, Text),
    GF_FIELD(ObjectRecord, visible, 12, 4, Pointer, CompiledExpr),
    GF_FIELD(ObjectRecord, band, 16, 4, Pointer, BandRecord),
    GF_FIELD(ObjectRecord, tag, 20, 4, Pointer, CompiledExpr),
    GF_FIELD(ObjectRecord, pointer, 24, 4, Pointer, CompiledExpr),
    GF_FIELD(ObjectRecord, layout, 28, 4, Transient, None),
    GF_FIELD(ObjectRecord, kind, 32, 2, Integer, None),
    GF_FIELD(ObjectRecord, flags, 34, 2, Integer, None),
};
// The kind's own fields start at 36 in every object table because the head ends there: flags at 34
// plus 2 bytes. Growing the head would make those first fields overlap it, which the check
// reports. Faults inside the head carry the name ObjectRecord, whichever kind embeds it.
constexpr RecordLayout ObjectHeadLayout = {"ObjectRecord", 36, sizeof(ObjectRecord),
                                           kObjectHeadFields, std::size(kObjectHeadFields)};

// Eleven expression pointers run without a gap from 36 up to 80. The cachedPicture after them is
// Transient, so the block keeps the expression for the picture's file name but not the loaded
// picture.
constexpr FieldLayout kBitmapObjectFields[] = {
    GF_EMBED(BitmapObject, head, 0, ObjectHeadLayout),
    GF_FIELD(BitmapObject, fileName, 36, 4, Pointer, CompiledExpr),
    GF_FIELD(BitmapObject, x, 40, 4, Pointer, CompiledExpr),
    GF_FIELD(BitmapObject, y, 44, 4, Pointer, CompiledExpr),
    GF_FIELD(BitmapObject, height, 48, 4, Pointer, CompiledExpr),
    GF_FIELD(BitmapObject, width, 52, 4, Pointer, CompiledExpr),
    GF_FIELD(BitmapObject, stretch, 56, 4, Pointer, CompiledExpr),
    GF_FIELD(BitmapObject, invert, 60, 4, Pointer, CompiledExpr),
    GF_FIELD(BitmapObject, border, 64, 4, Pointer, CompiledExpr),
    GF_FIELD(BitmapObject, transparentColor, 68, 4, Pointer, CompiledExpr),
    GF_FIELD(BitmapObject, rotation, 72, 4, Pointer, CompiledExpr),
    GF_FIELD(BitmapObject, page, 76, 4, Pointer, CompiledExpr),
    GF_FIELD(BitmapObject, cachedPicture, 80, 4, Transient, None),
};
// The last 4 of the 84 bytes are the cachedPicture slot. It still counts towards the size although
// zeros are written there.
constexpr RecordLayout BitmapObjectLayout = {"BitmapObject", 84, sizeof(BitmapObject),
                                             kBitmapObjectFields, std::size(kBitmapObjectFields)};

// The edit entry stands for the whole union: its four pointers share one place and one size, so a
// single entry at 100 serves them all. Which record the block number leads to depends on editStyle
// at 92, so that field has to be decoded before the pointer can be followed. The editSlotNumber
// member has no entry, and bytes 106 and 107 between editLimit and imeMode stay undescribed.
// Walking the table therefore never sets it, and a record that was zeroed beforehand has no slot.
constexpr FieldLayout kColumnObjectFields[] = {
    GF_EMBED(ColumnObject, head, 0, ObjectHeadLayout),
    GF_FIELD(ColumnObject, font, 36, 4, Pointer, FontSpec),
    GF_EMBED(ColumnObject, background, 40, BackgroundPairLayout),
    GF_FIELD(ColumnObject, color, 48, 4, Pointer, CompiledExpr),
    GF_FIELD(ColumnObject, x, 52, 4, Pointer, CompiledExpr),
    GF_FIELD(ColumnObject, y, 56, 4, Pointer, CompiledExpr),
    GF_FIELD(ColumnObject, height, 60, 4, Pointer, CompiledExpr),
    GF_FIELD(ColumnObject, width, 64, 4, Pointer, CompiledExpr),
    GF_FIELD(ColumnObject, alignment, 68, 4, Pointer, CompiledExpr),
    GF_FIELD(ColumnObject, border, 72, 4, Pointer, CompiledExpr),
    GF_FIELD(ColumnObject, format, 76, 4, Pointer, CompiledExpr),
    GF_FIELD(ColumnObject, protect, 80, 4, Pointer, CompiledExpr),
    GF_FIELD(ColumnObject, rowInDetail, 84, 4, Integer, None),
    GF_FIELD(ColumnObject, columnId, 88, 2, Integer, None),
    GF_FIELD(ColumnObject, tabSequence, 90, 2, Integer, None),
    GF_FIELD(ColumnObject, editStyle, 92, 4, Integer, None),
    GF_FIELD(ColumnObject, editName, 96, 4, Pointer, Text),
    GF_FIELD(ColumnObject, edit, 100, 4, Pointer, EditStyleRecord),
    GF_FIELD(ColumnObject, editLimit, 104, 2, Integer, None),
    GF_FIELD(ColumnObject, imeMode, 108, 2, Integer, None),
    GF_FIELD(ColumnObject, accelerator, 110, 1, Integer, None),
    GF_FIELD(ColumnObject, flagsC, 112, 1, Integer, None),
};
// The one-byte fields at 110 and 112 are not adjacent, and the last of them ends at 113, so three
// more undescribed bytes complete the 116.
constexpr RecordLayout ColumnObjectLayout = {"ColumnObject", 116, sizeof(ColumnObject),
                                             kColumnObjectFields, std::size(kColumnObjectFields)};

// The fields match those of a column up to width at 64, but then the order differs: format comes
// first here, while a column has alignment, border and then format. Entries from 68 on must not be
// copied from one table to the other.
constexpr FieldLayout kComputeObjectFields[] = {
    GF_EMBED(ComputeObject, head, 0, ObjectHeadLayout),
    GF_FIELD(ComputeObject, font, 36, 4, Pointer, FontSpec),
    GF_EMBED(ComputeObject, background, 40, BackgroundPairLayout),
    GF_FIELD(ComputeObject, color, 48, 4, Pointer, CompiledExpr),
    GF_FIELD(ComputeObject, x, 52, 4, Pointer, CompiledExpr),
    GF_FIELD(ComputeObject, y, 56, 4, Pointer, CompiledExpr),
    GF_FIELD(ComputeObject, height, 60, 4, Pointer, CompiledExpr),
    GF_FIELD(ComputeObject, width, 64, 4, Pointer, CompiledExpr),
    GF_FIELD(ComputeObject, format, 68, 4, Pointer, CompiledExpr),
    GF_FIELD(ComputeObject, expression, 72, 4, Pointer, CompiledExpr),
    GF_FIELD(ComputeObject, alignment, 76, 4, Pointer, CompiledExpr),
    GF_FIELD(ComputeObject, border, 80, 4, Pointer, CompiledExpr),
    GF_FIELD(ComputeObject, computeNumber, 84, 2, Integer, None),
    GF_FIELD(ComputeObject, crosstabRepeat, 86, 2, Integer, None),
    GF_FIELD(ComputeObject, lineRemove, 88, 2, Integer, None),
    GF_FIELD(ComputeObject, multiline, 92, 2, Integer, None),
};
// The block ends right after multiline, 92 + 2 = 94, with no rounding up to a multiple of 4. Bytes
// 90 and 91, between lineRemove and multiline, have no entry.
constexpr RecordLayout ComputeObjectLayout = {"ComputeObject", 94, sizeof(ComputeObject),
                                              kComputeObjectFields, std::size(kComputeObjectFields)};

// Positions count from the start of this part, not of the object. The shape objects embed it at
// 36, so x at 44 here is found at 36 + 44 = 80 in their blocks.
constexpr FieldLayout kShapePartsFields[] = {
    GF_EMBED(ShapeParts, pen, 0, PenSpecLayout),
    GF_EMBED(ShapeParts, brush, 20, BrushSpecLayout),
    GF_EMBED(ShapeParts, background, 36, BackgroundPairLayout),
    GF_FIELD(ShapeParts, x, 44, 4, Pointer, CompiledExpr),
    GF_FIELD(ShapeParts, y, 48, 4, Pointer, CompiledExpr),
    GF_FIELD(ShapeParts, height, 52, 4, Pointer, CompiledExpr),
    GF_FIELD(ShapeParts, width, 56, 4, Pointer, CompiledExpr),
};
// The embedded parts take 20 + 16 + 8 = 44 bytes and the four pointers another 16, which makes 60.
constexpr RecordLayout ShapePartsLayout = {"ShapeParts", 60, sizeof(ShapeParts),
                                           kShapePartsFields, std::size(kShapePartsFields)};

// An ellipse adds nothing of its own to the shared shape part, so the table has just the two
// embedded entries.
constexpr FieldLayout kEllipseObjectFields[] = {
    GF_EMBED(EllipseObject, head, 0, ObjectHeadLayout),
    GF_EMBED(EllipseObject, shape, 36, ShapePartsLayout),
};
// The size follows from the parts: a 36-byte head plus a 60-byte shape gives 96.
constexpr RecordLayout EllipseObjectLayout = {"EllipseObject", 96, sizeof(EllipseObject),
                                              kEllipseObjectFields, std::size(kEllipseObjectFields)};

// A line does not use ShapeParts: it has no brush, its background comes before the pen, and it has
// two end points instead of a position with height and width.
constexpr FieldLayout kLineObjectFields[] = {
    GF_EMBED(LineObject, head, 0, ObjectHeadLayout),
    GF_EMBED(LineObject, background, 36, BackgroundPairLayout),
    GF_EMBED(LineObject, pen, 44, PenSpecLayout),
    GF_FIELD(LineObject, x1, 64, 4, Pointer, CompiledExpr),
    GF_FIELD(LineObject, y1, 68, 4, Pointer, CompiledExpr),
    GF_FIELD(LineObject, x2, 72, 4, Pointer, CompiledExpr),
    GF_FIELD(LineObject, y2, 76, 4, Pointer, CompiledExpr),
};
// The positions add up as 36 + 8 = 44 for the pen, 44 + 20 = 64 for x1, and four pointers from
// there to 80.
constexpr RecordLayout LineObjectLayout = {"LineObject", 80, sizeof(LineObject),
                                           kLineObjectFields, std::size(kLineObjectFields)};

// These entries equal those of the ellipse in position and width. The two blocks can be told apart
// only by the kind number in the head.
constexpr FieldLayout kRectangleObjectFields[] = {
    GF_EMBED(RectangleObject, head, 0, ObjectHeadLayout),
    GF_EMBED(RectangleObject, shape, 36, ShapePartsLayout),
};
// Although the size is the same as for an ellipse, the separate layout carries its own native size
// and its own name for fault texts.
constexpr RecordLayout RectangleObjectLayout = {"RectangleObject", 96, sizeof(RectangleObject),
                                                kRectangleObjectFields, std::size(kRectangleObjectFields)};

// The first 96 bytes are arranged as in a plain rectangle. The two corner expressions are appended
// after them, so the shared positions are not disturbed.
constexpr FieldLayout kRoundRectangleObjectFields[] = {
    GF_EMBED(RoundRectangleObject, head, 0, ObjectHeadLayout),
    GF_EMBED(RoundRectangleObject, shape, 36, ShapePartsLayout),
    GF_FIELD(RoundRectangleObject, ellipseHeight, 96, 4, Pointer, CompiledExpr),
    GF_FIELD(RoundRectangleObject, ellipseWidth, 100, 4, Pointer, CompiledExpr),
};
// Two more pointers after the 96 bytes of head and shape give 104.
constexpr RecordLayout RoundRectangleObjectLayout = {"RoundRectangleObject", 104, sizeof(RoundRectangleObject),
                                                     kRoundRectangleObjectFields, std::size(kRoundRectangleObjectFields)};

// Alignment and border come before the position here, whereas a column and a compute keep them
// after it. So x is at 60 in a text and at 52 in those two.
constexpr FieldLayout kTextObjectFields[] = {
    GF_EMBED(TextObject, head, 0, ObjectHeadLayout),
    GF_FIELD(TextObject, font, 36, 4, Pointer, FontSpec),
    GF_EMBED(TextObject, background, 40, BackgroundPairLayout),
    GF_FIELD(TextObject, color, 48, 4, Pointer, CompiledExpr),
    GF_FIELD(TextObject, alignment, 52, 4, Pointer, CompiledExpr),
    GF_FIELD(TextObject, border, 56, 4, Pointer, CompiledExpr),
    GF_FIELD(TextObject, x, 60, 4, Pointer, CompiledExpr),
    GF_FIELD(TextObject, y, 64, 4, Pointer, CompiledExpr),
    GF_FIELD(TextObject, height, 68, 4, Pointer, CompiledExpr),
    GF_FIELD(TextObject, width, 72, 4, Pointer, CompiledExpr),
    GF_FIELD(TextObject, text, 76, 4, Pointer, CompiledExpr),
};
// The text itself is the last pointer, at 76, and it leads to a compiled expression rather than to
// a plain Text block.
constexpr RecordLayout TextObjectLayout = {"TextObject", 80, sizeof(TextObject),
                                           kTextObjectFields, std::size(kTextObjectFields)};

// The pointers are of two sorts: table and keyClause lead to text, while templateName, oleClass
// and clientName lead to expressions. The clientName of an OLE object, in contrast, is text, so
// equal names do not mean equal targets.
constexpr FieldLayout kTableBlobObjectFields[] = {
    GF_EMBED(TableBlobObject, head, 0, ObjectHeadLayout),
    GF_FIELD(TableBlobObject, x, 36, 4, Pointer, CompiledExpr),
    GF_FIELD(TableBlobObject, y, 40, 4, Pointer, CompiledExpr),
    GF_FIELD(TableBlobObject, height, 44, 4, Pointer, CompiledExpr),
    GF_FIELD(TableBlobObject, width, 48, 4, Pointer, CompiledExpr),
    GF_FIELD(TableBlobObject, table, 52, 4, Pointer, Text),
    GF_FIELD(TableBlobObject, keyClause, 56, 4, Pointer, Text),
    GF_FIELD(TableBlobObject, templateName, 60, 4, Pointer, CompiledExpr),
    GF_FIELD(TableBlobObject, oleClass, 64, 4, Pointer, CompiledExpr),
    GF_FIELD(TableBlobObject, clientName, 68, 4, Pointer, CompiledExpr),
    GF_FIELD(TableBlobObject, border, 72, 4, Pointer, CompiledExpr),
    GF_FIELD(TableBlobObject, columnId, 76, 2, Integer, None),
};
// The columnId field ends at 78, and two undescribed bytes bring the block to 80.
constexpr RecordLayout TableBlobObjectLayout = {"TableBlobObject", 80, sizeof(TableBlobObject),
                                                kTableBlobObjectFields, std::size(kTableBlobObjectFields)};

// The font is an embedded FontValues, not a FontSpec and not a pointer, so the twelve expressions
// lie directly in the graph's block. They end at 48, while backColor starts at 60; the 12 bytes
// between have no entry.
constexpr FieldLayout kGraphTextPartFields[] = {
    GF_EMBED(GraphTextPart, font, 0, FontValuesLayout),
    GF_FIELD(GraphTextPart, backColor, 60, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphTextPart, textColor, 64, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphTextPart, alignment, 68, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphTextPart, format, 72, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphTextPart, autoSize, 76, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphTextPart, displayExpression, 80, 4, Pointer, CompiledExpr),
};
// Graph objects hold nine of these parts, so the 84 is built into many positions of the graph
// table. If it grew to 88, titleText at 92 would end at 180, and the check would report pieText at
// 176 as overlapping the field before it.
constexpr RecordLayout GraphTextPartLayout = {"GraphTextPart", 84, sizeof(GraphTextPart),
                                              kGraphTextPartFields, std::size(kGraphTextPartFields)};

// All entries are expressions at steps of 4, including the ones that sound like flags or counts. A
// new entry anywhere but at the end would move the ones after it, and the stored positions with
// them.
constexpr FieldLayout kGraphAxisFields[] = {
    GF_FIELD(GraphAxis, autoScale, 0, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphAxis, displayEveryNLabels, 4, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphAxis, dropLines, 8, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphAxis, frame, 12, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphAxis, label, 16, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphAxis, majorDivisions, 20, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphAxis, majorGridLine, 24, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphAxis, majorTick, 28, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphAxis, maximumValue, 32, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphAxis, minimumValue, 36, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphAxis, maximumDateTime, 40, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphAxis, minimumDateTime, 44, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphAxis, minorDivisions, 48, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphAxis, minorGridLine, 52, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphAxis, minorTick, 56, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphAxis, originLine, 60, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphAxis, primaryLine, 64, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphAxis, roundTo, 68, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphAxis, roundToUnit, 72, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphAxis, scaleType, 76, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphAxis, scaleValue, 80, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphAxis, secondaryLine, 84, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphAxis, shadeBackEdge, 88, 4, Pointer, CompiledExpr),
};
// The 23 pointers of 4 bytes give 92. The category, series and values axes all use this one
// layout.
constexpr RecordLayout GraphAxisLayout = {"GraphAxis", 92, sizeof(GraphAxis),
                                          kGraphAxisFields, std::size(kGraphAxisFields)};

// The three axes repeat one pattern of 92 + 84 + 84 = 260 bytes: the axis, its text and its label.
// They start at 264, 524 and 784, and the next field, perspective, follows at 784 + 260 = 1044. A
// position inside a part is the sum of both tables: the scaleType of the values axis lies at 784 +
// 76 = 860. The instance fields and graphState near the end are Transient, so a stored graph has
// its definition but no running instances.
constexpr FieldLayout kGraphObjectFields[] = {
    GF_EMBED(GraphObject, head, 0, ObjectHeadLayout),
    GF_FIELD(GraphObject, graphType, 36, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphObject, x, 40, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphObject, y, 44, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphObject, height, 48, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphObject, width, 52, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphObject, color, 56, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphObject, backColor, 60, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphObject, shadeColor, 64, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphObject, series, 68, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphObject, seriesSort, 72, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphObject, category, 76, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphObject, categorySort, 80, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphObject, values, 84, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphObject, title, 88, 4, Pointer, CompiledExpr),
    GF_EMBED(GraphObject, titleText, 92, GraphTextPartLayout),
    GF_EMBED(GraphObject, pieText, 176, GraphTextPartLayout),
    GF_FIELD(GraphObject, border, 260, 4, Pointer, CompiledExpr),
    GF_EMBED(GraphObject, categoryAxis, 264, GraphAxisLayout),
    GF_EMBED(GraphObject, categoryText, 356, GraphTextPartLayout),
    GF_EMBED(GraphObject, categoryLabel, 440, GraphTextPartLayout),
    GF_EMBED(GraphObject, seriesAxis, 524, GraphAxisLayout),
    GF_EMBED(GraphObject, seriesText, 616, GraphTextPartLayout),
    GF_EMBED(GraphObject, seriesLabel, 700, GraphTextPartLayout),
    GF_EMBED(GraphObject, valuesAxis, 784, GraphAxisLayout),
    GF_EMBED(GraphObject, valuesText, 876, GraphTextPartLayout),
    GF_EMBED(GraphObject, valuesLabel, 960, GraphTextPartLayout),
    GF_FIELD(GraphObject, perspective, 1044, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphObject, rotation, 1048, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphObject, elevation, 1052, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphObject, depth, 1056, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphObject, spacing, 1060, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphObject, overlapPercent, 1064, 4, Pointer, CompiledExpr),
    GF_FIELD(GraphObject, legend, 1068, 4, Pointer, CompiledExpr),
    GF_EMBED(GraphObject, legendText, 1072, GraphTextPartLayout),
    GF_FIELD(GraphObject, aggregatesBefore, 1156, 4, Integer, None),
    GF_FIELD(GraphObject, aggregatesAfter, 1160, 4, Integer, None),
    GF_FIELD(GraphObject, instanceCount, 1164, 4, Transient, None),
    GF_FIELD(GraphObject, instances, 1168, 4, Transient, None),
    GF_FIELD(GraphObject, range, 1172, 2, Integer, None),
    GF_FIELD(GraphObject, graphState, 1174, 1, Transient, None),
};
// The graphState byte ends at 1175, and one undescribed byte completes the 1176.
constexpr RecordLayout GraphObjectLayout = {"GraphObject", 1176, sizeof(GraphObject),
                                            kGraphObjectFields, std::size(kGraphObjectFields)};

// Columns, rows and values are one pointer each, though each stands for a list of expressions; no
// count is stored beside them. The two aggregate counts are Integers, so they are kept in the
// block.
constexpr FieldLayout kCrosstabDefinitionFields[] = {
    GF_EMBED(CrosstabDefinition, head, 0, ObjectHeadLayout),
    GF_FIELD(CrosstabDefinition, columns, 36, 4, Pointer, CompiledExpr),
    GF_FIELD(CrosstabDefinition, rows, 40, 4, Pointer, CompiledExpr),
    GF_FIELD(CrosstabDefinition, values, 44, 4, Pointer, CompiledExpr),
    GF_FIELD(CrosstabDefinition, sourceNames, 48, 4, Pointer, Text),
    GF_FIELD(CrosstabDefinition, aggregatesBefore, 52, 4, Integer, None),
    GF_FIELD(CrosstabDefinition, aggregatesAfter, 56, 4, Integer, None),
    GF_FIELD(CrosstabDefinition, crosstabOnly, 60, 1, Integer, None),
    GF_FIELD(CrosstabDefinition, dynamic, 61, 1, Integer, None),
};
// The two flags are single bytes at 60 and 61, so the described part ends at 62 and the last 2 of
// the 64 bytes have no entry.
constexpr RecordLayout CrosstabDefinitionLayout = {"CrosstabDefinition", 64, sizeof(CrosstabDefinition),
                                                   kCrosstabDefinitionFields, std::size(kCrosstabDefinitionFields)};

// The ownerRow field is Transient although it is a plain number, because it refers to a row of the
// running parent. A block holds zero there, which must not be read as row 0; in the native record,
// -1 is the value for no owner. The nestArguments pointer leads to an ExpressionList, a counted
// block, and not to a single expression.
constexpr FieldLayout kNestedReportObjectFields[] = {
    GF_EMBED(NestedReportObject, head, 0, ObjectHeadLayout),
    GF_FIELD(NestedReportObject, x, 36, 4, Pointer, CompiledExpr),
    GF_FIELD(NestedReportObject, y, 40, 4, Pointer, CompiledExpr),
    GF_FIELD(NestedReportObject, height, 44, 4, Pointer, CompiledExpr),
    GF_FIELD(NestedReportObject, width, 48, 4, Pointer, CompiledExpr),
    GF_FIELD(NestedReportObject, border, 52, 4, Pointer, CompiledExpr),
    GF_FIELD(NestedReportObject, criteria, 56, 4, Pointer, Text),
    GF_FIELD(NestedReportObject, dataObject, 60, 4, Pointer, Text),
    GF_FIELD(NestedReportObject, ownerRow, 64, 4, Transient, None),
    GF_FIELD(NestedReportObject, nestArguments, 68, 4, Pointer, ExpressionList),
    GF_FIELD(NestedReportObject, number, 72, 2, Integer, None),
    GF_FIELD(NestedReportObject, flags, 74, 2, Integer, None),
};
// The fields leave no gap, from the head's 36 bytes to flags at 74, which ends at 76.
constexpr RecordLayout NestedReportObjectLayout = {"NestedReportObject", 76, sizeof(NestedReportObject),
                                                   kNestedReportObjectFields, std::size(kNestedReportObjectFields)};

// The savedData, instance, owner and runtime pointers are Transient: they lead to state of the
// running control, so no block numbers are stored for them. The binaryIndex number is kept. The
// form of the typeData block depends on type, which lies after it at 124, so the fixed part has to
// be read as a whole before typeData is followed.
constexpr FieldLayout kOleObjectFields[] = {
    GF_EMBED(OleObject, head, 0, ObjectHeadLayout),
    GF_FIELD(OleObject, x, 36, 4, Pointer, CompiledExpr),
    GF_FIELD(OleObject, y, 40, 4, Pointer, CompiledExpr),
    GF_FIELD(OleObject, height, 44, 4, Pointer, CompiledExpr),
    GF_FIELD(OleObject, width, 48, 4, Pointer, CompiledExpr),
    GF_FIELD(OleObject, border, 52, 4, Pointer, CompiledExpr),
    GF_FIELD(OleObject, groupBy, 56, 4, Pointer, CompiledExpr),
    GF_FIELD(OleObject, target, 60, 4, Pointer, CompiledExpr),
    GF_FIELD(OleObject, savedData, 64, 4, Transient, None),
    GF_FIELD(OleObject, instance, 68, 4, Transient, None),
    GF_FIELD(OleObject, owner, 72, 4, Transient, None),
    GF_FIELD(OleObject, activation, 76, 4, Integer, None),
    GF_FIELD(OleObject, displayType, 80, 4, Integer, None),
    GF_FIELD(OleObject, contentsAllowed, 84, 4, Integer, None),
    GF_FIELD(OleObject, linkUpdateOptions, 88, 4, Integer, None),
    GF_FIELD(OleObject, binaryIndex, 92, 4, Integer, None),
    GF_FIELD(OleObject, aggregatesBefore, 96, 4, Integer, None),
    GF_FIELD(OleObject, aggregatesAfter, 100, 4, Integer, None),
    GF_FIELD(OleObject, runtime, 104, 4, Transient, None),
    GF_FIELD(OleObject, range, 112, 2, Integer, None),
    GF_FIELD(OleObject, flags, 114, 2, Integer, None),
    GF_FIELD(OleObject, clientName, 116, 4, Pointer, Text),
    GF_FIELD(OleObject, typeData, 120, 4, Pointer, OleTypeData),
    GF_FIELD(OleObject, type, 124, 2, Integer, None),
};
// Bytes 108 to 111, between runtime and range, and the last two bytes after type have no entry,
// yet they count towards the 128.
constexpr RecordLayout OleObjectLayout = {"OleObject", 128, sizeof(OleObject),
                                          kOleObjectFields, std::size(kOleObjectFields)};

// Up to background the fields lie as in a text object; after color the order is the button's own.
// As in a bitmap, the picture's file name is kept as an expression while cachedPicture is
// Transient.
constexpr FieldLayout kButtonObjectFields[] = {
    GF_EMBED(ButtonObject, head, 0, ObjectHeadLayout),
    GF_FIELD(ButtonObject, font, 36, 4, Pointer, FontSpec),
    GF_EMBED(ButtonObject, background, 40, BackgroundPairLayout),
    GF_FIELD(ButtonObject, color, 48, 4, Pointer, CompiledExpr),
    GF_FIELD(ButtonObject, action, 52, 4, Pointer, CompiledExpr),
    GF_FIELD(ButtonObject, border, 56, 4, Pointer, CompiledExpr),
    GF_FIELD(ButtonObject, verticalTextAlign, 60, 4, Pointer, CompiledExpr),
    GF_FIELD(ButtonObject, horizontalTextAlign, 64, 4, Pointer, CompiledExpr),
    GF_FIELD(ButtonObject, fileName, 68, 4, Pointer, CompiledExpr),
    GF_FIELD(ButtonObject, x, 72, 4, Pointer, CompiledExpr),
    GF_FIELD(ButtonObject, y, 76, 4, Pointer, CompiledExpr),
    GF_FIELD(ButtonObject, height, 80, 4, Pointer, CompiledExpr),
    GF_FIELD(ButtonObject, width, 84, 4, Pointer, CompiledExpr),
    GF_FIELD(ButtonObject, text, 88, 4, Pointer, CompiledExpr),
    GF_FIELD(ButtonObject, transparentColor, 92, 4, Pointer, CompiledExpr),
    GF_FIELD(ButtonObject, rotation, 96, 4, Pointer, CompiledExpr),
    GF_FIELD(ButtonObject, page, 100, 4, Pointer, CompiledExpr),
    GF_FIELD(ButtonObject, cachedPicture, 104, 4, Transient, None),
    GF_FIELD(ButtonObject, flags, 109, 1, Integer, None),
};
// The odd size is possible because stored blocks follow no alignment rule. The flags byte lies at
// 109, with one undescribed byte on either side of it, at 108 and at 110.
constexpr RecordLayout ButtonObjectLayout = {"ButtonObject", 111, sizeof(ButtonObject),
                                             kButtonObjectFields, std::size(kButtonObjectFields)};

// The positions are those of a text object, except that nothing is described at 52, where a text
// has its alignment. Border therefore stays at 56 and the caption at 76.
constexpr FieldLayout kGroupBoxObjectFields[] = {
    GF_EMBED(GroupBoxObject, head, 0, ObjectHeadLayout),
    GF_FIELD(GroupBoxObject, font, 36, 4, Pointer, FontSpec),
    GF_EMBED(GroupBoxObject, background, 40, BackgroundPairLayout),
    GF_FIELD(GroupBoxObject, color, 48, 4, Pointer, CompiledExpr),
    GF_FIELD(GroupBoxObject, border, 56, 4, Pointer, CompiledExpr),
    GF_FIELD(GroupBoxObject, x, 60, 4, Pointer, CompiledExpr),
    GF_FIELD(GroupBoxObject, y, 64, 4, Pointer, CompiledExpr),
    GF_FIELD(GroupBoxObject, height, 68, 4, Pointer, CompiledExpr),
    GF_FIELD(GroupBoxObject, width, 72, 4, Pointer, CompiledExpr),
    GF_FIELD(GroupBoxObject, text, 76, 4, Pointer, CompiledExpr),
};
// The size equals that of a text object, 80 bytes, with the last pointer ending exactly there.
constexpr RecordLayout GroupBoxObjectLayout = {"GroupBoxObject", 80, sizeof(GroupBoxObject),
                                               kGroupBoxObjectFields, std::size(kGroupBoxObjectFields)};

// This is the first of four records that a column's edit pointer can lead to. None of them stores
// its own type, so the column's edit-style code is the only clue to the form of the block.
constexpr FieldLayout kEditStyleEditFields[] = {
    GF_FIELD(EditStyleEdit, format, 0, 4, Pointer, CompiledExpr),
    GF_FIELD(EditStyleEdit, focusRectangle, 4, 2, Integer, None),
};
// The focusRectangle field ends at 6, and two undescribed bytes fill the block up to 8.
constexpr RecordLayout EditStyleEditLayout = {"EditStyleEdit", 8, sizeof(EditStyleEdit),
                                              kEditStyleEditFields, std::size(kEditStyleEditFields)};

// All four members are plain text, unlike the format or mask of the other styles, which are
// compiled expressions.
constexpr FieldLayout kEditStyleCheckBoxFields[] = {
    GF_FIELD(EditStyleCheckBox, text, 0, 4, Pointer, Text),
    GF_FIELD(EditStyleCheckBox, on, 4, 4, Pointer, Text),
    GF_FIELD(EditStyleCheckBox, off, 8, 4, Pointer, Text),
    GF_FIELD(EditStyleCheckBox, other, 12, 4, Pointer, Text),
};
// Four block numbers of 4 bytes make 16.
constexpr RecordLayout EditStyleCheckBoxLayout = {"EditStyleCheckBox", 16, sizeof(EditStyleCheckBox),
                                                  kEditStyleCheckBoxFields, std::size(kEditStyleCheckBoxFields)};

// The reserved pair is Transient, so it is written as zeros, whereas the reserved fields of the
// list records are Integers and keep their value. It is one entry with two elements of 2 bytes,
// since GF_ARRAY takes the width of a single element.
constexpr FieldLayout kEditStyleDropDownReportFields[] = {
    GF_FIELD(EditStyleDropDownReport, reportName, 0, 4, Pointer, Text),
    GF_FIELD(EditStyleDropDownReport, displayColumn, 4, 4, Pointer, Text),
    GF_FIELD(EditStyleDropDownReport, dataColumn, 8, 4, Pointer, Text),
    GF_FIELD(EditStyleDropDownReport, percentWidth, 12, 2, Integer, None),
    GF_FIELD(EditStyleDropDownReport, lines, 14, 2, Integer, None),
    GF_ARRAY(EditStyleDropDownReport, reserved, 16, 2, 2, Transient, None),
};
// The array starts at 16 and takes 2 * 2 bytes, which ends the block at 20.
constexpr RecordLayout EditStyleDropDownReportLayout = {"EditStyleDropDownReport", 20, sizeof(EditStyleDropDownReport),
                                                        kEditStyleDropDownReportFields, std::size(kEditStyleDropDownReportFields)};

// Only the mask is an expression here; spinRange is stored as text and not as a pair of numbers.
constexpr FieldLayout kEditStyleEditMaskFields[] = {
    GF_FIELD(EditStyleEditMask, mask, 0, 4, Pointer, CompiledExpr),
    GF_FIELD(EditStyleEditMask, spinRange, 4, 4, Pointer, Text),
    GF_FIELD(EditStyleEditMask, focusRectangle, 8, 2, Integer, None),
    GF_FIELD(EditStyleEditMask, spinIncrement, 10, 2, Integer, None),
};
// Two pointers and two 16-bit numbers fill the 12 bytes without a gap.
constexpr RecordLayout EditStyleEditMaskLayout = {"EditStyleEditMask", 12, sizeof(EditStyleEditMask),
                                                  kEditStyleEditMaskFields, std::size(kEditStyleEditMaskFields)};

// The values text is stored while codeTable is Transient, so after reading only the text is there.
// The object pointer leads from the column to an object record, whose band pointer leads on to the
// band, so a walk that starts at the table reaches the report's objects too.
constexpr FieldLayout kTableColumnFields[] = {
    GF_FIELD(TableColumn, dependents, 0, 4, Pointer, DependencyList),
    GF_FIELD(TableColumn, object, 8, 4, Pointer, ObjectRecord),
    GF_FIELD(TableColumn, name, 12, 4, Pointer, Text),
    GF_FIELD(TableColumn, dbName, 16, 4, Pointer, Text),
    GF_FIELD(TableColumn, compute, 20, 4, Pointer, CompiledExpr),
    GF_FIELD(TableColumn, initial, 24, 4, Pointer, Text),
    GF_FIELD(TableColumn, values, 28, 4, Pointer, Text),
    GF_FIELD(TableColumn, codeTable, 32, 4, Transient, None),
    GF_FIELD(TableColumn, validation, 36, 4, Pointer, CompiledExpr),
    GF_FIELD(TableColumn, validationMessage, 40, 4, Pointer, CompiledExpr),
    GF_FIELD(TableColumn, id, 48, 2, Integer, None),
    GF_FIELD(TableColumn, length, 52, 4, Integer, None),
    GF_FIELD(TableColumn, type, 58, 1, Integer, None),
    GF_FIELD(TableColumn, scale, 59, 1, Integer, None),
    GF_FIELD(TableColumn, flags, 61, 1, Integer, None),
};
// This size is also the step between the elements of a table's trailing column array, so the 2
// undescribed bytes after flags at 61 have to be counted: without them every column but the first
// would be read from the wrong place.
constexpr RecordLayout TableColumnLayout = {"TableColumn", 64, sizeof(TableColumn),
                                            kTableColumnFields, std::size(kTableColumnFields)};

// The dotted names reach into the nested row buffers, and the # operator makes the same dotted
// text the entry's name. The buffers are listed field by field because their stored forms differ:
// primary has a nestedRowCounter before its rows and the other two do not, so one embedded layout
// would not fit all three. The buffers are Transient; rows kept in a block go through dataRowCount
// and dataRows instead. The connection entry covers 8 elements of 4 bytes, from 108 up to 140.
constexpr FieldLayout kTableRecordFields[] = {
    GF_FIELD(TableRecord, transaction, 0, 4, Transient, None),
    GF_FIELD(TableRecord, sort, 4, 4, Pointer, SortKeyList),
    GF_FIELD(TableRecord, argumentReferences, 8, 4, Pointer, ArgumentReferenceList),
    GF_FIELD(TableRecord, arguments, 12, 4, Pointer, ArgumentDeclarationList),
    GF_FIELD(TableRecord, keyColumns, 16, 4, Pointer, KeyColumnList),
    GF_FIELD(TableRecord, updateTable, 20, 4, Pointer, Text),
    GF_FIELD(TableRecord, dataStorage, 40, 2, Integer, None),
    GF_FIELD(TableRecord, rowCountDependents, 48, 4, Pointer, DependencyList),
    GF_FIELD(TableRecord, primary.count, 52, 4, Transient, None),
    GF_FIELD(TableRecord, primary.capacity, 56, 4, Transient, None),
    GF_FIELD(TableRecord, primary.nestedRowCounter, 60, 4, Transient, None),
    GF_FIELD(TableRecord, primary.rows, 64, 4, Transient, None),
    GF_FIELD(TableRecord, deleted.count, 68, 4, Transient, None),
    GF_FIELD(TableRecord, deleted.capacity, 72, 4, Transient, None),
    GF_FIELD(TableRecord, deleted.rows, 76, 4, Transient, None),
    GF_FIELD(TableRecord, filter, 84, 4, Pointer, CompiledExpr),
    GF_FIELD(TableRecord, filtered.count, 88, 4, Transient, None),
    GF_FIELD(TableRecord, filtered.capacity, 92, 4, Transient, None),
    GF_FIELD(TableRecord, filtered.rows, 96, 4, Transient, None),
    GF_FIELD(TableRecord, selectText, 104, 4, Pointer, Text),
    GF_ARRAY(TableRecord, connection, 108, 4, 8, Transient, None),
    GF_FIELD(TableRecord, language, 140, 4, Pointer, Text),
    GF_FIELD(TableRecord, aggregates, 152, 4, Pointer, AggregateList),
    GF_FIELD(TableRecord, aggregateValues, 156, 4, Pointer, AggregateValues),
    GF_FIELD(TableRecord, sortSequence, 164, 4, Pointer, Text),
    GF_FIELD(TableRecord, oleClientClass, 168, 4, Pointer, Text),
    GF_FIELD(TableRecord, oleClientName, 172, 4, Pointer, Text),
    GF_FIELD(TableRecord, currentRow, 176, 4, Transient, None),
    GF_FIELD(TableRecord, firstRowOnPage, 180, 4, Transient, None),
    GF_FIELD(TableRecord, lastRowOnPage, 184, 4, Transient, None),
    GF_FIELD(TableRecord, displayColumns, 192, 4, Transient, None),
    GF_FIELD(TableRecord, dataRowCount, 196, 4, Integer, None),
    GF_FIELD(TableRecord, dataRows, 200, 4, Pointer, RowArray),
    GF_FIELD(TableRecord, shareList, 204, 4, Transient, None),
    GF_FIELD(TableRecord, owningWindow, 208, 2, Transient, None),
    GF_FIELD(TableRecord, crosstabData, 212, 4, Pointer, CrosstabData),
    GF_FIELD(TableRecord, viewCount, 216, 2, Integer, None),
    GF_FIELD(TableRecord, viewIndex, 218, 2, Integer, None),
    GF_FIELD(TableRecord, currentColumn, 220, 2, Transient, None),
    GF_FIELD(TableRecord, displayColumnCount, 222, 2, Transient, None),
    GF_FIELD(TableRecord, currentCellColumnCount, 224, 2, Transient, None),
    GF_FIELD(TableRecord, slotCount, 226, 2, Integer, None),
    GF_FIELD(TableRecord, computedColumnCount, 228, 2, Integer, None),
    GF_FIELD(TableRecord, blobColumnCount, 230, 2, Integer, None),
    GF_FIELD(TableRecord, slotCountCopy, 234, 2, Integer, None),
    GF_FIELD(TableRecord, updateWhere, 238, 2, Integer, None),
    GF_FIELD(TableRecord, flags, 241, 1, Integer, None),
    GF_FIELD(TableRecord, retrieveMode, 244, 2, Integer, None),
    GF_FIELD(TableRecord, rowIdCounter, 252, 4, Transient, None),
    GF_EMBED_TAIL(TableRecord, columns, 256, 226, TableColumnLayout),
};
// The columns follow the 256 fixed bytes as whole embedded records, and slotCount at 226 gives
// their number; slotCountCopy at 234 plays no part in that. With 3 slots the columns start at 256,
// 320 and 384, and the block ends at 256 + 3 * 64 = 448.
constexpr RecordLayout TableRecordLayout = {"TableRecord", 256, sizeof(TableRecord),
                                            kTableRecordFields, std::size(kTableRecordFields)};

// The argument is a 16-bit number, not a pointer, so a reference is linked to its argument by
// value and needs no block number. The reserved field keeps its two bytes as an Integer.
constexpr FieldLayout kArgumentReferenceFields[] = {
    GF_FIELD(ArgumentReference, name, 0, 4, Pointer, Text),
    GF_FIELD(ArgumentReference, argument, 4, 2, Integer, None),
    GF_FIELD(ArgumentReference, reserved, 6, 2, Integer, None),
};
// The size of 8 is the step between the elements of ArgumentReferenceList, so a change here moves
// every element after the first.
constexpr RecordLayout ArgumentReferenceLayout = {"ArgumentReference", 8, sizeof(ArgumentReference),
                                                  kArgumentReferenceFields, std::size(kArgumentReferenceFields)};

// Bytes 2 and 3 have no entry here, while ArgumentDeclarationList and ExpressionList describe them
// as a reserved field. The items start at 4 all the same.
constexpr FieldLayout kArgumentReferenceListFields[] = {
    GF_FIELD(ArgumentReferenceList, count, 0, 2, Integer, None),
    GF_EMBED_TAIL(ArgumentReferenceList, items, 4, 0, ArgumentReferenceLayout),
};
// The references lie inside the list's own block instead of being pointed to: two of them make a
// block of 4 + 2 * 8 = 20 bytes.
constexpr RecordLayout ArgumentReferenceListLayout = {"ArgumentReferenceList", 4, sizeof(ArgumentReferenceList),
                                                      kArgumentReferenceListFields, std::size(kArgumentReferenceListFields)};

// The isList flag takes 16 bits in the block, as kind does, so it must not be read as a single
// byte.
constexpr FieldLayout kArgumentDeclarationFields[] = {
    GF_FIELD(ArgumentDeclaration, name, 0, 4, Pointer, Text),
    GF_FIELD(ArgumentDeclaration, kind, 4, 2, Integer, None),
    GF_FIELD(ArgumentDeclaration, isList, 6, 2, Integer, None),
};
// A declaration and a reference have equal sizes and equal positions, but the number at 4 means
// different things, so their layouts cannot stand in for each other.
constexpr RecordLayout ArgumentDeclarationLayout = {"ArgumentDeclaration", 8, sizeof(ArgumentDeclaration),
                                                    kArgumentDeclarationFields, std::size(kArgumentDeclarationFields)};

// The final 0 before the layout name is the position of the count field, not an element count of
// zero.
constexpr FieldLayout kArgumentDeclarationListFields[] = {
    GF_FIELD(ArgumentDeclarationList, count, 0, 2, Integer, None),
    GF_FIELD(ArgumentDeclarationList, reserved, 2, 2, Integer, None),
    GF_EMBED_TAIL(ArgumentDeclarationList, items, 4, 0, ArgumentDeclarationLayout),
};
// With 3 declarations the elements start at 4, 12 and 20, and the block ends at 28.
constexpr RecordLayout ArgumentDeclarationListLayout = {"ArgumentDeclarationList", 4, sizeof(ArgumentDeclarationList),
                                                        kArgumentDeclarationListFields, std::size(kArgumentDeclarationListFields)};

// This is the one trailing array here that holds plain numbers. Its elements are 2 bytes wide and
// follow the count at once, without the 4-byte start that the other lists have.
constexpr FieldLayout kKeyColumnListFields[] = {
    GF_FIELD(KeyColumnList, count, 0, 2, Integer, None),
    GF_TAIL(KeyColumnList, columns, 2, 2, 0, Integer, None),
};
// The fixed part is just the count. A key of 4 columns takes 2 + 4 * 2 = 10 bytes.
constexpr RecordLayout KeyColumnListLayout = {"KeyColumnList", 2, sizeof(KeyColumnList),
                                              kKeyColumnListFields, std::size(kKeyColumnListFields)};

// The chunks are block numbers of separate text blocks, so the text itself is not in this block
// and its length cannot be told from the count.
constexpr FieldLayout kCrosstabDataFields[] = {
    GF_FIELD(CrosstabData, count, 0, 2, Integer, None),
    GF_FIELD(CrosstabData, reserved, 2, 2, Integer, None),
    GF_TAIL(CrosstabData, chunks, 4, 4, 0, Pointer, Text),
};
// With 5 chunks the block is 4 + 5 * 4 = 24 bytes long, whatever the length of the texts.
constexpr RecordLayout CrosstabDataLayout = {"CrosstabData", 4, sizeof(CrosstabData),
                                             kCrosstabDataFields, std::size(kCrosstabDataFields)};

// Finds the layout by using the kind number directly as an array index, so there is no search. The
// kind can be taken from byte 32 of an object block before anything else about that block is
// known.
const RecordLayout* objectKindLayout(int16_t kind) {
  // The order has to be that of ObjectKind: index 4 is the line and index 5 the rectangle.
  // Swapping two entries would still compile, but a line's 80-byte block would then be read as a
  // 96-byte shape. A new kind needs a higher OBJECT_KIND_COUNT and an entry at its number; if the
  // count is raised alone, the added place holds null.
  static constexpr const RecordLayout* byKind[OBJECT_KIND_COUNT] = {
      &BitmapObjectLayout,    &ColumnObjectLayout,       &ComputeObjectLayout,        &EllipseObjectLayout,
      &LineObjectLayout,      &RectangleObjectLayout,    &RoundRectangleObjectLayout, &TextObjectLayout,
      &TableBlobObjectLayout, &GraphObjectLayout,        &CrosstabDefinitionLayout,   &NestedReportObjectLayout,
      &OleObjectLayout,       &ButtonObjectLayout,       &GroupBoxObjectLayout,
  };
  // The number is signed and may come from a stored block, so both ends are tested before
  // indexing. Kinds 0 to 14 pass; -1 and 15 give null, which the caller has to handle.
  if (kind < 0 || kind >= OBJECT_KIND_COUNT) return nullptr;
  return byKind[kind];
}

// Gives the form of the block behind a column's edit pointer. Null is an ordinary answer for
// styles that have no record of their own, not only for unknown codes.
const RecordLayout* editStyleLayout(uint32_t editStyle) {
  // The upper bits hold option flags, so without the mask a column with any option set would match
  // no case. For example, 0x00030020 is reduced to 0x20, which is 32, and selects the edit mask
  // layout.
  switch (editStyle & EDITSTYLE_CODE_MASK) {
    case EDITSTYLE_EDIT:
      return &EditStyleEditLayout;
    case EDITSTYLE_CHECKBOX:
      return &EditStyleCheckBoxLayout;
    // The constant and the layout have different names here: the code EDITSTYLE_DDGF, 16, goes
    // with the drop-down report record.
    case EDITSTYLE_DDGF:
      return &EditStyleDropDownReportLayout;
    case EDITSTYLE_EDITMASK:
      return &EditStyleEditMaskLayout;
    // EDITSTYLE_DDLB and EDITSTYLE_RADIOBUTTONS end here, as does 0. The codes are single bits,
    // but the whole byte is compared, so a combination such as 1 | 4 = 5 matches no case and gives
    // null as well.
    default:
      return nullptr;
  }
}
