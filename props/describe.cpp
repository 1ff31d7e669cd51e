// Describe is not part of the engine yet: no request has an answer.
#include "props/describe.h"

char* gfDescribe(HWND, const char*) { return nullptr; }
