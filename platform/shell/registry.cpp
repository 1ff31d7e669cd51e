// The registration database over its text file. Keys compare case-blind
// and keep the case they were made with. In the file, '%', '=', CR and LF
// inside names and values are written as %25, %3D, %0D and %0A.
#include "platform/shell/registry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/copy_text.h"
#include "platform/kernel/settings_directory.h"
#include "platform/user/windows/resource_name.h"

namespace {

// Keeps one tree of named keys in memory and mirrors it to a text file. The first lookup through
// openedKey reads the file; after that a call turns its handle into a Key pointer and walks the
// sub-key path from there. Calls that change the tree rewrite the whole file before they return.
// Handles are numbers mapped to raw pointers into the tree, so code that removes keys must drop
// their handles as well. All of this state sits in one static Registry.
constexpr const char* fileName = "registry.reg";
constexpr const char* rootName = "HKEY_CLASSES_ROOT";

struct Key {
  std::string name;
  std::string value;
  // Held by pointer so that a Key keeps its address when the vector grows; the raw pointers in the
  // handle map depend on it.
  std::vector<std::unique_ptr<Key>> children;
};

struct Registry {
  bool loaded = false;
  Key root;
  std::map<HKEY, Key*> open;
  // Starts clear of HKEY_CLASSES_ROOT, which is 1. registryReload does not reset it, so a handle
  // from before a reload does not come to name a new key.
  HKEY nextHandle = 0x100;
};

Registry& registry() {
  static Registry state;
  return state;
}

// '%' must be escaped too: a name holding the text "%3D" goes out as "%253D" and comes back
// unchanged, not as "=".
std::string escaped(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c == '%') result += "%25";
    else if (c == '=') result += "%3D";
    else if (c == '\r') result += "%0D";
    else if (c == '\n') result += "%0A";
    else result += c;
  }
  return result;
}

std::string unescaped(const std::string& text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    // Two hex digits must follow: "%0A" becomes a line feed, while "%zz" or a "%4" at the end
    // stays as written.
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      result += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
      continue;
    }
    result += text[i];
  }
  return result;
}

std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(path);
  while (std::getline(stream, part, '\\'))
    if (!part.empty()) parts.push_back(part);
  return parts;
}

// A new key goes last among its siblings, which gives RegEnumKey its order.
Key* child(Key& key, const std::string& name, bool create) {
  for (auto& existing : key.children)
    if (upperCased(existing->name) == upperCased(name)) return existing.get();
  if (!create) return nullptr;
  key.children.push_back(std::make_unique<Key>());
  key.children.back()->name = name;
  return key.children.back().get();
}

// With `create` the result is never null; without it the first missing part ends the walk.
Key* walk(Key& from, LPCSTR subKey, bool create) {
  Key* key = &from;
  if (!subKey) return key;
  for (const std::string& part : splitPath(subKey)) {
    key = child(*key, part, create);
    if (!key) return nullptr;
  }
  return key;
}

void load() {
  Registry& state = registry();
  if (state.loaded) return;
  // Set before reading, so a file that cannot be opened still counts as loaded and leaves an empty
  // tree.
  state.loaded = true;
  std::ifstream file(settingsPath(fileName));
  std::string line;
  std::string prefix = std::string(rootName) + "\\";
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, prefix.size(), prefix) != 0) continue;
    std::string rest = line.substr(prefix.size());
    // Written names hold '=' only as %3D, so the first " = " ends the path: "a\b = c" gives the
    // path "a\b" and, three characters on, the value "c".
    size_t equals = rest.find(" = ");
    std::string path = equals == std::string::npos ? rest : rest.substr(0, equals);
    Key* key = &state.root;
    for (const std::string& part : splitPath(path)) key = child(*key, unescaped(part), true);
    if (equals != std::string::npos) key->value = unescaped(rest.substr(equals + 3));
  }
}

void writeKey(std::ostream& out, const Key& key, const std::string& path) {
  for (const auto& sub : key.children) {
    std::string subPath = path + "\\" + escaped(sub->name);
    out << subPath << " = " << escaped(sub->value) << "\n";
    writeKey(out, *sub, subPath);
  }
}

