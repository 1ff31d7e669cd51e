// The object runtime's core: initialisation counting, identifier texts,
// classes looked up in the registry, and the refusals of in-process
// creation (unregistered classes, libraries outside the server directory,
// content from outside that the policy refuses).
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/module_table.h"
#include "platform/ole/memory_lock_bytes.h"
#include "platform/ole/object_storage.h"
#include "platform/ole/tests/runtime_fixture.h"

namespace {

// {5A1C7E2F-0000-4ABC-8DEF-0123456789AB}
constexpr CLSID kSomeClass = {0x5A1C7E2F, 0x0000, 0x4ABC, {0x8D, 0xEF, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}};
// The text form has 38 characters, braces included: 32 hexadecimal digits in upper case, 4 hyphens
// and 2 braces. With its terminator it needs 39 bytes, the size the text tests count on.
constexpr char kSomeClassText[] = "{5A1C7E2F-0000-4ABC-8DEF-0123456789AB}";

// An allocator of the caller's own, counting what it hands out.
class CountingMalloc final : public IMalloc {
 public:
  HRESULT QueryInterface(REFIID, void** out) override {
    *out = this;
    return S_OK;
  }
  // AddRef and Release do nothing but count. The allocators in these tests are locals on the
  // stack, so reaching zero must not delete them; the count just shows whether the runtime still
  // holds one.
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  void* Alloc(ULONG size) override {
    // Alloc alone is counted, so `allocations` tells which of two allocators served a request.
    ++allocations;
    return std::malloc(size);
  }
  void* Realloc(void* block, ULONG size) override { return std::realloc(block, size); }
  void Free(void* block) override { std::free(block); }
  ULONG GetSize(void*) override { return 0; }
  int DidAlloc(void*) override { return -1; }
  void HeapMinimize() override {}
  ULONG references = 0;
  int allocations = 0;
};

using ObjectRuntime = ObjectRuntimeTest;

// The fixture has already initialised the runtime once. The test first undoes that to start from a
// count of zero, and its last line restores the one initialisation that TearDown takes back.
TEST_F(ObjectRuntime, InitialisationIsCountedAndOnlyTheFirstInstallsTheAllocator) {
  OleUninitialize();
  ASSERT_EQ(oleInitializeCount(), 0);
  CountingMalloc mine;
  CountingMalloc other;
  // CoInitialize and OleInitialize share one count: the call that takes it from 0 to 1 answers
  // S_OK, the later ones S_FALSE, and an allocator passed to a later one is not even referenced.
  EXPECT_EQ(CoInitialize(&mine), S_OK);
  EXPECT_EQ(OleInitialize(&other), S_FALSE);
  EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
  EXPECT_EQ(oleInitializeCount(), 3);
  // The copied text comes from the installed allocator and takeText gives it back there. A count
  // of exactly 1 also shows that initialisation itself took nothing from `mine`.
  takeText(taskAllocatorCopyText("x"));
  EXPECT_EQ(mine.allocations, 1);
  EXPECT_EQ(other.allocations, 0);
  EXPECT_EQ(other.references, 0u);
  OleUninitialize();
  CoUninitialize();
  EXPECT_EQ(mine.references, 1u);  // still installed until the last one
  OleUninitialize();
  EXPECT_EQ(mine.references, 0u);
  OleUninitialize();  // one too many is ignored
  EXPECT_EQ(oleInitializeCount(), 0);
  EXPECT_EQ(CoBuildVersion() >> 16, 2u);
  ASSERT_EQ(OleInitialize(nullptr), S_OK);
}

TEST_F(ObjectRuntime, ClassIdentifierTextsGoBothWays) {
  char* text = nullptr;
  ASSERT_EQ(StringFromCLSID(kSomeClass, &text), S_OK);
  EXPECT_EQ(takeText(text), kSomeClassText);
  char buffer[39];
  // A buffer of 38 has no room for the terminator and gives 0; with 39 the result is 39, so the
  // returned length includes the terminator.
  EXPECT_EQ(StringFromGUID2(kSomeClass, buffer, 38), 0);
  EXPECT_EQ(StringFromGUID2(kSomeClass, buffer, 39), 39);
  CLSID back{};
  // Lower-case digits are accepted on the way in, although texts are written in upper case.
  EXPECT_EQ(CLSIDFromString("{5a1c7e2f-0000-4abc-8def-0123456789ab}", &back), S_OK);
  EXPECT_TRUE(IsEqualGUID(back, kSomeClass));

  // These break the form in different ways: a brace left out, X as a digit, a plus sign for a
  // hyphen, one digit too many. The last is no identifier at all but a name for which the registry
  // has no class.
  const char* malformed[] = {
      "",
      "{}",
      "5A1C7E2F-0000-4ABC-8DEF-0123456789AB",
      "{5A1C7E2F-0000-4ABC-8DEF-0123456789AB",
      "{5A1C7E2F-0000-4ABC-8DEF-0123456789AX}",
      "{5A1C7E2F+0000-4ABC-8DEF-0123456789AB}",
      "{5A1C7E2F-0000-4ABC-8DEF-0123456789ABC}",
      "Not.Registered",
  };
  for (const char* entry : malformed) {
    // A valid class is put in before every call, so the null identifier afterwards proves that a
    // failing call clears its output.
    back = kSomeClass;
    EXPECT_EQ(CLSIDFromString(entry, &back), CO_E_CLASSSTRING) << entry;
    EXPECT_TRUE(IsEqualGUID(back, CLSID_NULL)) << entry;
  }
}

TEST_F(ObjectRuntime, ClassesAreLookedUpInTheRegistry) {
  const std::string key = std::string("CLSID\\") + kSomeClassText;
  // The class is registered in both directions: the name leads to the identifier through its CLSID
  // subkey, and the identifier leads back through ProgID.
  setKey("Some.Document", "Some Document");
  setKey("Some.Document\\CLSID", kSomeClassText);
  setKey("Broken.Document\\CLSID", "not a class");
  setKey(key, "Some Document Full Name");
  setKey(key + "\\ProgID", "Some.Document");
  // The subkeys of AuxUserType are numbered by form of the name: 2 is USERCLASSTYPE_SHORT. No 3 is
  // set, so USERCLASSTYPE_APPNAME below falls back to the full name.
  setKey(key + "\\AuxUserType\\2", "Some");
  // The value of MiscStatus itself is the default, and a subkey overrides it for one aspect.
  // DVASPECT_ICON is 4 and gets 2; DVASPECT_CONTENT is 1, has no subkey and gets 16.
  setKey(key + "\\MiscStatus", "16");
  setKey(key + "\\MiscStatus\\4", "2");

  CLSID found{};
  EXPECT_EQ(CLSIDFromProgID("Some.Document", &found), S_OK);
  EXPECT_TRUE(IsEqualGUID(found, kSomeClass));
  EXPECT_EQ(CLSIDFromString("Some.Document", &found), S_OK);
  EXPECT_TRUE(IsEqualGUID(found, kSomeClass));
  EXPECT_EQ(CLSIDFromProgID("Broken.Document", &found), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromProgID("CLSID\\x", &found), CO_E_CLASSSTRING);

  char* text = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(kSomeClass, &text), S_OK);
  EXPECT_EQ(takeText(text), "Some.Document");
  ASSERT_EQ(OleRegGetUserType(kSomeClass, USERCLASSTYPE_SHORT, &text), S_OK);
  EXPECT_EQ(takeText(text), "Some");
  ASSERT_EQ(OleRegGetUserType(kSomeClass, USERCLASSTYPE_APPNAME, &text), S_OK);
  EXPECT_EQ(takeText(text), "Some Document Full Name");  // no auxiliary form: the full one
  DWORD status = 0;
  EXPECT_EQ(OleRegGetMiscStatus(kSomeClass, DVASPECT_CONTENT, &status), S_OK);
  EXPECT_EQ(status, 16u);
  EXPECT_EQ(OleRegGetMiscStatus(kSomeClass, DVASPECT_ICON, &status), S_OK);
  EXPECT_EQ(status, 2u);
  CLSID converted{};
  // The class is known but has no conversion registered, which is a different error from the
  // unregistered class below.
  EXPECT_EQ(OleGetAutoConvert(kSomeClass, &converted), REGDB_E_KEYMISSING);

