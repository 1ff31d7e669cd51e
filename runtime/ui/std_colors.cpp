// The standard palette and the nearest-colour search.
#include "runtime/ui/std_colors.h"

#include <cstdlib>

namespace {

// Finds the closest entry of a 16-entry colour table for each standard colour by comparing it with
// all 16 entries, leaving the reserved byte out of the distance.
constexpr int kColours = 16;
constexpr int kFarthest = 768;  // more than any distance of three bytes

// Blue, green, red, reserved.
constexpr BYTE kStandardColours[kColours][4] = {
    {0, 0, 0, 0},       {0, 0, 128, 0},     {0, 128, 0, 0},     {0, 128, 128, 0},
    {128, 0, 0, 0},     {128, 0, 128, 0},   {128, 128, 0, 0},   {128, 128, 128, 0},
    {192, 192, 192, 0}, {0, 0, 255, 0},     {0, 255, 0, 0},     {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0},   {255, 255, 0, 0},   {255, 255, 255, 0},
};

int distance(const BYTE* a, const BYTE* b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

}  // namespace

void shNearestStdColors(const BYTE* colourTable, uint16_t* map) {
  for (int standard = 0; standard < kColours; ++standard) {
    // The largest possible distance is 3 * 255 = 765, so entry 0 always passes the first test and
    // map[standard] is always written.
    int bound = kFarthest;
    for (int entry = 0; entry < kColours; ++entry) {
      // Dark red {0, 0, 128} is 128 away from black but 127 from red, so without an exact match
      // red wins over black.
      int away = distance(kStandardColours[standard], colourTable + 4 * entry);
      if (away < bound) {
        bound = away;
        map[standard] = static_cast<uint16_t>(entry);
      }
    }
  }
}
