// BSTR texts in task-allocator memory with their 32-bit length before the
// characters, and the variant calls over the types the runtime knows.
#include "platform/ole/automation.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kernel/ansi_text.h"
#include "platform/ole/task_allocator.h"

namespace {

// A BSTR points just past its length field, so allocation, freeing and length queries all step
// between the block and the text. Variants own what they hold: clearing frees the string or
// releases the interface, and copying duplicates the string or adds a reference. VariantChangeType
// converts by way of a LONG and replaces the destination only once the new value is complete.
constexpr std::size_t kLengthSize = sizeof(uint32_t);

// The block a BSTR's characters start inside.
char* blockOf(BSTR string) { return string - kLengthSize; }

// The caller owns the reference this returns and has to release it.
IMalloc* allocator() {
  IMalloc* malloc = nullptr;
  CoGetMalloc(MEMCTX_TASK, &malloc);
  return malloc;
}

// Guards the variant calls: a tag outside this list gives no way to tell whether the value owns
// anything, so they refuse it.
bool knownType(VARTYPE type) {
  switch (type) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_BOOL:
    case VT_BSTR:
    case VT_ERROR:
    case VT_UNKNOWN:
    case VT_DISPATCH:
      return true;
    default:
      return false;
  }
}

// The number a variant of a numeric type holds; false for other types.
bool numberOf(const VARIANT& variant, LONG* number) {
  switch (variant.vt) {
    case VT_I2:
      *number = variant.iVal;
      return true;
    case VT_I4:
      *number = variant.lVal;
      return true;
    // Any nonzero boolean counts as -1, so a true value converts to the integer -1, not 1.
    case VT_BOOL:
      *number = variant.boolVal != 0 ? -1 : 0;
      return true;
    default:
      return false;
  }
}

// Accepts True and False in any case, or a whole decimal number with nothing after it: "12" gives
// 12, while "12x" and an empty text are type mismatches.
HRESULT parseNumber(BSTR text, LONG* number) {
  if (text == nullptr) return DISP_E_TYPEMISMATCH;
  if (lstrcmpi(text, "True") == 0) {
    *number = -1;
    return S_OK;
  }
  if (lstrcmpi(text, "False") == 0) {
    *number = 0;
    return S_OK;
  }
  char* end = nullptr;
  // strtol sets errno on overflow but does not reset it on success, so an old ERANGE would
  // otherwise be mistaken for a new one.
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0') return DISP_E_TYPEMISMATCH;
  // Where long has 64 bits, 3000000000 parses without ERANGE and only the explicit bounds catch
  // it.
  if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return DISP_E_OVERFLOW;
  *number = static_cast<LONG>(value);
  return S_OK;
}

}  // namespace

BSTR SysAllocStringLen(const char* text, UINT length) {
  IMalloc* malloc = allocator();
  // For "abc" this asks for 8 bytes: 4 for the length, 3 characters and the terminator, which the
  // stored length leaves out.
  auto* block = static_cast<char*>(malloc->Alloc(static_cast<ULONG>(kLengthSize + length + 1)));
  malloc->Release();
  if (block == nullptr) return nullptr;
  const auto stored = static_cast<uint32_t>(length);
  std::memcpy(block, &stored, kLengthSize);
  BSTR string = block + kLengthSize;
  // Copying by length keeps embedded zero bytes. A null text gives a zero-filled string for the
  // caller to fill in.
  if (text != nullptr) {
    std::memcpy(string, text, length);
  } else {
    std::memset(string, 0, length);
  }
  string[length] = '\0';
  return string;
}

BSTR SysAllocString(const char* text) {
  if (text == nullptr) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(std::strlen(text)));
}

BOOL SysReAllocString(BSTR* string, const char* text) {
  if (string == nullptr) return FALSE;
  // Allocating before freeing keeps the old string when memory runs out, and lets text point into
  // that string. A null text is no failure: it leaves a null string.
  BSTR fresh = SysAllocString(text);
  if (fresh == nullptr && text != nullptr) return FALSE;
  SysFreeString(*string);
  *string = fresh;
  return TRUE;
}

