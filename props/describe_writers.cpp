// Describe's answer writers and the band-name and slide readers. Every
// answer joins the text through gfPropAppendAnswer, so that the answer grows
// in the owner report's heap.
#include "props/describe_writers.h"

#include <cstdio>

#include "expr/tree/expr_tree.h"
#include "expr/tree/node_types.h"
#include "model/records/band_record.h"
#include "model/records/group_record.h"
#include "model/records/object_record.h"
#include "model/records/report_object.h"
#include "model/syntax/keyword_tables.h"
#include "props/describe_context.h"
#include "props/prop_texts.h"
#include "runtime/text/text_helpers.h"

namespace {

// The line feed that parts one answer from the one before it.
void separate(DescribeContext* context) {
  // The test looks at the length, not at how many answers were written: after a first answer of ""
  // the length is still 0, so a following "yes" also goes in without a line feed.
  if (context->answer.length != 0) gfPropAppendAnswer(context, "\n");
}

// Root kinds whose value records carry their source text.
bool keepsSourceText(const CompiledExpr* value) {
  const uint16_t type = value->head.type;
  // The range test leans on the numeric order of the root kinds, so a kind added between
  // ROOT_BOOLEAN and ROOT_POINTER would count as one that keeps its text.
  return (type >= ROOT_BOOLEAN && type <= ROOT_POINTER) || type == ROOT_LIST;
}

// A double quote matters only as the first character, while the other four characters count
// anywhere: a"b is written unchanged, but "a" and a?b are quoted.
bool needsQuotes(const char* text) {
  if (text[0] == '"') return true;
  for (const char* at = text; *at != '\0'; ++at) {
    if (*at == '?' || *at == '!' || *at == '\t' || *at == '\n') return true;
  }
  return false;
}

// The text between double quotes with a tilde before every inner double
// quote, in the request's heap.
char* quotedValue(DescribeContext* context, const char* text) {
  // One extra byte for the tilde of each inner quote and two for the outer quotes; the terminator
  // is added in the allocation. The text "a"? has 4 characters and 2 quotes, so the length is 4 +
  // 2 + 2 = 8 and 9 bytes are requested.
  const uint32_t length = shStrLen(text) + gfPropCountChar(text, '"') + 2;
  auto* quoted = static_cast<char*>(shPoolAlloc(context->heap, length + 1, context->mark));
  // The null travels through gfDescWriteValue to gfDescWriteText, which turns it into an empty
  // answer.
  if (quoted == nullptr) return nullptr;
  char* out = quoted;
  *out++ = '"';
  for (const char* at = text; *at != '\0'; ++at) {
    if (*at == '"') *out++ = '~';
    *out++ = *at;
  }
  *out++ = '"';
  *out = '\0';
  return quoted;
}

// The format must hold exactly one %d. The longest used here, "header[%d]", needs 8 characters
// besides the number and an int needs at most 11, so 32 bytes are enough.
void writeFormatted(DescribeContext* context, const char* format, int number) {
  char text[32];
  std::snprintf(text, sizeof text, format, number);
  gfDescWriteText(context, text);
}

void appendLowerCased(DescribeContext* context, const char* keyword) {
  char word[128];
  uint32_t length = 0;
  // The bound keeps the last byte for the terminator, so a keyword is cut after 127 characters.
  // The copy is needed because the keyword table itself is read-only here.
  for (; keyword[length] != '\0' && length + 1 < sizeof word; ++length) word[length] = shCharLower(keyword[length]);
  word[length] = '\0';
  gfPropAppendAnswer(context, word);
}

}  // namespace

void gfDescWriteText(DescribeContext* context, const char* text) {
  separate(context);
  gfPropAppendAnswer(context, text != nullptr ? text : "");
}

// This writer bypasses gfPropAppendAnswer but must use the same heap and tag, those of the owner
// report, since both extend one buffer. Text, capacity and length go by address so that the append
// can replace the buffer and update all three together.
void gfDescWriteHugeText(DescribeContext* context, const char* text) {
  separate(context);
  if (text == nullptr) return;
  ReportObject* owner = context->owner;
  TextBuffer& answer = context->answer;
  shTextAppendHuge(owner->heap, owner->allocTag, &answer.text, &answer.capacity, &answer.length, text);
}

