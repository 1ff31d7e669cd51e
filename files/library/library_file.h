// The library file on disk and its open handle: 512-byte blocks holding a
// header, chained free-space bitmaps, a binary tree of directory nodes and
// chains of data blocks. Every field is read and written through explicit
// little-endian field code. Libraries arrive from web pages, so every walk
// over links that the file supplies is bounded and refuses cycles and
// counts that do not add up (-18).
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "runtime/memory/pool_heap.h"

constexpr uint32_t LM_BLOCK = 512;
constexpr uint32_t LM_PAYLOAD = 502;          // data bytes a data block carries
constexpr uint32_t LM_BITS_PER_MAP = 4032;    // blocks one free-space block covers
constexpr uint32_t LM_HEADER_AREA = 4096;     // header, first free-space block, root node
constexpr uint32_t LM_ROOT_AT = 1024;         // root node, from the base
constexpr uint32_t LM_DEFAULT_CACHE = 16384;
constexpr uint32_t LM_LARGEST_CACHE = 64000;
constexpr uint32_t LM_ENTRY_FIXED = 24;       // entry record without its name
constexpr uint32_t LM_COMMENT_MAX = 255;

// Result codes of every library routine (0 = success).
constexpr int LM_ERR_FILE = -3;
constexpr int LM_ERR_NO_BUFFER = -4;
constexpr int LM_ERR_ZERO_COUNT = -5;
constexpr int LM_ERR_NO_HANDLE = -6;
constexpr int LM_ERR_NO_RECORD = -7;
constexpr int LM_ERR_PATTERN = -8;
constexpr int LM_ERR_MODE = -9;
constexpr int LM_ERR_NO_NAME = -10;
constexpr int LM_ERR_FREE_CHAIN = -11;
constexpr int LM_ERR_NOT_FOUND = -12;
constexpr int LM_ERR_NOT_OPEN = -13;
constexpr int LM_ERR_NOT_READING = -14;
constexpr int LM_ERR_NOT_WRITING = -15;
constexpr int LM_ERR_ENTRY_OPEN = -16;
constexpr int LM_ERR_DISK_FULL = -17;
constexpr int LM_ERR_INVALID = -18;
constexpr int LM_ATTACHED_FOUND = -20;
constexpr int LM_ATTACHED_FOUND_R = -22;

// Where the last directory search ended.
enum class LmSearch { Found, NotInNode, GoRight, GoLeft };

struct LibraryFile {
  PoolHeap* heap;
  HFILE file;          // -1 when closed
  int mode;            // 1 read, 2 and 3 read-write
  uint32_t base;       // offset of the header block
  bool appended;       // came with a trailer
  bool keepOpen;       // belongs to an owner context's cache
  bool failed;         // an operation failed: no trailer is written at close
  bool freedBlocks;    // blocks were freed since the last trim
  bool allocAtEnd;     // the bitmaps ran short: allocate at the end of the file
  uint8_t header[LM_HEADER_AREA];  // header, first free-space block, root node
  uint32_t nodeSize;   // 1,024 or 3,072
  uint32_t emptyRoom;  // free bytes of an empty node
  uint32_t dataStart;  // first block after the root node, from the base
  uint32_t endBlock;   // block number of the end of the file
  uint8_t nodeBuffer[3072];
  uint32_t nodeBufferOffset;  // 0 when empty
  uint8_t* node;              // current node: the root or the node buffer
  uint32_t nodeOffset;
  uint8_t mapBuffer[LM_BLOCK];
  uint32_t mapBufferOffset;   // 0 when empty
  bool mapDirty;
  bool firstMapDirty;
  uint8_t* map;               // current free-space block
  uint32_t mapOffset;
  uint32_t entryNode;         // node of the open entry
  uint32_t entryPos;          // its record's position in that node
  int entryState;             // 0 none, 1 reading, 3 writing
  uint32_t chainFirst;        // first block of the chain being written
  uint32_t chainLength;       // bytes of that chain
  uint32_t readNext;          // next data block to read
  uint32_t readLeft;          // bytes of the entry not read yet
  const uint8_t* readBlock;   // current data block
  uint32_t readAt;            // next payload byte of it
  uint32_t readEnd;           // its payload length
  uint32_t fetchStart, fetchLength;  // the range read ahead into the cache
  uint32_t cacheSize;
  uint8_t* cache;             // cacheSize bytes, then cacheSize / 512 offsets
  uint32_t cachedBlocks;
  uint32_t lastRoom;          // bytes still free in the last cached block
  uint8_t lastFlushed[LM_BLOCK];  // the last block written by the previous flush
  uint32_t lastFlushedOffset;     // 0 when none
  LmSearch search;
  char comment[LM_BLOCK];
  uint8_t block[LM_BLOCK];
};

// Field access on byte images.
uint16_t lmGet16(const uint8_t* at);
uint32_t lmGet32(const uint8_t* at);
void lmPut16(uint8_t* at, uint32_t value);
void lmPut32(uint8_t* at, uint32_t value);

// Directory node fields.
constexpr uint32_t NODE_LEFT = 4, NODE_PARENT = 8, NODE_RIGHT = 12, NODE_FREE = 16, NODE_GREATEST = 18,
                   NODE_COUNT = 20, NODE_SMALLEST = 22, NODE_ENTRIES = 32;
