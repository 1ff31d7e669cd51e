// gfhost: the browser stand-in on the command line.
//
//   gfhost PLUGIN.so PAGE [SCRIPT]
//
// Loads the plug-in library, opens the page's embed as one instance, runs the
// script (page.h and script.h give both formats; without a script the window
// is given and every stream delivered), then destroys the instance and
// unloads the library. The log goes to standard output. Exit status 0 when
// everything ran and the plug-in gave back all browser memory, 1 otherwise,
// 2 for wrong arguments.
#include <fstream>
#include <iostream>
#include <sstream>

#include "host/browser.h"

namespace {

std::optional<std::vector<ScriptCommand>> readScript(const char* path) {
  if (!path) return parseScript("window\ndeliver all\n");
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  int badLine = 0;
  auto commands = parseScript(text.str(), &badLine);
  if (!commands) std::cerr << path << ":" << badLine << ": unknown command\n";
  return commands;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: gfhost PLUGIN.so PAGE [SCRIPT]\n";
    return 2;
  }
  auto commands = readScript(argc == 4 ? argv[3] : nullptr);
  if (!commands) return 2;
  bool ok = true;
  {
    Browser browser(std::cout);
    ok = browser.loadPlugin(argv[1]) && browser.openPage(argv[2]);
    for (const ScriptCommand& command : ok ? *commands : std::vector<ScriptCommand>{}) ok = browser.run(command) && ok;
    browser.close();
  }
  if (Browser::liveBlocks() != 0) {
    std::cout << "browser memory not given back: " << Browser::liveBlocks() << " blocks\n";
    ok = false;
  }
  return ok ? 0 : 1;
}
