// The atom table.
#include "platform/user/windows/user_atoms.h"

#include <map>
#include <vector>

#include "platform/user/windows/resource_name.h"

namespace {

// Finds names and atoms in both directions through two containers that grow together: the
// upper-cased key leads to the atom, and the atom's distance from firstAtom is the index of the
// name as first spelled.
constexpr unsigned firstAtom = 0xC000;

struct AtomTable {
  std::map<std::string, ATOM> byKey;
  std::vector<std::string> names;  // index = atom - firstAtom
};

AtomTable& atoms() {
  static AtomTable table;
  return table;
}

}  // namespace

ATOM userAtom(const std::string& name) {
  if (name.empty()) return 0;
  AtomTable& table = atoms();
  std::string key = upperCased(name);
  auto found = table.byKey.find(key);
  if (found != table.byKey.end()) return found->second;
  // Indexes run from 0 to 0x3FFF, so 0x4000 names fit and the last gets atom 0xFFFF.
  if (table.names.size() > 0xFFFF - firstAtom) return 0;
  auto atom = static_cast<ATOM>(firstAtom + table.names.size());
  table.names.push_back(name);
  table.byKey[key] = atom;
  return atom;
}

std::string userAtomName(ATOM atom) {
  const AtomTable& table = atoms();
  if (atom < firstAtom || atom - firstAtom >= table.names.size()) return std::string();
  return table.names[atom - firstAtom];
}
