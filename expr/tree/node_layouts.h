// The field tables of compiled expressions: how the compiled-object image
// stores each node type, each root type, distinct lists and sort-key lists,
// byte for byte. Image readers and writers walk these tables; the stored size
// of a node (gfExprNodeSize) follows from them.
#pragma once

#include <cstdint>

#include "model/records/record_layout.h"

struct ExprNode;

// The layout of a node of `type`; types of 272 or more have the layout of an
// empty 40-byte leaf. Never null.
const RecordLayout* exprNodeLayout(uint16_t type);

// The stored bytes of `node`, as its layout gives them: the fixed part plus
// the trailing array its count field gives. Null gives 0.
int16_t gfExprNodeSize(const ExprNode* node);

// The native bytes of a node of `type` with `count` trailing elements.
uint32_t exprNativeSize(uint16_t type, uint16_t count);

// The native bytes of `node`, with the trailing elements its count gives.
uint32_t exprNodeNativeSize(const ExprNode* node);

extern const RecordLayout DistinctListLayout;
extern const RecordLayout SortKeyListLayout;