void gfDescWriteValue(DescribeContext* context, const CompiledExpr* value) {
  // The null test has to come first because keepsSourceText reads the record's head.
  if (value == nullptr || !keepsSourceText(value) || value->text == nullptr) {
    gfDescWriteText(context, "?");
    return;
  }
  if (!needsQuotes(value->text)) {
    gfDescWriteText(context, value->text);
    return;
  }
  // The quoted copy is a temporary in the request's heap, not in the owner's heap where the answer
  // grows, and it is released as soon as it has been written.
  char* quoted = quotedValue(context, value->text);
  gfDescWriteText(context, quoted);
  shPoolFree(context->heap, quoted);
}

void gfDescWriteYesNo(DescribeContext* context, int flag) { gfDescWriteText(context, flag != 0 ? "yes" : "no"); }

void gfDescWriteLong(DescribeContext* context, int32_t number) {
  // The longest value, -2147483648, takes 11 characters and a terminator. The cast makes the
  // argument match %ld whatever type int32_t stands for.
  char text[16];
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(number));
  gfDescWriteText(context, text);
}

void gfDescAttributeList(DescribeContext* context, const KeywordTable& table, int first) {
  if (first != 0) separate(context);
  // A hidden entry may head the table: the tab goes before every name but
  // the first one written in a list that starts here.
  bool leading = first != 0;
  for (uint16_t index = 0; index < table.count; ++index) {
    const KeywordEntry& entry = table.entries[index];
    // Only the value 1 lists an entry; an entry with any other value is passed over and leaves
    // `leading` as it was.
    if (entry.listed != 1) continue;
    // For a hidden entry followed by Width and Height, a list that starts here gives width, TAB,
    // height; a continued list puts a TAB before width as well.
    if (!leading) gfPropAppendAnswer(context, "\t");
    leading = false;
    appendLowerCased(context, entry.keyword);
  }
}

// The band is identified by comparing its address with those the report holds: first the single
// bands, then the chain of header levels, then the groups. A band found in none of them falls
// through to the last "?".
void gfDescBandName(DescribeContext* context, const ObjectRecord* object) {
  if (object == nullptr) {
    gfDescWriteText(context, "?");
    return;
  }
  const ReportObject* report = context->report;
  const BandRecord* band = object->band;
  if (band == nullptr) {
    gfDescWriteText(context, "?");
  } else if (band == report->detail) {
    gfDescWriteText(context, "detail");
  } else if (band == report->footer) {
    gfDescWriteText(context, "footer");
  } else if (band == report->summary) {
    gfDescWriteText(context, "summary");
  } else if (band == report->background) {
    gfDescWriteText(context, "background");
  } else if (band == report->foreground) {
    gfDescWriteText(context, "foreground");
  } else {
    for (const BandRecord* level = report->header; level != nullptr; level = level->next) {
      if (level != band) continue;
      // Levels are stored from 0 but written from 1, and the first goes without an index: level 0
      // gives "header" and level 1 gives "header[2]".
      if (band->level == 0) {
        gfDescWriteText(context, "header");
      } else {
        writeFormatted(context, "header[%d]", band->level + 1);
      }
      return;
    }
    // A group's number is its position in the report's group list, so the trailer of the second
    // group in the list is written as "trailer.2".
    int number = 1;
    for (const GroupRecord* group = report->groups; group != nullptr; group = group->next, ++number) {
      if (band == group->header) return writeFormatted(context, "header.%d", number);
      if (band == group->trailer) return writeFormatted(context, "trailer.%d", number);
    }
    gfDescWriteText(context, "?");
  }
}

void gfDescSlideLeft(DescribeContext* context, const ObjectRecord* object) {
  if (object == nullptr) return gfDescWriteText(context, "?");
  gfDescWriteYesNo(context, (object->flags & OBJFLAG_SLIDELEFT) != 0);
}

void gfDescSlideUp(DescribeContext* context, const ObjectRecord* object) {
  if (object == nullptr) return gfDescWriteText(context, "?");
  // This flag is tested first, so an object that carries both flags answers "allabove".
  if (object->flags & OBJFLAG_SLIDEUP_ALL_ABOVE) return gfDescWriteText(context, "allabove");
  if (object->flags & OBJFLAG_SLIDEUP_DIRECTLY_ABOVE) return gfDescWriteText(context, "directlyabove");
  gfDescWriteText(context, "no");
}
