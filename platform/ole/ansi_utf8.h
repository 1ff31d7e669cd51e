// Element names cross from the engine's Windows-1252 texts to the Unicode
// names a compound file stores, here as UTF-8 (the form the format library
// speaks), and back.
#pragma once

#include <string>

// The UTF-8 form of a Windows-1252 text. The five codes the code page leaves
// unassigned map to the control characters of the same value.
std::string ansiToUtf8(const std::string& ansi);

// The Windows-1252 form of a UTF-8 text; characters the code page lacks, and
// malformed sequences, become '?'.
std::string utf8ToAnsi(const std::string& utf8);
