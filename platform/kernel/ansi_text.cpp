// Windows-1252 text functions over one collation table. Each code point has a
// primary weight (control, symbol, digit or base letter, plus a second base
// letter for ligatures), an accent weight and a case; the case mappings and
// character classes are derived from the same table.
#include "platform/kernel/ansi_text.h"

#include <array>
#include <cstdint>

namespace {

// Second sort key: the mark that sets a character apart from its base.
enum Accent : uint8_t {
  Plain,
  Acute,
  Grave,
  Circumflex,
  Caron,
  Ring,
  Diaeresis,
  Tilde,
  Cedilla,
  Stroke,
  Variant,   // another form of the base: superscript, ordinal, hook, no-break space
  Ligature,  // two base letters written as one: Æ, Œ, ß
};

// Third sort key; lower case sorts first.
enum LetterCase : uint8_t { Caseless, Lower, Upper };

struct CollationEntry {
  uint16_t primary = 0;    // 0 only for NUL, which ends a text
  uint16_t expansion = 0;  // second primary weight of a ligature, else 0
  Accent accent = Plain;
  LetterCase letterCase = Caseless;
};

// Primary weights: controls, then symbols (ASCII punctuation in code order,
// then the code page's other symbols), then digits, then letters.
constexpr uint16_t kSymbolWeights = 0x100;
constexpr uint16_t kDigitWeights = 0x200;
constexpr uint16_t kLetterWeights = 0x300;

// Letters sorting after z.
constexpr int kThorn = 'z' + 1;
constexpr int kMu = 'z' + 2;

constexpr CollationEntry terminator() { return {}; }
constexpr CollationEntry control(int code) { return {static_cast<uint16_t>(code)}; }
constexpr CollationEntry symbol(int base, Accent accent = Plain) {
  return {static_cast<uint16_t>(kSymbolWeights + base), 0, accent, Caseless};
}
constexpr CollationEntry digit(int value, Accent accent = Plain) {
  return {static_cast<uint16_t>(kDigitWeights + value), 0, accent, Caseless};
}
constexpr uint16_t letterWeight(int base) { return static_cast<uint16_t>(kLetterWeights + (base - 'a')); }
constexpr CollationEntry letter(int base, Accent accent, LetterCase letterCase, int expansion = 0) {
  return {letterWeight(base), expansion ? letterWeight(expansion) : uint16_t{0}, accent, letterCase};
}

// The order of every code point of Windows-1252.
constexpr std::array<CollationEntry, 256> kCollation = {
    terminator(),  // 00
    control(0x01),  // 01
    control(0x02),  // 02
    control(0x03),  // 03
    control(0x04),  // 04
    control(0x05),  // 05
    control(0x06),  // 06
    control(0x07),  // 07
    control(0x08),  // 08
    control(0x09),  // 09
    control(0x0A),  // 0A
    control(0x0B),  // 0B
    control(0x0C),  // 0C
    control(0x0D),  // 0D
    control(0x0E),  // 0E
    control(0x0F),  // 0F
    control(0x10),  // 10
    control(0x11),  // 11
    control(0x12),  // 12
    control(0x13),  // 13
    control(0x14),  // 14
    control(0x15),  // 15
    control(0x16),  // 16
    control(0x17),  // 17
    control(0x18),  // 18
    control(0x19),  // 19
    control(0x1A),  // 1A
    control(0x1B),  // 1B
    control(0x1C),  // 1C
    control(0x1D),  // 1D
    control(0x1E),  // 1E
    control(0x1F),  // 1F
    symbol(0x20),  // 20 space
    symbol(0x21),  // 21 !
    symbol(0x22),  // 22 "
    symbol(0x23),  // 23 #
    symbol(0x24),  // 24 $
    symbol(0x25),  // 25 %
    symbol(0x26),  // 26 &
    symbol(0x27),  // 27 '
    symbol(0x28),  // 28 (
    symbol(0x29),  // 29 )
    symbol(0x2A),  // 2A *
    symbol(0x2B),  // 2B +
    symbol(0x2C),  // 2C ,
    symbol(0x2D),  // 2D -
    symbol(0x2E),  // 2E .
    symbol(0x2F),  // 2F /
    digit(0),  // 30 0
    digit(1),  // 31 1
    digit(2),  // 32 2
    digit(3),  // 33 3
    digit(4),  // 34 4
    digit(5),  // 35 5
    digit(6),  // 36 6
    digit(7),  // 37 7
    digit(8),  // 38 8
    digit(9),  // 39 9
    symbol(0x3A),  // 3A :
    symbol(0x3B),  // 3B ;
    symbol(0x3C),  // 3C <
    symbol(0x3D),  // 3D =
    symbol(0x3E),  // 3E >
    symbol(0x3F),  // 3F ?
    symbol(0x40),  // 40 @
    letter('a', Plain, Upper),  // 41 A
    letter('b', Plain, Upper),  // 42 B
    letter('c', Plain, Upper),  // 43 C
    letter('d', Plain, Upper),  // 44 D
    letter('e', Plain, Upper),  // 45 E
    letter('f', Plain, Upper),  // 46 F
    letter('g', Plain, Upper),  // 47 G
    letter('h', Plain, Upper),  // 48 H
    letter('i', Plain, Upper),  // 49 I
    letter('j', Plain, Upper),  // 4A J
    letter('k', Plain, Upper),  // 4B K
    letter('l', Plain, Upper),  // 4C L
    letter('m', Plain, Upper),  // 4D M
    letter('n', Plain, Upper),  // 4E N
    letter('o', Plain, Upper),  // 4F O
    letter('p', Plain, Upper),  // 50 P
    letter('q', Plain, Upper),  // 51 Q
    letter('r', Plain, Upper),  // 52 R
    letter('s', Plain, Upper),  // 53 S
    letter('t', Plain, Upper),  // 54 T
    letter('u', Plain, Upper),  // 55 U
    letter('v', Plain, Upper),  // 56 V
    letter('w', Plain, Upper),  // 57 W
    letter('x', Plain, Upper),  // 58 X
    letter('y', Plain, Upper),  // 59 Y
    letter('z', Plain, Upper),  // 5A Z
    symbol(0x5B),  // 5B [
    symbol(0x5C),  // 5C backslash
    symbol(0x5D),  // 5D ]
    symbol(0x5E),  // 5E ^
    symbol(0x5F),  // 5F _
    symbol(0x60),  // 60 `
    letter('a', Plain, Lower),  // 61 a
    letter('b', Plain, Lower),  // 62 b
    letter('c', Plain, Lower),  // 63 c
    letter('d', Plain, Lower),  // 64 d
    letter('e', Plain, Lower),  // 65 e
    letter('f', Plain, Lower),  // 66 f
    letter('g', Plain, Lower),  // 67 g
    letter('h', Plain, Lower),  // 68 h
    letter('i', Plain, Lower),  // 69 i
    letter('j', Plain, Lower),  // 6A j
    letter('k', Plain, Lower),  // 6B k
    letter('l', Plain, Lower),  // 6C l
    letter('m', Plain, Lower),  // 6D m
    letter('n', Plain, Lower),  // 6E n
    letter('o', Plain, Lower),  // 6F o
    letter('p', Plain, Lower),  // 70 p
    letter('q', Plain, Lower),  // 71 q
    letter('r', Plain, Lower),  // 72 r
    letter('s', Plain, Lower),  // 73 s
    letter('t', Plain, Lower),  // 74 t
    letter('u', Plain, Lower),  // 75 u
    letter('v', Plain, Lower),  // 76 v
    letter('w', Plain, Lower),  // 77 w
    letter('x', Plain, Lower),  // 78 x
    letter('y', Plain, Lower),  // 79 y
    letter('z', Plain, Lower),  // 7A z
    symbol(0x7B),  // 7B {
    symbol(0x7C),  // 7C |
    symbol(0x7D),  // 7D }
    symbol(0x7E),  // 7E ~
    control(0x7F),  // 7F
    symbol(0x80),  // 80 €
    control(0x81),  // 81 (unassigned)
    symbol(0x82),  // 82 ‚
    letter('f', Variant, Lower),  // 83 ƒ
    symbol(0x84),  // 84 „
    symbol(0x85),  // 85 …
    symbol(0x86),  // 86 †
    symbol(0x87),  // 87 ‡
    symbol(0x88),  // 88 ˆ
    symbol(0x89),  // 89 ‰
    letter('s', Caron, Upper),  // 8A Š
    symbol(0x8B),  // 8B ‹
    letter('o', Ligature, Upper, 'e'),  // 8C Œ
    control(0x8D),  // 8D (unassigned)
    letter('z', Caron, Upper),  // 8E Ž
    control(0x8F),  // 8F (unassigned)
    control(0x90),  // 90 (unassigned)
    symbol(0x91),  // 91 ‘
    symbol(0x92),  // 92 ’
    symbol(0x93),  // 93 “
    symbol(0x94),  // 94 ”
    symbol(0x95),  // 95 •
    symbol(0x96),  // 96 –
    symbol(0x97),  // 97 —
    symbol(0x98),  // 98 ˜
    symbol(0x99),  // 99 ™
    letter('s', Caron, Lower),  // 9A š
    symbol(0x9B),  // 9B ›
    letter('o', Ligature, Lower, 'e'),  // 9C œ
    control(0x9D),  // 9D (unassigned)
    letter('z', Caron, Lower),  // 9E ž
    letter('y', Diaeresis, Upper),  // 9F Ÿ
    symbol(0x20, Variant),  // A0 no-break space
    symbol(0xA1),  // A1 ¡
    symbol(0xA2),  // A2 ¢
    symbol(0xA3),  // A3 £
    symbol(0xA4),  // A4 ¤
    symbol(0xA5),  // A5 ¥
    symbol(0xA6),  // A6 ¦
    symbol(0xA7),  // A7 §
    symbol(0xA8),  // A8 ¨
    symbol(0xA9),  // A9 ©
    letter('a', Variant, Lower),  // AA ª
    symbol(0xAB),  // AB «
    symbol(0xAC),  // AC ¬
    symbol(0x2D, Variant),  // AD soft hyphen
    symbol(0xAE),  // AE ®
    symbol(0xAF),  // AF ¯
    symbol(0xB0),  // B0 °
    symbol(0xB1),  // B1 ±
    digit(2, Variant),  // B2 ²
    digit(3, Variant),  // B3 ³
    symbol(0xB4),  // B4 ´
    letter(kMu, Plain, Lower),  // B5 µ
    symbol(0xB6),  // B6 ¶
    symbol(0xB7),  // B7 ·
    symbol(0xB8),  // B8 ¸
    digit(1, Variant),  // B9 ¹
    letter('o', Variant, Lower),  // BA º
    symbol(0xBB),  // BB »
    symbol(0xBC),  // BC ¼
    symbol(0xBD),  // BD ½
    symbol(0xBE),  // BE ¾
    symbol(0xBF),  // BF ¿
    letter('a', Grave, Upper),  // C0 À
    letter('a', Acute, Upper),  // C1 Á
    letter('a', Circumflex, Upper),  // C2 Â
    letter('a', Tilde, Upper),  // C3 Ã
    letter('a', Diaeresis, Upper),  // C4 Ä
    letter('a', Ring, Upper),  // C5 Å
    letter('a', Ligature, Upper, 'e'),  // C6 Æ
    letter('c', Cedilla, Upper),  // C7 Ç
    letter('e', Grave, Upper),  // C8 È
    letter('e', Acute, Upper),  // C9 É
    letter('e', Circumflex, Upper),  // CA Ê
    letter('e', Diaeresis, Upper),  // CB Ë
    letter('i', Grave, Upper),  // CC Ì
    letter('i', Acute, Upper),  // CD Í
    letter('i', Circumflex, Upper),  // CE Î
    letter('i', Diaeresis, Upper),  // CF Ï
    letter('d', Stroke, Upper),  // D0 Ð
    letter('n', Tilde, Upper),  // D1 Ñ
    letter('o', Grave, Upper),  // D2 Ò
    letter('o', Acute, Upper),  // D3 Ó
    letter('o', Circumflex, Upper),  // D4 Ô
    letter('o', Tilde, Upper),  // D5 Õ
    letter('o', Diaeresis, Upper),  // D6 Ö
    symbol(0xD7),  // D7 ×
    letter('o', Stroke, Upper),  // D8 Ø
    letter('u', Grave, Upper),  // D9 Ù
    letter('u', Acute, Upper),  // DA Ú
    letter('u', Circumflex, Upper),  // DB Û
    letter('u', Diaeresis, Upper),  // DC Ü
    letter('y', Acute, Upper),  // DD Ý
    letter(kThorn, Plain, Upper),  // DE Þ
    letter('s', Ligature, Lower, 's'),  // DF ß
    letter('a', Grave, Lower),  // E0 à
    letter('a', Acute, Lower),  // E1 á
    letter('a', Circumflex, Lower),  // E2 â
    letter('a', Tilde, Lower),  // E3 ã
    letter('a', Diaeresis, Lower),  // E4 ä
    letter('a', Ring, Lower),  // E5 å
    letter('a', Ligature, Lower, 'e'),  // E6 æ
    letter('c', Cedilla, Lower),  // E7 ç
    letter('e', Grave, Lower),  // E8 è
    letter('e', Acute, Lower),  // E9 é
    letter('e', Circumflex, Lower),  // EA ê
    letter('e', Diaeresis, Lower),  // EB ë
    letter('i', Grave, Lower),  // EC ì
    letter('i', Acute, Lower),  // ED í
    letter('i', Circumflex, Lower),  // EE î
    letter('i', Diaeresis, Lower),  // EF ï
    letter('d', Stroke, Lower),  // F0 ð
    letter('n', Tilde, Lower),  // F1 ñ
    letter('o', Grave, Lower),  // F2 ò
    letter('o', Acute, Lower),  // F3 ó
    letter('o', Circumflex, Lower),  // F4 ô
    letter('o', Tilde, Lower),  // F5 õ
    letter('o', Diaeresis, Lower),  // F6 ö
    symbol(0xF7),  // F7 ÷
    letter('o', Stroke, Lower),  // F8 ø
    letter('u', Grave, Lower),  // F9 ù
    letter('u', Acute, Lower),  // FA ú
    letter('u', Circumflex, Lower),  // FB û
    letter('u', Diaeresis, Lower),  // FC ü
    letter('y', Acute, Lower),  // FD ý
    letter(kThorn, Plain, Lower),  // FE þ
    letter('y', Diaeresis, Lower),  // FF ÿ
};

constexpr bool sameCharacterApartFromCase(const CollationEntry& a, const CollationEntry& b) {
  return a.primary == b.primary && a.expansion == b.expansion && a.accent == b.accent;
}

// Two code points never share all three keys, so lstrcmp orders distinct texts
// strictly and lstrcmpi calls texts equal only when they differ in case alone.
constexpr bool everyEntryDistinct() {
  for (int a = 0; a < 256; ++a) {
    for (int b = a + 1; b < 256; ++b) {
      if (sameCharacterApartFromCase(kCollation[a], kCollation[b]) &&
          kCollation[a].letterCase == kCollation[b].letterCase) {
        return false;
      }
    }
  }
  return true;
}
static_assert(everyEntryDistinct());

// The code point that differs from each one only in having case `wanted`; the
// code point itself when there is none.
constexpr std::array<unsigned char, 256> casePartners(LetterCase wanted) {
  std::array<unsigned char, 256> partners{};
  for (int code = 0; code < 256; ++code) {
    partners[code] = static_cast<unsigned char>(code);
    const CollationEntry& entry = kCollation[code];
    if (entry.letterCase == Caseless || entry.letterCase == wanted) continue;
    for (int other = 0; other < 256; ++other) {
      if (kCollation[other].letterCase == wanted && sameCharacterApartFromCase(entry, kCollation[other])) {
        partners[code] = static_cast<unsigned char>(other);
      }
    }
  }
  return partners;
}

constexpr std::array<unsigned char, 256> kUpperCase = casePartners(Upper);
constexpr std::array<unsigned char, 256> kLowerCase = casePartners(Lower);
static_assert(kUpperCase[0xFF] == 0x9F && kLowerCase[0x8C] == 0x9C && kUpperCase[0xDF] == 0xDF);

const CollationEntry& entryOf(char character) { return kCollation[static_cast<unsigned char>(character)]; }

bool isLetter(const CollationEntry& entry) { return entry.primary >= kLetterWeights; }
bool isDigit(const CollationEntry& entry) { return entry.primary >= kDigitWeights && entry.primary < kLetterWeights; }

// Reads a text as a sequence of collation elements, a ligature giving two.
class ElementReader {
 public:
  explicit ElementReader(const char* text) : next_(text) {}

