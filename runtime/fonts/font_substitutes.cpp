// The substitution table: 50 buckets of entries chained from their heads,
// the bucket of a name being the sum of its bytes modulo 50. An installed
// face is an entry without a target; a key of [FontSubstitutes] whose value
// is installed points at that face's entry.
#include "runtime/fonts/font_substitutes.h"

#include <array>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/module_table.h"
#include "platform/kernel/mul_div.h"
#include "platform/kernel/profile.h"
#include "platform/user/paint/paint.h"
#include "runtime/library_instance.h"

namespace {

// Names hash into this many chains, so bucket numbers run from 0 to 49.
constexpr int kBuckets = 50;
constexpr int kListBuffer = 2048;
constexpr int kValueBuffer = 2048;

struct SubstituteEntry {
  // Points at another entry of the same table and owns nothing; null means the name is kept as it
  // is.
  SubstituteEntry* target = nullptr;
  SubstituteEntry* next = nullptr;
  char face[LF_FACESIZE] = {};
};

struct SubstituteTable {
  bool built = false;
  std::array<SubstituteEntry*, kBuckets> buckets{};
  // Each entry is allocated on its own, so its address stays valid when the vector grows; the
  // bucket heads, `next` and `target` all rely on that.
  std::vector<std::unique_ptr<SubstituteEntry>> entries;  // owns every entry
};

SubstituteTable& table() {
  static SubstituteTable substitutes;
  return substitutes;
}

// Adds the bytes as unsigned values so that accented letters count the same whether or not char is
// signed. For example "helv" gives 104 + 101 + 108 + 118 = 431, which falls in bucket 31; an empty
// name falls in bucket 0. The sum depends on case, so names must be lower-cased before they get
// here.
int bucketOf(const char* face) {
  unsigned sum = 0;
  for (const char* c = face; *c; ++c) sum += static_cast<unsigned char>(*c);
  return static_cast<int>(sum % kBuckets);
}

// `text` lower-cased into a face field, cut to 31 characters so that a long
// INI name cannot overrun it.
void copyLowerFace(char* field, const char* text) {
  int length = 0;
  // Each character is read before its own place is written, so `field` and `text` may be the same
  // buffer, as they are in shFontSubstitute.
  for (; text[length] && length < LF_FACESIZE - 1; ++length)
    field[length] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[length])));
  field[length] = '\0';
}

// The comparison is exact, so `face` must already have gone through copyLowerFace; a name in mixed
// case or longer than 31 characters would never match.
SubstituteEntry* find(const char* face) {
  for (SubstituteEntry* entry = table().buckets[bucketOf(face)]; entry; entry = entry->next)
    if (std::strcmp(entry->face, face) == 0) return entry;
  return nullptr;
}

// The entry of `face` (already lower case and cut), made at the head of its
// bucket when there is none.
SubstituteEntry* enter(const char* face) {
  // A repeated name gets its existing entry back. An INI key that is also an installed face
  // therefore sets a target on that face's entry instead of adding a second one.
  if (SubstituteEntry* known = find(face)) return known;
  auto entry = std::make_unique<SubstituteEntry>();
  std::strcpy(entry->face, face);
  int bucket = bucketOf(face);
  entry->next = table().buckets[bucket];
  table().buckets[bucket] = entry.get();
  table().entries.push_back(std::move(entry));
  // `entry` is empty after the move, so the pointer is taken from the vector.
  return table().entries.back().get();
}

// Called by EnumFonts once per face; returning 1 keeps the enumeration going, while 0 would end
// it.
int enterInstalledFace(const LOGFONT* font, const TEXTMETRIC*, int, LPARAM) {
  char face[LF_FACESIZE];
  copyLowerFace(face, font->lfFaceName);
  enter(face);
  return 1;
}

std::string fontsIniPath() {
  char module[260] = {};
  GetModuleFileName(shGetLibraryInstance(), module, sizeof module);
  char* slash = std::strrchr(module, '\\');
  std::string directory = slash ? std::string(module, slash + 1) : std::string();
  return directory + SH_FONTS_INI;
}

