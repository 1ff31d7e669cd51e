// The HostContext an application start receives: through GetService the run
// time asks it for its three service objects, which it makes with the run
// time's own routines and fills from the instance.
#pragma once

#include "plugin/runtime_interface.h"

struct ZTNETSCAPEPLUGIN;

// The run-time routines the service objects are made and filled with, bound
// together from the instance's run-time module on first use.
struct NpObjectRoutines {
  RtCreateObjectInstance createObject = nullptr;
  ObSetField setField = nullptr;
  OtArrayCreateUnbounded createArray = nullptr;
  ZtStringDuplicate duplicateString = nullptr;
  OtArrayIndex arrayIndex = nullptr;

  bool complete() const { return createObject && setField && createArray && duplicateString && arrayIndex; }
};

class HostContext final : public NpCounted<IHostContext> {
 public:
  explicit HostContext(ZTNETSCAPEPLUGIN* owner) : owner(owner) {}
  uint32_t GetService(void* session, const char* serviceName, void* unused, uint32_t* out) override;

  ZTNETSCAPEPLUGIN* owner;
  NpObjectRoutines routines;
  bool bound = false;
};

// GetService: stores 0 in `out`, binds the routines once, and makes and
// fills the object of class "PluginContextKeyword", "PluginContextInformation"
// or "Inet" for "Keyword", "ContextInformation" or "Internet" (any case).
// Field 2 of each gets the library's boolean; the keyword object gets the
// embed parameters' names (field 3) and values (field 4) as string arrays;
// the "Inet" object gets a new InternetService, holding one reference for
// the run time, in field 3, so that the boolean of field 2 stays. 0, or
// NP_RESULT_FAILED for an unknown name, a run-time routine that is missing
// (each is tested before any is called) or an object the run time did not
// make.
uint32_t npGetContextService(HostContext& context, void* session, const char* serviceName, uint32_t* out);

// The 32-bit value at `offset` of the run time's session record.
uint32_t npSessionWord(const void* session, std::size_t offset);
