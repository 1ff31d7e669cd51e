// The band statements DETAIL, HEADER, FOOTER and SUMMARY, the band
// constructors and the band names of the BAND attribute. Band colours and
// pointers stay raw tokens while the compile has not yet compiled its band
// values, since they may name columns of a TABLE statement that comes later.
#include <cstdint>
#include <cstring>
#include <string>

#include "expr/tree/node_types.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/processing_kinds.h"
#include "model/records/report_object.h"
#include "model/statements/statement_parsers.h"
#include "model/syntax/attribute_values.h"
#include "model/syntax/compile_context.h"
#include "model/syntax/keyword_tables.h"
#include "model/syntax/syntax_errors.h"
#include "model/syntax/syntax_values.h"
#include "platform/kernel/ansi_text.h"
#include "render/band_lookup.h"
#include "runtime/text/lexer.h"
#include "runtime/text/number_text.h"

namespace {

// Allocates a band from the report's heap and clears it, so links, height and values start out
// empty; the two scroll settings are what the constructors below differ in. Returns null when the
// allocation fails, which callers have to check.
BandRecord* newBand(ReportObject* report, int16_t scrollsVertically, int16_t scrollsHorizontally) {
  auto* band = static_cast<BandRecord*>(shPoolAlloc(report->heap, sizeof(BandRecord), report->allocTag));
  if (band == nullptr) return nullptr;
  *band = BandRecord{};
  band->scrollsVertically = scrollsVertically;
  band->scrollsHorizontally = scrollsHorizontally;
  return band;
}

// What an attribute of a band statement sets.
enum class BandAttribute { Color, Height, Pointer, HeightAutosize, Text, Unknown };

// This and the next three functions translate the keyword ids of one statement into the shared
// BandAttribute, so that one loop can parse the four statements. HeightAutosize exists for the
// detail band alone.
BandAttribute detailAttribute(int16_t id) {
  switch (id) {
    case KW_DETAIL_COLOR: return BandAttribute::Color;
    case KW_DETAIL_HEIGHT: return BandAttribute::Height;
    case KW_DETAIL_HEIGHT_AUTOSIZE: return BandAttribute::HeightAutosize;
    case KW_DETAIL_POINTER: return BandAttribute::Pointer;
    case KW_DETAIL_TEXT: return BandAttribute::Text;
    default: return BandAttribute::Unknown;
  }
}

BandAttribute headerAttribute(int16_t id) {
  switch (id) {
    case KW_HEADER_COLOR: return BandAttribute::Color;
    case KW_HEADER_HEIGHT: return BandAttribute::Height;
    case KW_HEADER_POINTER: return BandAttribute::Pointer;
    case KW_HEADER_TEXT: return BandAttribute::Text;
    default: return BandAttribute::Unknown;
  }
}

BandAttribute footerAttribute(int16_t id) {
  switch (id) {
    case KW_FOOTER_COLOR: return BandAttribute::Color;
    case KW_FOOTER_HEIGHT: return BandAttribute::Height;
    case KW_FOOTER_POINTER: return BandAttribute::Pointer;
    case KW_FOOTER_TEXT: return BandAttribute::Text;
    default: return BandAttribute::Unknown;
  }
}

// SUMMARY maps no text attribute, so such an id would end as Unknown and fail the statement.
BandAttribute summaryAttribute(int16_t id) {
  switch (id) {
    case KW_SUMMARY_COLOR: return BandAttribute::Color;
    case KW_SUMMARY_HEIGHT: return BandAttribute::Height;
    case KW_SUMMARY_POINTER: return BandAttribute::Pointer;
    default: return BandAttribute::Unknown;
  }
}

// A colour or pointer text: kept raw while band values are pending, else
// compiled at once. False when no quoted text follows.
bool readBandValue(CompileContext* ctx, BandRecord* band, bool pointer) {
  if (ctx->bandsPending == 0) {
    int error = 0;
    CompiledExpr* value = gfSynSharedValue(ctx, &error, pointer ? ROOT_POINTER : ROOT_INTEGER, 0);
    if (error != 0) return false;
    (pointer ? band->pointer : band->color) = value;
    return true;
  }
  Token* text = gfSynRawString(ctx);
  if (text == nullptr) return false;
  Token*& slot = pointer ? band->pointerToken : band->colorToken;
  // An attribute given twice replaces the first text. The band holds the token until its values
  // are compiled, so the earlier one must be released before the slot is overwritten.
  if (slot != nullptr) shLexRelease(ctx->lexer, slot);
  slot = text;
  return true;
}

// Reads attributes into the band until none is left and returns 0, or 1 at the first error. What
// was read before the error stays in the band. The band must not be null.
int parseBand(CompileContext* ctx, BandRecord* band, const KeywordTable& keywords, BandAttribute (*attributeOf)(int16_t)) {
  for (;;) {
    int16_t id = 0;
    // Zero means the statement has no further attribute, a negative result is an error, and
    // otherwise `id` holds the keyword.
    const int found = gfSynAttributeKeyword(ctx, keywords, &id);
    if (found == 0) return 0;
    if (found < 0) return 1;
    int error = 0;
    switch (attributeOf(id)) {
      case BandAttribute::Color:
        if (!readBandValue(ctx, band, false)) return 1;
        break;
      case BandAttribute::Pointer:
        if (!readBandValue(ctx, band, true)) return 1;
        // One band with a pointer is enough to make the whole report track the mouse.
        ctx->report->stateFlags |= STATE_MOUSE_TRACKING;
        break;
      case BandAttribute::Height:
        if (gfSynInteger(ctx, &band->height) != 0) return 1;
        break;
      case BandAttribute::HeightAutosize:
        band->heightAutosize = gfSynBoolean(ctx, &error);
        if (error != 0) return 1;
        break;
      case BandAttribute::Text: {
        // Text is accepted in rich text reports only, so the report's processing must be known
        // before its band statements are parsed.
        if (ctx->report->processing != PROCESSING_RICH_TEXT) return 1;
        Token* text = gfSynRawString(ctx);
        if (text == nullptr) return 1;
        shLexRelease(ctx->lexer, text);
        break;
      }
      case BandAttribute::Unknown:
        return 1;
    }
  }
}

// Inserts a new header band of level `level` - 1 before the first band whose
// level is at least that, or at the end, so the chain stays in ascending
// level whatever the order of the statements.
BandRecord* insertHeaderLevel(ReportObject* report, int32_t level) {
  BandRecord* band = gfSynCreateHeaderBand(report);
  if (band == nullptr) return nullptr;
  // Levels are stored from 0: the statement for level 2 makes a band of level 1.
  band->level = static_cast<int16_t>(level - 1);
  BandRecord* last = report->header;
  // The walk starts behind the report's own header, which therefore stays first and must exist.
  // With levels 1 and 3 in the chain, a new band of level 2 passes the 1 and goes in before the 3.
  // A band of equal level goes in before the one already there.
  for (BandRecord* at = report->header->next; at != nullptr; last = at, at = at->next) {
    if (at->level >= band->level) {
      band->next = at;
      band->previous = at->previous;
      // There is a band before `at`, because the walk began at the second one.
      at->previous->next = band;
      at->previous = band;
      return band;
    }
  }
  // Here `last` is the end of the chain, or the report's header when it has no followers.
  last->next = band;
  band->previous = last;
  return band;
}

GroupRecord* groupNumbered(const CompileContext* ctx, int32_t number) {
  int32_t position = 1;
  for (GroupRecord* group = ctx->report->groups; group != nullptr; group = group->next, ++position) {
    // A full compile goes by the position stored in the group, otherwise its place in the chain
    // counts, from 1. If the chain holds positions 2 and 1, number 2 is the first group in a full
    // compile and the second one otherwise.
    const int32_t key = ctx->fullCompile != 0 ? group->position : position;
    if (key == number) return group;
  }
  return nullptr;
}

// "header.N" or "trailer.N": the band of that group, or null.
BandRecord* groupBand(const CompileContext* ctx, const std::string& name) {
  // Searching backwards from index 0 can match at the start only, so this tests for a prefix.
  const bool header = name.rfind("header.", 0) == 0;
  const bool trailer = name.rfind("trailer.", 0) == 0;
  if (!header && !trailer) return nullptr;
  const std::string digits = name.substr(header ? 7 : 8);
  // Refuses an empty number and signs, blanks or letters before the conversion. "header.40000"
  // passes here but is refused by the range limit below.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return nullptr;
  int64_t number = 0;
  if (!gfSynIntegerText(digits.c_str(), INT16_MIN, INT16_MAX, &number)) return nullptr;
  GroupRecord* group = groupNumbered(ctx, static_cast<int32_t>(number));
  if (group == nullptr) return nullptr;
  return header ? group->header : group->trailer;
}

BandRecord* namedBand(CompileContext* ctx, const std::string& name) {
  ReportObject* report = ctx->report;
  if (name == "detail") return report->detail;
  if (name == "header") return report->header;
  if (name == "footer") return report->footer;
  if (name == "summary") return report->summary;
  // Background and foreground are created when first named, whereas the bands above are returned
  // as the report has them, possibly null.
  if (name == "background") return gfSynBackgroundBand(report);
  if (name == "foreground") return gfSynForegroundBand(report);
  return groupBand(ctx, name);
}

}  // namespace

