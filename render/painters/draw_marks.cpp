// The set of objects that are drawing.
#include "render/painters/draw_marks.h"

#include <unordered_set>

namespace {

std::unordered_set<const ObjectRecord*>& drawing() {
  static std::unordered_set<const ObjectRecord*> objects;
  return objects;
}

}  // namespace

bool gfPaintObjectDrawing(const ObjectRecord* object) { return drawing().count(object) != 0; }

ObjectDrawMark::ObjectDrawMark(const ObjectRecord* object) : object_(object) { drawing().insert(object); }

ObjectDrawMark::~ObjectDrawMark() { clear(); }

// Setting object_ to null makes a second call do nothing, so the destructor, after an early clear,
// cannot remove a mark that another scope has set since.
void ObjectDrawMark::clear() {
  if (object_ != nullptr) drawing().erase(object_);
  object_ = nullptr;
}
