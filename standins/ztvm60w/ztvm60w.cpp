// The run-time library's stand-in. FN_PLUGINSTART and FN_PLUGINSTOP take the
// host's arguments as the real library would and keep a session record of
// their own between them; the object, array, string, file, script and
// instance-reference routines keep small tables of their own. Each call is
// written as one line to the file the environment variable GF_ZTVM60W_LOG
// names (nothing is written without it), so that tests see exactly what the
// host passed.
//
// After the start, the stand-in plays an application from the file
// GF_ZTVM60W_SCRIPT names, one request a line, words separated by blanks
// ("\r", "\n" and "\s" stand for CR, LF and a blank; "-" is an empty word):
//
//   service NAME                    GetService of the host context
//   geturl URL                      GetURL on the latest "Inet" object
//   posturl URL HEADERS DATA        PostURL with the headers and data
//   hyperlink URL                   Hyperlink
//
// Its script routine "InternetData" notes the length, an FNV-1a hash and,
// for short data, the text of the bytes it is given.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "plugin/runtime_interface.h"

namespace {

constexpr int32_t kFirstValue = 1;
constexpr int32_t kSecondValue = 2;
constexpr uint32_t kStringHeap = 0x48454150;
constexpr std::size_t kShownText = 64;

// The session record the start hands back.
struct StandInSession {
  unsigned char bytes[400];
};
static_assert(sizeof(StandInSession) >= NP_SESSION_RECORD_SIZE);

// What the routines made during one session.
struct Tables {
  uint32_t nextObject = 100;
  std::vector<std::string> strings;              // string n is strings[n - 1]
  std::vector<std::deque<NpValue>> arrays;       // array n is arrays[n - 1]
  std::vector<std::vector<unsigned char>> binaries;
  IInternetService* service = nullptr;           // of the latest "Inet" object
  uint32_t serviceObject = 0;
  std::vector<IInternetService*> held;           // one reference each
};
Tables gTables;

std::string textOrNull(const char* text) { return text ? '"' + std::string(text) + '"' : std::string("null"); }

std::string setOrNull(const void* pointer) { return pointer ? "set" : "null"; }

std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

void record(const std::string& line) {
  const char* path = std::getenv("GF_ZTVM60W_LOG");
  if (!path || !*path) return;
  if (FILE* log = std::fopen(path, "a")) {
    std::fprintf(log, "%s\n", line.c_str());
    std::fclose(log);
  }
}

std::string stringOf(uint32_t handle) {
  return handle >= 1 && handle <= gTables.strings.size() ? gTables.strings[handle - 1] : std::string("?");
}

// A value as the log shows it.
std::string describe(const NpValue& value) {
  switch (value.type) {
    case NP_TYPE_BOOLEAN:
      return "boolean " + std::to_string(value.value);
    case NP_TYPE_STRING:
      return "string \"" + stringOf(static_cast<uint32_t>(value.value)) + "\"";
    case NP_TYPE_STRING_ARRAY: {
      std::string text = "array [";
      if (value.value >= 1 && value.value <= gTables.arrays.size()) {
        const std::deque<NpValue>& elements = gTables.arrays[value.value - 1];
        for (std::size_t i = 0; i < elements.size(); ++i) text += (i ? "," : "") + describe(elements[i]);
      }
      return text + "]";
    }
    case NP_TYPE_INTERNET_SERVICE:
      return std::string("service ") + setOrNull(reinterpret_cast<void*>(value.value));
    default:
      return "type " + hex(value.type);
  }
}

std::string unescape(const std::string& word) {
  if (word == "-") return "";
  std::string text;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] == '\\' && i + 1 < word.size()) {
      char next = word[++i];
      text += next == 'r' ? '\r' : next == 'n' ? '\n' : next == 's' ? ' ' : next;
    } else {
      text += word[i];
    }
  }
  return text;
}

uint32_t fnv(const unsigned char* bytes, std::size_t count) {
  uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 16777619u;
  return hash;
}

std::string shown(const std::string& text) {
  std::string line;
  for (char c : text) line += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
  return line;
}

