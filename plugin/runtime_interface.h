// What passes between the plug-in host and the content it starts: the start
// routine with its seventeen arguments and the stop routine with its four, as
// the run-time library "ztvm60w.dll" exports them and as report mode gives
// them; the run-time routines the host's services call; the value records
// they exchange; and the three counted objects the host hands the run time
// (IHostContext, IInternetService, IStreamSink), whose operations sit in the
// order of their slots, the destructor last.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win_types.h"

class IHostContext;
class IStreamSink;

// The start routine. It shows its content by writing the child window
// (report mode) or the session (application mode); its result is not used.
using PluginStartRoutine = int32_t (*)(HINSTANCE instance, const char* applicationName, char** libraryList,
                                       uint16_t filesReceived, uint16_t windowFlag, uint16_t width, uint16_t height,
                                       uint16_t zero16, uint32_t zero32, HWND parentWindow, const char* objectName,
                                       const char* commandParameter, int32_t* firstValue, void** session,
                                       int32_t* secondValue, HWND* childWindow, IHostContext* hostContext);

// The stop routine; its result is what npStopRuntime answers.
using PluginStopRoutine = int32_t (*)(void** session, int32_t* firstValue, int32_t* secondValue,
                                      HWND* childWindow);

// The run-time library and its two routines.
constexpr const char* NP_RUNTIME_LIBRARY = "ztvm60w.dll";
constexpr const char* NP_RUNTIME_START = "FN_PLUGINSTART";
constexpr const char* NP_RUNTIME_STOP = "FN_PLUGINSTOP";

// Results of the objects' operations.
constexpr uint32_t NP_RESULT_OK = 0;
constexpr uint32_t NP_RESULT_FAILED = 0x80040400;
constexpr uint32_t NP_RESULT_NO_INTERFACE = 0x80040001;

// A value as the run time stores it in a field or an array element. The
// value is as wide as a pointer, so that an object of the host fits where
// the run time keeps a far pointer.
struct NpValue {
  uintptr_t value;
  uint32_t type;
};

constexpr uint32_t NP_TYPE_BOOLEAN = 0x00010500;
constexpr uint32_t NP_TYPE_STRING = 0x00060D00;
constexpr uint32_t NP_TYPE_STRING_ARRAY = 0x00062D00;
constexpr uint32_t NP_TYPE_INTERNET_SERVICE = 0x000A1D00;
constexpr uint32_t NP_ARRAY_ELEMENT_STRING = 0x0006FFFF;

// Where the host reads and writes the run time's session record: the string
// heap the run time's string and file routines take, and the mark the secure
// library writes after the start. The record is at least
// NP_SESSION_RECORD_SIZE bytes.
constexpr std::size_t NP_SESSION_STRING_HEAP = 12;
constexpr std::size_t NP_SESSION_MARK = 394;
constexpr std::size_t NP_SESSION_RECORD_SIZE = 398;

// The run time's open file, filled by OSFILEOPENREAD.
struct NpFileRecord {
  void* handle;
  uint32_t words[4];
};

// The work record OB_INET_BINARY_ARG fills beside the argument.
struct NpBinaryWork {
  uintptr_t words[4];
};

// The object a script routine runs on, passed by value (12 bytes).
struct NpRoutineTarget {
  uint32_t zero;
  uint32_t object;
  uint16_t zero16a;
  uint16_t zero16b;
};
static_assert(sizeof(NpRoutineTarget) == 12);

// The run-time routines the host's objects bind by name.
using RtCreateObjectInstance = uint16_t (*)(void* session, const char* className, uint32_t* object);
using ObSetField = void (*)(void* session, uint32_t object, uint16_t field, const NpValue* value);
using OtArrayCreateUnbounded = uint32_t (*)(void* session, uint32_t elementType, uint16_t zero);
using OtArrayIndex = NpValue* (*)(void* session, uint32_t array, uint32_t index);
using ZtStringDuplicate = uint32_t (*)(uint32_t stringHeap, const char* text, uint32_t zero);
using OsFileOpenRead = uint16_t (*)(uint32_t stringHeap, uint16_t zeroA, uint16_t zeroB, NpFileRecord* file,
                                    const char* fileName, uint16_t zeroC);
