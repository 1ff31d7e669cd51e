// The statement parsers of the report syntax that the statement loop
// dispatches to. Each takes the compile state, reads the statement's
// attributes up to (not including) its closing ")", and returns 0 on
// success or 1 on error; the loop then reports the common syntax error.
#pragma once

#include <cstdint>

struct BandRecord;
struct CompileContext;
struct ReportObject;

// Report-level statements.
int gfSynParseGridform(CompileContext* ctx);

// Gives the report the settings of a GRIDFORM statement without attributes,
// which a report without that statement keeps.
void gfSynDefaultGridform(CompileContext* ctx);
int gfSynParseDetail(CompileContext* ctx);
int gfSynParseHeader(CompileContext* ctx, int32_t level);
int gfSynParseFooter(CompileContext* ctx);
int gfSynParseSummary(CompileContext* ctx);
int gfSynParseGroup(CompileContext* ctx);
int gfSynParseData(CompileContext* ctx);
int gfSynParseSparse(CompileContext* ctx);
int gfSynParseHtmlTable(CompileContext* ctx);

// The TABLE statement.
int gfCompileTable(CompileContext* ctx);

// The value of a BAND attribute: "detail", "header", "footer", "summary",
// "background" and "foreground" (the last two made on first use), "header.N"
// and "trailer.N" for the group of level N (in Modify: of position N), and
// "header[n]" for header level n; any case. Null with *error set to 1 for
// any other name or a group or level that does not exist.
BandRecord* gfSynBandName(CompileContext* ctx, int* error);

// Zeroed bands in the report's heap. Detail and summary scroll vertically;
// all four scroll horizontally. Null only when memory failed.
BandRecord* gfSynCreateDetailBand(ReportObject* report);
BandRecord* gfSynCreateFooterBand(ReportObject* report);
BandRecord* gfSynCreateHeaderBand(ReportObject* report);
BandRecord* gfSynCreateSummaryBand(ReportObject* report);

// The background and foreground bands, made on first use (scrolling
// horizontally only).
BandRecord* gfSynBackgroundBand(ReportObject* report);
BandRecord* gfSynForegroundBand(ReportObject* report);
