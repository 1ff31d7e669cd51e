// What the report property setters share: the reports a setting goes to
// (the one the statements address, the crosstab report, or both), the value
// readers of the two families, the replacement of a report's texts, and the
// work some properties do at once (relayout from the first row, the reset of
// the scroll positions, the device caches).
#pragma once

#include <cstdint>
#include <functional>

struct CompiledExpr;
struct ModifyContext;
struct ReportObject;

// The report a setting marked "on the crosstab report" goes to: the crosstab
// report while the statements address its source report (the crosstab
// carry-over is then set), else the addressed report.
ReportObject* modCrosstabTarget(ModifyContext* context);

// Applies a mirrored setting: to the addressed report and, while it is a
// crosstab's source report, to the crosstab report too (carry-over set).
void modMirrored(ModifyContext* context, const std::function<void(ReportObject*)>& set);

// The next string literal's text, or null when the next token is not one
// (it stays in the text). The text lives under the call's mark.
const char* modReadString(ModifyContext* context);

// Replaces `*field` of `report` with a copy of `text` in the report's heap
// (null for an empty text), freeing the old text.
void modReplaceText(ReportObject* report, char** field, const char* text);

// An integer within [low, high]. First family: 1 with the value, 0 when it
// does not parse or lies outside. Second family (`lenient`): also 0 when it
// lies outside or does not parse, but then the statement still succeeds,
// which the caller reads from `*failed` (0).
int modReadInteger(ModifyContext* context, int32_t low, int32_t high, bool lenient, int32_t* value, int* failed);

// A yes/no word: 1 with the flag, else 0 (the statement fails).
int modReadBoolean(ModifyContext* context, bool* flag);

// A value of root type `type` replacing `*slot`: 1 when stored, 0 when the
// value does not parse (nothing changed).
int modReplaceValue(ModifyContext* context, CompiledExpr** slot, uint16_t type);

// Sets or clears `bits` of `*flags`.
void modSetBits(uint32_t* flags, uint32_t bits, bool on);

// The report laid out again from its first row (the crosstab report when
// the statements address its source): scroll position and current row 0,
// layout, visible rows and scroll bars, the current cell on row 0, the
// window repainted.
void modRelayoutFromTop(ModifyContext* context);

// The page layout's vertical positions and the horizontal origin set to 0.
void modResetPositions(ReportObject* report);

// The device-dependent caches dropped: the cached GDI objects and every
// object's cached fonts, brushes and pens.
void modResetDeviceCaches(ReportObject* report);

// Repaints the report's window, erasing or not.
void modInvalidate(const ReportObject* report, bool erase);