  // The next element; a primary weight of 0 once the text has ended.
  CollationEntry read() {
    if (pendingExpansion_) {
      CollationEntry element = current_;
      element.primary = current_.expansion;
      pendingExpansion_ = false;
      return element;
    }
    current_ = entryOf(*next_);
    if (current_.primary == 0) return current_;
    ++next_;
    pendingExpansion_ = current_.expansion != 0;
    return current_;
  }

 private:
  const char* next_;
  CollationEntry current_;
  bool pendingExpansion_ = false;
};

int sign(int difference) { return difference < 0 ? -1 : (difference > 0 ? 1 : 0); }

// Compares base letters over the whole texts, remembering the first accent and
// the first case difference as tie-breakers.
int collate(LPCSTR left, LPCSTR right, bool caseMatters) {
  if (!left || !right) return left ? 1 : (right ? -1 : 0);
  ElementReader leftReader(left);
  ElementReader rightReader(right);
  int accentOrder = 0;
  int caseOrder = 0;
  for (;;) {
    CollationEntry a = leftReader.read();
    CollationEntry b = rightReader.read();
    if (a.primary != b.primary) return sign(a.primary - b.primary);
    if (a.primary == 0) break;
    if (accentOrder == 0) accentOrder = sign(a.accent - b.accent);
    if (caseOrder == 0) caseOrder = sign(a.letterCase - b.letterCase);
  }
  if (accentOrder != 0) return accentOrder;
  return caseMatters ? caseOrder : 0;
}

// Dense ranks of the primary weights in their order, 0 left for the end of a
// text, so that a collation element fits a byte of a sort prefix.
constexpr uint16_t kPrimaryWeightLimit = kLetterWeights + 0x100;

constexpr std::array<uint8_t, kPrimaryWeightLimit> primaryRanks() {
  std::array<bool, kPrimaryWeightLimit> used{};
  for (const CollationEntry& entry : kCollation) {
    used[entry.primary] = true;
    used[entry.expansion] = true;
  }
  std::array<uint8_t, kPrimaryWeightLimit> ranks{};
  int rank = 0;
  for (int weight = 1; weight < kPrimaryWeightLimit; ++weight) {
    if (used[weight]) ranks[weight] = static_cast<uint8_t>(++rank);
  }
  return ranks;
}

constexpr int distinctPrimaryWeights() {
  int count = 0;
  for (uint8_t rank : primaryRanks()) count = rank > count ? rank : count;
  return count;
}
static_assert(distinctPrimaryWeights() <= 0xFF, "a primary weight must fit a byte of a sort prefix");

constexpr std::array<uint8_t, kPrimaryWeightLimit> kPrimaryRank = primaryRanks();

void mapBytes(char* bytes, UINT length, const std::array<unsigned char, 256>& mapping) {
  for (UINT i = 0; i < length; ++i) bytes[i] = static_cast<char>(mapping[static_cast<unsigned char>(bytes[i])]);
}

}  // namespace

