// Cursor files from anywhere: the bytes make a cursor or are refused, and a
// cursor made is destroyed with nothing left behind.
#include <fstream>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "platform/policy/untrusted_content.h"
#include "platform/user/input.h"
#include "runtime/cursor_file.h"

namespace {

std::string cursorPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string& settings = fuzzStartEngine();
  untrustedAllowDirectory(settings);
  cursorPath = settings + "/fuzz.cur";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (cursorPath.empty()) LLVMFuzzerInitialize(nullptr, nullptr);
  std::ofstream(cursorPath, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                       static_cast<std::streamsize>(size));
  const ResourceLedger ledger;
  if (HCURSOR cursor = shLoadCursorFile(0, cursorPath.c_str())) DestroyCursor(cursor);
  ledger.expectUnchanged("cursor file");
  return 0;
}
