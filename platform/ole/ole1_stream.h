// Converting an embedded object kept in the OLE 1 stream form (version,
// kind, class name, topic, item and the native data) into a storage: the
// class recorded and the native data in the "\1Ole10Native" stream.
#pragma once

#include "platform/ole/object_interfaces.h"

// Where the OLE 1 bytes come from: `read` fills `bytes` with up to `count`
// bytes and answers how many it gave (0 at the end).
struct Ole1Stream {
  DWORD (*read)(void* argument, void* bytes, DWORD count);
  void* argument;
};

// Reads one embedded OLE 1 object from `stream` into `storage`.
// CONVERT10_E_OLESTREAM_FMT when the bytes are no embedded OLE 1 object or
// end early, REGDB_E_CLASSNOTREG when its class name is unknown here, else
// the storage's errors.
HRESULT OleConvertOle1StreamToStorage(const Ole1Stream* stream, IStorage* storage);