void SysFreeString(BSTR string) {
  if (string != nullptr) taskAllocatorFree(blockOf(string));
}

UINT SysStringLen(BSTR string) {
  if (string == nullptr) return 0;
  uint32_t length = 0;
  std::memcpy(&length, blockOf(string), kLengthSize);
  return length;
}

void VariantInit(VARIANT* variant) {
  if (variant == nullptr) return;
  *variant = VARIANT{};
  variant->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* variant) {
  if (variant == nullptr) return E_INVALIDARG;
  if (!knownType(variant->vt)) return DISP_E_BADVARTYPE;
  if (variant->vt == VT_BSTR) SysFreeString(variant->bstrVal);
  if ((variant->vt == VT_UNKNOWN || variant->vt == VT_DISPATCH) && variant->punkVal != nullptr) {
    variant->punkVal->Release();
  }
  // Resetting to VT_EMPTY drops the stale pointer, so clearing the variant again frees nothing
  // twice.
  VariantInit(variant);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* destination, const VARIANT* source) {
  if (destination == nullptr || source == nullptr) return E_INVALIDARG;
  if (!knownType(source->vt)) return DISP_E_BADVARTYPE;
  // Has to come before the clear below, which would destroy the source of a self-copy.
  if (destination == source) return S_OK;
  // The destination must already be an initialized variant, because its old contents are released
  // here. If the string copy then fails, it stays VT_EMPTY.
  HRESULT result = VariantClear(destination);
  if (FAILED(result)) return result;
  VARIANT copy = *source;
  if (source->vt == VT_BSTR && source->bstrVal != nullptr) {
    copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
    if (copy.bstrVal == nullptr) return E_OUTOFMEMORY;
  }
  if ((source->vt == VT_UNKNOWN || source->vt == VT_DISPATCH) && source->punkVal != nullptr) {
    // The copied pointer is a second owner and needs its own reference.
    source->punkVal->AddRef();
  }
  *destination = copy;
  return S_OK;
}

// Source and destination may be the same variant: the value is read into number before the
// destination is cleared. A failed conversion leaves the destination as it was.
HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, WORD, VARTYPE type) {
  if (destination == nullptr || source == nullptr) return E_INVALIDARG;
  if (!knownType(source->vt)) return DISP_E_BADVARTYPE;
  if (source->vt == type) return VariantCopy(destination, source);
  LONG number = 0;
  if (source->vt == VT_BSTR) {
    if (type != VT_I2 && type != VT_I4 && type != VT_BOOL) return DISP_E_BADVARTYPE;
    const HRESULT parsed = parseNumber(source->bstrVal, &number);
    if (FAILED(parsed)) return parsed;
  } else if (!numberOf(*source, &number)) {
    return DISP_E_TYPEMISMATCH;
  }
  VARIANT result;
  VariantInit(&result);
  result.vt = type;
  switch (type) {
    case VT_I2:
      // A long of 40000 is refused here rather than wrapped to a negative short.
      if (number < SHRT_MIN || number > SHRT_MAX) return DISP_E_OVERFLOW;
      result.iVal = static_cast<short>(number);
      break;
    case VT_I4:
      result.lVal = number;
      break;
    case VT_BOOL:
      result.boolVal = number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case VT_BSTR: {
      const std::string text =
          source->vt == VT_BOOL ? (number != 0 ? "True" : "False") : std::to_string(number);
      result.bstrVal = SysAllocString(text.c_str());
      if (result.bstrVal == nullptr) return E_OUTOFMEMORY;
      break;
    }
    default:
      return DISP_E_BADVARTYPE;
  }
  const HRESULT cleared = VariantClear(destination);
  if (FAILED(cleared)) {
    // The destination held an unknown type and was not touched; the new value may own a string,
    // which is freed here.
    VariantClear(&result);
    return cleared;
  }
  *destination = result;
  return S_OK;
}
