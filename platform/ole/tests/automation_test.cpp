// BSTR texts and variants: lengths with embedded NULs, copies that own their
// texts and references, and the conversions between the four types the
// container passes.
#include <gtest/gtest.h>

#include "platform/ole/automation.h"
#include "platform/ole/memory_lock_bytes.h"
#include "platform/ole/tests/runtime_fixture.h"

namespace {

using Automation = ObjectRuntimeTest;

// Drives the text and variant functions from small hand-built values and checks both the answers
// and who owns what afterwards. The helper builds a source variant from a type and either a number
// or a text; a type it does not know only gets its tag. The conversion test runs a table of such
// sources through VariantChangeType, and the other tests clear a source first and then look at its
// copy.
VARIANT variantOf(VARTYPE type, LONG number, const char* text = nullptr) {
  VARIANT value;
  VariantInit(&value);
  value.vt = type;
  if (type == VT_I2) value.iVal = static_cast<short>(number);
  if (type == VT_I4) value.lVal = number;
  if (type == VT_BOOL) value.boolVal = static_cast<VARIANT_BOOL>(number);
  if (type == VT_BSTR) value.bstrVal = SysAllocString(text);
  return value;
}

TEST_F(Automation, TextsKeepTheirLengthAndBelongToTheTaskAllocator) {
  // The length is given because a scan for the NUL would stop after "a"; the text must report 3
  // and still have a closing NUL at index 3.
  BSTR text = SysAllocStringLen("a\0b", 3);
  EXPECT_EQ(SysStringLen(text), 3u);
  EXPECT_EQ(text[1], '\0');
  EXPECT_EQ(text[3], '\0');
  // The call may move the text, so it takes the address of the pointer and the old value must not
  // be used again.
  EXPECT_TRUE(SysReAllocString(&text, "longer text"));
  EXPECT_STREQ(text, "longer text");
  EXPECT_EQ(SysStringLen(text), 11u);
  SysFreeString(text);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
}

TEST_F(Automation, CopiesOwnTheirTextsAndReferences) {
  VARIANT text = variantOf(VT_BSTR, 0, "caption");
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &text), S_OK);
  EXPECT_NE(copy.bstrVal, text.bstrVal);
  EXPECT_STREQ(copy.bstrVal, "caption");
  EXPECT_EQ(VariantClear(&text), S_OK);
  EXPECT_STREQ(copy.bstrVal, "caption");

  ILockBytes* object = nullptr;
  ASSERT_EQ(CreateILockBytesOnHGlobal(0, TRUE, &object), S_OK);
  VARIANT unknown;
  VariantInit(&unknown);
  unknown.vt = VT_UNKNOWN;
  unknown.punkVal = object;
  ASSERT_EQ(VariantCopy(&copy, &unknown), S_OK);  // frees the text copy first
  // This drops the reference the creation gave, which the variant had taken over. The one object
  // still alive is held by the copy, until that is cleared too.
  EXPECT_EQ(VariantClear(&unknown), S_OK);
  EXPECT_EQ(oleLiveObjects(), 1);
  EXPECT_EQ(VariantClear(&copy), S_OK);
  EXPECT_EQ(copy.vt, VT_EMPTY);

  VARIANT strange;
  VariantInit(&strange);
  strange.vt = 0x77;
  EXPECT_EQ(VariantClear(&strange), DISP_E_BADVARTYPE);
  EXPECT_EQ(VariantCopy(&copy, &strange), DISP_E_BADVARTYPE);
}

TEST_F(Automation, ConversionsBetweenTheFourTypes) {
  // The rows sit on the edges: 70000 is past the 32767 a VT_I2 can hold, "12x" has a digit start
  // but a bad tail, and 3 must become VARIANT_TRUE, which is -1, and not stay 3.
  struct Case {
    VARTYPE from;
    LONG number;
    const char* text;
    VARTYPE to;
    HRESULT expected;
    LONG number2;         // the number the result holds
    const char* resultText;  // or its text
  } cases[] = {
      {VT_I4, 70000, nullptr, VT_I2, DISP_E_OVERFLOW, 0, nullptr},
      {VT_I4, -5, nullptr, VT_I2, S_OK, -5, nullptr},
      {VT_I2, 12, nullptr, VT_BSTR, S_OK, 0, "12"},
      {VT_BOOL, VARIANT_TRUE, nullptr, VT_BSTR, S_OK, 0, "True"},
      {VT_I4, 3, nullptr, VT_BOOL, S_OK, VARIANT_TRUE, nullptr},
      {VT_BSTR, 0, "-42", VT_I4, S_OK, -42, nullptr},
      {VT_BSTR, 0, "false", VT_BOOL, S_OK, VARIANT_FALSE, nullptr},
      {VT_BSTR, 0, "12x", VT_I4, DISP_E_TYPEMISMATCH, 0, nullptr},
      {VT_BSTR, 0, "99999", VT_I2, DISP_E_OVERFLOW, 0, nullptr},
      {VT_BSTR, 0, "", VT_I2, DISP_E_TYPEMISMATCH, 0, nullptr},
      {VT_EMPTY, 0, nullptr, VT_I4, DISP_E_TYPEMISMATCH, 0, nullptr},
      {VT_I4, 1, nullptr, VT_DISPATCH, DISP_E_BADVARTYPE, 0, nullptr},
  };
  for (const Case& entry : cases) {
    VARIANT source = variantOf(entry.from, entry.number, entry.text);
    VARIANT result;
    VariantInit(&result);
    const HRESULT answer = VariantChangeType(&result, &source, 0, entry.to);
    EXPECT_EQ(answer, entry.expected) << entry.from << " to " << entry.to;
    if (SUCCEEDED(answer)) {
      EXPECT_EQ(result.vt, entry.to);
      if (entry.resultText != nullptr) {
        EXPECT_STREQ(result.bstrVal, entry.resultText);
      } else if (entry.to == VT_I2) {
        EXPECT_EQ(result.iVal, entry.number2);
      } else if (entry.to == VT_I4) {
        EXPECT_EQ(result.lVal, entry.number2);
      } else {
        EXPECT_EQ(result.boolVal, entry.number2);
      }
    } else {
      // A refused conversion must leave nothing half made in the destination.
      EXPECT_EQ(result.vt, VT_EMPTY);
    }
    VariantClear(&result);
    VariantClear(&source);
  }
  // Source and destination are one variant here, so the text has to be read before the destination
  // is cleared.
  VARIANT inPlace = variantOf(VT_BSTR, 0, "7");
  ASSERT_EQ(VariantChangeType(&inPlace, &inPlace, 0, VT_I2), S_OK);
  EXPECT_EQ(inPlace.vt, VT_I2);
  EXPECT_EQ(inPlace.iVal, 7);
}

}  // namespace
