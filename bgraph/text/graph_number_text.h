// Numbers as the axes read and write them: the general number text and the
// strict conversion of a whole text to a double.
#pragma once

class ShObject;

// Writes `value` under the [General] number format (the string table's
// default format text, compiled as a number format in `heapOwner`'s heap)
// into `buffer` of `size` bytes, cut to `size` - 1 characters. Returns the
// buffer; null, writing nothing, when the format does not compile or no
// memory can be had.
char* bgrFormatNumberGeneral(const ShObject* heapOwner, char* buffer, int size, double value);

// Converts the whole of `text` with the run time's decimal conversion into
// `*out`. Returns 0; -1 when the text holds no number (a null text too); -2
// when characters follow the number; -3 when the number is out of range.
// `*out` is written only on 0.
int bgrParseNumber(const char* text, double* out);

// The conversion behind bgrParseNumber and the graph's number values: 0
// and `*out` set when `text` is a number and nothing else; an empty text is
// the number 0. -1 for a null text, -2 when characters follow the number (or
// no number starts the text), -3 when it is out of range.
int bgrConvertNumber(const char* text, double* out);
