// Reading and writing the product's settings: the product INI, and the
// shared INI that its [zt] sharedIni key may name, through the profile
// functions.
#pragma once

#include "platform/win_types.h"

// GetPrivateProfileInt on the product INI.
int shIniGetInt(const char* section, const char* key, int defaultValue);

// GetPrivateProfileString on the product INI; returns the length copied.
int shIniGetString(const char* section, const char* key, const char* defaultValue, char* buffer, int size);

// WritePrivateProfileString on the product INI located for writing. Returns
// the write's answer.
BOOL shIniWriteString(const char* section, const char* key, const char* value);

// TRUE when sharedIni is set and names a file that exists.
BOOL shSharedIniExists();

// GetPrivateProfileInt on the shared INI when sharedIni is set, else
// `defaultValue`.
int shSharedIniGetInt(const char* section, const char* key, int defaultValue);

// GetPrivateProfileString on the shared INI when sharedIni is set; else the
// default copied (at most `size` - 1 characters), or an empty text without
// one. Returns the length copied.
int shSharedIniGetString(const char* section, const char* key, const char* defaultValue, char* buffer, int size);

// WritePrivateProfileString into the shared INI when sharedIni is set, else
// FALSE.
BOOL shSharedIniWriteString(const char* section, const char* key, const char* value);
