// The rows of drop-down child reports in a portable report file. A column
// whose edit slot holds a drop-down child keeps that child's rows in a
// "dataddgf_" stream beside the rows of its own report, named by the
// nesting depth, the column and, inside a nested report, the row path, so
// that the reader finds each stream under the name the writer gave it.
#pragma once

struct ObjectRecord;
struct ReportObject;

// Object walk callback: the rows of the drop-down child report of column
// object `object` (when its edit slot holds the child) into a "dataddgf_"
// stream of `argument` (an IStorage*). 1 stops the walk: the stream could
// not be made or written.
int gfSaveDropDownData(ReportObject* report, ObjectRecord* object, void* argument);

// Object walk callback: fills the drop-down child report of column object
// `object` (when its edit slot holds a live child window) from its
// "dataddgf_" stream of `argument` (an IStorage*), without the child's own
// drop-down children. A missing stream leaves the child as it is; 1 stops
// the walk: the stream holds bad row data.
int gfLoadDropDownData(ReportObject* report, ObjectRecord* object, void* argument);
