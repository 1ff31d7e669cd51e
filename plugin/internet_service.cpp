// Fetching, posting and opening URLs for the application, and handing what
// comes back to its script.
#include "plugin/internet_service.h"

#include <cstring>
#include <limits>
#include <new>

#include "plugin/browser_services.h"
#include "plugin/host_context.h"
#include "plugin/plugin_instance.h"
#include "plugin/runtime_start.h"
#include "plugin/stream_sink.h"

namespace {

constexpr const char* kDeliveryRoutine = "InternetData";
constexpr const char* kWholeWindow = "_top";

// Makes a sink for the request the instance's sink; the one it replaces is
// released.
void takeNewSink(InternetService& service, void* session, const char* url, uint32_t object) {
  ZTNETSCAPEPLUGIN* record = service.owner;
  // SetWindow reads this flag: the next call without a window then clears it instead of closing
  // the child window.
  record->urlRequestPending = 1;
  StreamSink* sink = npInstanceRef(session, url, &service, object);
  if (sink) sink->AddRef();
  // Gives up only the instance's reference. A stream already running took its own in NewStream, so
  // its sink stays valid until DestroyStream.
  if (record->streamSink) record->streamSink->Release();
  // Null when no sink could be made; NewStream then gives the stream no sink and its data is
  // dropped.
  record->streamSink = sink;
}

// The bytes of `fileName` in browser memory, NUL behind them; false when the
// file cannot be opened or its bytes cannot be held. An empty file gives no
// bytes and true.
bool readWholeFile(const NpDeliveryRoutines& routines, void* session, const char* fileName, char** bytes,
                   uint32_t* count) {
  *bytes = nullptr;
  *count = 0;
  // All four file routines are needed, so none is called unless the file can also be sized, read
  // and closed.
  if (!routines.openRead || !routines.size || !routines.read || !routines.close) return false;
  NpFileRecord file{};
  if (routines.openRead(npSessionWord(session, NP_SESSION_STRING_HEAP), 0, 0, &file, fileName, 0) == 0) return false;
  bool held = true;
  uint32_t size = routines.size(&file);
  if (size > 0) {
    // The largest 32-bit size is refused because size + 1 would wrap to 0 and allocate no room for
    // the bytes.
    held = size < std::numeric_limits<uint32_t>::max();
    char* buffer = held ? static_cast<char*>(npMemAlloc(size + 1)) : nullptr;
    held = buffer != nullptr;
    if (held) {
      uint32_t read = routines.read(&file, buffer, size);
      // Keeps the terminator inside the buffer: for a size of 10 the buffer has 11 bytes, and a
      // reported count above 10 is cut to 10, so the NUL lands at index 10 at the latest.
      if (read > size) read = size;
      buffer[read] = '\0';
      *bytes = buffer;
      *count = read;
    }
  }
  // Reached on each path once the file is open, also when it was empty or no buffer could be had.
  routines.close(&file, 1);
  return held;
}

}  // namespace

// A routine the module lacks does not stop construction. Delivery tests the pointers before it
// uses them, so GetURL, PostURL and Hyperlink work without them.
InternetService::InternetService(ZTNETSCAPEPLUGIN* owner) : owner(owner) {
  HMODULE module = owner->runtimeModule;
  routines.openRead = npRuntimeRoutine<OsFileOpenRead>(module, "OSFILEOPENREAD");
  routines.read = npRuntimeRoutine<OsFileRead>(module, "OSFILEREAD");
  routines.size = npRuntimeRoutine<OsFileSize>(module, "OSFILESIZE");
  routines.close = npRuntimeRoutine<OsFileClose>(module, "OSFILECLOSE");
  routines.execByName = npRuntimeRoutine<RtRoutineExecByName>(module, "RTROUTINEEXECBYNAME");
  routines.returnValue = npRuntimeRoutine<RtReturnValueGet>(module, "RTRETURNVALGET");
  routines.binaryArgument = npRuntimeRoutine<ObInetBinaryArg>(module, "OB_INET_BINARY_ARG");
}

uint32_t InternetService::GetURL(void* session, const char* url, uint32_t object) {
  return npGetURL(*this, session, url, object);
}

