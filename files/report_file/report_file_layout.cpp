// Names of the numbered and row streams of a report file, always cut to
// their buffer.
#include "files/report_file/report_file_layout.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

// The value -1 stands for the report itself and gives the bare name "source"; any other number is
// appended, so 3 gives "source_3".
void rfChildSourceName(char* out, int32_t number) {
  if (number == -1) std::snprintf(out, kElementNameSize, "%s", kSourceStream);
  else std::snprintf(out, kElementNameSize, "source_%d", static_cast<int>(number));
}

void rfChildObjectName(char* out, int32_t number) {
  std::snprintf(out, kElementNameSize, "object_%d", static_cast<int>(number));
}

// The number packs two signed 16-bit halves: 0x00020005 has low 5 and high 2. With childNumber -1
// that gives "ole_5", with any other childNumber "ole_5_2". childNumber only picks the form and
// never appears in the name itself.
void rfOleStreamName(char* out, uint32_t oleNumber, int32_t childNumber) {
  const int low = static_cast<int16_t>(oleNumber & 0xFFFF);
  const int high = static_cast<int16_t>(oleNumber >> 16);
  if (childNumber == -1) std::snprintf(out, kElementNameSize, "ole_%d", low);
  else std::snprintf(out, kElementNameSize, "ole_%d_%d", low, high);
}

namespace {

// `out`, which holds `used` characters, extended by "_" and each path that
// is given; false when the whole would not fit.
bool appendPaths(char* out, int used, const char* first, const char* second) {
  for (const char* path : {first, second}) {
    if (path == nullptr || used >= kElementNameSize) continue;
    // snprintf returns the length the full text needs, even when it cut it, so `used` can pass the
    // buffer size. The test above then skips the second path, and the final range check reports
    // the cut name as false.
    used += std::snprintf(out + used, static_cast<std::size_t>(kElementNameSize - used), "_%s", path);
  }
  return used >= 0 && used < kElementNameSize;
}

// Prefix "datanest", row 3, band 1, object path "a" and no row path give "datanest_3_1_a". Null
// paths add nothing, not even their "_".
bool nestName(char* out, const char* prefix, int32_t parentRow, int16_t bandCode, const char* objectPath,
              const char* rowPath) {
  const int used = std::snprintf(out, kElementNameSize, "%s_%ld_%d", prefix, static_cast<long>(parentRow),
                                 static_cast<int>(bandCode));
  return appendPaths(out, used, objectPath, rowPath);
}

}  // namespace

bool rfNestedDataName(char* out, int32_t parentRow, int16_t bandCode, const char* objectPath, const char* rowPath) {
  return nestName(out, "datanest", parentRow, bandCode, objectPath, rowPath);
}

bool rfCrossNestName(char* out, int32_t parentRow, int16_t bandCode, const char* objectPath, const char* rowPath) {
  return nestName(out, "crossnest", parentRow, bandCode, objectPath, rowPath);
}

bool rfDropDownDataName(char* out, int16_t depth, int16_t columnNumber, int32_t columnId, const char* rowPath) {
  const int used = std::snprintf(out, kElementNameSize, "dataddgf_%d_%d_%ld", static_cast<int>(depth),
                                 static_cast<int>(columnNumber), static_cast<long>(columnId));
  return appendPaths(out, used, rowPath, nullptr);
}

bool rfStrippedStreamName(char* out, const char* name) {
  const std::size_t length = std::strlen(name);
  if (length >= static_cast<std::size_t>(kElementNameSize)) return false;
  std::size_t kept = 0;
  for (std::size_t at = 0; at < length; ++at) {
    // Positions count from 0, so the first eight characters are copied as they are: "datanest_3_1"
    // becomes "datanest31".
    if (at >= 8 && name[at] == '_') continue;
    out[kept++] = name[at];
  }
  out[kept] = '\0';
  return true;
}
