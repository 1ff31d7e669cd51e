// What the stand-in OLE servers share: the record of the calls made on
// them (which the tests read through the library's StandinCallLog export),
// the count of their live objects that DllCanUnloadNow answers from, the
// class factory, and registration rows.
#pragma once

#include <string>

#include "platform/ole/counted_unknown.h"
#include "platform/ole/object_interfaces.h"

// Adds one line to the call record.
void standinRecord(const std::string& line);

// The live objects of the library, for CountedUnknown.
int& standinLiveObjects();

// The factory of one class: `Make` builds a new object with one reference.
class StandinFactory final : public CountedUnknown<StandinFactory, IClassFactory> {
 public:
  using Make = IUnknown* (*)();
  explicit StandinFactory(Make make) : CountedUnknown(standinLiveObjects()), make_(make) {}
  void* findInterface(REFIID iid) {
    return IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IClassFactory) ? static_cast<IClassFactory*>(this)
                                                                                : nullptr;
  }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
  HRESULT LockServer(BOOL lock) override;

 private:
  Make make_;
};

// Writes a class's registration rows: its key with the user type, the
// ProgID both ways, the short type, the status bits, the primary verb and
// this library as its in-process server.
void standinRegisterClass(REFCLSID classId, const char* progId, const char* userType, const char* shortType,
                          DWORD miscStatus);

// Removes them again.
void standinUnregisterClass(REFCLSID classId, const char* progId);

// "{...}" of a class.
std::string standinClassText(REFCLSID classId);

// The classes of the library.
extern const CLSID CLSID_StandinDocument;
extern const CLSID CLSID_StandinControl;
extern const CLSID CLSID_StandinLinkSource;

IUnknown* standinMakeDocument();
IUnknown* standinMakeControl();
IUnknown* standinMakeLinkSource();
