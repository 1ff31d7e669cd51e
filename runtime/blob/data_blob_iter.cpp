// The iterator's side: moving over the image and the typed reads. A blob can
// come from a downloaded report, so every length read from it is checked
// against the bytes left before anything is allocated or copied.
#include "runtime/blob/data_blob.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "runtime/blob/big_endian.h"
#include "runtime/blob/blob_references.h"

namespace {

// Reads a blob's image back in the order it was written, with a cursor that never passes the size
// noted at construction. Fixed-size values go through shBlobIterRead, which moves the cursor and
// stores a result only when all their bytes are there. Strings and binary values first read a
// length with GETULONG, then check it, allocate, copy and move on, so a failure after the length
// leaves the cursor just behind it. The character barrier is also fixed at construction. The blob
// must stay alive as long as its iterators.
constexpr uint32_t kNullString = UINT32_MAX;

}  // namespace

// The blob's buffer is read through the blob on every access, so a write
// that moves the buffer cannot leave the iterator pointing at freed memory;
// the capacity never shrinks, so the size taken here stays inside it.
SH_MI_DATA_BLOB_ITER::SH_MI_DATA_BLOB_ITER(SH_MI_DATA_BLOB* blob, uint32_t position)
    : blob_(blob), size_(blob->GETSIZE()), charBarrier_(blob->shBlobHeaderFlag() != 0) {
  // A block-written blob can be shorter than the header: with 4 bytes, a start of 10 becomes 4.
  // This keeps position_ at or below size_, which the subtractions below depend on.
  position_ = std::min(position, size_);
}

int32_t SH_MI_DATA_BLOB_ITER::QUERYINTERFACE(uint32_t, void** out) { return shBlobNoInterface(out); }

uint32_t SH_MI_DATA_BLOB_ITER::ADDREF() { return ++referenceCount_; }

uint32_t SH_MI_DATA_BLOB_ITER::RELEASE() {
  if (shBlobDropReference(referenceCount_)) delete this;
  return 0;
}

uint32_t SH_MI_DATA_BLOB_ITER::GETSIZE() { return size_; }

uint32_t SH_MI_DATA_BLOB_ITER::GETCURRENTPOSITION() { return position_; }

// Valid only until the blob's buffer grows. At the end it points just past the content, so the
// caller must compare the position with GETSIZE before reading.
uint8_t* SH_MI_DATA_BLOB_ITER::GETBLOCKPOINTER() { return blob_->buffer_ + position_; }

int32_t SH_MI_DATA_BLOB_ITER::MOVETO(uint32_t position) {
  if (position > size_) return SHMI_E_NO_DATA;
  position_ = position;
  return SHMI_OK;
}

// On a blob shorter than 10 bytes MOVETO refuses, and the position stays where it was.
void SH_MI_DATA_BLOB_ITER::RESET() { MOVETO(SHMI_HEADER_SIZE); }

int32_t SH_MI_DATA_BLOB_ITER::ADVANCE(uint32_t count) {
  // Added in 64 bits because a 32-bit sum could wrap: position 20 plus 0xFFFFFFFF would become 19
  // and pass as a move backwards.
  uint64_t position = uint64_t{position_} + count;
  if (position > size_) return SHMI_E_NO_DATA;
  return MOVETO(static_cast<uint32_t>(position));
}

const uint8_t* SH_MI_DATA_BLOB_ITER::shBlobIterTake(uint32_t count) {
  // Compares with the bytes left instead of adding count to the position, so a huge count cannot
  // wrap; the subtraction cannot go below zero.
  if (size_ - position_ < count) return nullptr;
  const uint8_t* at = blob_->buffer_ + position_;
  position_ += count;
  return at;
}

// The store callback runs only once the whole value is known to be present, so a short read leaves
// the caller's output untouched.
template <typename Store>
int32_t SH_MI_DATA_BLOB_ITER::shBlobIterRead(uint32_t count, Store store) {
  const uint8_t* at = shBlobIterTake(count);
  if (!at) return SHMI_E_NO_DATA;
  store(at);
  return SHMI_OK;
}

int32_t SH_MI_DATA_BLOB_ITER::GETBYTE(uint8_t* out) {
  return shBlobIterRead(1, [out](const uint8_t* at) { *out = *at; });
}

int32_t SH_MI_DATA_BLOB_ITER::GETCHAR(char* out) {
  // Tested before anything is taken, so a refused read leaves the position alone and GETBYTE can
  // still read that byte.
  if (charBarrier_) return SHMI_E_CHAR_BARRIER;
  return shBlobIterRead(1, [out](const uint8_t* at) { *out = static_cast<char>(*at); });
}

int32_t SH_MI_DATA_BLOB_ITER::GETBOOL(int* out) {
  return shBlobIterRead(1, [out](const uint8_t* at) { *out = *at == 1 ? 1 : 0; });
}

int32_t SH_MI_DATA_BLOB_ITER::GETUSHORT(uint16_t* out) {
  return shBlobIterRead(2, [out](const uint8_t* at) { *out = shBigEndianLoad16(at); });
}

int32_t SH_MI_DATA_BLOB_ITER::GETSHORT(int16_t* out) {
  return shBlobIterRead(2, [out](const uint8_t* at) { *out = static_cast<int16_t>(shBigEndianLoad16(at)); });
}

