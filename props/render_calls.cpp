// Fills the painting layer's property table in with Describe, Modify and the
// quoting of Modify values.
#include "props/render_calls.h"

#include "props/describe.h"
#include "props/modify/modify.h"
#include "props/modify_result.h"
#include "props/values/value_parsers.h"
#include "render/property_calls.h"

void gfPropsInstallRenderCalls() {
  RenderPropertyCalls& calls = renderPropertyCalls();
  calls.describe = [](HWND window, const char* request) {
    char* answer = gfDescribe(window, request);
    std::string text = answer != nullptr ? answer : "";
    gfModFreeResult(window, answer);
    return text;
  };
  calls.modify = [](HWND window, const char* text) { gfModFreeResult(window, gfModify(window, text)); };
  calls.escape = gfModEscapeString;
}
