// The blob's side: construction and the header, claiming and growth of the
// buffer, the typed adds and block access. Every value is laid down field by
// field through the big-endian stores.
#include "runtime/blob/data_blob.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#include "runtime/blob/big_endian.h"
#include "runtime/blob/blob_references.h"

namespace {

// Builds the byte image that the iterator later reads, keeping a write position and a content size
// that move separately. A typed add claims bytes, which grows the size, and writes at the
// position; block access only extends the size to cover the bytes it names. Both go through
// shBlobMakeRoom, the one place where the buffer is enlarged and may move. A failure there sets a
// flag that is never cleared, so later writes are refused while the earlier content stays
// readable.
constexpr uint32_t kInitialCapacity = 4096;
constexpr uint32_t kGrowthStep = 8192;
// Six letters after the two length bytes fill offsets 2 to 7, which puts the flag bytes at offsets
// 8 and 9.
constexpr char kHeaderLetters[] = "MIBLOB";

constexpr uint32_t kDecimalWords = 7;
constexpr uint32_t kDecimalBytes = 2 * kDecimalWords;
// Four bytes of fraction, two of year and five single bytes; GETDATETIME reads the same 11.
constexpr uint32_t kDateTimeBytes = 11;

}  // namespace

SH_MI_DATA_BLOB::SH_MI_DATA_BLOB() {
  buffer_ = static_cast<uint8_t*>(std::calloc(kInitialCapacity, 1));
  if (!buffer_) {
    outOfMemory_ = true;
    return;
  }
  // Must be set before the header is written, because the header's adds compare their needs with
  // the capacity.
  capacity_ = kInitialCapacity;
  shBlobWriteHeader();
}

SH_MI_DATA_BLOB::~SH_MI_DATA_BLOB() { std::free(buffer_); }

// Uses the ordinary adds, so the size grows from 0 to 10 along with the position. The image is 00
// 0A, the letters MIBLOB, then two zero flag bytes.
void SH_MI_DATA_BLOB::shBlobWriteHeader() {
  position_ = 0;
  ADDUSHORT(static_cast<uint16_t>(SHMI_HEADER_SIZE));
  for (const char* letter = kHeaderLetters; *letter != '\0'; ++letter) shBlobAddClaimedByte(static_cast<uint8_t>(*letter));
  shBlobAddClaimedByte(0);
  shBlobAddClaimedByte(0);
  position_ = SHMI_HEADER_SIZE;
}

int32_t SH_MI_DATA_BLOB::QUERYINTERFACE(uint32_t, void** out) { return shBlobNoInterface(out); }

uint32_t SH_MI_DATA_BLOB::ADDREF() { return ++referenceCount_; }

uint32_t SH_MI_DATA_BLOB::RELEASE() {
  if (shBlobDropReference(referenceCount_)) delete this;
  return 0;
}

uint32_t SH_MI_DATA_BLOB::GETSIZE() { return size_; }

// Leaves the flag copies as they are, so the iterator's character barrier follows the flags last
// taken by GETDATAITERATOR.
SH_IMI_BLOB_ITER* SH_MI_DATA_BLOB::GETBLOBITERATOR() {
  auto* iterator = new (std::nothrow) SH_MI_DATA_BLOB_ITER(this, 0);
  if (iterator) iterator->ADDREF();
  return iterator;
}

SH_MI_DATA_BLOB_ITER* SH_MI_DATA_BLOB::GETDATAITERATOR() {
  // Has to come before the iterator is made, since its constructor samples the barrier from these
  // copies.
  shBlobReadHeaderFlags();
  auto* iterator = new (std::nothrow) SH_MI_DATA_BLOB_ITER(this, SHMI_HEADER_SIZE);
  if (iterator) iterator->ADDREF();
  return iterator;
}

void SH_MI_DATA_BLOB::shBlobReadHeaderFlags() {
  if (!buffer_) return;
  flagA_ = buffer_[SHMI_FLAG_A_OFFSET];
  flagB_ = buffer_[SHMI_FLAG_B_OFFSET];
}

