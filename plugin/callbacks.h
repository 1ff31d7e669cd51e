// The callbacks NP_GETENTRYPOINTS hands the browser. Each answers
// NPERR_INVALID_INSTANCE_ERROR for a null instance and NPERR_GENERIC_ERROR for
// an instance without a record (NPP_New excepted), then hands over to the
// instance record. No exception leaves them.
#pragma once

#include "platform/plugin/npapi.h"

// The stream size NPP_WriteReady always offers.
constexpr int32_t NP_WRITE_READY_SIZE = 0x0FFFFFFF;

// Creates the record; a failure shows a box ("Error in
// ZTNETSCAPEPLUGIN::Create") and answers NPERR_GENERIC_ERROR.
NPError NPP_New(NPMIMEType pluginType, NPP instance, uint16_t mode, int16_t argc, char* argn[], char* argv[],
                NPSavedData* saved);
// Destroys the record and gives its memory back to the browser.
NPError NPP_Destroy(NPP instance, NPSavedData** save);
NPError NPP_SetWindow(NPP instance, NPWindow* window);
// A stream of type "application/gridform" (any case) sets report mode.
NPError NPP_NewStream(NPP instance, NPMIMEType type, NPStream* stream, NPBool seekable, uint16_t* stype);
void NPP_StreamAsFile(NPP instance, NPStream* stream, const char* fileName);
int32_t NPP_WriteReady(NPP instance, NPStream* stream);
// Takes the whole length.
int32_t NPP_Write(NPP instance, NPStream* stream, int32_t offset, int32_t len, void* buffer);
NPError NPP_DestroyStream(NPP instance, NPStream* stream, NPReason reason);
// Prints nothing.
void NPP_Print(NPP instance, NPPrint* platformPrint);
// Does nothing.
void NPP_URLNotify(NPP instance, const char* url, NPReason reason, void* notifyData);
// Handles no event: 0 for an instance with a record. The browser on this
// platform delivers window messages to the plug-in's window, so the
// callback table leaves this routine out.
int16_t NPP_HandleEvent(NPP instance, void* event);
