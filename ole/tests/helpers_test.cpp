// The OLE helpers over the object runtime: monikers walked to their file,
// copies of target devices and format records, an object switched to its
// icon aspect, running-object registrations replaced and revoked, and data
// handles copied out of a data object that keeps its data.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ole/tests/ole_fixture.h"
#include "ole/transfer/object_descriptor.h"
#include "ole/utility/ole_helpers.h"
#include "platform/fault_points.h"
#include "platform/kernel/global_memory.h"
#include "platform/ole/counted_unknown.h"
#include "platform/ole/object_creation.h"
#include "platform/ole/storage_medium.h"
#include "platform/ole/task_allocator.h"
#include "platform/user/clipboard.h"

namespace {

// Drives the helpers against real handler objects, monikers and a small data source, and checks
// ownership as closely as results. Each test runs inside a session that the fixture opens and
// closes, and the fixture then expects no live task memory blocks, so a test has to free each copy
// and release each reference it receives. Monikers come from one builder and cache contents are
// read back through one enumerator loop, which keeps the tests down to calls and expectations.
const CLSID kMissing = {0x6A000001, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};

class OleHelpers : public OleLayerTest {
 protected:
  void SetUp() override {
    OleLayerTest::SetUp();
    ASSERT_EQ(ztoleSessionStart(), 0);
  }
  // The order matters. Faults are cleared first so that an armed allocation failure cannot reach
  // the session end, and blocks are counted only afterwards, so memory given back by ending the
  // session is not reported as a leak.
  void TearDown() override {
    faultReset();
    ASSERT_EQ(ztoleSessionEnd(), 0);
    EXPECT_EQ(taskAllocatorLiveBlocks(), 0u);
    OleLayerTest::TearDown();
  }

  // The caller owns the returned composite. The two parts can be released here because the
  // composite holds its own references to them.
  IMoniker* fileThenItem(const char* path, const char* item) {
    IMoniker* file = nullptr;
    IMoniker* itemMoniker = nullptr;
    IMoniker* composite = nullptr;
    EXPECT_EQ(CreateFileMoniker(path, &file), S_OK);
    EXPECT_EQ(CreateItemMoniker("!", item, &itemMoniker), S_OK);
    EXPECT_EQ(CreateGenericComposite(file, itemMoniker, &composite), S_OK);
    file->Release();
    itemMoniker->Release();
    return composite;
  }

  // Reads the entries one at a time and keeps only their aspects, in enumeration order, so a test
  // can compare the whole cache with an expected list and notice a surplus entry as well as a
  // missing one.
  std::vector<DWORD> cachedAspects(IOleObject* object) {
    IOleCache* cache = nullptr;
    EXPECT_EQ(object->QueryInterface(IID_IOleCache, reinterpret_cast<void**>(&cache)), S_OK);
    IEnumSTATDATA* entries = nullptr;
    EXPECT_EQ(cache->EnumCache(&entries), S_OK);
    std::vector<DWORD> aspects;
    STATDATA entry{};
    ULONG fetched = 0;
    while (entries->Next(1, &entry, &fetched) == S_OK && fetched == 1) aspects.push_back(entry.formatetc.dwAspect);
    entries->Release();
    cache->Release();
    return aspects;
  }
};

TEST_F(OleHelpers, MonikersAreWalkedToTheirFile) {
  IMoniker* composite = fileThenItem("C:\\REPORTS\\SALES.GFL", "Sheet1");
  IMoniker* first = FirstMonikerOf(composite);
  ASSERT_NE(first, nullptr);
  DWORD kind = 0;
  EXPECT_EQ(first->IsSystemMoniker(&kind), S_OK);
  EXPECT_EQ(kind, MKSYS_FILEMONIKER);
  EXPECT_EQ(FirstMonikerOf(first), first);  // a plain moniker is its own first
  // Two releases for one pointer: the call on the composite and the call on the moniker itself
  // each returned a counted reference.
  first->Release();
  first->Release();
  // The length leaves out both the terminator and the item part: 20 characters here, with nothing
  // added for Sheet1.
  EXPECT_EQ(GetFileNameLength(composite), std::strlen("C:\\REPORTS\\SALES.GFL"));
  composite->Release();

  IMoniker* item = nullptr;
  ASSERT_EQ(CreateItemMoniker("!", "Sheet1", &item), S_OK);
  EXPECT_EQ(GetFileNameLength(item), 0u);
  item->Release();
  EXPECT_EQ(GetFileNameLength(nullptr), 0u);
}

TEST_F(OleHelpers, TargetDevicesAndFormatRecordsAreCopiedIntoTaskMemory) {
  // The fixed header takes 12 bytes, so the name starts at offset 12 and fills bytes 12 to 19 with
  // its terminator. tdSize covers the whole 24-byte block, and the copy is compared over all of
  // it, not just the header.
  alignas(DVTARGETDEVICE) uint8_t bytes[24] = {};
  auto* device = reinterpret_cast<DVTARGETDEVICE*>(bytes);
  device->tdSize = sizeof bytes;
  device->tdDriverNameOffset = 12;
  std::memcpy(bytes + 12, "PSCRIPT", 8);
  DVTARGETDEVICE* copy = CopyTargetDevice(device);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::memcmp(copy, bytes, sizeof bytes), 0);
  taskAllocatorFree(copy);
  EXPECT_EQ(CopyTargetDevice(nullptr), nullptr);

