// The report control's window classes and the library-wide values of the
// control: the module instance every window, cursor and menu of the control
// is made with, the shared brush, and the context menus as resources.
#pragma once

#include "platform/win_types.h"

constexpr char kControlClass[] = "ztgfg60";

// Menu resources of the context menu: 30 for processing styles 3 and 6,
// 28 for the others; both hold these two commands.
constexpr WORD GF_MENU_CONTEXT = 28;
constexpr WORD GF_MENU_CONTEXT_GRAPH = 30;
constexpr UINT GF_CMD_SAVE_ROWS_AS = 20;
constexpr UINT GF_CMD_PRINT = 21;

// The library's start-up step of the control: registers the classes, keeps
// `instance`, makes the context menus known to LoadMenu and lets the runtime
// cache its metrics and check-box pictures. Returns 1.
int gfCtlLibInit(HINSTANCE instance);

// Unregisters the classes with the kept instance, then deletes the shared
// brush if one was made and forgets it. Returns the last unregistration's
// result.
BOOL gfCtlLibExit();

// Registers the control class, the drop-down list classes (ztgflbg60 and
// ztgflb60) and the static classes (ztgfstg60 and ztgfst60) for `instance`;
// results of RegisterClass are not checked. Returns 1.
int gfRegisterClasses(HINSTANCE instance);

// Unregisters what gfRegisterClasses registered; the last result.
BOOL gfUnregisterClasses(HINSTANCE instance);

// The instance kept by gfCtlLibInit (0 before).
HINSTANCE gfCtlInstance();

// The one brush shared by all controls (0 while none), set by whoever makes
// it; gfCtlDeleteSharedBrush deletes it and forgets it.
HBRUSH gfCtlSharedBrush();
void gfCtlSetSharedBrush(HBRUSH brush);
void gfCtlDeleteSharedBrush();
