// The hand-over from Describe's item loop and Modify's statement loop to the
// reader or setter of the object's kind. Columns have their own entry with
// the column number and the crosstab definition has none, so both fail here.
#include "model/records/object_record.h"
#include "props/describe_readers.h"
#include "props/modify/statement_handlers.h"
#include "props/objects/graph_attributes.h"
#include "props/objects/object_attributes.h"

namespace {

struct KindHandlers {
  int (*read)(DescribeContext* context, ObjectRecord* object, char* attribute);
  int (*set)(ModifyContext* context, ObjectRecord* object, char* attribute);
};

// Indexed by ObjectKind.
constexpr KindHandlers kHandlers[OBJECT_KIND_COUNT] = {
    {gfDescBitmap, gfModBitmap},
    {nullptr, nullptr},
    {gfDescCompute, gfModCompute},
    {gfDescEllipse, gfModEllipse},
    {gfDescLine, gfModLine},
    {gfDescRectangle, gfModRectangle},
    {gfDescRoundRectangle, gfModRoundRectangle},
    {gfDescText, gfModText},
    {gfDescTableBlob, gfModTableBlob},
    {gfDescGraph, gfModGraph},
    {nullptr, nullptr},
    {gfDescNestedReport, gfModNestedReport},
    {gfDescOle, gfModOle},
    {gfDescButton, gfModButton},
    {gfDescGroupBox, gfModGroupBox},
};

const KindHandlers* handlersOf(const ObjectRecord* object) {
  if (object == nullptr || object->kind < 0 || object->kind >= OBJECT_KIND_COUNT) return nullptr;
  return &kHandlers[object->kind];
}

}  // namespace

int gfDescObjectAttribute(DescribeContext* context, ObjectRecord* object, char* attribute) {
  const KindHandlers* handlers = handlersOf(object);
  return handlers != nullptr && handlers->read != nullptr ? handlers->read(context, object, attribute) : 1;
}

int gfModObjectAttribute(ModifyContext* context, ObjectRecord* object, char* attribute) {
  const KindHandlers* handlers = handlersOf(object);
  return handlers != nullptr && handlers->set != nullptr ? handlers->set(context, object, attribute) : 1;
}
