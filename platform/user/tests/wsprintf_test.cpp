// wsprintf as Windows 3.1 formats: a table of conversions with flags, width
// and precision, 16-bit and 32-bit integers, and the output limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/user/wsprintf.h"

namespace {

// Checks wsprintf through its text, its returned length and the bytes it leaves alone. The helper
// formats into a local buffer and requires the returned count to equal the length up to the
// terminator, so each table case tests both. The second test calls wsprintf directly, because it
// needs to inspect the buffer beyond the text.
template <typename... Arguments>
std::string formatted(const char* format, Arguments... arguments) {
  // The 16 spare bytes leave room beyond the limit.
  char buffer[WSPRINTF_LIMIT + 16];
  int written = wsprintf(buffer, format, arguments...);
  EXPECT_EQ(written, static_cast<int>(std::string(buffer).size())) << format;
  return buffer;
}

TEST(Wsprintf, ConversionsFlagsWidthAndPrecision) {
  struct Case {
    std::string got;
    const char* expected;
  };
  // The value needs more than 16 bits, so a %ld that read only the low word would fail.
  const LONG big = 123456789;
  // The cases run while this array is built. Width counts the sign and prefix: "%05d" of -42 gives
  // "-0042", and "%#06x" of 26 gives "0x" plus "001a". Precision counts digits only: "%6.4d" of
  // -42 makes "-0042", then one space fills the width of 6. A plain %d keeps 16 bits: 40000 -
  // 65536 = -25536.
  const Case cases[] = {
      {formatted("%d", 42), "42"},
      {formatted("%d", -42), "-42"},
      {formatted("%i", 7), "7"},
      {formatted("%d", 40000), "-25536"},  // only the low 16 bits of an int count
      {formatted("%u", -1), "65535"},
      {formatted("%x", 0xBEEF), "beef"},
      {formatted("%X", 0x1BEEF), "BEEF"},
      {formatted("%#x", 255), "0xff"},
      {formatted("%#X", 255), "0XFF"},
      {formatted("%#x", 0), "0"},
      {formatted("%ld", big), "123456789"},
      {formatted("%ld", static_cast<LONG>(-2147483647 - 1)), "-2147483648"},
      {formatted("%lu", static_cast<DWORD>(4000000000u)), "4000000000"},
      {formatted("%lx", static_cast<DWORD>(0xDEADBEEF)), "deadbeef"},
      {formatted("%lX", static_cast<DWORD>(0xDEADBEEF)), "DEADBEEF"},
      {formatted("%5d|", 42), "   42|"},
      {formatted("%-5d|", 42), "42   |"},
      {formatted("%05d", 42), "00042"},
      {formatted("%05d", -42), "-0042"},
      {formatted("%-05d|", 42), "42   |"},
      {formatted("%#06x", 26), "0x001a"},
      {formatted("%.4d", 42), "0042"},
      {formatted("%6.4d|", -42), " -0042|"},
      {formatted("%6.6ld", static_cast<LONG>(1234)), "001234"},
      {formatted("%08lX", static_cast<DWORD>(0xABC)), "00000ABC"},
      {formatted("%s", "text"), "text"},
      {formatted("%.2s", "text"), "te"},
      {formatted("%6s|", "ab"), "    ab|"},
      {formatted("%-6s|", "ab"), "ab    |"},
      {formatted("%-6.1s|", "ab"), "a     |"},
      {formatted("%s", static_cast<const char*>(nullptr)), "(null)"},
      {formatted("%c%c", 'o', 'k'), "ok"},
      {formatted("%3c|", 'x'), "  x|"},
      {formatted("%-3c|", 'x'), "x  |"},
      {formatted("100%%"), "100%"},
      {formatted("%q"), "q"},  // an unknown type writes itself
      {formatted("1/%ld/%s", static_cast<LONG>(3), "x"), "1/3/x"},
      {formatted(" #%d ", 5), " #5 "},
      {formatted("zti%s60w.dll", "odb"), "ztiodb60w.dll"},
      {formatted("%s%6.6ld", "A", static_cast<LONG>(77)), "A000077"},
      {formatted("trailing %"), "trailing "},
  };
  // EXPECT_EQ does not stop the loop, so one run reports every failing case.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Wsprintf, OutputStopsAtTheLimit) {
  std::string longText(3000, 'x');
  char buffer[WSPRINTF_LIMIT + 16];
  // The known filler shows whether a byte past the limit was touched.
  std::fill(std::begin(buffer), std::end(buffer), '#');
  // The count leaves out the terminator, which takes the last place within the limit. The long
  // string uses up the room, so nothing of "tail" appears.
  EXPECT_EQ(wsprintf(buffer, "%s%s", longText.c_str(), "tail"), WSPRINTF_LIMIT - 1);
  EXPECT_EQ(std::string(buffer), std::string(WSPRINTF_LIMIT - 1, 'x'));
  EXPECT_EQ(buffer[WSPRINTF_LIMIT], '#') << "nothing is written past the limit";
  // Padding made by a width is cut at the limit just like copied text.
  EXPECT_EQ(wsprintf(buffer, "%1500d|", 1), WSPRINTF_LIMIT - 1);
}

}  // namespace