// Detail and summary scroll in both directions. Header and footer keep their vertical place and
// follow horizontal scrolling only.
BandRecord* gfSynCreateDetailBand(ReportObject* report) { return newBand(report, 1, 1); }
BandRecord* gfSynCreateFooterBand(ReportObject* report) { return newBand(report, 0, 1); }
BandRecord* gfSynCreateHeaderBand(ReportObject* report) { return newBand(report, 0, 1); }
BandRecord* gfSynCreateSummaryBand(ReportObject* report) { return newBand(report, 1, 1); }

// Creates the band on first use and returns the same one afterwards. After a failed allocation the
// field is still null, so the next call tries again.
BandRecord* gfSynBackgroundBand(ReportObject* report) {
  if (report->background == nullptr) report->background = newBand(report, 0, 1);
  return report->background;
}

BandRecord* gfSynForegroundBand(ReportObject* report) {
  if (report->foreground == nullptr) report->foreground = newBand(report, 0, 1);
  return report->foreground;
}

int gfSynParseDetail(CompileContext* ctx) {
  return parseBand(ctx, ctx->report->detail, DetailBandKeywords, detailAttribute);
}

int gfSynParseFooter(CompileContext* ctx) {
  return parseBand(ctx, ctx->report->footer, FooterBandKeywords, footerAttribute);
}

