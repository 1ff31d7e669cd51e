// Filling the error box's format with the code's message and showing it.
#include "ole/ole_error_box.h"

#include "ole/ole_library.h"
#include "ole/ole_strings.h"
#include "platform/kernel/module_table.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/wsprintf.h"

namespace {

// Bounds for the code taken out of the result, not for the result itself. Both ends are included,
// and the message ids worked out from them run from 12000 at -6000 down to 6000 at 0, and from
// 8001 at 1 up to 14000 at 6000.
constexpr int32_t kLowestShownCode = -6000;
constexpr int32_t kHighestShownCode = 6000;

// The string resource with the message of `code`, which lies in -6000..6000.
UINT messageId(int32_t code) { return static_cast<UINT>(code <= 0 ? 6000 - code : 8000 + code); }

}  // namespace

int16_t ztoleErrorBox(HWND owner, int32_t result) {
  if (result == 0) return 0;
  // Splits the result into signed 16-bit halves. 0xF05DFF9D gives high -4003 and low -99, so the
  // code is -4003 and the detail -99. A plain -4003 is 0xFFFFF05D: its high word is only the sign,
  // so the low word is the code and the detail is 0.
  const auto high = static_cast<int16_t>(static_cast<uint32_t>(result) >> 16);
  const auto low = static_cast<int16_t>(result & 0xFFFF);
  const bool plainCode = high == 0 || high == -1;
  const int32_t code = plainCode ? low : high;
  const int32_t detail = plainCode ? 0 : low;
  if (code >= kLowestShownCode && code <= kHighestShownCode) {
    char message[256] = {};
    LoadString(ztoleLibraryInstance(), messageId(code), message, sizeof message);
    char format[512] = {};
    LoadString(ztoleLibraryInstance(), result > 0 ? OLE_STR_INFORMATION_FORMAT : OLE_STR_ERROR_FORMAT, format,
               sizeof format);
    char text[WSPRINTF_LIMIT] = {};
    wsprintf(text, format, -code, message, detail);
    MessageBox(owner, text, "ZT Remote Object", MB_OK);
  }
  // The sign of the whole result decides, so a negative result whose code was out of range and
  // showed no box still answers 1.
  return result < 0 ? 1 : 0;
}