void readIniSubstitutes() {
  const std::string ini = fontsIniPath();
  std::vector<char> keys(kListBuffer);
  // A null key name asks for all the section's key names, stored one after another, each with its
  // own NUL and an empty string after the last. That empty string ends the loop below, and a
  // missing section gives no keys at all.
  GetPrivateProfileString("FontSubstitutes", nullptr, "", keys.data(), kListBuffer, ini.c_str());
  std::vector<char> value(kValueBuffer);
  for (const char* key = keys.data(); *key; key += std::strlen(key) + 1) {
    GetPrivateProfileString("FontSubstitutes", key, "", value.data(), kValueBuffer, ini.c_str());
    char face[LF_FACESIZE];
    copyLowerFace(face, value.data());
    SubstituteEntry* installed = find(face);
    // A value that matches no entry leaves its key out of the table, so that name is later passed
    // on merely lower-cased.
    if (!installed) continue;
    char keyFace[LF_FACESIZE];
    copyLowerFace(keyFace, key);
    enter(keyFace)->target = installed;
  }
}

void buildTable() {
  table().buckets.fill(nullptr);
  table().entries.clear();
  HDC screen = GetDC(0);
  // The faces must be entered before the INI is read, because readIniSubstitutes looks each value
  // up among the entries already there.
  EnumFonts(screen, nullptr, enterInstalledFace, 0);
  ReleaseDC(0, screen);
  readIniSubstitutes();
  table().built = true;
}

}  // namespace

// With Helv=Arial in the INI, "Helv" becomes "helv", whose entry points at "arial", and that name
// is copied back. Only one step is followed. The replacement may be longer than the name it
// replaces, which is why the buffer must have the full LF_FACESIZE bytes.
void shFontSubstitute(char* face) {
  if (!table().built) buildTable();
  copyLowerFace(face, face);
  SubstituteEntry* entry = find(face);
  if (entry && entry->target) std::strcpy(face, entry->target->face);
}

HFONT shCreateFont(const LOGFONT* font) {
  if (!font) return 0;
  LOGFONT copy = *font;
  copy.lfFaceName[LF_FACESIZE - 1] = '\0';
  shFontSubstitute(copy.lfFaceName);
  return CreateFontIndirect(&copy);
}

HFONT shCreateFontByParts(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                          BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                          BYTE quality, BYTE pitchAndFamily, LPCSTR face) {
  // The zeroed buffer and the limit of 31 characters guarantee a terminator; a null `face` goes on
  // as an empty name.
  char substituted[LF_FACESIZE] = {};
  if (face) std::strncpy(substituted, face, LF_FACESIZE - 1);
  shFontSubstitute(substituted);
  return CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                    outPrecision, clipPrecision, quality, pitchAndFamily, substituted);
}

int shFontMetrics(HDC hdc, const LOGFONT* font) {
  HDC dc = hdc ? hdc : GetDC(0);
  HFONT made = shCreateFont(font);
  HGDIOBJ previous = SelectObject(dc, made);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  // The font has to be out of the DC before it is deleted, and a caller's DC gets its own font
  // back.
  SelectObject(dc, previous);
  DeleteObject(made);
  // At 96 pixels per inch, a height of 19 with an internal leading of 3 leaves 16 pixels, and 16 ×
  // 72 / 96 is 12 points. The DC is still needed here, so it is released only afterwards.
  int points = MulDiv(metrics.tmHeight - metrics.tmInternalLeading, 72, GetDeviceCaps(dc, LOGPIXELSY));
  if (!hdc) ReleaseDC(0, dc);
  return points;
}

// Heads and entries are dropped together, since the heads point into the entries; clearing `built`
// makes the next shFontSubstitute enumerate again.
void shFontForgetSubstitutes() {
  table().buckets.fill(nullptr);
  table().entries.clear();
  table().built = false;
}
