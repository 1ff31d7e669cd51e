// The pens and brushes a graph's drawing context shares among all its
// attribute brushes: one record per colour and pattern (or colour and pen
// style word), counted, whose Windows object lives as long as some brush
// holds the record. The records stay between renderings, so a rendering only
// creates Windows objects for colours it has not used before.
#pragma once

#include <cstdint>

#include "platform/win_types.h"
#include "runtime/objects/sh_chain_link.h"

class BgrDrawContext;

// A shared brush: colour without flags, fill pattern (0 solid, 1 to 6 the
// hatch of style pattern - 1), users and the Windows brush (0 when none could
// be made).
class BgrBrushRecord : public ShChainLink {
 public:
  BgrBrushRecord(PoolHeap* heap, uint32_t ownerTag, ShChainLink** cache, uint32_t color, int32_t pattern);
  // Deletes the Windows brush and leaves the cache.
  ~BgrBrushRecord() override;

  uint32_t color;
  int32_t pattern;
  int32_t referenceCount = 0;
  HBRUSH brush = 0;
};

// A shared pen: colour without flags, pen style word (style in the low byte,
// width in the high byte), users and the Windows pen (0 when none).
class BgrPenRecord : public ShChainLink {
 public:
  BgrPenRecord(PoolHeap* heap, uint32_t ownerTag, ShChainLink** cache, uint32_t color, uint16_t style);
  // Deletes the Windows pen and leaves the cache.
  ~BgrPenRecord() override;

  uint32_t color;
  uint16_t style;
  int32_t referenceCount = 0;
  HPEN pen = 0;
};

// The context's record for (colour, pattern) with one more user, made (with
// its Windows brush) when there is none; null only when no memory is left.
BgrBrushRecord* bgrCacheBrush(BgrDrawContext* context, uint32_t color, int32_t pattern);

// The same for pens of (colour, style word).
BgrPenRecord* bgrCachePen(BgrDrawContext* context, uint32_t color, uint16_t style);

// One user fewer; the record and its Windows object are deleted at 0. Null
// is ignored.
void bgrReleaseBrushRecord(BgrBrushRecord* record);
void bgrReleasePenRecord(BgrPenRecord* record);

// Deletes every record of both caches with its Windows object; 0.
int32_t bgrFreeContextGdi(BgrDrawContext* context);
