// The instance record: creation from the embed parameters, the streams the
// browser delivers, the browser's window, and destruction.
#include "plugin/plugin_instance.h"

#include <cstring>
#include <new>

#include "platform/kernel/ansi_text.h"
#include "platform/user/messages/messages.h"
#include "platform/user/windows/window.h"
#include "plugin/browser_services.h"
#include "plugin/runtime_start.h"

namespace {

// What an embed parameter does to the record, by name.
enum class Parameter { Library, CommandParm, Object, Window, Gridform, MachineCode, Application, Other };

struct ParameterName {
  const char* name;
  Parameter kind;
};

// Names are compared without regard to case, so "library" matches LIBRARY. A name not listed
// becomes Other, which is still stored with the parameters.
const ParameterName kParameters[] = {
    {"LIBRARY", Parameter::Library},     {"COMMANDPARM", Parameter::CommandParm},
    {"OBJECT", Parameter::Object},       {"WINDOW", Parameter::Window},
    {"GRIDFORM", Parameter::Gridform},   {"MACHINECODE", Parameter::MachineCode},
    {"APPLICATION", Parameter::Application},
};

Parameter parameterKind(const char* name) {
  for (const ParameterName& entry : kParameters) {
    if (lstrcmpi(name, entry.name) == 0) return entry.kind;
  }
  return Parameter::Other;
}

bool isEmpty(const char* text) { return !text || !*text; }

// Replaces the string `field` owns with a copy of `value`.
bool replaceCopy(char*& field, const char* value) {
  // The copy is made first, so when memory runs out the field keeps its old string.
  char* copy = npStrDup(value);
  if (!copy) return false;
  npMemFree(field);
  field = copy;
  return true;
}

// ".zud" and ".zul" files belong to another version of the run time.
bool isOtherVersionFile(const char* fileName) {
  // Only the last extension counts: "APP.ZUD" matches, "app.zud.tmp" does not.
  const char* dot = std::strrchr(fileName, '.');
  return dot && (lstrcmpi(dot, ".zud") == 0 || lstrcmpi(dot, ".zul") == 0);
}

// Appends a copy of `fileName` to the library list. False when memory runs
// out; the list is unchanged then.
bool appendLibrary(ZTNETSCAPEPLUGIN* record, const char* fileName) {
  // `filesReceived` is the list's length and is raised by the caller only on success. With 2
  // entries a 3-slot array is made, slots 0 and 1 take over the old pointers and slot 2 gets the
  // copy.
  char* copy = npStrDup(fileName);
  auto* longer = static_cast<char**>(npMemAlloc(static_cast<uint32_t>(sizeof(char*) * (record->filesReceived + 1))));
  if (!copy || !longer) {
    npMemFree(copy);
    npMemFree(longer);
    return false;
  }
  for (uint16_t i = 0; i < record->filesReceived; ++i) longer[i] = record->libraryList[i];
  longer[record->filesReceived] = copy;
  // Frees the old array alone; its strings now belong to the longer one.
  npMemFree(record->libraryList);
  record->libraryList = longer;
  return true;
}

// Frees the first `count` strings and then the array itself. The caller must clear its pointer and
// count.
void freeStrings(char** strings, uint16_t count) {
  if (!strings) return;
  for (uint16_t i = 0; i < count; ++i) npMemFree(strings[i]);
  npMemFree(strings);
}

// The sink a stream holds a reference to, when it has one.
IStreamSink* sinkOf(NPStream* stream) { return stream ? static_cast<IStreamSink*>(stream->pdata) : nullptr; }

}  // namespace

// Returns 0, or -1 when memory runs out. What was stored until then stays in the record, for
// Create to release through Destroy.
int32_t npReadParameters(ZTNETSCAPEPLUGIN* record, NPP instance, uint16_t, int16_t argc, char* names[],
                         char* values[]) {
  record->instance = instance;
  // Starts at 1 for the one file expected without a LIBRARY parameter; each LIBRARY adds another.
  // With two of them the count is 3, and the third StreamAsFile starts the run time.
  record->filesAwaited = 1;
  if (argc <= 0) return 0;
  uint32_t arrayBytes = static_cast<uint32_t>(sizeof(char*) * static_cast<uint32_t>(argc));
  record->parameterNames = static_cast<char**>(npMemAlloc(arrayBytes));
  record->parameterValues = static_cast<char**>(npMemAlloc(arrayBytes));
  if (!record->parameterNames || !record->parameterValues) return -1;
  for (int16_t i = 0; i < argc; ++i) {
    const char* name = names ? names[i] : nullptr;
    const char* value = values ? values[i] : nullptr;
    // Pairs with a missing or empty side are left out, so the stored arrays close up and may hold
    // fewer than `argc` entries.
    if (isEmpty(name) || isEmpty(value)) continue;
    bool kept = true;
    switch (parameterKind(name)) {
      case Parameter::Library:
        // Counted before the request goes out, so the file is already expected whenever its stream
        // arrives.
        ++record->filesAwaited;
        npBrowserGetURL(instance, value, nullptr);
        break;
      case Parameter::CommandParm:
        kept = replaceCopy(record->commandParameter, value);
        break;
      case Parameter::Object:
        kept = replaceCopy(record->objectName, value);
        break;
      case Parameter::Window:
        // Shares `objectName` with OBJECT, so when a page gives both, the later one wins;
        // `windowFlag` stays set either way.
        kept = replaceCopy(record->objectName, value);
        record->windowFlag = 1;
        break;
      case Parameter::Gridform:
        // Only OBJECT or WINDOW name a library entry: a report page without
        // them shows its own file.
        record->reportMode = 1;
        break;
      case Parameter::Application:
        kept = replaceCopy(record->applicationName, value);
        break;
      case Parameter::MachineCode:
      case Parameter::Other:
        break;
    }
    if (!kept) return -1;
    char* nameCopy = npStrDup(name);
    char* valueCopy = npStrDup(value);
    if (!nameCopy || !valueCopy) {
      npMemFree(nameCopy);
      npMemFree(valueCopy);
      return -1;
    }
    record->parameterNames[record->parameterCount] = nameCopy;
    record->parameterValues[record->parameterCount] = valueCopy;
    // Raised only when both copies are in place, so the count covers complete pairs and Destroy
    // never frees an unfilled slot.
    ++record->parameterCount;
  }
  return 0;
}

