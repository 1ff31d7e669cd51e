// The stock icons as data: 32 × 32 pictures drawn after Windows 3.1's, one
// character a pixel ('.' lets the background through).
#include "platform/user/paint/stock_icons.h"

namespace {

// IDI_APPLICATION: a window: white client, navy caption, black frame.
constexpr const char* kApplicationRows[32] = {
    "................................",
    "................................",
    "................................",
    "................................",
    "..KKKKKKKKKKKKKKKKKKKKKKKKKKKK..",
    "..KNNNNNNNNNNNNNNNNNNNNNNNNNNK..",
    "..KNGGGGNNNNNNNNNNNNNNNNGGGGNK..",
    "..KNGGGGNNNNNNNNNNNNNNNNGGGGNK..",
    "..KNGGGGNNNNNNNNNNNNNNNNGGGGNK..",
    "..KNNNNNNNNNNNNNNNNNNNNNNNNNNK..",
    "..KKKKKKKKKKKKKKKKKKKKKKKKKKKK..",
    "..KWWWWWWWWWWWWWWWWWWWWWWWWWWK..",
    "..KWWWWWWWWWWWWWWWWWWWWWWWWWWK..",
    "..KWWWWWWWWWWWWWWWWWWWWWWWWWWK..",
    "..KWWWWWWWWWWWWWWWWWWWWWWWWWWK..",
    "..KWWWWWWWWWWWWWWWWWWWWWWWWWWK..",
    "..KWWWWWWWWWWWWWWWWWWWWWWWWWWK..",
    "..KWWWWWWWWWWWWWWWWWWWWWWWWWWK..",
    "..KWWWWWWWWWWWWWWWWWWWWWWWWWWK..",
    "..KWWWWWWWWWWWWWWWWWWWWWWWWWWK..",
    "..KWWWWWWWWWWWWWWWWWWWWWWWWWWK..",
    "..KWWWWWWWWWWWWWWWWWWWWWWWWWWK..",
    "..KWWWWWWWWWWWWWWWWWWWWWWWWWWK..",
    "..KWWWWWWWWWWWWWWWWWWWWWWWWWWK..",
    "..KWWWWWWWWWWWWWWWWWWWWWWWWWWK..",
    "..KWWWWWWWWWWWWWWWWWWWWWWWWWWK..",
    "..KWWWWWWWWWWWWWWWWWWWWWWWWWWK..",
    "..KKKKKKKKKKKKKKKKKKKKKKKKKKKK..",
    "................................",
    "................................",
    "................................",
    "................................",
};

// IDI_HAND: a red stop sign with a white rim and bar.
constexpr const char* kHandRows[32] = {
    "................................",
    "................................",
    ".........WWWWWWWWWWWWWW.........",
    "........WWRRRRRRRRRRRRWW........",
    ".......WWRRRRRRRRRRRRRRWW.......",
    "......WWRRRRRRRRRRRRRRRRWW......",
    ".....WWRRRRRRRRRRRRRRRRRRWW.....",
    "....WWRRRRRRRRRRRRRRRRRRRRWW....",
    "...WWRRRRRRRRRRRRRRRRRRRRRRWW...",
    "..WWRRRRRRRRRRRRRRRRRRRRRRRRWW..",
    "..WRRRRRRRRRRRRRRRRRRRRRRRRRRW..",
    "..WRRRRRRRRRRRRRRRRRRRRRRRRRRW..",
    "..WRRRRRRRRRRRRRRRRRRRRRRRRRRW..",
    "..WRRRRRRRRRRRRRRRRRRRRRRRRRRW..",
    "..WRRRRWWWWWWWWWWWWWWWWWWRRRRW..",
    "..WRRRRWWWWWWWWWWWWWWWWWWRRRRW..",
    "..WRRRRWWWWWWWWWWWWWWWWWWRRRRW..",
    "..WRRRRWWWWWWWWWWWWWWWWWWRRRRW..",
    "..WRRRRRRRRRRRRRRRRRRRRRRRRRRW..",
    "..WRRRRRRRRRRRRRRRRRRRRRRRRRRW..",
    "..WRRRRRRRRRRRRRRRRRRRRRRRRRRW..",
    "..WRRRRRRRRRRRRRRRRRRRRRRRRRRW..",
    "..WWRRRRRRRRRRRRRRRRRRRRRRRRWW..",
    "...WWRRRRRRRRRRRRRRRRRRRRRRWW...",
    "....WWRRRRRRRRRRRRRRRRRRRRWW....",
    ".....WWRRRRRRRRRRRRRRRRRRWW.....",
    "......WWRRRRRRRRRRRRRRRRWW......",
    ".......WWRRRRRRRRRRRRRRWW.......",
    "........WWRRRRRRRRRRRRWW........",
    ".........WWWWWWWWWWWWWW.........",
    "................................",
    "................................",
};

// IDI_QUESTION: a white speech balloon with a blue question mark.
constexpr const char* kQuestionRows[32] = {
    "................................",
    "...........KKKKKKKKKK...........",
    ".........KKWWWWWWWWWWKK.........",
    "........KWWWWWWWWWWWWWWK........",
    ".......KWWWWWWWWWWWWWWWWK.......",
    "......KWWWWWWWWWWWWWWWWWWK......",
    ".....KWWWWWWWWWWWWWWWWWWWWK.....",
    ".....KWWWWWWWWBBBBBWWWWWWWK.....",
    "....KWWWWWWWWBBWWWBBWWWWWWWK....",
    "....KWWWWWWWWBBWWWBBWWWWWWWK....",
    "....KWWWWWWWWWWWWWBBWWWWWWWK....",
    "....KWWWWWWWWWWWWBBWWWWWWWWK....",
    "....KWWWWWWWWWWWBBWWWWWWWWWK....",
    "....KWWWWWWWWWWWBBWWWWWWWWWK....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    "....KWWWWWWWWWWWBBWWWWWWWWWK....",
    "....KWWWWWWWWWWWBBWWWWWWWWWK....",
    "....KWWWWWWWWWWWWWWWWWWWWWWK....",
    ".....KWWWWWWWWWWWWWWWWWWWWK.....",
    ".....KWWWWWWWWWWWWWWWWWWWWK.....",
    "......KWWWWWWWWWWWWWWWWWWK......",
    ".......KWWWWWWWWWWWWWWWWK.......",
    ".......KWWWWWWWWWWWWWWWK........",
    ".......KWWWWWWWWWWWWWKK.........",
    ".......KWWWKKKKKKKKKK...........",
    "......KWWWK.....................",
    "......KWKK......................",
    "......KK........................",
    ".....KK.........................",
    ".....K..........................",
    "................................",
    "................................",
};

// IDI_EXCLAMATION: a yellow disc with a black exclamation mark.
constexpr const char* kExclamationRows[32] = {
    "................................",
    "................................",
    "............KKKKKKKK............",
    "..........KKKYYYYYYKKK..........",
    "........KKYYYYYYYYYYYYKK........",
    ".......KKYYYYYYYYYYYYYYKK.......",
    "......KYYYYYYYKKKKYYYYYYYK......",
    ".....KYYYYYYYYKKKKYYYYYYYYK.....",
    "....KKYYYYYYYYKKKKYYYYYYYYKK....",
    "....KYYYYYYYYYKKKKYYYYYYYYYK....",
    "...KYYYYYYYYYYKKKKYYYYYYYYYYK...",
    "...KYYYYYYYYYYKKKKYYYYYYYYYYK...",
    "..KKYYYYYYYYYYKKKKYYYYYYYYYYKK..",
    "..KYYYYYYYYYYYKKKKYYYYYYYYYYYK..",
    "..KYYYYYYYYYYYKKKKYYYYYYYYYYYK..",
    "..KYYYYYYYYYYYKKKKYYYYYYYYYYYK..",
    "..KYYYYYYYYYYYKKKKYYYYYYYYYYYK..",
    "..KYYYYYYYYYYYKKKKYYYYYYYYYYYK..",
    "..KYYYYYYYYYYYKKKKYYYYYYYYYYYK..",
    "..KKYYYYYYYYYYYYYYYYYYYYYYYYKK..",
    "...KYYYYYYYYYYYYYYYYYYYYYYYYK...",
    "...KYYYYYYYYYYKKKKYYYYYYYYYYK...",
    "....KYYYYYYYYYKKKKYYYYYYYYYK....",
    "....KKYYYYYYYYKKKKYYYYYYYYKK....",
    ".....KYYYYYYYYKKKKYYYYYYYYK.....",
    "......KYYYYYYYYYYYYYYYYYYK......",
    ".......KKYYYYYYYYYYYYYYKK.......",
    "........KKYYYYYYYYYYYYKK........",
    "..........KKKYYYYYYKKK..........",
    "............KKKKKKKK............",
    "................................",
    "................................",
};

// IDI_ASTERISK: a blue disc with a white "i".
constexpr const char* kAsteriskRows[32] = {
    "................................",
    "................................",
    "............WWWWWWWW............",
    "..........WWWBBBBBBWWW..........",
    "........WWBBBBBBBBBBBBWW........",
    ".......WWBBBBBBBBBBBBBBWW.......",
    "......WBBBBBBBWWWWBBBBBBBW......",
    ".....WBBBBBBBBWWWWBBBBBBBBW.....",
    "....WWBBBBBBBBWWWWBBBBBBBBWW....",
    "....WBBBBBBBBBWWWWBBBBBBBBBW....",
    "...WBBBBBBBBBBBBBBBBBBBBBBBBW...",
    "...WBBBBBBBBBBBBBBBBBBBBBBBBW...",
    "..WWBBBBBBBBWWWWWWBBBBBBBBBBWW..",
    "..WBBBBBBBBBWWWWWWBBBBBBBBBBBW..",
    "..WBBBBBBBBBBBWWWWBBBBBBBBBBBW..",
    "..WBBBBBBBBBBBWWWWBBBBBBBBBBBW..",
    "..WBBBBBBBBBBBWWWWBBBBBBBBBBBW..",
    "..WBBBBBBBBBBBWWWWBBBBBBBBBBBW..",
    "..WBBBBBBBBBBBWWWWBBBBBBBBBBBW..",
    "..WWBBBBBBBBBBWWWWBBBBBBBBBBWW..",
    "...WBBBBBBBBBBWWWWBBBBBBBBBBW...",
    "...WBBBBBBBBBBWWWWBBBBBBBBBBW...",
    "....WBBBBBBBBBWWWWBBBBBBBBBW....",
    "....WWBBBBBBBBWWWWBBBBBBBBWW....",
    ".....WBBBBBBWWWWWWWWBBBBBBW.....",
    "......WBBBBBWWWWWWWWBBBBBW......",
    ".......WWBBBBBBBBBBBBBBWW.......",
    "........WWBBBBBBBBBBBBWW........",
    "..........WWWBBBBBBWWW..........",
    "............WWWWWWWW............",
    "................................",
    "................................",
};

// Ties each resource number to its picture. The search compares ids one by one, so the order of
// entries is free and the numbers need not be consecutive, but with a duplicate id only the first
// entry would be found. The array and the literals it points to have static lifetime, so pointers
// into them stay valid while the program runs. A new picture needs its full 32 rows of 32
// characters: the compiler rejects extra rows, but fills missing ones with null pointers and does
// not check a row's width.
constexpr StockIcon kStockIcons[] = {
    {32512, kApplicationRows},
    {32513, kHandRows},
    {32514, kQuestionRows},
    {32515, kExclamationRows},
    {32516, kAsteriskRows},
};

}  // namespace

