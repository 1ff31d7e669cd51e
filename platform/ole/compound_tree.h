// The in-memory tree of an open compound file, shared by its storage and
// stream objects, and the two transfers between it and the file's bytes.
// Private to platform/ole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ole/ole_types.h"

class ILockBytes;

struct CompoundElement {
  std::string name;  // ANSI, as the interfaces take it
  bool isStorage = false;
  CLSID classId{};
  DWORD stateBits = 0;
  FILETIME created{};
  FILETIME modified{};
  std::vector<uint8_t> bytes;                              // a stream's content
  std::vector<std::shared_ptr<CompoundElement>> children;  // a storage's elements
};

// One open file: the tree, where it is written, and whether it still is open.
struct CompoundDocument {
  std::string path;  // the Windows path it was opened or created with
  bool writable = false;
  bool transacted = false;  // written by Commit only
  bool deleteOnRelease = false;
  bool closed = false;  // the root was released: open elements are reverted
  std::shared_ptr<CompoundElement> root;
  ILockBytes* lockBytes = nullptr;  // the byte array it lives in instead of a file, with a reference
};

// Reads the whole tree of the compound file at the Windows path `path`. S_OK and the
// root in *root; STG_E_FILENOTFOUND, STG_E_FILEALREADYEXISTS (no compound
// file signature) or STG_E_DOCFILECORRUPT.
HRESULT compoundReadTree(const std::string& path, std::shared_ptr<CompoundElement>* root);

// Reads the tree of the compound file whose bytes are `bytes`; errors as
// compoundReadTree.
HRESULT compoundTreeFromBytes(const std::vector<uint8_t>& bytes, std::shared_ptr<CompoundElement>* root);

// The bytes of a compound file holding `root`; false when the format
// library fails.
bool compoundTreeBytes(const CompoundElement& root, std::vector<uint8_t>* out);

// Writes `root` as a compound file at the Windows path `path`, through a temporary file
// in the same directory renamed over it, so that a failure leaves the old
// file as it was. S_OK, STG_E_ACCESSDENIED (the file cannot be made) or
// STG_E_WRITEFAULT.
HRESULT compoundWriteTree(const CompoundElement& root, const std::string& path);

// True when the two names are the same element name: compound files compare
// names without regard to letter case.
bool compoundSameName(const std::string& left, const char* right);