  const FORMATETC source{CF_METAFILEPICT, device, DVASPECT_DOCPRINT, 2, TYMED_MFPICT};
  FORMATETC destination{};
  EXPECT_EQ(CopyFormatRecord(&source, &destination), 1);
  EXPECT_EQ(destination.cfFormat, CF_METAFILEPICT);
  EXPECT_EQ(destination.dwAspect, DVASPECT_DOCPRINT);
  EXPECT_EQ(destination.lindex, 2);
  EXPECT_EQ(destination.tymed, TYMED_MFPICT);
  ASSERT_NE(destination.ptd, nullptr);
  // The record gets its own device block. A shared pointer would make the free below hit the local
  // array.
  EXPECT_NE(destination.ptd, device);
  EXPECT_EQ(destination.ptd->tdDriverNameOffset, 12);
  taskAllocatorFree(destination.ptd);
  EXPECT_EQ(CopyFormatRecord(nullptr, &destination), 0);
  EXPECT_EQ(CopyFormatRecord(&source, nullptr), 0);
}

TEST_F(OleHelpers, AnObjectSwitchesToItsIcon) {
  IOleObject* object = nullptr;
  ASSERT_EQ(OleCreateDefaultHandler(kMissing, nullptr, IID_IOleObject, reinterpret_cast<void**>(&object)), S_OK);
  DWORD aspect = DVASPECT_CONTENT;
  bool mustUpdate = false;
  ASSERT_EQ(SwitchDisplayAspect(object, &aspect, DVASPECT_CONTENT, 0, false, false, nullptr, &mustUpdate), S_OK);
  EXPECT_TRUE(mustUpdate);  // no picture given: the object has to draw it
  EXPECT_EQ(cachedAspects(object), std::vector<DWORD>{DVASPECT_CONTENT});

  const HGLOBAL icon = OleGetIconOfClass(kMissing, "Sales", FALSE);
  ASSERT_NE(icon, 0);
  mustUpdate = false;
  // Here true stands where the first call passed false, and the old aspect differs from the new
  // one, so the content entry is removed instead of staying beside the icon entry. The aspect
  // variable is read as the current aspect and updated to the new one.
  ASSERT_EQ(SwitchDisplayAspect(object, &aspect, DVASPECT_ICON, icon, true, false, nullptr, &mustUpdate), S_OK);
  EXPECT_FALSE(mustUpdate);
  EXPECT_EQ(aspect, DVASPECT_ICON);
  EXPECT_EQ(cachedAspects(object), std::vector<DWORD>{DVASPECT_ICON});  // the content entry went
  SIZEL extent{};
  IViewObject2* view = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&view)), S_OK);
  EXPECT_EQ(view->GetExtent(DVASPECT_ICON, -1, nullptr, &extent), S_OK);  // the icon picture is there
  EXPECT_GT(extent.cx, 0);
  view->Release();
  // The switch leaves the icon handle with the caller. It is released as a metafile picture
  // because the global block refers to a metafile that has to be deleted too; freeing the block
  // alone would leave that behind.
  STGMEDIUM iconMedium{};
  iconMedium.tymed = TYMED_MFPICT;
  iconMedium.hGlobal = icon;
  ReleaseStgMedium(&iconMedium);
  object->Release();
}

