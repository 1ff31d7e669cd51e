// The data blob: a growable, reference-counted byte buffer into which typed
// values are appended one after another, most significant byte first and
// without tags, behind a ten-byte "MIBLOB" header; and the read iterator that
// takes them out again in the same order. The blob carries change blobs and
// control state between controls and the bytes of emulated streams, so its
// byte image, the order of its virtual operations and its status codes are an
// interface of the library; runtime/blob/blob_exports.h offers the same
// operations as plain functions.
#pragma once

#include <cstdint>

#include "runtime/decimal/decimal.h"
#include "runtime/memory/pool_heap.h"

// A date-time value of the blob interface: 11 bytes in the blob.
struct SH_TIME {
  uint32_t fraction;
  uint16_t year;
  uint8_t month;
  uint8_t day;
  uint8_t hour;
  uint8_t minute;
  uint8_t second;
};

// A binary value: its length, then that many bytes directly after it. Reads
// allocate SHBINARY_HEADER_SIZE + length + 1 bytes (a zero byte follows).
struct SHBINARY {
  uint32_t length;
  uint8_t data[1];
};
constexpr uint32_t SHBINARY_HEADER_SIZE = 4;

// The pool a read allocates the strings and binary values it returns from.
using STG_ANCHORS = PoolHeap;

// Status results.
constexpr int32_t SHMI_OK = 0;
constexpr int32_t SHMI_E_NO_DATA = static_cast<int32_t>(0x80042801);       // too few bytes, or beyond the end
constexpr int32_t SHMI_E_CHAR_BARRIER = static_cast<int32_t>(0x80042802);  // character reads refused
constexpr int32_t SHMI_E_NO_INTERFACE = static_cast<int32_t>(0x80040001);
constexpr int32_t SHMI_E_OUT_OF_MEMORY = static_cast<int32_t>(0x8007000E);

// Bytes of the header; the values begin at this offset.
constexpr uint32_t SHMI_HEADER_SIZE = 10;

// Offsets of the header's flag bytes, and the bit of flag byte B that makes
// iterators refuse character and string reads.
constexpr uint32_t SHMI_FLAG_A_OFFSET = 8;
constexpr uint32_t SHMI_FLAG_B_OFFSET = 9;
constexpr uint8_t SHMI_FLAG_B_CHAR_BARRIER = 0x01;

// The root of both interfaces. The destructor is not virtual here: objects
// are destroyed by their own RELEASE.
class SH_IMI_UNKNOWN {
 public:
  virtual int32_t QUERYINTERFACE(uint32_t interfaceId, void** out) = 0;
  virtual uint32_t ADDREF() = 0;
  virtual uint32_t RELEASE() = 0;

 protected:
  ~SH_IMI_UNKNOWN() = default;
};

class SH_IMI_BLOB_ITER;

// The abstract blob.
class SH_IMI_BLOB : public SH_IMI_UNKNOWN {
 public:
  virtual ~SH_IMI_BLOB() = default;
  virtual uint32_t GETSIZE() = 0;
  virtual SH_IMI_BLOB_ITER* GETBLOBITERATOR() = 0;
  virtual void SETSIZE(uint32_t size) = 0;
  virtual void RESET() = 0;
  virtual void DOINGBLOCKWRITE() = 0;
  virtual int WASBLOCKWRITE() = 0;
  virtual uint8_t* GETBLOCKPOINTER(uint32_t count) = 0;
  virtual int32_t ADVANCE(uint32_t count) = 0;
};

// The abstract read iterator.
class SH_IMI_BLOB_ITER : public SH_IMI_UNKNOWN {
 public:
  virtual ~SH_IMI_BLOB_ITER() = default;
  virtual uint32_t GETSIZE() = 0;
  virtual void RESET() = 0;
  virtual uint8_t* GETBLOCKPOINTER() = 0;
  virtual int32_t ADVANCE(uint32_t count) = 0;
  virtual int32_t MOVETO(uint32_t position) = 0;
  virtual uint32_t GETCURRENTPOSITION() = 0;
};

class SH_MI_DATA_BLOB_ITER;

