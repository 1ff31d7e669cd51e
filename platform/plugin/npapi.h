// The browser plug-in interface, declared by us: the records the browser and
// a plug-in library hand each other (the instance handle, streams, the
// window, saved data), the browser's function table, the plug-in's callback
// table, and the published error, reason and stream-type codes. Members keep
// the published names and order; pointers are native, so the tables' sizes
// are those of these records, not of any other platform's.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

using NPError = int16_t;
using NPReason = int16_t;
using NPBool = unsigned char;
using NPMIMEType = char*;

// NPError codes.
constexpr NPError NPERR_NO_ERROR = 0;
constexpr NPError NPERR_GENERIC_ERROR = 1;
constexpr NPError NPERR_INVALID_INSTANCE_ERROR = 2;
constexpr NPError NPERR_INVALID_FUNCTABLE_ERROR = 3;
constexpr NPError NPERR_MODULE_LOAD_FAILED_ERROR = 4;
constexpr NPError NPERR_OUT_OF_MEMORY_ERROR = 5;
constexpr NPError NPERR_INVALID_PLUGIN_ERROR = 6;
constexpr NPError NPERR_INVALID_PLUGIN_DIR_ERROR = 7;
constexpr NPError NPERR_INCOMPATIBLE_VERSION_ERROR = 8;
constexpr NPError NPERR_INVALID_PARAM = 9;
constexpr NPError NPERR_INVALID_URL = 10;
constexpr NPError NPERR_FILE_NOT_FOUND = 11;
constexpr NPError NPERR_NO_DATA = 12;
constexpr NPError NPERR_STREAM_NOT_SEEKABLE = 13;

// Why a stream or a URL request ended.
constexpr NPReason NPRES_DONE = 0;
constexpr NPReason NPRES_NETWORK_ERR = 1;
constexpr NPReason NPRES_USER_BREAK = 2;

// How a plug-in takes a stream (NPP_NewStream's stype).
constexpr uint16_t NP_NORMAL = 1;
constexpr uint16_t NP_SEEK = 2;
constexpr uint16_t NP_ASFILE = 3;
constexpr uint16_t NP_ASFILEONLY = 4;

// How an instance sits in the page (NPP_New's mode).
constexpr uint16_t NP_EMBED = 1;
constexpr uint16_t NP_FULL = 2;

// The version a table carries: major in the high byte, minor in the low.
constexpr uint16_t NP_VERSION_MAJOR_OF(uint16_t version) { return static_cast<uint16_t>(version >> 8); }

// One instance: pdata belongs to the plug-in, ndata to the browser.
struct NPP_t {
  void* pdata;
  void* ndata;
};
using NPP = NPP_t*;

struct NPStream {
  void* pdata;  // the plug-in's
  void* ndata;  // the browser's
  const char* url;
  uint32_t end;  // length in bytes, 0 when unknown
  uint32_t lastmodified;
  void* notifyData;
};

struct NPByteRange {
  int32_t offset;
  uint32_t length;
  NPByteRange* next;
};

struct NPSavedData {
  int32_t len;
  void* buf;
};

struct NPRect {
  uint16_t top;
  uint16_t left;
  uint16_t bottom;
  uint16_t right;
};

// The browser's window for an instance. `window` carries the window handle
// in its low word; null when the browser takes the window away.
struct NPWindow {
  void* window;
  int32_t x;
  int32_t y;
  uint32_t width;
  uint32_t height;
  NPRect clipRect;
};

struct NPFullPrint {
  NPBool pluginPrinted;
  NPBool printOne;
  void* platformPrint;
};

struct NPEmbedPrint {
  NPWindow window;
  void* platformPrint;
};

struct NPPrint {
  uint16_t mode;  // NP_FULL or NP_EMBED
  union {
    NPFullPrint fullPrint;
    NPEmbedPrint embedPrint;
  } print;
};

// The browser's services.
using NPN_GetURLProc = NPError (*)(NPP instance, const char* url, const char* target);
using NPN_PostURLProc = NPError (*)(NPP instance, const char* url, const char* target, uint32_t len, const char* buf,
                                    NPBool file);
