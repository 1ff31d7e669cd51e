// The source writer's column objects: the attributes of a column statement
// and the edit style it shows its column with.
#pragma once

#include <cstdint>

struct ColumnObject;
struct DescribeContext;

// Writes the attributes of a column statement, between its "column(" and
// ")", for a column object whose table column is written as number `number`.
void srcWriteColumnObject(DescribeContext* context, const ColumnObject* column, int16_t number);