uint32_t InternetService::PostURL(void* session, const char* url, const char* data, uint32_t length,
                                  const char* headers, uint32_t object) {
  return npPostURL(*this, session, url, data, length, headers, object);
}

uint32_t InternetService::Hyperlink(void*, const char* url) { return npHyperlink(*this, url); }

uint32_t InternetService::DeliverInternetData(const char* url, const char* data, uint32_t length,
                                              const char* fileName, uint32_t object, IStreamSink* sink) {
  return npDeliverInternetData(*this, url, data, length, fileName, object, sink);
}

uint32_t npGetURL(InternetService& service, void* session, const char* url, uint32_t object) {
  takeNewSink(service, session, url, object);
  // With no target window the browser hands the answer to the plug-in as a stream, which NewStream
  // ties to the sink. The sink must therefore be in place before this request.
  npBrowserGetURL(service.owner->instance, url, nullptr);
  return NP_RESULT_OK;
}

uint32_t npPostURL(InternetService& service, void* session, const char* url, const char* data, uint32_t length,
                   const char* headers, uint32_t object) {
  takeNewSink(service, session, url, object);
  std::size_t headerLength = headers ? std::strlen(headers) : 0;
  if (headerLength + length > std::numeric_limits<uint32_t>::max()) return NP_RESULT_FAILED;
  char* body = nullptr;
  // The browser takes one buffer, so headers and data are joined: 20 header characters and 100
  // data bytes give a body of 120 bytes with no NUL between them. Without headers `data` is passed
  // on uncopied.
  if (headerLength > 0) {
    body = new (std::nothrow) char[headerLength + length];
    if (!body) return NP_RESULT_FAILED;
    std::memcpy(body, headers, headerLength);
    if (length > 0) std::memcpy(body + headerLength, data, length);
  }
  NPError posted = npBrowserPostURLNotify(service.owner->instance, url, nullptr,
                                          static_cast<uint32_t>(headerLength + length), body ? body : data, 0,
                                          nullptr);
  // Runs whether or not the post was taken; `body` is null when there were no headers, and
  // delete[] ignores that.
  delete[] body;
  return posted == NPERR_NO_ERROR ? NP_RESULT_OK : NP_RESULT_FAILED;
}

uint32_t npHyperlink(InternetService& service, const char* url) {
  // A named target makes the browser show the page itself, so no stream comes back and no sink is
  // made.
  npBrowserGetURL(service.owner->instance, url, kWholeWindow);
  return NP_RESULT_OK;
}

uint32_t npDeliverInternetData(InternetService& service, const char*, const char* data, uint32_t length,
                               const char* fileName, uint32_t object, IStreamSink* sink) {
  uint32_t result = NP_RESULT_FAILED;
  ZTNETSCAPEPLUGIN* record = service.owner;
  void* session = record->session;
  const NpDeliveryRoutines& routines = service.routines;
  char* fileBytes = nullptr;
  // Stays true without a file name, so `data` and `length` go out as the caller gave them.
  bool deliverable = true;
  if (fileName) {
    // Overwrites `length` with the number of bytes read, so the caller's `length` and `data` play
    // no part once a file is named. An empty file still runs the routine, with null data and
    // length 0.
    deliverable = readWholeFile(routines, session, fileName, &fileBytes, &length);
    data = fileBytes;
  }
  if (deliverable && routines.binaryArgument && routines.execByName) {
    NpValue argument{};
    NpBinaryWork work{};
    routines.binaryArgument(session, &argument, data, &work, length);
    NpRoutineTarget target{0, object, 0, 0};
    // Here 0 means the routine ran.
    if (routines.execByName(session, kDeliveryRoutine, target, &argument, 1, 0, 0) == 0) {
      result = NP_RESULT_OK;
      // The script's return value is fetched but not used: it does not change the result, and a
      // missing routine is no failure.
      if (routines.returnValue) routines.returnValue(session);
    }
  }
  // Only now, after the script has run, because the argument was built from these bytes.
  npMemFree(fileBytes);
  // A sink a later request replaced was released then.
  if (sink && record->streamSink == sink) {
    // Cleared before the release, so the record never points at a sink that may be gone. This
    // happens after a failed delivery too.
    record->streamSink = nullptr;
    sink->Release();
  }
  return result;
}