using NPN_RequestReadProc = NPError (*)(NPStream* stream, NPByteRange* rangeList);
using NPN_NewStreamProc = NPError (*)(NPP instance, NPMIMEType type, const char* target, NPStream** stream);
using NPN_WriteProc = int32_t (*)(NPP instance, NPStream* stream, int32_t len, void* buffer);
using NPN_DestroyStreamProc = NPError (*)(NPP instance, NPStream* stream, NPReason reason);
using NPN_StatusProc = void (*)(NPP instance, const char* message);
using NPN_UserAgentProc = const char* (*)(NPP instance);
using NPN_MemAllocProc = void* (*)(uint32_t size);
using NPN_MemFreeProc = void (*)(void* pointer);
using NPN_MemFlushProc = uint32_t (*)(uint32_t size);
using NPN_ReloadPluginsProc = void (*)(NPBool reloadPages);
using NPN_GetJavaEnvProc = void* (*)();
using NPN_GetJavaPeerProc = void* (*)(NPP instance);
using NPN_GetURLNotifyProc = NPError (*)(NPP instance, const char* url, const char* target, void* notifyData);
using NPN_PostURLNotifyProc = NPError (*)(NPP instance, const char* url, const char* target, uint32_t len,
                                          const char* buf, NPBool file, void* notifyData);

// The browser function table; `size` is the number of bytes the browser
// filled, so a plug-in can tell which members exist.
struct NPNetscapeFuncs {
  uint16_t size;
  uint16_t version;
  NPN_GetURLProc geturl;
  NPN_PostURLProc posturl;
  NPN_RequestReadProc requestread;
  NPN_NewStreamProc newstream;
  NPN_WriteProc write;
  NPN_DestroyStreamProc destroystream;
  NPN_StatusProc status;
  NPN_UserAgentProc uagent;
  NPN_MemAllocProc memalloc;
  NPN_MemFreeProc memfree;
  NPN_MemFlushProc memflush;
  NPN_ReloadPluginsProc reloadplugins;
  NPN_GetJavaEnvProc getJavaEnv;
  NPN_GetJavaPeerProc getJavaPeer;
  NPN_GetURLNotifyProc geturlnotify;
  NPN_PostURLNotifyProc posturlnotify;
};

// The plug-in's callbacks.
using NPP_NewProc = NPError (*)(NPMIMEType pluginType, NPP instance, uint16_t mode, int16_t argc, char* argn[],
                                char* argv[], NPSavedData* saved);
using NPP_DestroyProc = NPError (*)(NPP instance, NPSavedData** save);
using NPP_SetWindowProc = NPError (*)(NPP instance, NPWindow* window);
using NPP_NewStreamProc = NPError (*)(NPP instance, NPMIMEType type, NPStream* stream, NPBool seekable,
                                      uint16_t* stype);
using NPP_DestroyStreamProc = NPError (*)(NPP instance, NPStream* stream, NPReason reason);
using NPP_StreamAsFileProc = void (*)(NPP instance, NPStream* stream, const char* fileName);
using NPP_WriteReadyProc = int32_t (*)(NPP instance, NPStream* stream);
using NPP_WriteProc = int32_t (*)(NPP instance, NPStream* stream, int32_t offset, int32_t len, void* buffer);
using NPP_PrintProc = void (*)(NPP instance, NPPrint* platformPrint);
using NPP_HandleEventProc = int16_t (*)(NPP instance, void* event);
using NPP_URLNotifyProc = void (*)(NPP instance, const char* url, NPReason reason, void* notifyData);

// The plug-in's callback table, which the browser allocates, sizes and hands
// to NP_GETENTRYPOINTS to be filled.
struct NPPluginFuncs {
  uint16_t size;
  uint16_t version;
  NPP_NewProc newp;
  NPP_DestroyProc destroy;
  NPP_SetWindowProc setwindow;
  NPP_NewStreamProc newstream;
  NPP_DestroyStreamProc destroystream;
  NPP_StreamAsFileProc asfile;
  NPP_WriteReadyProc writeready;
  NPP_WriteProc write;
  NPP_PrintProc print;
  NPP_HandleEventProc event;
  NPP_URLNotifyProc urlnotify;
  void* javaClass;
};

// The three entry points a plug-in library exports by name.
using NP_GetEntryPointsFunc = NPError (*)(NPPluginFuncs* funcs);
using NP_InitializeFunc = NPError (*)(NPNetscapeFuncs* funcs);
using NP_ShutdownFunc = NPError (*)();
constexpr const char* NP_GETENTRYPOINTS_NAME = "NP_GETENTRYPOINTS";
constexpr const char* NP_INITIALIZE_NAME = "NP_INITIALIZE";
constexpr const char* NP_SHUTDOWN_NAME = "NP_SHUTDOWN";
