// The head every expression tree node begins with, and the node types of the
// aggregates whose computed values need more than a plain free.
#pragma once

#include <cstdint>

// A node of an expression tree; its operands follow the type and depend on it.
struct ExprNode {
  uint16_t type;
};

constexpr uint16_t NODE_CUMSUM = 59;
// FIRST, LAST, MAX, MIN, LARGE and SMALL with a string result.
constexpr uint16_t NODE_FIRST_STRING = 72;
constexpr uint16_t NODE_LAST_STRING = 76;
constexpr uint16_t NODE_MAX_STRING = 84;
constexpr uint16_t NODE_MIN_STRING = 88;
constexpr uint16_t NODE_LARGE_STRING = 210;
constexpr uint16_t NODE_SMALL_STRING = 214;
