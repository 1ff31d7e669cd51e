// Walks over the places where a compiled report keeps its attribute values:
// every field that holds a compiled expression, found through the record
// layouts, so that a walk never misses a field the stored image carries.
#pragma once

struct CompiledExpr;
struct ObjectRecord;
struct ReportObject;

// Called with the address of a field that holds a value (the field may hold
// null); the visitor may read the value or replace it.
using ValueSlotFn = void (*)(CompiledExpr** slot, void* data);

// Offers every value field of `object`: its head and kind part, their
// embedded records (pen, brush, background, graph axes and text parts), the
// font record it points to, its nest arguments and its edit-style record. A
// value shared between fields or objects is offered once per field.
void gfModelForEachObjectValue(ObjectRecord* object, ValueSlotFn visit, void* data);

// Offers every value field of the report: the report's pointer, the HTML
// table settings, every band's colour and pointer (group bands included),
// every object's values, the table's filter and sort keys, each table
// column's compute, validation and validation message, and each group's
// grouping expressions and sort keys. Band values and table computes are
// offered only once they are compiled; call it after the band values.
void gfModelForEachReportValue(ReportObject* report, ValueSlotFn visit, void* data);
