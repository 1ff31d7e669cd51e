// Constant attributes made by drags.
#include "control/helpers/const_attr.h"

#include <cstdio>

#include "expr/tree/expr_tree.h"
#include "model/records/report_object.h"
#include "runtime/memory/pool_heap.h"
#include "runtime/text/text_helpers.h"

bool gfCtlNewConstAttr(ReportObject* report, CompiledExpr** attribute, int32_t value) {
  const auto* old = exprRootAs<IntegerRoot>(*attribute);
  if (old == nullptr) return false;
  auto* fresh = static_cast<IntegerRoot*>(shPoolAlloc(report->heap, sizeof(IntegerRoot), report->allocTag));
  if (fresh == nullptr) return false;
  *fresh = IntegerRoot{};
  fresh->root.head = old->root.head;
  // The text is what Describe and the source writer answer for the
  // attribute, so it is the new constant's, not the old expression's.
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  fresh->root.text = shStrDup(report->heap, text, report->allocTag);
  if (fresh->root.text == nullptr) {
    shPoolFree(report->heap, fresh);
    return false;
  }
  fresh->cached = value;
  fresh->defaultValue = value;
  fresh->axis = old->axis;
  *attribute = &fresh->root;
  return true;
}
