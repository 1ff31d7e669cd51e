// The chosen settings directory.
#include "platform/kernel/settings_directory.h"

#include <cstdlib>

namespace {

std::string defaultDirectory() {
  const char* fromEnvironment = std::getenv("GRIDFORM_SETTINGS");
  return fromEnvironment && *fromEnvironment ? fromEnvironment : ".";
}

std::string& chosenDirectory() {
  // Runs once, on first use; a later change to the environment is picked up only when
  // setSettingsDirectory gets an empty path.
  static std::string directory = defaultDirectory();
  return directory;
}

}  // namespace

const std::string& settingsDirectory() { return chosenDirectory(); }

void setSettingsDirectory(const std::string& path) {
  std::string directory = path.empty() ? defaultDirectory() : path;
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  // Assigns into the string settingsDirectory returns by reference, so references already held see
  // the new directory.
  chosenDirectory() = directory;
}

std::string settingsPath(const std::string& name) { return settingsDirectory() + "/" + name; }
