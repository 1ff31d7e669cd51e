// The expression editor: a modal dialog in which the user types an
// expression, inserts column names, function templates and operators from
// lists and buttons, and checks the expression before accepting it; and the
// check that an expression is a valid filter.
#pragma once

#include <cstdint>

#include "platform/user/dialogs/dialog.h"
#include "platform/win_types.h"

struct ExprSymbolTable;
struct ReportObject;
struct TableRecord;

// The dialog's template in the module that supplies the dialog resources.
inline const LPCSTR GF_EXPR_DIALOG_TEMPLATE = MAKEINTRESOURCE(18);

// Control ids of the template.
constexpr int GF_EXPR_EDIT = 110;
constexpr int GF_EXPR_VERIFY = 111;
constexpr int GF_EXPR_COLUMNS = 112;
constexpr int GF_EXPR_FUNCTIONS = 113;
constexpr int GF_EXPR_PLUS = 114;  // to 119: " + ", " - ", " ( ", " * ", " / ", " ) "
constexpr int GF_EXPR_CLOSE_PAREN = 119;
constexpr int GF_EXPR_HELP = 122;

// The property of the dialog that holds its state.
constexpr const char* GF_EXPR_DIALOG_PROPERTY = "CMPDILOG";

// The dialog's state, from the control's pool, handed to the dialog
// procedure as its creation parameter.
struct ExprDialogState {
  ReportObject* report;
  TableRecord* table;
  const char* title;  // null: the template's caption
  char* text;         // the caller's text on entry, the accepted text on exit
};

// GFEXPRDIALOG's answers.
constexpr int GF_EXPR_DIALOG_ACCEPTED = 0;
constexpr int GF_EXPR_DIALOG_NOT_CONTROL = -5;
constexpr int GF_EXPR_DIALOG_CANCELLED = -9;

// Runs the dialog for the control of `control` over `parent`. 0 when the
// user accepted an expression (*text then points to it, a string in the
// control's pool), -9 when the dialog was cancelled or could not be made,
// -5 when the window is not a live control or `text` is null.
extern "C" int GFEXPRDIALOG(HWND control, HWND parent, int16_t unused1, int16_t unused2, char** text);

// Runs the dialog: 1 accepted (*text replaced), 0 cancelled, -1 when it
// could not be made; 0 at once when the control never shows message boxes.
int gfExprDialog(ReportObject* report, HWND parent, const char* title, char** text);

// The dialog procedure.
extern "C" BOOL GFMODIFYEXPRDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Fills `list` with the function templates, "%s" replaced by the range
// word: "group n" for a range of 1 and above, "page" for -2, "crosstab" for
// -3, "all" for any other.
void gfExprFillFunctionList(HWND list, int range);

// The templates, in alphabetical order, with "%s" for the range word.
struct ExprFunctionTemplate {
  const char* text;
  int16_t function;  // number in the function table
};
extern const ExprFunctionTemplate gfExprFunctionTemplates[];
extern const int gfExprFunctionTemplateCount;

// The placeholder of an inserted text that the user types over: from a '#'
// to the first blank after it (else the first comma, else the first ')');
// without a '#', the text between the first '(' and the first ')'. False
// when there is none or it is empty.
bool gfExprPlaceholder(const char* inserted, int* start, int* end);

// 1 when the symbol table's text is a boolean expression without aggregates;
// else 0 with the reason in the symbol table's message buffer.
int gfInfoVerifyFilter(ExprSymbolTable* symbols);
