// The settings directory: where WIN.INI, the product's INI files and the
// registry file live. Tests and hosts choose it; until they do it is
// $GRIDFORM_SETTINGS, else the current directory.
#pragma once

#include <string>

// The directory, without a trailing slash.
const std::string& settingsDirectory();

// Chooses the directory (created by the caller). An empty path restores the
// default.
void setSettingsDirectory(const std::string& path);

// `name` inside the settings directory.
std::string settingsPath(const std::string& name);