  const CLSID unknown = {0x5A1C7E2F, 0x0001, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
  EXPECT_EQ(ProgIDFromCLSID(unknown, &text), REGDB_E_CLASSNOTREG);
  // `text` still held the pointer that takeText freed, so null here shows that the failing call
  // cleared it.
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(OleRegGetUserType(unknown, USERCLASSTYPE_FULL, &text), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(OleRegGetMiscStatus(unknown, DVASPECT_CONTENT, &status), REGDB_E_CLASSNOTREG);
}

TEST_F(ObjectRuntime, CreationIsRefusedWithTheReason) {
  setServerDirectory(GF_TEST_LIBRARY_DIR);
  const std::string key = std::string("CLSID\\") + kSomeClassText;
  struct Case {
    const char* server;  // the InprocServer value; null: no such key
    DWORD context;
    bool outside;  // created for content from outside
    bool allowed;  // the policy allows OLE objects
    HRESULT expected;
  } cases[] = {
      {nullptr, CLSCTX_INPROC_SERVER, false, false, REGDB_E_CLASSNOTREG},
      {"missing.dll", CLSCTX_INPROC_SERVER, false, false, CO_E_DLLNOTFOUND},
      {"..\\ktestlib.dll", CLSCTX_INPROC_SERVER, false, false, CO_E_DLLNOTFOUND},
      {GF_TEST_LIBRARY_DIR "/KTestLib.so", CLSCTX_INPROC_SERVER, false, false, CO_E_DLLNOTFOUND},
      {"ktestlib.dll", CLSCTX_LOCAL_SERVER, false, false, REGDB_E_CLASSNOTREG},
      {"ktestlib.dll", CLSCTX_INPROC_SERVER, false, false, CO_E_ERRORINDLL},  // no DllGetClassObject
      {"ktestlib.dll", CLSCTX_INPROC_SERVER, true, false, E_ACCESSDENIED},
      {"ktestlib.dll", CLSCTX_INPROC_SERVER, true, true, CO_E_ERRORINDLL},
  };
  for (const Case& entry : cases) {
    // The class key is built anew for every case, so that no server value is carried over from the
    // one before.
    RegDeleteKey(HKEY_CLASSES_ROOT, key.c_str());
    setKey(key, "Some Document");
    if (entry.server != nullptr) setKey(key + "\\InprocServer", entry.server);
    untrustedAllowOleObjects(entry.allowed);
    // The pointer starts with a value that is not null and is not dereferenced, so the null check
    // after the call proves that a refused creation clears its output.
    IUnknown* object = reinterpret_cast<IUnknown*>(1);
    HRESULT result = S_OK;
    // Content counts as outside for as long as the scope object lives. The braces end it before
    // the next case, which may be an inside one.
    if (entry.outside) {
      OleOutsideContentScope outside;
      result = CoCreateInstance(kSomeClass, nullptr, entry.context, IID_IUnknown, reinterpret_cast<void**>(&object));
    } else {
      result = CoCreateInstance(kSomeClass, nullptr, entry.context, IID_IUnknown, reinterpret_cast<void**>(&object));
    }
    EXPECT_EQ(result, entry.expected) << (entry.server ? entry.server : "no server key") << " outside "
                                      << entry.outside;
    EXPECT_EQ(object, nullptr);
    // No library may stay behind, even when the file was found and lacked the entry point.
    EXPECT_EQ(oleLoadedServers(), 0);
  }
  EXPECT_FALSE(oleOutsideContentRefused());
  // TearDown resets the policy but not the server directory, so a test that sets the directory
  // also puts it back.
  setServerDirectory("");
}

TEST_F(ObjectRuntime, TheClassOfACompoundFileIsItsRootsClass) {
  const std::string withClass = files_.file("with.gfd");
  IStorage* root = nullptr;
  ASSERT_EQ(StgCreateDocfile(withClass.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root), S_OK);
  ASSERT_EQ(WriteClassStg(root, kSomeClass), S_OK);
  // The file was created for exclusive use, so it is let go before GetClassFile opens it by its
  // path.
  root->Release();
  const std::string without = files_.file("without.gfd");
  ASSERT_EQ(StgCreateDocfile(without.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root), S_OK);
  root->Release();
  files_.write("plain.txt", "just text");

  CLSID found{};
  EXPECT_EQ(GetClassFile(withClass.c_str(), &found), S_OK);
  EXPECT_TRUE(IsEqualGUID(found, kSomeClass));
  // A compound file without a class and a file that is no compound file give the same error; a
  // file that cannot be opened has its own.
  EXPECT_EQ(GetClassFile(without.c_str(), &found), MK_E_INVALIDEXTENSION);
  EXPECT_EQ(GetClassFile(files_.file("plain.txt").c_str(), &found), MK_E_INVALIDEXTENSION);
  EXPECT_EQ(GetClassFile(files_.file("missing.gfd").c_str(), &found), MK_E_CANTOPENFILE);
}

TEST_F(ObjectRuntime, ExternalLocksHoldAReferenceUntilLetGo) {
  ILockBytes* bytes = nullptr;
  ASSERT_EQ(CreateILockBytesOnHGlobal(0, TRUE, &bytes), S_OK);
  EXPECT_EQ(CoLockObjectExternal(bytes, TRUE, TRUE), S_OK);
  EXPECT_EQ(bytes->Release(), 1u);  // the lock's reference is left
  EXPECT_EQ(oleLiveObjects(), 1);
  // This drops the last reference and destroys the object, so `bytes` must not be used after it.
  EXPECT_EQ(CoLockObjectExternal(bytes, FALSE, TRUE), S_OK);
  EXPECT_EQ(oleLiveObjects(), 0);
  ILockBytes* other = nullptr;
  ASSERT_EQ(CreateILockBytesOnHGlobal(0, TRUE, &other), S_OK);
  // Unlocking an object that was not locked is refused and takes no reference, which leaves the
  // creator's reference for the Release below.
  EXPECT_EQ(CoLockObjectExternal(other, FALSE, TRUE), E_INVALIDARG);
  EXPECT_EQ(CoLockObjectExternal(nullptr, TRUE, TRUE), E_INVALIDARG);
  other->Release();
}

}  // namespace
