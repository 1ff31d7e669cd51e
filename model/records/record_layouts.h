// The field tables of the report records: where every field of the
// ReportObject, the bands, groups, objects of each kind, the attribute records,
// the table definition and its lists sits in the compiled-object image.
#pragma once

#include <cstdint>

#include "model/records/record_layout.h"

extern const RecordLayout ReportObjectLayout;
extern const RecordLayout BandRecordLayout;
extern const RecordLayout GroupRecordLayout;

extern const RecordLayout FontValuesLayout;
extern const RecordLayout FontSpecLayout;
extern const RecordLayout PenSpecLayout;
extern const RecordLayout BrushSpecLayout;
extern const RecordLayout BackgroundPairLayout;
extern const RecordLayout ExpressionListLayout;
extern const RecordLayout HtmlTableSettingsLayout;

extern const RecordLayout ObjectHeadLayout;
extern const RecordLayout BitmapObjectLayout;
extern const RecordLayout ColumnObjectLayout;
extern const RecordLayout ComputeObjectLayout;
extern const RecordLayout ShapePartsLayout;
extern const RecordLayout EllipseObjectLayout;
extern const RecordLayout LineObjectLayout;
extern const RecordLayout RectangleObjectLayout;
extern const RecordLayout RoundRectangleObjectLayout;
extern const RecordLayout TextObjectLayout;
extern const RecordLayout TableBlobObjectLayout;
extern const RecordLayout GraphTextPartLayout;
extern const RecordLayout GraphAxisLayout;
extern const RecordLayout GraphObjectLayout;
extern const RecordLayout CrosstabDefinitionLayout;
extern const RecordLayout NestedReportObjectLayout;
extern const RecordLayout OleObjectLayout;
extern const RecordLayout ButtonObjectLayout;
extern const RecordLayout GroupBoxObjectLayout;

extern const RecordLayout EditStyleEditLayout;
extern const RecordLayout EditStyleCheckBoxLayout;
extern const RecordLayout EditStyleDropDownReportLayout;
extern const RecordLayout EditStyleEditMaskLayout;

extern const RecordLayout TableRecordLayout;
extern const RecordLayout TableColumnLayout;
extern const RecordLayout ArgumentReferenceLayout;
extern const RecordLayout ArgumentReferenceListLayout;
extern const RecordLayout ArgumentDeclarationLayout;
extern const RecordLayout ArgumentDeclarationListLayout;
extern const RecordLayout KeyColumnListLayout;
extern const RecordLayout CrosstabDataLayout;

// The layout of a whole object of `kind` (its head and its kind's part), or
// null for a kind outside 0 to 14.
const RecordLayout* objectKindLayout(int16_t kind);

// The layout of the edit-style record that a column object with the
// edit-style word `editStyle` points to, or null when its style (drop-down
// list, radio buttons, none) has no record.
const RecordLayout* editStyleLayout(uint32_t editStyle);