// The blob. Its buffer comes from the run-time heap (malloc), starts at 4,096
// bytes and grows in steps of 8,192 bytes, every new byte zeroed; sizes and
// positions are 32-bit. Made by SHMI_CREATEDATABLOB and destroyed by its last
// RELEASE.
//
// When the run-time heap refuses to grow the buffer (or a claim would pass
// 4 GB), the blob keeps what it holds and refuses every later write: adds
// write nothing, GETBLOCKPOINTER answers null and ADVANCE answers
// SHMI_E_OUT_OF_MEMORY; shBlobOutOfMemory tells a writer so.
class SH_MI_DATA_BLOB final : public SH_IMI_BLOB {
 public:
  // The empty blob (header only, size 10, no reference yet). When the first
  // 4,096 bytes cannot be had it is born out of memory.
  SH_MI_DATA_BLOB();

  // Always sets *out to null and answers SHMI_E_NO_INTERFACE.
  int32_t QUERYINTERFACE(uint32_t interfaceId, void** out) override;
  // One reference more; the new count.
  uint32_t ADDREF() override;
  // One reference less; at 0 the blob frees its buffer and itself. Answers 0.
  uint32_t RELEASE() override;

  // The bytes that count as content, header included.
  uint32_t GETSIZE() override;
  // A new iterator with one reference at offset 0, where the header is
  // readable; null when it cannot be allocated.
  SH_IMI_BLOB_ITER* GETBLOBITERATOR() override;
  // Makes the size `size` (at least the header's 10 bytes) and the write
  // position 10; the bytes the size grows over read as zero.
  void SETSIZE(uint32_t size) override;
  // The write position goes back to 10; the size stays.
  void RESET() override;
  // Starts a whole-image write: the block-write flag is set, and the position
  // and the size go to 0, so that the block written next, header included,
  // is the blob's whole content.
  void DOINGBLOCKWRITE() override;
  // The block-write flag.
  int WASBLOCKWRITE() override;
  // The address of the byte at the write position, for a writer that copies
  // a block itself; a non-zero `count` first makes the `count` bytes from
  // the position part of the content. Null when out of memory.
  uint8_t* GETBLOCKPOINTER(uint32_t count) override;
  // Moves the write position `count` bytes on, the bytes passed becoming
  // content. Answers 0, or SHMI_E_OUT_OF_MEMORY.
  int32_t ADVANCE(uint32_t count) override;

  // Takes header flag bytes A and B into the blob, then answers a new
  // iterator with one reference at offset 10 (null when it cannot be
  // allocated).
  virtual SH_MI_DATA_BLOB_ITER* GETDATAITERATOR();
  // 1 when the character-read bit of the blob's copy of flag byte B is set.
  virtual int shBlobHeaderFlag();
  // Claims `count` bytes: the size grows by `count`, the position stays.
  virtual void RESERVE(uint32_t count);

  // Typed adds: each claims its bytes and writes them at the position.
  void ADDUSHORT(uint16_t value);
  void ADDULONG(uint32_t value);
  void ADDDOUBLE(double value);
  // Writes one byte at the position without claiming it (the size follows
  // the position when the position passes it).
  void ADDCHAR(char value);
  // The length with its NUL as a ulong, then the text and its NUL; null as
  // the ulong 0xFFFFFFFF alone.
  void ADDSTRING(const char* text);
  // The seven 16-bit words of the decimal in their memory order; a null
  // decimal is written as zero words.
  void ADDDECIMAL(const DEC* value);
  // The length as a ulong, then the bytes; null is written as length 0.
  void ADDSHBLOB(const SHBINARY* value);
  // Fraction, year and the five bytes; null is written as zeros.
  void ADDDATETIME(const SH_TIME* value);

  // Claims one byte and writes it (the plain-function adds of a byte, a bool
  // and a char).
  void shBlobAddClaimedByte(uint8_t value);

  // True once the blob has failed to grow.
  bool shBlobOutOfMemory() const { return outOfMemory_; }

 protected:
  ~SH_MI_DATA_BLOB() override;

 private:
  friend class SH_MI_DATA_BLOB_ITER;

  // Makes the buffer hold at least `needed` bytes; false when it cannot.
  bool shBlobMakeRoom(uint64_t needed);
  // Claims `count` bytes for a value about to be written at the position and
  // answers where to write them, or null when out of memory.
  uint8_t* shBlobClaimValue(uint32_t count);
  // Makes the `count` bytes from the position content (block access).
  bool shBlobCoverBlock(uint32_t count);
  // Stores one byte at the position and moves on.
  void shBlobAddRaw(uint8_t value);
  // The ten header bytes from position 0.
  void shBlobWriteHeader();
  // Refreshes the blob's copies of the header flag bytes.
  void shBlobReadHeaderFlags();

