// How the table exports walk a report: which layout its processing style
// takes, and for each data row the headers of the groups that start at it,
// the detail band and the trailers of the groups that end after it, in the
// order the report shows them.
#pragma once

#include <functional>

struct BandRecord;
struct ReportObject;

// For each primary row from the first, stepping by the report's rows per
// detail: makes it the evaluation row and hands `writeBand` the header
// bands of the groups that break at the row (every group on the first row;
// only header bands higher than 1 unit that hold objects), the detail band
// and the trailer bands of the groups that end after the row, innermost
// first. The evaluation row is left at the last row walked. Stops as soon
// as `writeBand` answers false and then answers false itself.
bool gfExportWalkRows(ReportObject* report, const std::function<bool(BandRecord*)>& writeBand);

// True when `band` exists and holds at least one object.
bool gfExportBandHasObjects(const BandRecord* band);

// True when the report holds at least one object in any band.
bool gfExportReportHasObjects(ReportObject* report);

// Processing styles 1 (grid) and 4 (crosstab), which the table exports lay
// out by the grid's columns.
bool gfExportIsGridStyle(const ReportObject* report);

// True when the table exports lay the report out by its objects' places:
// it holds objects and its processing style is neither a grid style nor
// one of 3, 5, 6 and 7.
bool gfExportTakesFreeform(ReportObject* report);

struct BandMatrix;

// The freeform walk of the table exports: groups the objects into columns,
// then hands `writeMatrix` the first header band's table (header-like), for
// each data row as gfExportWalkRows gives the bands their tables (built
// once), then the summary's and the footer's tables (header-like) when they
// hold objects. The evaluation row is restored at the end. Stops as soon as
// `writeMatrix` answers false and then answers false itself.
bool gfExportWalkFreeform(ReportObject* report,
                          const std::function<bool(const BandMatrix& matrix, bool headerLike)>& writeMatrix);
