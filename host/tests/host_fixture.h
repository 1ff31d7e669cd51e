// The host's tests: the real plug-in libraries loaded into the browser
// stand-in, a page written into a site directory of the test's own, and the
// notes of the run-time stand-in read back, with the application it plays
// given as a script.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/browser.h"
#include "platform/kernel/tests/temporary_directory.h"

inline const std::string kPluginDirectory = GF_PLUGIN_DIRECTORY;
inline const std::string kPlugin = kPluginDirectory + "/gfplug60.so";

inline std::string commandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
  }
  return output;
}

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("GF_ZTVM60W_LOG", site_.file("ztvm60w.log").c_str(), 1); }
  void TearDown() override {
    unsetenv("GF_ZTVM60W_LOG");
    unsetenv("GF_ZTVM60W_SCRIPT");
  }

  // Runs `script` on the page `embed` with the plug-in at `plugin`; the log.
  std::string runPage(const std::string& embed, const std::string& script, const std::string& plugin = kPlugin) {
    site_.write("page.html", "<html><body>\n" + embed + "\n</body></html>\n");
    std::ostringstream log;
    {
      Browser browser(log);
      EXPECT_TRUE(browser.loadPlugin(plugin)) << log.str();
      EXPECT_TRUE(browser.openPage(site_.file("page.html"))) << log.str();
      std::vector<ScriptCommand> commands = parseScript(script).value();
      for (const ScriptCommand& command : commands) browser.run(command);
      browser.close();
    }
    EXPECT_EQ(Browser::liveBlocks(), 0);
    return log.str();
  }
  // The application the run-time stand-in plays once started.
  void playApplication(const std::string& requests) {
    site_.write("application.script", requests);
    setenv("GF_ZTVM60W_SCRIPT", site_.file("application.script").c_str(), 1);
  }
  std::string runtimeLog() const { return site_.read("ztvm60w.log"); }
  bool noted(const std::string& line) const { return ("\n" + runtimeLog()).find("\n" + line + "\n") != std::string::npos; }
  int notedCount(const std::string& prefix) const {
    std::istringstream lines(runtimeLog());
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
  }
  std::string local(const std::string& name) const {
    return std::filesystem::canonical(site_.file(name)).string();
  }

  TemporaryDirectory site_;
};
