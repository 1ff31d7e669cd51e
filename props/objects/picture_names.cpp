// Names from expressions are only known when painted; the loader checks
// them then, with the same rule as here.
#include "props/objects/picture_names.h"

#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
#include "props/modify_context.h"
#include "props/values/attribute_groups.h"
#include "props/values/value_freeing.h"
#include "props/values/value_parsers.h"
#include "render/painters/painter_pictures.h"

int gfObjSetPictureName(ModifyContext* context, ObjectRecord* object, CompiledExpr** slot) {
  int error = 0;
  CompiledExpr* name = gfModParseValue(context, &error, ROOT_STRING);
  if (error != 0 || name == nullptr) return 1;
  const auto* text = exprRootAs<StringRoot>(name);
  const char* constant = text != nullptr ? text->defaultText : nullptr;
  if (constant != nullptr && constant[0] != '\0' && !gfPaintPictureNameAllowed(constant)) {
    gfModFreeAttrValue(context, name);
    return 1;
  }
  gfModReplaceValue(context, object, slot, name);
  return 0;
}
