// The IUnknown that every object of the runtime and of our servers shares:
// one reference count over all the interfaces an object implements, and a
// count of live objects that the owner keeps (the runtime one, a server
// library its own, which DllCanUnloadNow answers from). Header only, so a
// server library needs nothing of the runtime to use it.
#pragma once

#include "platform/ole/ole_interfaces.h"

// Derived implements `void* findInterface(REFIID iid)`, answering the
// interface pointer for every identifier it implements (IUnknown included)
// and null for the rest. Objects begin with one reference, owned by the
// code that made them, and delete themselves on the last Release.
template <typename Derived, typename... Interfaces>
class CountedUnknown : public Interfaces... {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = static_cast<Derived*>(this)->findInterface(iid);
    if (*out == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    if (--references_ > 0) return references_;
    delete this;
    return 0;
  }

  CountedUnknown(const CountedUnknown&) = delete;
  CountedUnknown& operator=(const CountedUnknown&) = delete;

 protected:
  explicit CountedUnknown(int& liveCount) : live_(liveCount) { ++live_; }
  virtual ~CountedUnknown() { --live_; }

 private:
  ULONG references_ = 1;
  int& live_;
};

// Makes `slot` hold `value` (null allowed) with a reference of its own,
// releasing what it held.
template <typename Interface>
void holdReference(Interface*& slot, Interface* value) {
  if (value != nullptr) value->AddRef();
  if (slot != nullptr) slot->Release();
  slot = value;
}

// Sets *out to `object` with one more reference, or to null; S_OK or
// E_NOINTERFACE as QueryInterface answers.
template <typename Interface>
HRESULT handOut(Interface* object, void** out) {
  *out = object;
  if (object == nullptr) return E_NOINTERFACE;
  object->AddRef();
  return S_OK;
}