using OsFileSize = uint32_t (*)(NpFileRecord* file);
using OsFileRead = uint32_t (*)(NpFileRecord* file, void* buffer, uint32_t count);
using OsFileClose = void (*)(NpFileRecord* file, uint16_t one);
using ObInetBinaryArg = void (*)(void* session, NpValue* argument, const void* data, NpBinaryWork* work,
                                 uint32_t length);
using RtRoutineExecByName = uint16_t (*)(void* session, const char* routine, NpRoutineTarget target,
                                         NpValue* arguments, uint16_t argumentCount, uint16_t zeroA, uint16_t zeroB);
using RtReturnValueGet = uint32_t (*)(void* session);
using ObInsertInstanceRef = void (*)(void* session, uint32_t object, uint32_t* reference);
using ObClearInstanceRef = void (*)(void* session, uint32_t* reference);

// The host's side of an application start, handed to the start routine: the
// run time asks it for the objects of its services.
class IHostContext {
 public:
  virtual uint32_t QueryInterface(const void* iid, void** out) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;
  // Makes the run-time object of `serviceName` ("Keyword",
  // "ContextInformation", "Internet", any case) and stores its reference in
  // `out`. 0, or NP_RESULT_FAILED.
  virtual uint32_t GetService(void* session, const char* serviceName, void* unused, uint32_t* out) = 0;

 protected:
  virtual ~IHostContext() = default;
};

// The browser's services for the application, found in its "Inet" object.
class IInternetService {
 public:
  virtual uint32_t QueryInterface(const void* iid, void** out) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;
  // Fetches `url`; its data goes to the script routine "InternetData" of
  // `object`. Always 0.
  virtual uint32_t GetURL(void* session, const char* url, uint32_t object) = 0;
  // Posts `headers` (may be empty) followed by `length` bytes of `data`; the
  // answer goes as GetURL's does. 0, or NP_RESULT_FAILED.
  virtual uint32_t PostURL(void* session, const char* url, const char* data, uint32_t length, const char* headers,
                           uint32_t object) = 0;
  // Opens `url` in place of the page. Always 0.
  virtual uint32_t Hyperlink(void* session, const char* url) = 0;
  // Hands downloaded bytes (or the file `fileName`) to "InternetData".
  virtual uint32_t DeliverInternetData(const char* url, const char* data, uint32_t length, const char* fileName,
                                       uint32_t object, IStreamSink* sink) = 0;

 protected:
  virtual ~IInternetService() = default;
};

// Takes the bytes of a browser stream after an application start.
class IStreamSink {
 public:
  virtual uint32_t QueryInterface(const void* iid, void** out) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;
  // Appends the next `length` bytes of the stream. 0.
  virtual int32_t Write(const void* buffer, int32_t length) = 0;
  // The stream is complete: in `fileName`, or in memory when it is null.
  virtual uint32_t Finish(const char* fileName) = 0;
  // Does nothing. 0.
  virtual uint32_t Reserved(void* unused) = 0;

 protected:
  virtual ~IStreamSink() = default;
};

// The counting every host object shares: the count starts at 0, AddRef
// returns the new count, Release deletes the object when the count falls to
// 0 (a count of 0 is left alone) and returns what is left; no interface is
// offered by identifier.
template <typename Interface>
class NpCounted : public Interface {
 public:
  NpCounted() = default;
  NpCounted(const NpCounted&) = delete;
  NpCounted& operator=(const NpCounted&) = delete;

  uint32_t QueryInterface(const void*, void** out) override {
    if (out) *out = nullptr;
    return NP_RESULT_NO_INTERFACE;
  }
  uint32_t AddRef() override { return ++references_; }
  uint32_t Release() override {
    if (references_ == 0) return 0;
    uint32_t left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ~NpCounted() override = default;

 private:
  uint32_t references_ = 0;
};