int32_t SH_MI_DATA_BLOB_ITER::GETULONG(uint32_t* out) {
  return shBlobIterRead(4, [out](const uint8_t* at) { *out = shBigEndianLoad32(at); });
}

int32_t SH_MI_DATA_BLOB_ITER::GETLONG(int32_t* out) {
  return shBlobIterRead(4, [out](const uint8_t* at) { *out = static_cast<int32_t>(shBigEndianLoad32(at)); });
}

int32_t SH_MI_DATA_BLOB_ITER::GETFLOAT(float* out) {
  return shBlobIterRead(4, [out](const uint8_t* at) { *out = std::bit_cast<float>(shBigEndianLoad32(at)); });
}

int32_t SH_MI_DATA_BLOB_ITER::GETDOUBLE(double* out) {
  return shBlobIterRead(8, [out](const uint8_t* at) { *out = std::bit_cast<double>(shBigEndianLoad64(at)); });
}

int32_t SH_MI_DATA_BLOB_ITER::GETDECIMAL(DEC* out) {
  // Mirrors ADDDECIMAL: a word of flags and reserved, the scale, then five magnitude words, 14
  // bytes in all. Both sides must change together.
  return shBlobIterRead(14, [out](const uint8_t* at) {
    uint16_t head = shBigEndianLoad16(at);
    out->flags = static_cast<uint8_t>(head);
    out->reserved = static_cast<uint8_t>(head >> 8);
    out->scale = static_cast<int16_t>(shBigEndianLoad16(at + 2));
    for (int word = 0; word < 5; ++word) out->magnitude[word] = shBigEndianLoad16(at + 4 + 2 * word);
  });
}

int32_t SH_MI_DATA_BLOB_ITER::GETDATETIME(SH_TIME* out) {
  // The same offsets as ADDDATETIME: fraction at 0, year at 4, single bytes from 6 to 10. The
  // fields are not range-checked.
  return shBlobIterRead(11, [out](const uint8_t* at) {
    out->fraction = shBigEndianLoad32(at);
    out->year = shBigEndianLoad16(at + 4);
    out->month = at[6];
    out->day = at[7];
    out->hour = at[8];
    out->minute = at[9];
    out->second = at[10];
  });
}

void* SH_MI_DATA_BLOB_ITER::shBlobIterAllocate(STG_ANCHORS* pool, uint32_t tag, uint64_t bytes) {
  // The pool takes a 32-bit size, so a larger request is refused here; cut to 32 bits it would
  // give a piece too small for the copy.
  if (bytes > UINT32_MAX) return nullptr;
  if (pool) return shPoolAlloc(pool, static_cast<uint32_t>(bytes), tag);
  return std::malloc(bytes);
}

// Every stored string holds at least its NUL and ends with it: a length of 0
// or a missing terminator is a damaged image, refused rather than handed on
// as an unterminated text.
int32_t SH_MI_DATA_BLOB_ITER::GETSTRING(STG_ANCHORS* pool, uint32_t tag, char** out) {
  if (charBarrier_) return SHMI_E_CHAR_BARRIER;
  uint32_t length;
  if (int32_t status = GETULONG(&length); status != SHMI_OK) return status;
  // Must be tested before the range check, which would take this marker for a length past the end.
  if (length == kNullString) {
    *out = nullptr;
    return SHMI_OK;
  }
  // A length of 0 has to stop here too, because the terminator check below would look at the byte
  // before the text.
  if (length == 0 || size_ - position_ < length) return SHMI_E_NO_DATA;
  const uint8_t* at = blob_->buffer_ + position_;
  if (at[length - 1] != 0) return SHMI_E_NO_DATA;
  // Comes after both checks, so a damaged length or a missing terminator costs no allocation.
  auto* text = static_cast<char*>(shBlobIterAllocate(pool, tag, length));
  if (!text) return SHMI_E_OUT_OF_MEMORY;
  std::memcpy(text, at, length);
  position_ += length;
  *out = text;
  return SHMI_OK;
}

int32_t SH_MI_DATA_BLOB_ITER::GETSHBLOB(STG_ANCHORS* pool, uint32_t tag, SHBINARY** out) {
  uint32_t length;
  if (int32_t status = GETULONG(&length); status != SHMI_OK) return status;
  // A length of 0 passes and yields an allocated value with no bytes. A null given to ADDSHBLOB
  // therefore comes back as an empty value, not as null.
  if (size_ - position_ < length) return SHMI_E_NO_DATA;
  // Summed in 64 bits, since the 5 extra bytes could wrap a length near 4 GB. A length of 3 asks
  // for 8 bytes: 4 of length, 3 of data and a zero.
  auto* bytes = static_cast<uint8_t*>(shBlobIterAllocate(pool, tag, uint64_t{SHBINARY_HEADER_SIZE} + length + 1));
  if (!bytes) return SHMI_E_OUT_OF_MEMORY;
  auto* binary = reinterpret_cast<SHBINARY*>(bytes);
  // Stored in the machine's own byte order; only the image in the blob is most significant byte
  // first.
  binary->length = length;
  std::memcpy(bytes + SHBINARY_HEADER_SIZE, blob_->buffer_ + position_, length);
  // The extra zero is not counted in the length.
  bytes[SHBINARY_HEADER_SIZE + length] = 0;
  position_ += length;
  *out = binary;
  return SHMI_OK;
}
