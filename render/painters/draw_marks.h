// The in-progress marks of graph and OLE objects: set while such an object
// draws, so that a repaint its own drawing causes does not draw it again and
// the paint pipeline can refuse to repaint under a size-to-display object
// that is drawing. The mark is held by a scope, so a draw that unwinds
// clears it as well.
#pragma once

struct ObjectRecord;

// True while `object` draws.
bool gfPaintObjectDrawing(const ObjectRecord* object);

// Sets the object's mark for the scope's life.
class ObjectDrawMark {
 public:
  explicit ObjectDrawMark(const ObjectRecord* object);
  ~ObjectDrawMark();
  ObjectDrawMark(const ObjectDrawMark&) = delete;
  ObjectDrawMark& operator=(const ObjectDrawMark&) = delete;

  // Clears the mark before the scope ends.
  void clear();

 private:
  const ObjectRecord* object_;
};
