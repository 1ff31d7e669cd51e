// The data blob's plain-function interface, exported for other modules of the
// product: each function takes the blob or iterator first and the
// operation's arguments after it, and only calls the operation.
#pragma once

#include <cstdint>

#include "runtime/blob/data_blob.h"

extern "C" {

// A new blob holding one reference, or null when it cannot be allocated.
SH_MI_DATA_BLOB* SHMI_CREATEDATABLOB();

uint32_t SHMI_DATABLOB_ADDREF(SH_MI_DATA_BLOB* blob);
uint32_t SHMI_DATABLOB_RELEASE(SH_MI_DATA_BLOB* blob);
uint32_t SHMI_DATABLOB_GETSIZE(SH_MI_DATA_BLOB* blob);
SH_IMI_BLOB_ITER* SHMI_DATABLOB_GETBLOBITERATOR(SH_MI_DATA_BLOB* blob);
SH_MI_DATA_BLOB_ITER* SHMI_DATABLOB_GETDATAITERATOR(SH_MI_DATA_BLOB* blob);
void SHMI_DATABLOB_SETSIZE(SH_MI_DATA_BLOB* blob, uint32_t size);
void SHMI_DATABLOB_RESET(SH_MI_DATA_BLOB* blob);
void SHMI_DATABLOB_DOINGBLOCKWRITE(SH_MI_DATA_BLOB* blob);
uint8_t* SHMI_DATABLOB_GETBLOCKPOINTER(SH_MI_DATA_BLOB* blob, uint32_t count);
int32_t SHMI_DATABLOB_ADVANCE(SH_MI_DATA_BLOB* blob, uint32_t count);
void SHMI_DATABLOB_RESERVE(SH_MI_DATA_BLOB* blob, uint32_t count);

// A byte, a bool (1 for any non-zero value) and a char each claim one byte.
void SHMI_DATABLOB_ADDBYTE(SH_MI_DATA_BLOB* blob, uint8_t value);
void SHMI_DATABLOB_ADDBOOL(SH_MI_DATA_BLOB* blob, int value);
void SHMI_DATABLOB_ADDCHAR(SH_MI_DATA_BLOB* blob, char value);
void SHMI_DATABLOB_ADDUSHORT(SH_MI_DATA_BLOB* blob, uint16_t value);
void SHMI_DATABLOB_ADDSHORT(SH_MI_DATA_BLOB* blob, int16_t value);
void SHMI_DATABLOB_ADDULONG(SH_MI_DATA_BLOB* blob, uint32_t value);
void SHMI_DATABLOB_ADDLONG(SH_MI_DATA_BLOB* blob, int32_t value);
// The float's bit pattern as a ulong.
void SHMI_DATABLOB_ADDFLOAT(SH_MI_DATA_BLOB* blob, float value);
void SHMI_DATABLOB_ADDDOUBLE(SH_MI_DATA_BLOB* blob, double value);
void SHMI_DATABLOB_ADDSTRING(SH_MI_DATA_BLOB* blob, const char* text);
void SHMI_DATABLOB_ADDDECIMAL(SH_MI_DATA_BLOB* blob, const DEC* value);
void SHMI_DATABLOB_ADDSHBLOB(SH_MI_DATA_BLOB* blob, const SHBINARY* value);
void SHMI_DATABLOB_ADDDATETIME(SH_MI_DATA_BLOB* blob, const SH_TIME* value);

uint32_t SHMI_DATAITER_ADDREF(SH_IMI_BLOB_ITER* iterator);
uint32_t SHMI_DATAITER_RELEASE(SH_IMI_BLOB_ITER* iterator);
void SHMI_DATAITER_RESET(SH_IMI_BLOB_ITER* iterator);
uint32_t SHMI_DATAITER_GETSIZE(SH_IMI_BLOB_ITER* iterator);
int32_t SHMI_DATAITER_MOVETO(SH_IMI_BLOB_ITER* iterator, uint32_t position);
uint32_t SHMI_DATAITER_GETCURRENTPOSITION(SH_IMI_BLOB_ITER* iterator);
uint8_t* SHMI_DATAITER_GETBLOCKPOINTER(SH_IMI_BLOB_ITER* iterator);
int32_t SHMI_DATAITER_ADVANCE(SH_IMI_BLOB_ITER* iterator, uint32_t count);
int32_t SHMI_DATAITER_GETCHAR(SH_MI_DATA_BLOB_ITER* iterator, char* out);
int32_t SHMI_DATAITER_GETSTRING(SH_MI_DATA_BLOB_ITER* iterator, STG_ANCHORS* pool, uint32_t tag, char** out);
int32_t SHMI_DATAITER_GETBYTE(SH_MI_DATA_BLOB_ITER* iterator, uint8_t* out);
int32_t SHMI_DATAITER_GETBOOL(SH_MI_DATA_BLOB_ITER* iterator, int* out);
int32_t SHMI_DATAITER_GETSHORT(SH_MI_DATA_BLOB_ITER* iterator, int16_t* out);
int32_t SHMI_DATAITER_GETUSHORT(SH_MI_DATA_BLOB_ITER* iterator, uint16_t* out);
int32_t SHMI_DATAITER_GETLONG(SH_MI_DATA_BLOB_ITER* iterator, int32_t* out);
int32_t SHMI_DATAITER_GETULONG(SH_MI_DATA_BLOB_ITER* iterator, uint32_t* out);
int32_t SHMI_DATAITER_GETFLOAT(SH_MI_DATA_BLOB_ITER* iterator, float* out);
int32_t SHMI_DATAITER_GETDOUBLE(SH_MI_DATA_BLOB_ITER* iterator, double* out);
int32_t SHMI_DATAITER_GETDECIMAL(SH_MI_DATA_BLOB_ITER* iterator, DEC* out);
int32_t SHMI_DATAITER_GETSHBLOB(SH_MI_DATA_BLOB_ITER* iterator, STG_ANCHORS* pool, uint32_t tag, SHBINARY** out);
int32_t SHMI_DATAITER_GETDATETIME(SH_MI_DATA_BLOB_ITER* iterator, SH_TIME* out);

}  // extern "C"
