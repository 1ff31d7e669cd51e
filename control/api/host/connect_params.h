// The control's eight connection texts through the window-handle API, in
// the order the table keeps them: the database system (1), the driver's
// texts 2 to 4, then the log-on texts 5 to 7 (6 the log-on name, 7 the
// password) and the driver's connection string (8). Every function refuses
// (-5) unless the report retrieves through an SQL select or a procedure,
// and for a window that is no control.
//
// The password is write-only: its getter and length refuse, so that no
// caller holding the window can read it back. The texts live in the
// report's pool and reach only the database driver; they are left out of
// pool dumps, saved report files and Describe answers.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Parameter `number` (1 to 8) into `buffer`, cut to `length` bytes with its
// NUL (empty when none). 0; -5 for a null buffer, a length below 1, a
// number out of range or the password.
int32_t gfApiGetConnectParam(HWND window, int16_t number, char* buffer, int32_t length);

// The length of parameter `number`, 0 when none; -5 as above.
int32_t gfApiGetConnectParamLength(HWND window, int16_t number);

// Replaces parameter `number` with a copy of `text` in the report's pool.
// 0; -5 for a null text or a number out of range.
int32_t gfApiSetConnectParam(HWND window, int16_t number, const char* text);

int32_t gfApiGetConnectParam1(HWND window, char* buffer, int32_t length);
int32_t gfApiGetConnectParam2(HWND window, char* buffer, int32_t length);
int32_t gfApiGetConnectParam3(HWND window, char* buffer, int32_t length);
int32_t gfApiGetConnectParam4(HWND window, char* buffer, int32_t length);
int32_t gfApiGetConnectParam5(HWND window, char* buffer, int32_t length);
int32_t gfApiGetConnectParam6(HWND window, char* buffer, int32_t length);
int32_t gfApiGetConnectParam7(HWND window, char* buffer, int32_t length);
int32_t gfApiGetConnectParam8(HWND window, char* buffer, int32_t length);

int32_t gfApiGetConnectParam1Length(HWND window);
int32_t gfApiGetConnectParam2Length(HWND window);
int32_t gfApiGetConnectParam3Length(HWND window);
int32_t gfApiGetConnectParam4Length(HWND window);
int32_t gfApiGetConnectParam5Length(HWND window);
int32_t gfApiGetConnectParam6Length(HWND window);
int32_t gfApiGetConnectParam7Length(HWND window);
int32_t gfApiGetConnectParam8Length(HWND window);

int32_t gfApiSetConnectParam1(HWND window, const char* text);
int32_t gfApiSetConnectParam2(HWND window, const char* text);
int32_t gfApiSetConnectParam3(HWND window, const char* text);
int32_t gfApiSetConnectParam4(HWND window, const char* text);
int32_t gfApiSetConnectParam5(HWND window, const char* text);
int32_t gfApiSetConnectParam6(HWND window, const char* text);
int32_t gfApiSetConnectParam7(HWND window, const char* text);
int32_t gfApiSetConnectParam8(HWND window, const char* text);
