// Names of the objects notifications refer to.
#include "control/helpers/event_object_name.h"

#include <cstdio>

#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/util/object_names.h"
#include "runtime/text/text_helpers.h"

char* gfEventObjectName(ReportObject* report, ObjectRecord* object, int16_t column) {
  // The generated name is stored in the object, where the next line finds it; if none could be
  // made, the text becomes "#0".
  if (object != nullptr && object->name == nullptr && column == 0) gfLayoutMakeObjectName(report, object, nullptr);
  if (object != nullptr && object->name != nullptr) return shStrDup(report->heap, object->name, report->allocTag);
  if (object == nullptr && column == 0) return shStrDup(report->heap, "gridform", report->allocTag);
  char text[16];
  // The number is sign-extended before it is read as unsigned: column -1 gives "#4294967295", 11
  // characters and the terminator, which fits the 16 bytes.
  std::snprintf(text, sizeof text, "#%lu", static_cast<unsigned long>(static_cast<uint32_t>(int32_t{column})));
  return shStrDup(report->heap, text, report->allocTag);
}
