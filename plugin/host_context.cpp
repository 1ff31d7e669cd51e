// Making and filling the run time's service objects.
#include "plugin/host_context.h"

#include <cstring>

#include "platform/kernel/ansi_text.h"
#include "plugin/internet_service.h"
#include "plugin/library_variant.h"
#include "plugin/plugin_instance.h"
#include "plugin/runtime_start.h"

namespace {

// Field numbers in the service objects. Field 2 goes to each of the three; field 3 holds the names
// array or the InternetService, and field 4 only the values array.
constexpr uint16_t kFlagField = 2;
constexpr uint16_t kFirstPayloadField = 3;
constexpr uint16_t kSecondPayloadField = 4;

enum class Service { Keyword, Information, Internet, Unknown };

Service serviceOf(const char* name) {
  if (!name) return Service::Unknown;
  if (lstrcmpi(name, "Keyword") == 0) return Service::Keyword;
  if (lstrcmpi(name, "ContextInformation") == 0) return Service::Information;
  if (lstrcmpi(name, "Internet") == 0) return Service::Internet;
  return Service::Unknown;
}

// Unknown also lands in the default branch, so the caller must turn it away before asking for a
// class.
const char* classOf(Service service) {
  switch (service) {
    case Service::Keyword:
      return "PluginContextKeyword";
    case Service::Information:
      return "PluginContextInformation";
    default:
      return "Inet";
  }
}

// Looks up all five routines, then sets `bound` from complete(). If one is absent `bound` stays
// false, and the next GetService call tries the whole set again.
void bindRoutines(HostContext& context) {
  HMODULE module = context.owner->runtimeModule;
  NpObjectRoutines& routines = context.routines;
  routines.createObject = npRuntimeRoutine<RtCreateObjectInstance>(module, "RT_CREATE_OBINST");
  routines.setField = npRuntimeRoutine<ObSetField>(module, "OB_SET_FIELD");
  routines.createArray = npRuntimeRoutine<OtArrayCreateUnbounded>(module, "OT_ARRAY_CREATE_UNBOUNDED");
  routines.duplicateString = npRuntimeRoutine<ZtStringDuplicate>(module, "ZTSTG_STRDUP");
  routines.arrayIndex = npRuntimeRoutine<OtArrayIndex>(module, "OT_ARRAY_INDEX");
  context.bound = routines.complete();
}

void setField(HostContext& context, void* session, uint32_t object, uint16_t field, uintptr_t value, uint32_t type) {
  // The value travels by address in a record that lives only until this function returns.
  NpValue record{value, type};
  context.routines.setField(session, object, field, &record);
}

// A run-time array of run-time copies of `texts`.
uint32_t stringArray(HostContext& context, void* session, char** texts, uint16_t count) {
  const NpObjectRoutines& routines = context.routines;
  uint32_t array = routines.createArray(session, NP_ARRAY_ELEMENT_STRING, 0);
  // The string copies are made on the heap named in the session record; a null session gives 0
  // here.
  uint32_t heap = npSessionWord(session, NP_SESSION_STRING_HEAP);
  for (uint16_t i = 0; i < count; ++i) {
    NpValue* element = routines.arrayIndex(session, array, i);
    // A slot the run time does not hand out is skipped, and the later texts keep their own index.
    if (!element) continue;
    element->value = routines.duplicateString(heap, texts[i], 0);
    element->type = NP_TYPE_STRING;
  }
  return array;
}

}  // namespace

uint32_t npSessionWord(const void* session, std::size_t offset) {
  uint32_t word = 0;
  // Copied bytewise, so `offset` need not be aligned for a 32-bit read.
  if (session) std::memcpy(&word, static_cast<const unsigned char*>(session) + offset, sizeof word);
  return word;
}

uint32_t HostContext::GetService(void* session, const char* serviceName, void*, uint32_t* out) {
  return npGetContextService(*this, session, serviceName, out);
}

uint32_t npGetContextService(HostContext& context, void* session, const char* serviceName, uint32_t* out) {
  if (!out) return NP_RESULT_FAILED;
  *out = 0;
  if (!context.bound) bindRoutines(context);
  Service service = serviceOf(serviceName);
  // Tested before anything is created, so a failure here leaves `out` at 0 and no half-filled
  // object behind.
  if (!context.bound || service == Service::Unknown) return NP_RESULT_FAILED;
  // This routine reports success as 1, while the functions here report it as NP_RESULT_OK.
  if (context.routines.createObject(session, classOf(service), out) != 1) return NP_RESULT_FAILED;

  ZTNETSCAPEPLUGIN* record = context.owner;
  uint32_t object = *out;
  setField(context, session, object, kFlagField, npLibraryVariant().contextFlag, NP_TYPE_BOOLEAN);
  if (service == Service::Keyword) {
    // Names and values use the same count and order, so entry i of field 3 belongs to entry i of
    // field 4.
    uint32_t names = stringArray(context, session, record->parameterNames, record->parameterCount);
    setField(context, session, object, kFirstPayloadField, names, NP_TYPE_STRING_ARRAY);
    uint32_t values = stringArray(context, session, record->parameterValues, record->parameterCount);
    setField(context, session, object, kSecondPayloadField, values, NP_TYPE_STRING_ARRAY);
  } else if (service == Service::Internet) {
    auto* internet = new InternetService(record);
    // This reference is the one the run time holds through the object's field.
    internet->AddRef();
    // Cast to the interface before becoming a number: the receiver sees only an address, and it
    // must be that of the IInternetService part, which need not equal the address of the whole
    // object.
    setField(context, session, object, kFirstPayloadField, reinterpret_cast<uintptr_t>(static_cast<IInternetService*>(internet)),
             NP_TYPE_INTERNET_SERVICE);
  }
  return NP_RESULT_OK;
}
