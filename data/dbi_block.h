// The database-interface block: the one record through which every request
// goes to a database driver's dispatcher (command and argument fields set by
// the engine, error, result and message set by the driver), and the
// description of one result column that a driver leaves in the block's
// description list when it describes an executed statement.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct DbiBlock;
struct HashTable;
struct PoolHeap;
struct ShList;

using DbiDispatcher = int32_t (*)(DbiBlock* block);

struct DbiBlock {
  char message[255];  // error or status text
  uint16_t command;
  int32_t error;  // 0 success; after a fetch 1 and 2 are no failures
  uint32_t driverHandle;
  intptr_t result;  // a number, or a pointer to a text, list or block
  DbiDispatcher dispatcher;
  HMODULE module;
  char dbmsName[128];
  char* connection2;
  char* connection4;
  char* connection3;
  char* text;  // statement text, name to quote, scanner request
  char* connection5;
  char* connection7;
  char* logonName;  // connection text 6, also the default owner
  char* connection9;
  char* parameters;  // connection text 8
  int16_t number;
  void* pointer;
  char* tableArgument;
  char* columnArgument;
  intptr_t size;  // buffer size, clause mode, or a pool heap
  int32_t mode;
  uint32_t tagArgument;
  ShList* descriptionList;  // described result columns, or fetch bindings
  int16_t secondNumber;
  int32_t secondLong;
  int32_t thirdArgument;
  char* ownerArgument;
  HashTable* driverTables[3];
  int32_t dbmsStatus;  // 100: no row found
  PoolHeap* heap;
  char* extraText;
  ShList* stringList;
  uint8_t noQuoting;
  char* dataSourceName;
  uint8_t skipFlag;
  uint32_t creationFlags;
  uint32_t ownerTag;
  uint8_t innerCall;
  char quoteCharacter;  // 0 means '"'
  int32_t cacheFlag;
  char* quotedText;
};

// One result column as a driver describes it (an entry of the description
// list after a describing execute).
struct DescribedColumn {
  char* name;  // the database name, null when the result column has none
  int16_t dataType;  // a driver data type code
  int32_t length;    // the described length
  int16_t scale;
  uint8_t longData;  // the driver's long-binary flag
  uint8_t computed;  // a computed result column
};