TEST_F(OleHelpers, RunningRegistrationsAreReplacedAndRevoked) {
  IOleObject* object = nullptr;
  ASSERT_EQ(OleCreateDefaultHandler(kMissing, nullptr, IID_IOleObject, reinterpret_cast<void**>(&object)), S_OK);
  IMoniker* first = fileThenItem("C:\\A.GFL", "1");
  IMoniker* second = fileThenItem("C:\\B.GFL", "2");
  IRunningObjectTable* table = nullptr;
  ASSERT_EQ(GetRunningObjectTable(0, &table), S_OK);

  DWORD registration = 0;
  RegisterAsRunning(object, first, &registration);
  EXPECT_NE(registration, 0u);
  EXPECT_EQ(table->IsRunning(first), S_OK);
  const DWORD old = registration;
  // The variable still holds the first registration on entry. The helper revokes that one and
  // stores the new value, so the first moniker stops running as the second starts.
  RegisterAsRunning(object, second, &registration);
  EXPECT_NE(registration, old);
  EXPECT_EQ(table->IsRunning(first), S_FALSE);
  EXPECT_EQ(table->IsRunning(second), S_OK);
  RevokeAsRunning(&registration);
  EXPECT_EQ(registration, 0u);
  EXPECT_EQ(table->IsRunning(second), S_FALSE);
  RevokeAsRunning(&registration);  // nothing held: nothing to revoke

  table->Release();
  first->Release();
  second->Release();
  object->Release();
}

int gLiveKeepers = 0;

// A data object that keeps its text and hands it out with itself as the
// release object.
class KeepingSource final : public CountedUnknown<KeepingSource, IDataObject> {
 public:
  KeepingSource() : CountedUnknown(gLiveKeepers) {
    text_ = GlobalAlloc(GMEM_MOVEABLE, 6);
    std::memcpy(GlobalLock(text_), "kept!", 6);
    GlobalUnlock(text_);
  }
  // Runs only once the last reference is gone, including those lent out through a medium, so a
  // handle given out by GetData stays valid until its medium is released.
  ~KeepingSource() override { GlobalFree(text_); }
  void* findInterface(REFIID iid) {
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDataObject)) return static_cast<IDataObject*>(this);
    return nullptr;
  }
  // Lends the object's own handle instead of a copy. With pUnkForRelease set, ReleaseStgMedium
  // releases this object and leaves the handle alone; the AddRef pays for that release. The medium
  // type must be exactly TYMED_HGLOBAL, so a request that combines several types is refused.
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (format->cfFormat != CF_TEXT || format->tymed != TYMED_HGLOBAL) return DV_E_FORMATETC;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = text_;
    medium->pUnkForRelease = this;
    AddRef();
    return S_OK;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  HGLOBAL text_;
};

TEST_F(OleHelpers, DataKeptByItsObjectIsCopiedOut) {
  auto* source = new KeepingSource;
  STGMEDIUM medium{};
  // The source lends its handle, so the helper has to duplicate the data and give the lent medium
  // back. If the lent handle came through with no release object, ReleaseStgMedium below would
  // free the text that the source frees again in its destructor.
  const HANDLE handle = GetDataHandle(source, CF_TEXT, nullptr, DVASPECT_CONTENT, &medium);
  ASSERT_NE(handle, 0);
  EXPECT_EQ(medium.hGlobal, handle);
  EXPECT_EQ(medium.pUnkForRelease, nullptr);  // the copy is the caller's
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(handle)), "kept!");
  GlobalUnlock(handle);
  ReleaseStgMedium(&medium);
  // The source refuses any format but text, and the helper reports that as a zero handle.
  EXPECT_EQ(GetDataHandle(source, CF_BITMAP, nullptr, DVASPECT_CONTENT, &medium), 0);
  EXPECT_EQ(gLiveKeepers, 1);  // every reference the medium held is back
  source->Release();

  // Armed only now because the source and the copy above need working allocations. The fault stays
  // armed until TearDown resets it.
  faultArm(FaultPoint::GlobalAlloc, 1, -1);  // no descriptor without memory
  EXPECT_EQ(BuildObjectDescriptor(kMissing, DVASPECT_CONTENT, SIZEL{0, 0}, POINTL{0, 0}, 0, "Sales", nullptr), 0);
}

}  // namespace
