// The entry points the stand-in server library exports by name: the four an
// in-process server has, and three for tests (the call record, and making
// the document server busy).
#pragma once

#include "platform/ole/ole_types.h"

extern "C" {
__attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID classId, REFIID iid, void** out);
__attribute__((visibility("default"))) HRESULT DllCanUnloadNow();
__attribute__((visibility("default"))) HRESULT DllRegisterServer();
__attribute__((visibility("default"))) HRESULT DllUnregisterServer();
// The calls made on the servers' objects since the record was last cleared,
// one line each.
__attribute__((visibility("default"))) const char* StandinCallLog();
__attribute__((visibility("default"))) void StandinClearCallLog();
// Makes the document server's next `count` Run calls answer
// RPC_E_CALL_REJECTED, as a busy server would.
__attribute__((visibility("default"))) void StandinRejectCalls(int count);
}
