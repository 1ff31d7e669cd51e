// What passes between the plug-in host and the content it starts: the start
// routine with its seventeen arguments and the stop routine with its four, as
// the run-time library "ztvm60w.dll" exports them and as report mode gives
// them, and the two objects the host hands over - the HostContext an
// application-mode start receives and the StreamSink that takes the browser's
// streams after the start. Both objects are counted references; the services
// they offer the run time come with application mode.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/win_types.h"

class HostContext;

// The start routine. It shows its content by writing the child window
// (report mode) or the session (application mode); its result is not used.
using PluginStartRoutine = int32_t (*)(HINSTANCE instance, const char* applicationName, char** libraryList,
                                       uint16_t filesReceived, uint16_t windowFlag, uint16_t width, uint16_t height,
                                       uint16_t zero16, uint32_t zero32, HWND parentWindow, const char* objectName,
                                       const char* commandParameter, int32_t* firstValue, void** session,
                                       int32_t* secondValue, HWND* childWindow, HostContext* hostContext);

// The stop routine; its result is what npStopRuntime answers.
using PluginStopRoutine = int32_t (*)(void** session, int32_t* firstValue, int32_t* secondValue,
                                      HWND* childWindow);

// The run-time library and its two routines.
constexpr const char* NP_RUNTIME_LIBRARY = "ztvm60w.dll";
constexpr const char* NP_RUNTIME_START = "FN_PLUGINSTART";
constexpr const char* NP_RUNTIME_STOP = "FN_PLUGINSTOP";

// A counted reference: made with one reference, deleted by its last Release.
class NpCountedObject {
 public:
  NpCountedObject() = default;
  NpCountedObject(const NpCountedObject&) = delete;
  NpCountedObject& operator=(const NpCountedObject&) = delete;

  // Returns the count after the change.
  uint32_t AddRef() { return ++references_; }
  uint32_t Release() {
    uint32_t left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~NpCountedObject() = default;

 private:
  std::atomic<uint32_t> references_{1};
};

// The host's side of an application-mode start, for the run time: it names
// the browser instance the run time's requests go to.
class HostContext : public NpCountedObject {
 public:
  explicit HostContext(void* browserInstance) : browserInstance_(browserInstance) {}
  void* browserInstance() const { return browserInstance_; }

 private:
  void* browserInstance_;
};

// Takes the bytes of a browser stream after an application-mode start.
class StreamSink : public NpCountedObject {
 public:
  // Hands over the next `length` bytes of the stream.
  virtual void Write(const void* buffer, int32_t length) = 0;
  // The stream is complete: in `fileName`, or in memory when it is null.
  virtual void Finish(const char* fileName) = 0;
};