  uint32_t referenceCount_ = 0;
  uint8_t* buffer_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
  uint32_t position_ = 0;
  uint16_t blockWrite_ = 0;
  uint8_t flagB_ = 0;
  uint8_t flagA_ = 0;
  bool outOfMemory_ = false;
};

// A read cursor over one blob. It takes the blob's size when it is made and
// does not see later growth; it holds no reference on the blob, which must
// outlive it. Every read checks the bytes left before it touches them and
// answers SHMI_E_NO_DATA, changing nothing, when too few are left.
class SH_MI_DATA_BLOB_ITER final : public SH_IMI_BLOB_ITER {
 public:
  int32_t QUERYINTERFACE(uint32_t interfaceId, void** out) override;
  uint32_t ADDREF() override;
  // One reference less; at 0 the iterator (not the blob) is freed. Answers 0.
  uint32_t RELEASE() override;

  // The blob's size when the iterator was made.
  uint32_t GETSIZE() override;
  // MOVETO(10).
  void RESET() override;
  // The address of the next byte to read, for copying a block.
  uint8_t* GETBLOCKPOINTER() override;
  // MOVETO(position + count).
  int32_t ADVANCE(uint32_t count) override;
  // Moves to `position` when it is not beyond the size (the size itself is
  // allowed); else SHMI_E_NO_DATA and nothing changes.
  int32_t MOVETO(uint32_t position) override;
  uint32_t GETCURRENTPOSITION() override;

  // One byte; refused with SHMI_E_CHAR_BARRIER behind the barrier.
  virtual int32_t GETCHAR(char* out);
  // A string into a new piece of `pool` under `tag`, or of the run-time heap
  // (freed with std::free) when the pool is null; a stored null gives *out
  // null. Refused behind the barrier. After the length is read, a length of
  // 0, a length past the end or a last byte that is not NUL answers
  // SHMI_E_NO_DATA with only the length consumed.
  virtual int32_t GETSTRING(STG_ANCHORS* pool, uint32_t tag, char** out);
  virtual int32_t GETBYTE(uint8_t* out);
  // 1 for a stored 1, 0 for any other byte.
  virtual int32_t GETBOOL(int* out);
  virtual int32_t GETSHORT(int16_t* out);
  virtual int32_t GETUSHORT(uint16_t* out);
  virtual int32_t GETLONG(int32_t* out);
  virtual int32_t GETULONG(uint32_t* out);
  // The float receives the stored bit pattern.
  virtual int32_t GETFLOAT(float* out);
  virtual int32_t GETDOUBLE(double* out);
  virtual int32_t GETDECIMAL(DEC* out);
  // A binary value into a new piece of `pool` under `tag` (the run-time heap
  // when the pool is null): length, bytes and a zero byte. A length past the
  // end answers SHMI_E_NO_DATA with the length consumed.
  virtual int32_t GETSHBLOB(STG_ANCHORS* pool, uint32_t tag, SHBINARY** out);
  virtual int32_t GETDATETIME(SH_TIME* out);

 protected:
  ~SH_MI_DATA_BLOB_ITER() override = default;

 private:
  friend class SH_MI_DATA_BLOB;

  // An iterator over `blob` at `position` (or at the end of a shorter blob).
  SH_MI_DATA_BLOB_ITER(SH_MI_DATA_BLOB* blob, uint32_t position);

  // The `count` bytes at the position, the position moved past them; null
  // (nothing moved) when fewer are left.
  const uint8_t* shBlobIterTake(uint32_t count);
  // Hands the next `count` bytes to `store`, or answers SHMI_E_NO_DATA.
  template <typename Store>
  int32_t shBlobIterRead(uint32_t count, Store store);
  // Allocates `bytes` from `pool` under `tag`, or from the run-time heap.
  static void* shBlobIterAllocate(STG_ANCHORS* pool, uint32_t tag, uint64_t bytes);

  uint32_t referenceCount_ = 0;
  SH_MI_DATA_BLOB* blob_;
  uint32_t size_;
  uint32_t position_ = 0;
  bool charBarrier_;
};