int gfSynParseSummary(CompileContext* ctx) {
  return parseBand(ctx, ctx->report->summary, SummaryBandKeywords, summaryAttribute);
}

int gfSynParseHeader(CompileContext* ctx, int32_t level) {
  // The upper limit keeps level - 1 within the 16 bits of the band's level.
  if (level < 1 || level > INT16_MAX) return 1;
  // Level 1 fills the header the report already has; higher levels add a band to its chain.
  BandRecord* band = level == 1 ? ctx->report->header : insertHeaderLevel(ctx->report, level);
  if (band == nullptr) return 1;
  return parseBand(ctx, band, HeaderBandKeywords, headerAttribute);
}

// Reads a plain name such as "detail" or "trailer.2", or the form header[2]. Returns null with the
// error set when no such band exists.
BandRecord* gfSynBandName(CompileContext* ctx, int* error) {
  char* word = gfSynName(ctx, error);
  if (word == nullptr) return nullptr;
  const std::string name = word;
  // The word was allocated from the report's heap, so it is freed as soon as the copy exists,
  // before the paths below part.
  shPoolFree(ctx->report->heap, word);
  BandRecord* band = nullptr;
  if (gfSynExpectOperator(ctx, "[")) {
    int32_t level = 0;
    // A bracket is allowed after "header" alone. With another name, a bad number or no closing
    // bracket the band stays null and the error is set below.
    if (name == "header" && gfSynInteger(ctx, &level) == 0 && gfSynExpectOperator(ctx, "]")) {
      band = gfLayoutFindGroupBand(ctx->report->header, level);
    }
  } else {
    band = namedBand(ctx, name);
  }
  if (band == nullptr) *error = 1;
  return band;
}