// Walks the table from the front and returns the address of the matching entry itself; the loop
// variable is a reference, so this is not the address of a temporary copy. The caller does not own
// the entry and must not free it. For 32514 the first two entries fail to match and the third is
// returned, whose rows are kQuestionRows.
const StockIcon* findStockIcon(WORD id) {
  for (const StockIcon& icon : kStockIcons)
    if (icon.id == id) return &icon;
  // Reached when no entry has the id. For example, 32517 is one past the last entry and gives
  // nullptr, so a caller must test the result before it reads rows.
  return nullptr;
}

// Works on one character, without knowing which picture it came from, so a letter means the same
// colour in each picture. Letters are case-sensitive: 'r' is not 'R' and falls to the default. The
// alphabet differs from that of colorOf in stock_bitmaps.cpp, where silver is 's' and 'g' is the
// darker grey, so rows cannot be moved between the two files unchanged. As an example, the pixel
// at column 16, row 16 of kQuestionRows is 'B', part of the question mark's stem, and comes out as
// RGB(0, 0, 255).
COLORREF stockIconColor(char pixel) {
  switch (pixel) {
    case 'K': return RGB(0, 0, 0);
    case 'W': return RGB(255, 255, 255);
    case 'R': return RGB(255, 0, 0);
    case 'Y': return RGB(255, 255, 0);
    case 'B': return RGB(0, 0, 255);
    // Navy, half the intensity of 'B'. It fills the caption band of kApplicationRows, while 'B'
    // colours the question mark and the disc of kAsteriskRows.
    case 'N': return RGB(0, 0, 128);
    // Silver, not green: it paints the two small boxes at the ends of the caption in
    // kApplicationRows.
    case 'G': return RGB(192, 192, 192);
    // Takes '.' as well as unknown letters and gives the same black as 'K'. The result therefore
    // cannot tell a transparent pixel from a black one; code that draws a picture has to test for
    // '.' itself before it relies on this colour. A mistyped letter in a picture shows up as a
    // black pixel, not as an error.
    default: return RGB(0, 0, 0);
  }
}
