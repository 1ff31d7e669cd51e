// The plain-function entries of the data blob; each one calls its operation,
// through the table of virtual operations where the operation is virtual.
#include "runtime/blob/blob_exports.h"

#include <bit>
#include <new>

// Turns calls on plain pointers into blob and iterator operations, so a caller can create a blob,
// append typed values and read them back in the same order. A new blob starts with one reference,
// and so does an iterator from either iterator getter. The caller releases each of them, and
// releases iterators first, because an iterator reads the blob's buffer without keeping the blob
// alive. Pointers are used unchecked, so blob and iterator arguments must be live objects. The
// adds return nothing; a failed write shows up as a null block pointer or a failing ADVANCE.
SH_MI_DATA_BLOB* SHMI_CREATEDATABLOB() {
  auto* blob = new (std::nothrow) SH_MI_DATA_BLOB();
  if (!blob) return nullptr;
  // The constructor cannot return a failure, so a refused first buffer is found only by asking
  // here.
  if (blob->shBlobOutOfMemory()) {
    // The count is still 0 at this point, and RELEASE treats that as the last reference, so this
    // one call destroys the blob. The destructor is protected, which rules out a plain delete.
    blob->RELEASE();
    return nullptr;
  }
  blob->ADDREF();
  return blob;
}

uint32_t SHMI_DATABLOB_ADDREF(SH_MI_DATA_BLOB* blob) { return blob->ADDREF(); }
// The answer is 0 whether or not references remain, so it cannot be used to tell if the blob still
// exists.
uint32_t SHMI_DATABLOB_RELEASE(SH_MI_DATA_BLOB* blob) { return blob->RELEASE(); }
uint32_t SHMI_DATABLOB_GETSIZE(SH_MI_DATA_BLOB* blob) { return blob->GETSIZE(); }
SH_IMI_BLOB_ITER* SHMI_DATABLOB_GETBLOBITERATOR(SH_MI_DATA_BLOB* blob) { return blob->GETBLOBITERATOR(); }
SH_MI_DATA_BLOB_ITER* SHMI_DATABLOB_GETDATAITERATOR(SH_MI_DATA_BLOB* blob) { return blob->GETDATAITERATOR(); }
void SHMI_DATABLOB_SETSIZE(SH_MI_DATA_BLOB* blob, uint32_t size) { blob->SETSIZE(size); }
void SHMI_DATABLOB_RESET(SH_MI_DATA_BLOB* blob) { blob->RESET(); }
void SHMI_DATABLOB_DOINGBLOCKWRITE(SH_MI_DATA_BLOB* blob) { blob->DOINGBLOCKWRITE(); }
// The pointer is good only until the next call that may grow the buffer, since growth can move it.
uint8_t* SHMI_DATABLOB_GETBLOCKPOINTER(SH_MI_DATA_BLOB* blob, uint32_t count) { return blob->GETBLOCKPOINTER(count); }
int32_t SHMI_DATABLOB_ADVANCE(SH_MI_DATA_BLOB* blob, uint32_t count) { return blob->ADVANCE(count); }
void SHMI_DATABLOB_RESERVE(SH_MI_DATA_BLOB* blob, uint32_t count) { blob->RESERVE(count); }

void SHMI_DATABLOB_ADDBYTE(SH_MI_DATA_BLOB* blob, uint8_t value) { blob->shBlobAddClaimedByte(value); }
// Any non-zero value is stored as 1 because GETBOOL reads only a stored 1 as true; a raw 2 would
// come back as 0.
void SHMI_DATABLOB_ADDBOOL(SH_MI_DATA_BLOB* blob, int value) { blob->shBlobAddClaimedByte(value != 0 ? 1 : 0); }
// Goes to the claiming add and not to the member ADDCHAR, which does not claim its byte. The two
// differ when the position lies before the end: here the size still grows by 1, there it stays.
void SHMI_DATABLOB_ADDCHAR(SH_MI_DATA_BLOB* blob, char value) {
  blob->shBlobAddClaimedByte(static_cast<uint8_t>(value));
}
void SHMI_DATABLOB_ADDUSHORT(SH_MI_DATA_BLOB* blob, uint16_t value) { blob->ADDUSHORT(value); }
// The cast keeps the two's complement bits, so -2 is stored as FF FE and GETSHORT casts it back to
// -2.
void SHMI_DATABLOB_ADDSHORT(SH_MI_DATA_BLOB* blob, int16_t value) { blob->ADDUSHORT(static_cast<uint16_t>(value)); }
void SHMI_DATABLOB_ADDULONG(SH_MI_DATA_BLOB* blob, uint32_t value) { blob->ADDULONG(value); }
void SHMI_DATABLOB_ADDLONG(SH_MI_DATA_BLOB* blob, int32_t value) { blob->ADDULONG(static_cast<uint32_t>(value)); }
// Stores the bits and not a converted number: 1.0f becomes 3F 80 00 00, which GETFLOAT turns back
// into 1.0f.
void SHMI_DATABLOB_ADDFLOAT(SH_MI_DATA_BLOB* blob, float value) { blob->ADDULONG(std::bit_cast<uint32_t>(value)); }
void SHMI_DATABLOB_ADDDOUBLE(SH_MI_DATA_BLOB* blob, double value) { blob->ADDDOUBLE(value); }
void SHMI_DATABLOB_ADDSTRING(SH_MI_DATA_BLOB* blob, const char* text) { blob->ADDSTRING(text); }
void SHMI_DATABLOB_ADDDECIMAL(SH_MI_DATA_BLOB* blob, const DEC* value) { blob->ADDDECIMAL(value); }
void SHMI_DATABLOB_ADDSHBLOB(SH_MI_DATA_BLOB* blob, const SHBINARY* value) { blob->ADDSHBLOB(value); }
void SHMI_DATABLOB_ADDDATETIME(SH_MI_DATA_BLOB* blob, const SH_TIME* value) { blob->ADDDATETIME(value); }

