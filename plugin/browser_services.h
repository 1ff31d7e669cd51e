// The browser's services as the instance code calls them, through the
// function table NP_INITIALIZE stored: memory the browser hands out, copies
// of strings in that memory, status texts and URL requests.
#pragma once

#include <cstdint>

#include "platform/plugin/npapi.h"

// The browser function table NP_INITIALIZE kept; null before it and after
// NP_SHUTDOWN.
NPNetscapeFuncs* npBrowserFuncs();
void npSetBrowserFuncs(NPNetscapeFuncs* funcs);

// `size` bytes from the browser's memalloc; null when the browser gives none
// or no browser table is bound.
void* npMemAlloc(uint32_t size);

// Gives `memory` (may be null) back to the browser.
void npMemFree(void* memory);

// A copy of `text` in browser memory, owned by the caller (npMemFree); null
// for a null text or when memory runs out.
char* npStrDup(const char* text);

// The instance whose status line tells what the plug-in refused: the one
// made last, until it ends. npEndStatusInstance forgets `instance` only when
// it is that one.
void npSetStatusInstance(NPP instance);
void npEndStatusInstance(NPP instance);

// Shows `text` in the status line of the status instance; nothing without
// one or without a browser table.
void npBrowserStatus(const char* text);

// Asks the browser for `url`; a null target brings it back to the instance as
// a stream. The browser's answer, or NPERR_GENERIC_ERROR without a table.
NPError npBrowserGetURL(NPP instance, const char* url, const char* target);

// Posts `length` bytes of `buffer` (in memory: `file` is 0) to `url` and asks
// to be told when it is done. The browser's answer, or NPERR_GENERIC_ERROR
// without a table.
NPError npBrowserPostURLNotify(NPP instance, const char* url, const char* target, uint32_t length,
                               const char* buffer, NPBool file, void* notifyData);