// Entry record fields.
constexpr uint32_t ENT_FIRST = 8, ENT_LENGTH = 12, ENT_TIME = 16, ENT_COMMENT = 20, ENT_NAME_LENGTH = 22,
                   ENT_NAME = 24;

// Seconds since 1970 by the platform clock.
uint32_t lmNow();

// File access with the user's retry: bytes read, or -3; bytes written, or
// -3 / -17 after the user cancelled. Offsets are from the start of the file.
long lmReadAt(LibraryFile* lib, uint32_t offset, void* buffer, uint32_t count);
int lmWriteAt(LibraryFile* lib, uint32_t offset, const void* buffer, uint32_t count);
// Cuts the file at `offset`: 0 or -3.
int lmCutFile(LibraryFile* lib, uint32_t offset);
// The file's length, or -1.
long lmFileLength(LibraryFile* lib);

// 0 when `offset` is a block of the data area inside the file, else -18.
int lmCheckBlock(const LibraryFile* lib, uint32_t offset, uint32_t blocks = 1);
uint32_t lmRootOffset(const LibraryFile* lib);
uint8_t* lmRoot(LibraryFile* lib);

// 0 when `node` is a well-formed node: signature, free bytes, entries that
// add up to the node's count and room, and smallest and greatest offsets
// that name entries of it; else -18.
int lmCheckNode(const LibraryFile* lib, const uint8_t* node);
// Makes node `offset` the current node, reading and checking it unless it
// is the root or already in the node buffer: 0 or -18.
int lmLoadNode(LibraryFile* lib, uint32_t offset);
// Writes the current node back: 0 or a file error.
int lmWriteNode(LibraryFile* lib);
// Searches `name` from `start`: 1 found (current node and lib->entryPos set),
// 0 not found (the current node is where it belongs), or an error.
int lmFindEntry(LibraryFile* lib, const char* name, uint32_t start);
// Searches `name` in every node of the tree under `start`, whatever order
// the names are in (an exhaustive lookup): 1 found (current node and
// lib->entryPos set as by lmFindEntry), 0 not found, or an error; a tree
// with more nodes than the file can hold is -18.
int lmFindEntryExhaustive(LibraryFile* lib, const char* name, uint32_t start);
// Inserts a new empty entry `name` after a search that did not find it; the
// new record is left as lib->entryNode / lib->entryPos. 0 or an error.
int lmAddEntry(LibraryFile* lib, const char* name);
// Frees the data of entry `name` and removes its record when `remove`.
int lmDeleteEntry(LibraryFile* lib, const char* name, bool remove);
int lmRenameEntry(LibraryFile* lib, const char* oldName, const char* newName);

// Takes `count` free blocks (consecutive when `contiguous`) and sets their
// bits; their offsets go to `offsets`. 0 or an error.
int lmAllocBlocks(LibraryFile* lib, uint32_t count, bool contiguous, uint32_t* offsets);
int lmMarkBlocks(LibraryFile* lib, uint32_t count, const uint32_t* offsets);
// Clears the bits of the data chain of `length` bytes from `first`.
int lmFreeChain(LibraryFile* lib, uint32_t length, uint32_t first);
int lmWriteBitmap(LibraryFile* lib);
// Frees the bits of the consecutive blocks of a node.
int lmFreeNodeBlocks(LibraryFile* lib, uint32_t offset);

// Starts a new chain (lib->chainFirst / chainLength) for lmWriteData.
void lmStartChain(LibraryFile* lib);
int lmWriteData(LibraryFile* lib, const void* bytes, uint32_t count);
int lmFlushCache(LibraryFile* lib);
int lmTrimFile(LibraryFile* lib);

// Starts reading a chain of `length` bytes from `first`, and reads from it:
// bytes copied or -18 for a chain that breaks, loops or lies about its size.
void lmStartRead(LibraryFile* lib, uint32_t first, uint32_t length);
long lmReadData(LibraryFile* lib, void* buffer, uint32_t count);
// A whole chain into `bytes` (a heap piece the caller frees), for the
// attached list and comments; 0 or an error.
int lmReadChain(LibraryFile* lib, uint32_t first, uint32_t length, uint8_t** bytes);

// One listed entry: the comment is null without comments.
struct LmListRecord {
  const char* comment;
  uint32_t time;
  uint32_t length;
  const char* name;
  char code;
};
using LmListCallback = void (*)(const LmListRecord* record, void* data);
// Calls `callback` for every entry below `node` whose name `pattern` (a
// compiled pattern) finds, depth first. 0 or an error.
int lmWalkEntries(LibraryFile* lib, const BYTE* pattern, uint32_t node, LmListCallback callback, void* data,
                  bool withComments);

// The attached list kept with the header.
int lmLookupAttachedList(LibraryFile* lib, const char* text2, char* text1, char* code, char* text3);
int lmAttachedAppend(LibraryFile* lib, const char* text1, const char* text2, const char* text3, char code);
int lmAttachedAppendRemoved(LibraryFile* lib, const char* text2);
int lmAttachedRemove(LibraryFile* lib, const char* text2, char* text1);
