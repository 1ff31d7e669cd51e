// The run-time library's stand-in: FN_PLUGINSTART and FN_PLUGINSTOP take the
// host's arguments as the real library would, keep a session of their own
// for the time between them, and write each call as one line to the file the
// environment variable GF_ZTVM60W_LOG names (nothing is written without it),
// so that tests can see exactly what the host passed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "plugin/runtime_interface.h"

namespace {

// The session record the start hands back: the host only tests it for null.
struct StandInSession {
  unsigned char bytes[400];
};

constexpr int32_t kFirstValue = 1;
constexpr int32_t kSecondValue = 2;

std::string textOrNull(const char* text) { return text ? '"' + std::string(text) + '"' : std::string("null"); }

std::string setOrNull(const void* pointer) { return pointer ? "set" : "null"; }

void record(const std::string& line) {
  const char* path = std::getenv("GF_ZTVM60W_LOG");
  if (!path || !*path) return;
  if (FILE* log = std::fopen(path, "a")) {
    std::fprintf(log, "%s\n", line.c_str());
    std::fclose(log);
  }
}

}  // namespace

extern "C" {

// Notes the seventeen arguments, then starts a session: writes the session and
// the two run-time values.
int32_t FN_PLUGINSTART(HINSTANCE instance, const char* applicationName, char** libraryList, uint16_t filesReceived,
                       uint16_t windowFlag, uint16_t width, uint16_t height, uint16_t zero16, uint32_t zero32,
                       HWND parentWindow, const char* objectName, const char* commandParameter, int32_t* firstValue,
                       void** session, int32_t* secondValue, HWND* childWindow, HostContext* hostContext) {
  std::string libraries;
  for (uint16_t i = 0; libraryList && i < filesReceived; ++i) {
    if (i > 0) libraries += ';';
    libraries += libraryList[i];
  }
  std::string line = "FN_PLUGINSTART instance=" + std::to_string(instance) +
                     " application=" + textOrNull(applicationName) + " libraries=[" + libraries + "]" +
                     " files=" + std::to_string(filesReceived) + " window=" + std::to_string(windowFlag) +
                     " width=" + std::to_string(width) + " height=" + std::to_string(height) +
                     " zero16=" + std::to_string(zero16) + " zero32=" + std::to_string(zero32) +
                     " parent=" + std::to_string(parentWindow) + " object=" + textOrNull(objectName) +
                     " command=" + textOrNull(commandParameter) +
                     " value1=" + (firstValue ? std::to_string(*firstValue) : "null") +
                     " session=" + (session ? setOrNull(*session) : "null") +
                     " value2=" + (secondValue ? std::to_string(*secondValue) : "null") +
                     " child=" + (childWindow ? std::to_string(*childWindow) : "null") +
                     " context=" + setOrNull(hostContext);
  record(line);
  if (session && !*session) *session = new StandInSession{};
  if (firstValue) *firstValue = kFirstValue;
  if (secondValue) *secondValue = kSecondValue;
  return 0;
}

// Notes the four arguments and ends the session.
int32_t FN_PLUGINSTOP(void** session, int32_t* firstValue, int32_t* secondValue, HWND* childWindow) {
  record("FN_PLUGINSTOP session=" + (session ? setOrNull(*session) : std::string("null")) +
         " value1=" + (firstValue ? std::to_string(*firstValue) : "null") +
         " value2=" + (secondValue ? std::to_string(*secondValue) : "null") +
         " child=" + (childWindow ? std::to_string(*childWindow) : "null"));
  if (session) {
    delete static_cast<StandInSession*>(*session);
    *session = nullptr;
  }
  return 0;
}
}
