// The browser callbacks: instance checks, then the record's operations.
#include "plugin/callbacks.h"

#include "platform/kernel/ansi_text.h"
#include "platform/user/dialogs/message_box.h"
#include "plugin/browser_services.h"
#include "plugin/plugin_instance.h"

namespace {

// Reads through `instance`, so callers must have ruled out null first.
ZTNETSCAPEPLUGIN* recordOf(NPP instance) { return static_cast<ZTNETSCAPEPLUGIN*>(instance->pdata); }

// Runs `operation` on the instance's record: `noInstance` for a null
// instance, `noRecord` for an instance without a record, `failed` when the
// operation throws.
template <typename Result, typename Operation>
Result withRecord(NPP instance, Result noInstance, Result noRecord, Result failed, Operation operation) {
  if (!instance) return noInstance;
  ZTNETSCAPEPLUGIN* record = recordOf(instance);
  if (!record) return noRecord;
  try {
    // The browser calls in through plain function pointers and cannot handle a C++ exception, so
    // whatever the operation throws becomes `failed` here.
    return operation(record);
  } catch (...) {
    return failed;
  }
}

}  // namespace

NPError NPP_New(NPMIMEType, NPP instance, uint16_t mode, int16_t argc, char* argn[], char* argv[], NPSavedData*) {
  if (!instance) return NPERR_INVALID_INSTANCE_ERROR;
  // Preset so that a Create that throws, and so never assigns, leaves a failure code behind.
  int32_t result = NP_ERR_CREATE_FAILED;
  try {
    result = ZTNETSCAPEPLUGIN::Create(instance, mode, argc, argn, argv);
  } catch (...) {
  }
  // Zero and above count as success. Only then does the instance take over the status line, so a
  // failed one never becomes its target.
  if (result >= 0) {
    npSetStatusInstance(instance);
    return NPERR_NO_ERROR;
  }
  MessageBox(0, "Error in ZTNETSCAPEPLUGIN::Create", "Zanthor NPP_New", MB_OK);
  return NPERR_GENERIC_ERROR;
}

NPError NPP_Destroy(NPP instance, NPSavedData**) {
  if (!instance) return NPERR_INVALID_INSTANCE_ERROR;
  // Done first, and even without a record, so that no status text goes to an instance being torn
  // down.
  npEndStatusInstance(instance);
  ZTNETSCAPEPLUGIN* record = recordOf(instance);
  if (record) {
    try {
      // A throw is swallowed so that the record's memory is still given back below.
      record->Destroy();
    } catch (...) {
    }
    // This returns the bytes without running a C++ destructor, so what the record owns has to be
    // released in its Destroy.
    npMemFree(record);
  }
  // A later callback on this instance then finds no record instead of freed memory.
  instance->pdata = nullptr;
  return NPERR_NO_ERROR;
}

NPError NPP_SetWindow(NPP instance, NPWindow* window) {
  return withRecord(instance, NPERR_INVALID_INSTANCE_ERROR, NPERR_GENERIC_ERROR, NPERR_GENERIC_ERROR,
                    [&](ZTNETSCAPEPLUGIN* record) {
                      // A null window is skipped and still answers success.
                      if (window) record->SetWindow(window);
                      return NPERR_NO_ERROR;
                    });
}

NPError NPP_NewStream(NPP instance, NPMIMEType type, NPStream* stream, NPBool, uint16_t* stype) {
  return withRecord(instance, NPERR_INVALID_INSTANCE_ERROR, NPERR_GENERIC_ERROR, NPERR_GENERIC_ERROR,
                    [&](ZTNETSCAPEPLUGIN* record) {
                      // The mode is set before NewStream runs, so that call can already see it. A
                      // stream of another type, or with a null type, leaves the mode as it was.
                      if (type && lstrcmpi(type, NP_REPORT_MIME_TYPE) == 0) record->reportMode = 1;
                      record->NewStream(stream, stype);
                      return NPERR_NO_ERROR;
                    });
}

void NPP_StreamAsFile(NPP instance, NPStream* stream, const char* fileName) {
  // The browser expects no answer here, so the zeros only satisfy the template.
  withRecord(instance, 0, 0, 0, [&](ZTNETSCAPEPLUGIN* record) {
    record->StreamAsFile(stream, fileName);
    return 0;
  });
}

int32_t NPP_WriteReady(NPP instance, NPStream*) {
  // Result is named outright so that the error codes and the size share one type.
  return withRecord<int32_t>(instance, NPERR_INVALID_INSTANCE_ERROR, NPERR_GENERIC_ERROR, NPERR_GENERIC_ERROR,
                             [](ZTNETSCAPEPLUGIN*) { return NP_WRITE_READY_SIZE; });
}

int16_t NPP_HandleEvent(NPP instance, void*) {
  return withRecord<int16_t>(instance, NPERR_INVALID_INSTANCE_ERROR, NPERR_GENERIC_ERROR, NPERR_GENERIC_ERROR,
                             [](ZTNETSCAPEPLUGIN*) { return int16_t{0}; });
}

int32_t NPP_Write(NPP instance, NPStream* stream, int32_t, int32_t len, void* buffer) {
  // A throw also answers `len`. Under NPAPI a smaller count makes the browser offer the rest again
  // and a negative one ends the stream, so the full length keeps the data flowing.
  return withRecord<int32_t>(instance, NPERR_INVALID_INSTANCE_ERROR, NPERR_GENERIC_ERROR, len,
                             [&](ZTNETSCAPEPLUGIN* record) {
                               record->Write(stream, buffer, len);
                               return len;
                             });
}

NPError NPP_DestroyStream(NPP instance, NPStream* stream, NPReason) {
  return withRecord(instance, NPERR_INVALID_INSTANCE_ERROR, NPERR_GENERIC_ERROR, NPERR_GENERIC_ERROR,
                    [&](ZTNETSCAPEPLUGIN* record) {
                      record->DestroyStream(stream);
                      return NPERR_NO_ERROR;
                    });
}

// The body is empty, but the function must exist because NP_GETENTRYPOINTS puts its address in the
// table.
void NPP_Print(NPP, NPPrint*) {}

void NPP_URLNotify(NPP, const char*, NPReason, void*) {}
