// USER's atom table: class names and registered clipboard formats draw
// their numbers (0xC000 and up) from it; equal names, case-blind, share one.
#pragma once

#include <string>

#include "platform/win_types.h"

// The atom of `name`, added on first use; 0 for an empty name or a full table.
ATOM userAtom(const std::string& name);

// The name of an atom as it was first given; empty for an unknown one.
std::string userAtomName(ATOM atom);