int32_t ZTNETSCAPEPLUGIN::Create(NPP instance, uint16_t mode, int16_t argc, char* names[], char* values[]) {
  if (!instance) return NPERR_INVALID_INSTANCE_ERROR;
  void* memory = npMemAlloc(sizeof(ZTNETSCAPEPLUGIN));
  if (!memory) return NP_ERR_CREATE_FAILED;
  // Built in memory from npMemAlloc, so it must be given back with npMemFree and not with delete.
  auto* record = new (memory) ZTNETSCAPEPLUGIN{};
  if (npReadParameters(record, instance, mode, argc, names, values) != 0) {
    record->Destroy();
    npMemFree(record);
    return NP_ERR_CREATE_FAILED;
  }
  // Set only on success; after a failure `pdata` is left as it was.
  instance->pdata = record;
  return 0;
}

void ZTNETSCAPEPLUGIN::Destroy() {
  if (streamSink) {
    streamSink->Release();
    streamSink = nullptr;
  }
  // The run time is stopped before the strings and library list it was given are freed.
  npStopRuntime(this);
  freeStrings(libraryList, filesReceived);
  libraryList = nullptr;
  filesReceived = 0;
  npMemFree(objectName);
  npMemFree(commandParameter);
  npMemFree(applicationName);
  // Cleared along with the other pointers and counts, so a second call finds none of these strings
  // to free.
  objectName = commandParameter = applicationName = nullptr;
  freeStrings(parameterNames, parameterCount);
  freeStrings(parameterValues, parameterCount);
  parameterNames = parameterValues = nullptr;
  parameterCount = 0;
}

// Before a session exists a stream is one of the files the start waits for, and the browser is
// asked for a file. Afterwards it is the answer to a request of the application, and its bytes go
// through Write to the sink.
void ZTNETSCAPEPLUGIN::NewStream(NPStream* stream, uint16_t* stype) {
  if (session) {
    // The stream keeps its own reference: it may outlive the instance's.
    if (streamSink) streamSink->AddRef();
    stream->pdata = streamSink;
    *stype = NP_NORMAL;
    return;
  }
  stream->pdata = nullptr;
  *stype = NP_ASFILE;
}

void ZTNETSCAPEPLUGIN::StreamAsFile(NPStream* stream, const char* fileName) {
  if (session) {
    if (IStreamSink* sink = sinkOf(stream)) sink->Finish(fileName);
    return;
  }
  // A file that cannot be recorded still counts as arrived.
  if (fileName) {
    // Once set the mark stays, whatever files follow.
    if (!versionMismatch && isOtherVersionFile(fileName)) versionMismatch = 1;
    if (appendLibrary(this, fileName)) ++filesReceived;
  }
  --filesAwaited;
  // SetWindow also calls npStartRuntime while there is no child window, so the files and the
  // window may arrive in either order.
  if (filesAwaited < 1) npStartRuntime(this);
}

void ZTNETSCAPEPLUGIN::Write(NPStream* stream, void* buffer, int32_t length) {
  if (!session) return;
  if (IStreamSink* sink = sinkOf(stream)) sink->Write(buffer, length);
}

void ZTNETSCAPEPLUGIN::DestroyStream(NPStream* stream) {
  IStreamSink* sink = sinkOf(stream);
  if (session && sink) sink->Finish(nullptr);
  // Does not depend on the session, because it balances the reference NewStream took; clearing
  // `pdata` afterwards keeps it from being released twice.
  if (sink) sink->Release();
  stream->pdata = nullptr;
}

void ZTNETSCAPEPLUGIN::SetWindow(NPWindow* window) {
  if (!window->window) {
    if (childWindow == 0) return;
    // A window taken away while a URL request is pending does not close the content. That one call
    // only clears the flag; the next one without a window sends WM_CLOSE.
    if (!urlRequestPending) {
      // SendMessage returns only after the window has handled the message, so the handle is still
      // in place while it closes.
      SendMessage(childWindow, WM_CLOSE, 0, 0);
      childWindow = 0;
    }
    urlRequestPending = 0;
    return;
  }
  parentWindow = LOWORD(static_cast<DWORD>(reinterpret_cast<uintptr_t>(window->window)));
  // Sizes are kept as 16 bits: a width of 70000 would be stored as 4464.
  const uint16_t newWidth = LOWORD(window->width);
  const uint16_t newHeight = LOWORD(window->height);
  // Must be worked out before the new size is stored, or it would always be false.
  const bool resized = newWidth != width || newHeight != height;
  width = newWidth;
  height = newHeight;
  if (childWindow == 0) {
    npStartRuntime(this);
  } else if (resized && IsWindow(childWindow)) {
    // The content keeps filling the browser's window as the page resizes it.
    SetWindowPos(childWindow, 0, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}