// Plays the application's requests.
void playScript(void* session, IHostContext* context) {
  const char* path = std::getenv("GF_ZTVM60W_SCRIPT");
  if (!path || !*path || !context) return;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string verb, first, second, third;
    words >> verb >> first >> second >> third;
    if (verb == "service") {
      uint32_t object = 0;
      uint32_t result = context->GetService(session, unescape(first).c_str(), nullptr, &object);
      record("GetService " + first + " -> " + hex(result) + " object=" + std::to_string(object));
    } else if (verb == "geturl" && gTables.service) {
      uint32_t result = gTables.service->GetURL(session, unescape(first).c_str(), gTables.serviceObject);
      record("GetURL " + first + " -> " + hex(result));
    } else if (verb == "posturl" && gTables.service) {
      std::string headers = unescape(second), data = unescape(third);
      uint32_t result = gTables.service->PostURL(session, unescape(first).c_str(), data.data(),
                                                 static_cast<uint32_t>(data.size()), headers.c_str(),
                                                 gTables.serviceObject);
      record("PostURL " + first + " -> " + hex(result));
    } else if (verb == "hyperlink" && gTables.service) {
      uint32_t result = gTables.service->Hyperlink(session, unescape(first).c_str());
      record("Hyperlink " + first + " -> " + hex(result));
    }
  }
}

}  // namespace

extern "C" {

// Notes the seventeen arguments, starts a session (writes the session and
// the two run-time values) and plays the application's script.
int32_t FN_PLUGINSTART(HINSTANCE instance, const char* applicationName, char** libraryList, uint16_t filesReceived,
                       uint16_t windowFlag, uint16_t width, uint16_t height, uint16_t zero16, uint32_t zero32,
                       HWND parentWindow, const char* objectName, const char* commandParameter, int32_t* firstValue,
                       void** session, int32_t* secondValue, HWND* childWindow, IHostContext* hostContext) {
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
  if (session && !*session) {
    auto* made = new StandInSession{};
    std::memcpy(made->bytes + NP_SESSION_STRING_HEAP, &kStringHeap, sizeof kStringHeap);
    *session = made;
    gTables = Tables{};
  }
  if (firstValue) *firstValue = kFirstValue;
  if (secondValue) *secondValue = kSecondValue;
  if (session) playScript(*session, hostContext);
  return 0;
}

// Notes the four arguments and the session's mark (bytes 394 to 397), gives
// back the services it holds and ends the session.
int32_t FN_PLUGINSTOP(void** session, int32_t* firstValue, int32_t* secondValue, HWND* childWindow) {
  std::string mark;
  if (session && *session) {
    int32_t value = 0;
    std::memcpy(&value, static_cast<StandInSession*>(*session)->bytes + NP_SESSION_MARK, sizeof value);
    mark = " mark=" + std::to_string(value);
  }
  record("FN_PLUGINSTOP session=" + (session ? setOrNull(*session) : std::string("null")) +
         " value1=" + (firstValue ? std::to_string(*firstValue) : "null") +
         " value2=" + (secondValue ? std::to_string(*secondValue) : "null") +
         " child=" + (childWindow ? std::to_string(*childWindow) : "null") + mark);
  for (IInternetService* service : gTables.held) service->Release();
  gTables = Tables{};
  if (session) {
    delete static_cast<StandInSession*>(*session);
    *session = nullptr;
  }
  return 0;
}

uint16_t RT_CREATE_OBINST(void* session, const char* className, uint32_t* object) {
  *object = gTables.nextObject++;
  record("RT_CREATE_OBINST session=" + setOrNull(session) + " class=" + textOrNull(className) +
         " -> object=" + std::to_string(*object));
  return 1;
}

void OB_SET_FIELD(void*, uint32_t object, uint16_t field, const NpValue* value) {
  record("OB_SET_FIELD object=" + std::to_string(object) + " field=" + std::to_string(field) + " " +
         describe(*value));
  if (value->type == NP_TYPE_INTERNET_SERVICE && value->value) {
    gTables.service = reinterpret_cast<IInternetService*>(value->value);
    gTables.serviceObject = object;
    gTables.held.push_back(gTables.service);
  }
}

uint32_t OT_ARRAY_CREATE_UNBOUNDED(void*, uint32_t elementType, uint16_t zero) {
  gTables.arrays.emplace_back();
  record("OT_ARRAY_CREATE_UNBOUNDED element=" + hex(elementType) + " zero=" + std::to_string(zero));
  return static_cast<uint32_t>(gTables.arrays.size());
}

NpValue* OT_ARRAY_INDEX(void*, uint32_t array, uint32_t index) {
  if (array < 1 || array > gTables.arrays.size()) return nullptr;
  std::deque<NpValue>& elements = gTables.arrays[array - 1];
  while (elements.size() <= index) elements.push_back({0, 0});
  return &elements[index];
}

uint32_t ZTSTG_STRDUP(uint32_t stringHeap, const char* text, uint32_t) {
  if (stringHeap != kStringHeap) record("ZTSTG_STRDUP with a wrong heap " + hex(stringHeap));
  gTables.strings.emplace_back(text ? text : "");
  return static_cast<uint32_t>(gTables.strings.size());
}

uint16_t OSFILEOPENREAD(uint32_t stringHeap, uint16_t, uint16_t, NpFileRecord* file, const char* fileName, uint16_t) {
  FILE* opened = stringHeap == kStringHeap && fileName ? std::fopen(fileName, "rb") : nullptr;
  record(std::string("OSFILEOPENREAD ") + (fileName ? fileName : "null") + " -> " + (opened ? "1" : "0"));
  *file = NpFileRecord{opened, {}};
  return opened ? 1 : 0;
}

uint32_t OSFILESIZE(NpFileRecord* file) {
  auto* stream = static_cast<FILE*>(file->handle);
  long position = std::ftell(stream);
  std::fseek(stream, 0, SEEK_END);
  long size = std::ftell(stream);
  std::fseek(stream, position, SEEK_SET);
  return size < 0 ? 0 : static_cast<uint32_t>(size);
}

uint32_t OSFILEREAD(NpFileRecord* file, void* buffer, uint32_t count) {
  return static_cast<uint32_t>(std::fread(buffer, 1, count, static_cast<FILE*>(file->handle)));
}

void OSFILECLOSE(NpFileRecord* file, uint16_t mode) {
  record("OSFILECLOSE " + std::to_string(mode));
  if (file->handle) std::fclose(static_cast<FILE*>(file->handle));
  file->handle = nullptr;
}

void OB_INET_BINARY_ARG(void*, NpValue* argument, const void* data, NpBinaryWork* work, uint32_t length) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  gTables.binaries.emplace_back(bytes, bytes ? bytes + length : bytes);
  *argument = NpValue{gTables.binaries.size(), 0};
  *work = NpBinaryWork{};
}