uint32_t SHMI_DATAITER_ADDREF(SH_IMI_BLOB_ITER* iterator) { return iterator->ADDREF(); }
uint32_t SHMI_DATAITER_RELEASE(SH_IMI_BLOB_ITER* iterator) { return iterator->RELEASE(); }
void SHMI_DATAITER_RESET(SH_IMI_BLOB_ITER* iterator) { iterator->RESET(); }
uint32_t SHMI_DATAITER_GETSIZE(SH_IMI_BLOB_ITER* iterator) { return iterator->GETSIZE(); }
int32_t SHMI_DATAITER_MOVETO(SH_IMI_BLOB_ITER* iterator, uint32_t position) { return iterator->MOVETO(position); }
uint32_t SHMI_DATAITER_GETCURRENTPOSITION(SH_IMI_BLOB_ITER* iterator) { return iterator->GETCURRENTPOSITION(); }
uint8_t* SHMI_DATAITER_GETBLOCKPOINTER(SH_IMI_BLOB_ITER* iterator) { return iterator->GETBLOCKPOINTER(); }
int32_t SHMI_DATAITER_ADVANCE(SH_IMI_BLOB_ITER* iterator, uint32_t count) { return iterator->ADVANCE(count); }
int32_t SHMI_DATAITER_GETCHAR(SH_MI_DATA_BLOB_ITER* iterator, char* out) { return iterator->GETCHAR(out); }
// With a null pool the caller owns the text and frees it with std::free.
int32_t SHMI_DATAITER_GETSTRING(SH_MI_DATA_BLOB_ITER* iterator, STG_ANCHORS* pool, uint32_t tag, char** out) {
  return iterator->GETSTRING(pool, tag, out);
}
int32_t SHMI_DATAITER_GETBYTE(SH_MI_DATA_BLOB_ITER* iterator, uint8_t* out) { return iterator->GETBYTE(out); }
int32_t SHMI_DATAITER_GETBOOL(SH_MI_DATA_BLOB_ITER* iterator, int* out) { return iterator->GETBOOL(out); }
int32_t SHMI_DATAITER_GETSHORT(SH_MI_DATA_BLOB_ITER* iterator, int16_t* out) { return iterator->GETSHORT(out); }
int32_t SHMI_DATAITER_GETUSHORT(SH_MI_DATA_BLOB_ITER* iterator, uint16_t* out) { return iterator->GETUSHORT(out); }
int32_t SHMI_DATAITER_GETLONG(SH_MI_DATA_BLOB_ITER* iterator, int32_t* out) { return iterator->GETLONG(out); }
int32_t SHMI_DATAITER_GETULONG(SH_MI_DATA_BLOB_ITER* iterator, uint32_t* out) { return iterator->GETULONG(out); }
int32_t SHMI_DATAITER_GETFLOAT(SH_MI_DATA_BLOB_ITER* iterator, float* out) { return iterator->GETFLOAT(out); }
int32_t SHMI_DATAITER_GETDOUBLE(SH_MI_DATA_BLOB_ITER* iterator, double* out) { return iterator->GETDOUBLE(out); }
int32_t SHMI_DATAITER_GETDECIMAL(SH_MI_DATA_BLOB_ITER* iterator, DEC* out) { return iterator->GETDECIMAL(out); }
int32_t SHMI_DATAITER_GETSHBLOB(SH_MI_DATA_BLOB_ITER* iterator, STG_ANCHORS* pool, uint32_t tag, SHBINARY** out) {
  return iterator->GETSHBLOB(pool, tag, out);
}
int32_t SHMI_DATAITER_GETDATETIME(SH_MI_DATA_BLOB_ITER* iterator, SH_TIME* out) { return iterator->GETDATETIME(out); }
