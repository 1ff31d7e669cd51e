// The flat storage file format: one sequential image of a whole storage
// tree, little-endian 32-bit numbers and NUL-terminated names with their
// lengths, no padding. A header text, the root record, then each storage's
// streams followed by its child storages, depth first, and an end marker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/storage/storage_node.h"

// The header text every flat file begins with (after its length, 65).
constexpr std::size_t kFlatHeaderLength = 65;
extern const char kFlatHeaderText[kFlatHeaderLength + 1];

constexpr uint32_t kFlatStreamRecord = 2;
constexpr uint32_t kFlatStorageRecord = 1;
constexpr uint32_t kFlatEndMarker = 0xE100F17E;

// Storages nested deeper than this make a file inconsistent.
constexpr int kFlatMaxDepth = 100;

// The bytes being parsed and the record type read last (a storage's reading
// ends having read the type of the record after its subtree).
struct FlatReader {
  const uint8_t* data;
  std::size_t size;
  std::size_t at;
  uint32_t recordType;
  int depth;
};

// The image of a file root while it is being written.
struct FlatWriter {
  std::vector<uint8_t> bytes;
};

// Writes `node` and its subtree at the end of the root's image; `root` is
// null on the outermost call, which writes the header first. The root record
// names the file by its base name only. With `release`, every stream is
// released once after it is written and the node once at the end (for the
// root that destroys the tree, which ends and saves the file). Answers S_OK,
// or E_FAIL when the root has no image being written.
HRESULT stgWriteFlat(StorageNode* node, StorageNode* root, bool release);

// Fills `node` from the root's reader; `root` is null on the outermost call,
// which reads and checks the header and the root record (the root keeps the
// name it was opened with) and finally the end marker. Answers S_OK, or
// E_FAIL on any inconsistency: a wrong header, a record type out of place,
// a name without its NUL where its length puts it or with one before, a
// duplicate name, counts that do not match the records, bytes missing or
// left over, or storages nested too deep.
HRESULT stgReadFlat(StorageNode* node, StorageNode* root, uint32_t childCount);

// Appends the end marker to a root's image, saves it to the file named by
// the root, and drops the image. The save result: S_OK, or the failure of
// writing the file, which leaves any older file as it was.
HRESULT stgFinishFlatFile(StorageNode* root);
