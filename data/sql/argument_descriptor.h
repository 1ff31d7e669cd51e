// The list of a select's retrieval arguments by name and type code, as the
// graphic select's ARG clauses give it and as the argument dummies read it.
#pragma once

#include <cstdint>

// Type codes: single value odd, list even.
constexpr uint8_t SQLARG_NUMBER = 1;
constexpr uint8_t SQLARG_NUMBER_LIST = 2;
constexpr uint8_t SQLARG_STRING = 3;
constexpr uint8_t SQLARG_STRING_LIST = 4;
constexpr uint8_t SQLARG_DATETIME = 5;
constexpr uint8_t SQLARG_DATETIME_LIST = 6;
constexpr uint8_t SQLARG_DATE = 7;
constexpr uint8_t SQLARG_DATE_LIST = 8;
constexpr uint8_t SQLARG_TIME = 9;
constexpr uint8_t SQLARG_TIME_LIST = 10;

constexpr int kSqlArgumentNameField = 41;
constexpr int kSqlArgumentNameLimit = kSqlArgumentNameField - 1;

struct ArgumentDescriptor {
  char name[kSqlArgumentNameField];  // zero-filled
  uint8_t type;
};
static_assert(sizeof(ArgumentDescriptor) == 42);

// A pool piece: capacity, count, then the entries.
struct SelectArgumentList {
  uint16_t capacity;
  uint16_t count;
  ArgumentDescriptor items[];
};
