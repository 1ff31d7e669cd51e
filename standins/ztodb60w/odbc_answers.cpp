// Answers of the ODBC driver that need no statement.
#include "standins/ztodb60w/odbc_answers.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/values/date_time_value.h"

namespace {

// Answers commands from the block alone, without an ODBC call. Arguments come from the block's
// pointer and text, and the answer goes to its result, its error or the caller's buffer. Only the
// date and time literal needs the session, because its text must outlive the call. The dispatcher
// asks odbcCapability before it looks up a session, and a false answer sends the command on to the
// other routines.
constexpr std::size_t kLongestIdentifier = 128;

const char* const kFromListEndWords[] = {"limit", "offset", "fetch", "intersect", "except", "window", nullptr};
const char* const kTableSkipWords[] = {"only", "lateral", nullptr};

// The cast matters for letters above 127, which may be negative as char and are then outside what
// isalpha accepts.
bool isIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentifierPart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

}  // namespace

void odbcFormatString(DbiBlock* block, OdbcSession& session) {
  const auto* value = static_cast<const DateTimeValue*>(block->pointer);
  if (value == nullptr) {
    odbcFail(block, "No date or time value was given.");
    return;
  }
  char text[64];
  // The year is tested first, so a value with neither date nor time is written as a time.
  if (value->year == kNoDatePart) {
    std::snprintf(text, sizeof text, "'%02u:%02u:%02u'", value->hour, value->minute, value->second);
  } else if (value->hour == kNoTimePart) {
    std::snprintf(text, sizeof text, "'%04d-%02u-%02u'", value->year + 1900, value->month + 1u, value->day);
  } else {
    std::snprintf(text, sizeof text, "'%04d-%02u-%02u %02u:%02u:%02u.%06u'", value->year + 1900, value->month + 1u,
                  value->day, value->hour, value->minute, value->second, value->microseconds % 1000000u);
  }
  session.answerText = text;
  block->result = reinterpret_cast<intptr_t>(session.answerText.c_str());
}

void odbcQuoteIdentifier(DbiBlock* block) {
  auto* buffer = static_cast<char*>(block->pointer);
  if (buffer == nullptr || block->text == nullptr) return;
  char quote = block->quoteCharacter != '\0' ? block->quoteCharacter : '"';
  std::string quoted(1, quote);
  for (const char* c = block->text; *c != '\0'; ++c) {
    quoted += *c;
    if (*c == quote) quoted += quote;
  }
  quoted += quote;
  // The first limit counts the bare name, the second the quoted form, where >= keeps a byte for
  // the terminating zero. On refusal the buffer stays as the caller left it.
  if (std::strlen(block->text) > kLongestIdentifier || quoted.size() >= static_cast<std::size_t>(kDbiQuotedNameSize)) {
    return;
  }
  std::memcpy(buffer, quoted.c_str(), quoted.size() + 1);
}

void odbcWordList(DbiBlock* block) {
  const char* const* words = nullptr;
  if (block->command == DBI_CMD_FROM_LIST_END_WORDS) words = kFromListEndWords;
  if (block->command == DBI_CMD_TABLE_SKIP_WORDS) words = kTableSkipWords;
  block->result = reinterpret_cast<intptr_t>(words);
}

void odbcSpecialName(DbiBlock* block) {
  const auto* part = static_cast<const char*>(block->pointer);
  // An empty name fails here as well, since its terminating zero starts no identifier.
  if (part == nullptr || !isIdentifierStart(*part)) {
    block->error = 1;
    return;
  }
  while (isIdentifierPart(*part)) ++part;
  while (*part == ' ' || *part == '\t') ++part;
  // Blanks before the parenthesis do not hide a call: "count (x)" gets error 1, while "notes.n"
  // stops at the dot and passes.
  if (*part == '(') block->error = 1;
}

bool odbcCapability(DbiBlock* block) {
  switch (block->command) {
    case DBI_CMD_WANTS_BINDINGS:
      block->result = 1;
      return true;
    case DBI_CMD_DATETIME_ANSWER:
    case DBI_CMD_TIME_ANSWER:
    case DBI_CMD_DECIMAL_ANSWER:
    case DBI_CMD_NUMERIC_ANSWER:
    case DBI_CMD_NUMBERS_AS_TEXT:
    case DBI_CMD_PARAMETER_MODE:
    case DBI_CMD_TIMESTAMP_QUOTING:
    case DBI_CMD_TIMESTAMP_ANSWER:
    case DBI_CMD_SCAN_FROM_LIST:
    case DBI_CMD_NEW_TIMESTAMP:
    case DBI_CMD_SECURITY_POPUP:
      block->result = 0;
      return true;
    case DBI_CMD_CHECK_VERSION:
      block->result = kDbiDriverVersion;
      return true;
    default:
      return false;
  }
}
