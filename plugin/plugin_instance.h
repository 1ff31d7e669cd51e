// One plug-in instance: the record ZTNETSCAPEPLUGIN that every object a page
// embeds with the host's MIME type gets. It reads the embed parameters, asks
// the browser for the libraries they name, collects the page's own stream and
// those libraries as local files, and starts its content once every file is
// there and the browser has given a window. The record lives in browser
// memory as the pdata of the browser's NPP and owns every string and array
// in it, its HostContext reference and its StreamSink reference.
#pragma once

#include <cstdint>

#include "platform/plugin/npapi.h"
#include "platform/win_types.h"
#include "plugin/runtime_interface.h"

class HostContext;

// Internal error codes of the instance.
constexpr int32_t NP_ERR_CREATE_FAILED = -9001;
constexpr int32_t NP_ERR_RUNTIME_NOT_LOADED = -9005;
constexpr int32_t NP_ERR_ROUTINES_MISSING = -9006;

// The MIME type that puts an instance in report mode, compared without
// regard to case.
constexpr const char* NP_REPORT_MIME_TYPE = "application/gridform";

struct ZTNETSCAPEPLUGIN {
  HMODULE runtimeModule;  // 0 when none is loaded
  PluginStartRoutine startRoutine;
  PluginStopRoutine stopRoutine;
  HWND parentWindow;
  HWND childWindow;  // what the start made; 0 when none
  uint16_t width;
  uint16_t height;
  NPP instance;
  void* session;  // not null once the application has started
  int32_t firstValue;
  int32_t secondValue;
  char* applicationName;
  char* objectName;
  char* commandParameter;
  uint16_t windowFlag;
  char** libraryList;  // local file names in order of arrival
  uint16_t filesReceived;
  int16_t filesAwaited;
  uint16_t reportMode;
  uint16_t versionMismatch;
  char** parameterNames;
  char** parameterValues;
  uint16_t parameterCount;
  HostContext* hostContext;
  uint16_t urlRequestPending;
  IStreamSink* streamSink;  // the latest request's; only it takes later streams

  // Allocates a record from the browser, reads the parameters into it and
  // stores it as the instance's pdata. 0; NPERR_INVALID_INSTANCE_ERROR for a
  // null instance; NP_ERR_CREATE_FAILED when memory runs out (nothing is
  // left allocated then).
  static int32_t Create(NPP instance, uint16_t mode, int16_t argc, char* names[], char* values[]);

  // Lets the stream sink go while the run time still runs (its destruction
  // calls the run time), stops the content and gives back everything the
  // record owns; the record itself is the caller's to free.
  void Destroy();

  // Chooses how the browser delivers a stream: to the StreamSink after an
  // application start (NP_NORMAL), else as a local file (NP_ASFILE).
  void NewStream(NPStream* stream, uint16_t* stype);

  // A stream complete in `fileName`: to the sink after the start, else one
  // more file for the start.
  void StreamAsFile(NPStream* stream, const char* fileName);

  // Bytes of a stream; only a started application's sink takes them.
  void Write(NPStream* stream, void* buffer, int32_t length);

  // The end of a stream: a started application's sink learns that the data
  // is complete in memory; the stream's reference to it is dropped.
  void DestroyStream(NPStream* stream);

  // The browser's window for the instance, or null when it goes away. The
  // first window (once the files are there) starts the content; a later size
  // is passed on to the content's window.
  void SetWindow(NPWindow* window);

  // Calls the start routine, when there is one, with the seventeen arguments.
  void CallStart();
};

// Fills a zeroed record for `instance` from the embed parameters (names
// without regard to case; a null or empty name or value is skipped):
// LIBRARY awaits one more file and is asked of the browser, COMMANDPARM,
// OBJECT, WINDOW (with the window flag) and APPLICATION are kept, GRIDFORM
// sets report mode, and every parameter not skipped is copied into the
// name and value arrays. 0; -1 when memory runs out (what was taken stays in
// the record for Destroy).
int32_t npReadParameters(ZTNETSCAPEPLUGIN* record, NPP instance, uint16_t mode, int16_t argc, char* names[],
                         char* values[]);