// Writes a second file and renames it over the real one, so a failed open or flush leaves the old
// contents in place. The inner block closes the stream before the rename.
bool save() {
  std::string path = settingsPath(fileName);
  std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    if (!out) return false;
    out << "REGEDIT\n";
    writeKey(out, registry().root, rootName);
    if (!out.flush()) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

Key* openedKey(HKEY key) {
  load();
  Registry& state = registry();
  if (key == HKEY_CLASSES_ROOT) return &state.root;
  auto found = state.open.find(key);
  return found == state.open.end() ? nullptr : found->second;
}

HKEY handOut(Key* key) {
  Registry& state = registry();
  HKEY handle = state.nextHandle++;
  state.open[handle] = key;
  return handle;
}

bool contains(const Key& key, const Key* target) {
  if (&key == target) return true;
  for (const auto& sub : key.children)
    if (contains(*sub, target)) return true;
  return false;
}

}  // namespace

LONG RegOpenKey(HKEY key, LPCSTR subKey, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  Key* from = openedKey(key);
  if (!from) return ERROR_BADKEY;
  Key* found = walk(*from, subKey, false);
  if (!found) return ERROR_BADKEY;
  *result = handOut(found);
  return ERROR_SUCCESS;
}

LONG RegCreateKey(HKEY key, LPCSTR subKey, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  Key* from = openedKey(key);
  if (!from) return ERROR_BADKEY;
  // Looked up first without creating, because afterwards a new key cannot be told from an old one;
  // opening an existing key then costs no write.
  bool existed = walk(*from, subKey, false) != nullptr;
  Key* found = walk(*from, subKey, true);
  if (!existed && !save()) return ERROR_CANTWRITE;
  *result = handOut(found);
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (key == HKEY_CLASSES_ROOT) return ERROR_SUCCESS;
  return registry().open.erase(key) ? ERROR_SUCCESS : ERROR_BADKEY;
}

LONG RegDeleteKey(HKEY key, LPCSTR subKey) {
  Key* from = openedKey(key);
  if (!from || !subKey || !*subKey) return ERROR_BADKEY;
  std::vector<std::string> parts = splitPath(subKey);
  // A path of backslashes alone is not empty text but has no parts, and parts.back() below needs
  // one.
  if (parts.empty()) return ERROR_BADKEY;
  Key* parent = from;
  for (size_t i = 0; i + 1 < parts.size() && parent; ++i) parent = child(*parent, parts[i], false);
  Key* target = parent ? child(*parent, parts.back(), false) : nullptr;
  if (!target) return ERROR_BADKEY;
  // Handles to the target or to keys below it go first, while the subtree still exists for
  // `contains` to search; erasing the key frees all of it.
  Registry& state = registry();
  for (auto it = state.open.begin(); it != state.open.end();)
    it = contains(*target, it->second) ? state.open.erase(it) : std::next(it);
  auto& siblings = parent->children;
  for (auto it = siblings.begin(); it != siblings.end(); ++it) {
    if (it->get() == target) {
      siblings.erase(it);
      break;
    }
  }
  return save() ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LONG RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD size) {
  if (type != REG_SZ || !data) return ERROR_INVALID_PARAMETER;
  Key* from = openedKey(key);
  if (!from) return ERROR_BADKEY;
  Key* target = walk(*from, subKey, true);
  // A size of 0 means the whole text; otherwise it is an upper limit and a NUL ends the value
  // sooner. "Gridform Control" with size 8 would store "Gridform".
  std::string value(data, strnlen(data, size ? size : std::strlen(data)));
  target->value = value;
  return save() ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR buffer, LONG* size) {
  if (!size) return ERROR_INVALID_PARAMETER;
  Key* from = openedKey(key);
  if (!from) return ERROR_BADKEY;
  Key* target = walk(*from, subKey, false);
  if (!target) return ERROR_BADKEY;
  if (!buffer) {
    *size = static_cast<LONG>(target->value.size() + 1);
    return ERROR_SUCCESS;
  }
  if (*size <= 0) return ERROR_INVALID_PARAMETER;
  size_t count = copyTextToBuffer(target->value, buffer, static_cast<size_t>(*size));
  *size = static_cast<LONG>(count + 1);
  return ERROR_SUCCESS;
}

LONG RegEnumKey(HKEY key, DWORD index, LPSTR buffer, DWORD size) {
  Key* from = openedKey(key);
  if (!from) return ERROR_BADKEY;
  if (index >= from->children.size()) return ERROR_NO_MORE_ITEMS;
  const std::string& name = from->children[index]->name;
  // The NUL needs room as well: a five-letter name takes a buffer of at least 6. Unlike a value, a
  // name is not cut to fit.
  if (!buffer || size <= name.size()) return ERROR_INVALID_PARAMETER;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  return ERROR_SUCCESS;
}

void registryReload() {
  Registry& state = registry();
  state.loaded = false;
  state.root = Key{};
  // The pointers in the map led into the tree just replaced, so they must go with it.
  state.open.clear();
}
