// The objects of a dynamic crosstab: the template report its design is
// kept in (with a hidden control window of its own), the removal of the
// objects of a previous build, the numbered copies a build makes of the
// designed objects, and the carrying of a later Modify of a designed object
// over to its copies.
#pragma once

#include <cstdint>

#include "composite/crosstab/crosstab_types.h"

struct ExprNode;
struct ShList;

// Makes sure the crosstab has its template report (compiled from the
// report's own source, with a hidden control window), marks the template's
// value columns and per-column computes when it was just made, builds the
// work's template entries and empties every copies list. Null when the
// report's source does not compile.
ReportObject* gfCrossMakeTemplate(ReportObject* report, CrosstabWork* work);

// Destroys the template's window, which frees the template and its pool,
// and forgets the template. Nothing for a crosstab without one.
void gfCrossFreeTemplate(ReportObject* report);

// Gives up the template while the crosstab lives on (a redefinition that
// failed): the crosstab keeps the source of the design (crosstabDesign),
// which the source writer then writes and the next template is compiled
// from, then frees the template as gfCrossFreeTemplate does.
void gfCrossGiveUpTemplate(ReportObject* report);

// Removes the objects of the previous build from every band (the crosstab
// definition stays), the control's edit slots and query windows, and the
// aggregate lists whose nodes those objects held. An attribute value that
// several objects share is freed exactly once.
void gfCrossTabCleanupDynamic(ReportObject* report, CrosstabWork* work);

// Destroys every text object of the last header band whose text is a single
// blank.
void gfCrossTabCleanupHeader(ReportObject* report);

// Generates the objects of the new table's columns from the template: the
// leading entries once, the value and per-column entries for every column
// group, the trailing entries once, then the template's background and
// foreground objects; the copied expressions are compiled and linked last.
void gfCrossGenerateObjects(ReportObject* report, CrosstabWork* work);

// How one copy is made: its column group (column references to value
// column v of the design go to that group's column for v), the heading its
// "@" tokens are replaced by, and whether it is placed right of its band's
// last column (its own entry) or at the x of `placeWith` (a member of
// another copy).
struct CrosstabCopyRequest {
  int16_t group;  // from 0
  const char* heading;
  ObjectRecord* placeWith;
  int16_t rowColumns;  // design columns before the value columns
  int16_t valueCount;  // value columns per group
};

// Copies of one template object into the report's matching band, each with
// its own attribute values, entered in the template object's copies list.
// A column shows table column `column`; a compute's expression goes to
// `pending` (a list of CrosstabPendingExpr in the work's heap).
ObjectRecord* gfCrossCopyColumn(ReportObject* report, ObjectRecord* templateObject, const CrosstabCopyRequest& request,
                                int16_t column);
ObjectRecord* gfCrossCopyCompute(ReportObject* report, ObjectRecord* templateObject,
                                 const CrosstabCopyRequest& request, CrosstabWork* work, ShList* pending);
ObjectRecord* gfCrossCopyText(ReportObject* report, ObjectRecord* templateObject, const CrosstabCopyRequest& request);

// A copy of an object of any kind that is copied (bitmap, column, compute,
// shapes, line, text, graph, nested report; a nested report's copy takes
// the next number of its band's kind and marks the report as holding nested
// reports, a graph's copy has no graph until it is painted and its values'
// aggregates are linked into the report's object list anew); null for the
// kinds that are not.
ObjectRecord* gfCrossCopyObject(ReportObject* report, CrosstabWork* work, ShList* pending, ObjectRecord* templateObject,
                                const CrosstabCopyRequest& request);

// Gives `object` `wantedName` when it has at most 40 characters and is
// neither an object name of the report nor of its template, else the first
// free "obj_%lu" counting from `number`; the name is entered in the
// report's object-name table (made when missing).
void gfCrossUniqueName(ReportObject* report, ObjectRecord* object, uint32_t number, const char* wantedName);

// Enters `object` under the name it has in the report's object-name table
// (made when missing); with a null object only makes the table.
void gfCrossEnterName(ReportObject* report, ObjectRecord* object);

// One entry of a template object's copies list.
struct CrosstabCopy {
  ObjectRecord* object;
  int16_t group;
  int16_t rowColumns;
  int16_t valueCount;
  char* heading;  // what its "@" tokens were replaced by, or null
};

// After Modify changed `templateObject` of the template: `copy` takes its
// attribute values again from the template (its position stays), with
// column references renumbered to the copy's column group and "@" tokens
// replaced by its heading. Every copy owns its values, so that none is
// freed twice.
void gfModifyCrosstabGob(ReportObject* report, const CrosstabCopy& copy, ObjectRecord* templateObject);

// Points each reference by name in the values of `copy` (a compute's
// expression among them) that names a designed object with a copy in the
// same column group at that copy, by the copy's name.
void gfCrossPointNameReferences(ReportObject* report, const CrosstabCopy& copy);

// Refreshes every copy of `templateObject` (gfModifyCrosstabGob, in list
// order); nothing when it has none or `report` has no template.
void gfCrossRefreshCopies(ReportObject* report, ObjectRecord* templateObject);

// The copies list (of CrosstabCopy) of a template object, created on
// demand in the template's pool when `create` is set.
ShList* gfCrossCopiesOf(ReportObject* templateReport, ObjectRecord* templateObject, bool create);

// Empties the copies list of every object of the template.
void gfCrossClearCopies(ReportObject* templateReport);

// A copy of template attribute value `value` in the report's pool, owned
// by the copy alone: "@" tokens replaced by `heading` when given (literal
// values only; an expression's text gets the heading as an escaped
// literal), column references renumbered by `request`.
CompiledExpr* gfCrossCopyValue(ReportObject* report, const CompiledExpr* value, const CrosstabCopyRequest& request);

// Shifts the column references under `tree` to value column v of the
// design to the request's group's column for v.
void gfCrossRenumberColumns(ReportObject* report, ExprNode* tree, const CrosstabCopyRequest& request);

// Writes `units` into a constant integer position value: its units, its
// pixels and its text.
void gfCrossSetUnits(ReportObject* report, CompiledExpr* value, int32_t units);

// Gives the copy `object` (a byte copy of `templateObject`) its own copies
// of every attribute value, text, font, expression list and edit style,
// and clears what only the template's control keeps (caches, links).
void gfCrossCopyValues(ReportObject* report, ObjectRecord* object, const ObjectRecord* templateObject,
                       const CrosstabCopyRequest& request);