int SH_MI_DATA_BLOB::shBlobHeaderFlag() { return (flagB_ & SHMI_FLAG_B_CHAR_BARRIER) != 0 ? 1 : 0; }

// Growth keeps the capacity one step ahead of a size that reaches it, as the
// claim has always done, and zeroes every byte it adds.
bool SH_MI_DATA_BLOB::shBlobMakeRoom(uint64_t needed) {
  if (outOfMemory_) return false;
  // A need equal to the capacity also grows the buffer: at 4,096 of 4,096 bytes it goes to 12,288.
  if (needed < capacity_) return true;
  if (needed > UINT32_MAX) {
    outOfMemory_ = true;
    return false;
  }
  // Rounds the shortfall up to whole steps, at least one. From 4,096, a need of 12,289 is short by
  // 8,193, which takes two steps and gives 20,480.
  uint64_t steps = std::max<uint64_t>(1, (needed - capacity_ + kGrowthStep - 1) / kGrowthStep);
  uint64_t capacity = std::min<uint64_t>(capacity_ + steps * kGrowthStep, UINT32_MAX);
  // A failed realloc leaves the old block valid, so buffer_ is replaced only after success.
  auto* grown = static_cast<uint8_t*>(std::realloc(buffer_, capacity));
  if (!grown) {
    outOfMemory_ = true;
    return false;
  }
  // Needs the old capacity as its starting point, so it runs before capacity_ is updated.
  std::memset(grown + capacity_, 0, capacity - capacity_);
  buffer_ = grown;
  capacity_ = static_cast<uint32_t>(capacity);
  return true;
}

// Lets later ADDCHAR calls fill claimed bytes: on a new blob RESERVE(3) makes the size 13, and
// three ADDCHARs fill offsets 10 to 12 without changing it.
void SH_MI_DATA_BLOB::RESERVE(uint32_t count) {
  uint64_t size = uint64_t{size_} + count;
  if (!shBlobMakeRoom(size)) return;
  size_ = static_cast<uint32_t>(size);
}

// The size grows by count even when the position lies before the end: after RESET on a 100-byte
// blob, ADDULONG writes offsets 10 to 13 and makes the size 104.
uint8_t* SH_MI_DATA_BLOB::shBlobClaimValue(uint32_t count) {
  uint64_t size = uint64_t{size_} + count;
  if (!shBlobMakeRoom(std::max(size, uint64_t{position_} + count))) return nullptr;
  size_ = static_cast<uint32_t>(size);
  uint8_t* at = buffer_ + position_;
  position_ += count;
  // The position can be ahead of the size, as when RESET follows DOINGBLOCKWRITE (position 10,
  // size 0). A 4-byte add then ends at 14, and the size must follow.
  size_ = std::max(size_, position_);
  return at;
}

void SH_MI_DATA_BLOB::shBlobAddRaw(uint8_t value) {
  if (!shBlobMakeRoom(uint64_t{position_} + 1)) return;
  buffer_[position_++] = value;
  size_ = std::max(size_, position_);
}

void SH_MI_DATA_BLOB::shBlobAddClaimedByte(uint8_t value) {
  if (uint8_t* at = shBlobClaimValue(1)) *at = value;
}

void SH_MI_DATA_BLOB::ADDCHAR(char value) { shBlobAddRaw(static_cast<uint8_t>(value)); }

void SH_MI_DATA_BLOB::ADDUSHORT(uint16_t value) {
  if (uint8_t* at = shBlobClaimValue(2)) shBigEndianStore16(at, value);
}

void SH_MI_DATA_BLOB::ADDULONG(uint32_t value) {
  if (uint8_t* at = shBlobClaimValue(4)) shBigEndianStore32(at, value);
}

void SH_MI_DATA_BLOB::ADDDOUBLE(double value) {
  if (uint8_t* at = shBlobClaimValue(8)) shBigEndianStore64(at, std::bit_cast<uint64_t>(value));
}