uint16_t RTROUTINEEXECBYNAME(void*, const char* routine, NpRoutineTarget target, NpValue* arguments,
                             uint16_t count, uint16_t, uint16_t) {
  std::string line = "RTROUTINEEXECBYNAME " + std::string(routine ? routine : "null") +
                     " object=" + std::to_string(target.object) + " arguments=" + std::to_string(count);
  if (count == 1 && arguments && arguments->value >= 1 && arguments->value <= gTables.binaries.size()) {
    const std::vector<unsigned char>& bytes = gTables.binaries[arguments->value - 1];
    line += " bytes=" + std::to_string(bytes.size()) + " fnv=" + hex(fnv(bytes.data(), bytes.size()));
    if (bytes.size() <= kShownText) line += " text=\"" + shown(std::string(bytes.begin(), bytes.end())) + "\"";
  }
  record(line);
  return 0;
}

uint32_t RTRETURNVALGET(void*) {
  record("RTRETURNVALGET");
  return 0;
}

void OB_INSERT_INSTANCE_REF(void*, uint32_t object, uint32_t* reference) {
  *reference = object;
  record("OB_INSERT_INSTANCE_REF object=" + std::to_string(object));
}

void OB_CLEAR_INSTANCE_REF(void*, uint32_t* reference) {
  record("OB_CLEAR_INSTANCE_REF object=" + std::to_string(*reference));
  *reference = 0;
}
}