char AnsiUpperChar(char character) { return static_cast<char>(kUpperCase[static_cast<unsigned char>(character)]); }

char AnsiLowerChar(char character) { return static_cast<char>(kLowerCase[static_cast<unsigned char>(character)]); }

LPSTR AnsiUpper(LPSTR text) {
  if (text) mapBytes(text, static_cast<UINT>(lstrlen(text)), kUpperCase);
  return text;
}

LPSTR AnsiLower(LPSTR text) {
  if (text) mapBytes(text, static_cast<UINT>(lstrlen(text)), kLowerCase);
  return text;
}

UINT AnsiUpperBuff(LPSTR buffer, UINT length) {
  if (buffer) mapBytes(buffer, length, kUpperCase);
  return length;
}

UINT AnsiLowerBuff(LPSTR buffer, UINT length) {
  if (buffer) mapBytes(buffer, length, kLowerCase);
  return length;
}

char* AnsiNext(char* current) { return *current ? current + 1 : current; }

const char* AnsiNext(const char* current) { return *current ? current + 1 : current; }

char* AnsiPrev(char* start, char* current) { return current > start ? current - 1 : start; }

const char* AnsiPrev(const char* start, const char* current) { return current > start ? current - 1 : start; }

BOOL IsCharAlpha(char character) { return isLetter(entryOf(character)); }