void SH_MI_DATA_BLOB::ADDSTRING(const char* text) {
  if (!text) {
    ADDULONG(UINT32_MAX);
    return;
  }
  // The NUL is counted, so "ab" is stored with length 3 and an empty text with length 1; that
  // keeps it apart from null.
  uint32_t length = static_cast<uint32_t>(std::strlen(text)) + 1;
  ADDULONG(length);
  if (uint8_t* at = shBlobClaimValue(length)) std::memcpy(at, text, length);
}

void SH_MI_DATA_BLOB::ADDDECIMAL(const DEC* value) {
  uint8_t* at = shBlobClaimValue(kDecimalBytes);
  if (!at) return;
  if (!value) {
    std::memset(at, 0, kDecimalBytes);
    return;
  }
  // Flags go in the low byte and reserved in the high byte, so flags 1 and reserved 2 are stored
  // as 02 01.
  shBigEndianStore16(at, static_cast<uint16_t>(value->flags | value->reserved << 8));
  shBigEndianStore16(at + 2, static_cast<uint16_t>(value->scale));
  for (uint32_t word = 0; word < 5; ++word) shBigEndianStore16(at + 4 + 2 * word, value->magnitude[word]);
}

void SH_MI_DATA_BLOB::ADDSHBLOB(const SHBINARY* value) {
  uint32_t length = value ? value->length : 0;
  ADDULONG(length);
  if (length == 0) return;
  if (uint8_t* at = shBlobClaimValue(length)) {
    std::memcpy(at, reinterpret_cast<const uint8_t*>(value) + SHBINARY_HEADER_SIZE, length);
  }
}

void SH_MI_DATA_BLOB::ADDDATETIME(const SH_TIME* value) {
  uint8_t* at = shBlobClaimValue(kDateTimeBytes);
  if (!at) return;
  if (!value) {
    std::memset(at, 0, kDateTimeBytes);
    return;
  }
  shBigEndianStore32(at, value->fraction);
  shBigEndianStore16(at + 4, value->year);
  at[6] = value->month;
  at[7] = value->day;
  at[8] = value->hour;
  at[9] = value->minute;
  at[10] = value->second;
}

void SH_MI_DATA_BLOB::SETSIZE(uint32_t size) {
  RESET();
  size = std::max(size, SHMI_HEADER_SIZE);
  if (size > size_) {
    if (!shBlobMakeRoom(size)) return;
    // Bytes past the size may hold old content after a shrink, and shBlobMakeRoom zeroes only
    // newly allocated ones.
    std::memset(buffer_ + size_, 0, size - size_);
  }
  size_ = size;
}

void SH_MI_DATA_BLOB::RESET() { position_ = SHMI_HEADER_SIZE; }

void SH_MI_DATA_BLOB::DOINGBLOCKWRITE() {
  blockWrite_ = 1;
  position_ = 0;
  size_ = 0;
}

int SH_MI_DATA_BLOB::WASBLOCKWRITE() { return blockWrite_; }

// A block counts once, however many of GETBLOCKPOINTER and ADVANCE name it.
bool SH_MI_DATA_BLOB::shBlobCoverBlock(uint32_t count) {
  uint64_t end = uint64_t{position_} + count;
  if (!shBlobMakeRoom(end)) return false;
  // The cast loses nothing, because shBlobMakeRoom has already refused an end above 32 bits.
  size_ = std::max(size_, static_cast<uint32_t>(end));
  return true;
}

uint8_t* SH_MI_DATA_BLOB::GETBLOCKPOINTER(uint32_t count) {
  // The flag is tested separately because a count of 0 skips shBlobCoverBlock, which would
  // otherwise report it.
  if (outOfMemory_ || (count != 0 && !shBlobCoverBlock(count))) return nullptr;
  return buffer_ + position_;
}

int32_t SH_MI_DATA_BLOB::ADVANCE(uint32_t count) {
  if (!shBlobCoverBlock(count)) return SHMI_E_OUT_OF_MEMORY;
  position_ += count;
  return SHMI_OK;
}
