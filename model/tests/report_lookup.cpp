// Object look-ups over the report walk.
#include "model/tests/report_lookup.h"

#include "model/records/band_record.h"
#include "model/util/object_walk.h"

namespace {

// Gathers objects from a report or band into vectors. The look-ups by name and by kind fill a
// Search and pass it through forEachObject to collect(), which tests each object it is given; the
// band look-up follows the band's own chain instead.
struct Search {
  const std::string* name;
  int16_t kind;
  std::vector<ObjectRecord*> found;
};

int collect(ReportObject*, ObjectRecord* object, void* argument) {
  auto* search = static_cast<Search*>(argument);
  // A name, when given, decides alone and the kind is ignored; unnamed objects then never match.
  // Case matters.
  const bool match = search->name != nullptr ? object->name != nullptr && *search->name == object->name
                                             : object->kind == search->kind;
  if (match) search->found.push_back(object);
  return 0;
}

}  // namespace

ObjectRecord* objectNamed(ReportObject* report, const std::string& name) {
  Search search{&name, 0, {}};
  forEachObject(report, &search, collect, 0);
  return search.found.empty() ? nullptr : search.found.front();
}

std::vector<ObjectRecord*> objectsOfKind(ReportObject* report, int16_t kind) {
  Search search{nullptr, kind, {}};
  forEachObject(report, &search, collect, 0);
  return search.found;
}

std::vector<ObjectRecord*> bandObjects(const BandRecord* band) {
  std::vector<ObjectRecord*> objects;
  // A null band gives an empty vector.
  for (ObjectRecord* object = band != nullptr ? band->firstObject : nullptr; object != nullptr; object = object->next) {
    objects.push_back(object);
  }
  return objects;
}