BOOL IsCharAlphaNumeric(char character) {
  const CollationEntry& entry = entryOf(character);
  return isLetter(entry) || isDigit(entry);
}

BOOL IsCharUpper(char character) { return entryOf(character).letterCase == Upper; }

BOOL IsCharLower(char character) { return entryOf(character).letterCase == Lower; }

int lstrlen(LPCSTR text) {
  if (!text) return 0;
  int length = 0;
  while (text[length]) ++length;
  return length;
}

LPSTR lstrcpy(LPSTR destination, LPCSTR source) {
  int i = 0;
  do {
    destination[i] = source[i];
  } while (source[i++]);
  return destination;
}

LPSTR lstrcpyn(LPSTR destination, LPCSTR source, int size) {
  if (size < 1) return destination;
  int i = 0;
  for (; i < size - 1 && source[i]; ++i) destination[i] = source[i];
  destination[i] = '\0';
  return destination;
}

LPSTR lstrcat(LPSTR destination, LPCSTR source) {
  lstrcpy(destination + lstrlen(destination), source);
  return destination;
}

int lstrcmp(LPCSTR left, LPCSTR right) { return collate(left, right, true); }

int lstrcmpi(LPCSTR left, LPCSTR right) { return collate(left, right, false); }

uint64_t AnsiSortPrefix(LPCSTR text) {
  if (!text) return 0;
  ElementReader reader(text);
  uint64_t prefix = 0;
  int filled = 0;
  for (; filled < kSortPrefixElements; ++filled) {
    const CollationEntry element = reader.read();
    if (element.primary == 0) break;
    prefix = prefix << 8 | kPrimaryRank[element.primary];
  }
  return filled == 0 ? 0 : prefix << (8 * (kSortPrefixElements - filled));
}
