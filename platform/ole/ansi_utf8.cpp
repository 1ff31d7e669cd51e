// Conversion between Windows-1252 and UTF-8 through the code page's table
// for 0x80 to 0x9F; every other byte is the Unicode character of its value.
#include "platform/ole/ansi_utf8.h"

#include <cstdint>

namespace {

// Text passes through Unicode code points in both directions: one way each byte is looked up and
// encoded, the other way each sequence is decoded and searched for in the same table. Unassigned
// codes stand in the table as themselves, so they survive a round trip. Index 0 belongs to byte
// 0x80.
constexpr uint16_t kHighControls[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

uint32_t unicodeOf(unsigned char byte) { return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte; }

char ansiOf(uint32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code < 0x100)) return static_cast<char>(code);
  for (int index = 0; index < 32; ++index) {
    if (kHighControls[index] == code) return static_cast<char>(0x80 + index);
  }
  return '?';
}

// Three bytes are enough, since the table's largest value is 0x2122. Byte 0xE9 becomes C3 A9, and
// 0x80, the euro sign 0x20AC, becomes E2 82 AC.
void appendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string ansiToUtf8(const std::string& ansi) {
  std::string out;
  for (unsigned char byte : ansi) appendUtf8(out, unicodeOf(byte));
  return out;
}

std::string utf8ToAnsi(const std::string& utf8) {
  std::string out;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const int extra = lead < 0x80             ? 0
                      : (lead & 0xE0) == 0xC0 ? 1
                      : (lead & 0xF0) == 0xE0 ? 2
                      : (lead & 0xF8) == 0xF0 ? 3
                                              : -1;
    // Covers a stray continuation byte and a sequence cut off by the end of the text. Only one
    // byte is skipped, so a final E2 82 gives two question marks.
    if (extra < 0 || at + static_cast<std::size_t>(extra) >= utf8.size()) {
      out += '?';
      ++at;
      continue;
    }
    // The shift leaves the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three further
    // bytes.
    uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    bool wellFormed = true;
    for (int index = 1; index <= extra; ++index) {
      const auto next = static_cast<unsigned char>(utf8[at + index]);
      if ((next & 0xC0) != 0x80) wellFormed = false;
      code = (code << 6) | (next & 0x3F);
    }
    if (!wellFormed) {
      // Decoding resumes at the very next byte, so a valid character after a broken lead is kept.
      out += '?';
      ++at;
      continue;
    }
    out += ansiOf(code);
    at += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}
