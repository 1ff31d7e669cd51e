// Reading the accepting options out of a column's edit-style word.
#include "control/edit_text/edit_options.h"

#include "control/edit/edit_slot.h"
#include "control/helpers/edit_style_flags.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"

// Works out which style word applies to a column now and answers option questions from its bits.
// The other functions all start from gfEditStyleWord, so they agree on the style in and out of
// query mode.
uint32_t gfEditStyleWord(const ReportObject* report, const ColumnObject* column) {
  // Callers may pass a column object untested, as gfEditConvertText does through gfEditRequired; a
  // null one gives 0 without a default being looked up.
  if (column == nullptr) return 0;
  const bool queryMode = (report->stateFlags & STATE_QUERY_MODE) != 0;
  const uint32_t word = queryMode ? gfEditColumnStyle(report, &column->head) : column->editStyle;
  return word != 0 ? word : gfEditDefaultFlags(report, column);
}

uint32_t gfEditColumnStyleCode(const ReportObject* report, const ColumnObject* column) {
  return gfEditStyleWord(report, column) & EDITSTYLE_CODE_MASK;
}

bool gfEditNilIsNull(const ReportObject* report, const ColumnObject* column) {
  const uint32_t word = gfEditStyleWord(report, column);
  switch (word & EDITSTYLE_CODE_MASK) {
    case EDITSTYLE_EDIT: return (word & EDITFLAG_EDIT_NILISNULL) != 0;
    case EDITSTYLE_DDLB: return (word & EDITFLAG_DDLB_NILISNULL) != 0;
    case EDITSTYLE_DDGF: return (word & EDITFLAG_DDGF_NILISNULL) != 0;
    // Edit masks end up here too, so in gfEditGetText a mask without a value gives an empty string
    // unless its column has a date type.
    default: return false;
  }
}

bool gfEditRequired(const ReportObject* report, const ColumnObject* column) {
  const uint32_t word = gfEditStyleWord(report, column);
  switch (word & EDITSTYLE_CODE_MASK) {
    case EDITSTYLE_EDIT: return (word & EDITFLAG_EDIT_REQUIRED) != 0;
    case EDITSTYLE_DDLB: return (word & EDITFLAG_DDLB_REQUIRED) != 0;
    case EDITSTYLE_DDGF: return (word & EDITFLAG_DDGF_REQUIRED) != 0;
    case EDITSTYLE_EDITMASK: return (word & EDITFLAG_MASK_REQUIRED) != 0;
    default: return false;
  }
}
