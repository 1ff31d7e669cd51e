// The words of the SQL that a graphic select converts into, kept in the
// engine's string table, and their loading.
#pragma once

#include <string>

constexpr unsigned SQLWORD_CONVERSION_FAILED = 440;  // the conversion's failure message
constexpr unsigned SQLWORD_DOT = 441;
constexpr unsigned SQLWORD_COMMA = 442;
constexpr unsigned SQLWORD_PAD = 443;  // nine blanks
constexpr unsigned SQLWORD_GROUP_BY = 444;
constexpr unsigned SQLWORD_ALL = 445;
constexpr unsigned SQLWORD_ASC = 446;
constexpr unsigned SQLWORD_WHERE = 447;
constexpr unsigned SQLWORD_ORDER_BY = 448;
constexpr unsigned SQLWORD_DESC = 449;
constexpr unsigned SQLWORD_DISTINCT = 450;
constexpr unsigned SQLWORD_UNION = 451;
constexpr unsigned SQLWORD_SELECT = 452;
constexpr unsigned SQLWORD_FROM = 453;
constexpr unsigned SQLWORD_OPEN = 455;
constexpr unsigned SQLWORD_CLOSE = 456;
constexpr unsigned SQLWORD_AND = 457;
constexpr unsigned SQLWORD_HAVING = 459;
constexpr unsigned SQLWORD_HOLDLOCK = 460;

// String `id` of the engine's string table as loaded into the converter's
// 33-byte word buffer (empty when the string is missing).
std::string sqlWord(unsigned id);
