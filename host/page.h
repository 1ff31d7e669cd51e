// The page the host shows: a small HTML-like file whose one <embed> tag
// gives the plug-in's MIME type (type), its own data stream (src), its size
// (width, height) and its parameters. Every attribute of the tag, in the
// order written, is passed to the instance as a parameter, as a browser
// passes them; text outside the tag is ignored. Values are quoted with " or
// ', or written bare up to a blank:
//
//   <embed type="application/x-zanthor" src="sales.gfd" width=400 height=300
//          LIBRARY="sales.pbl" COMMANDPARM="-debug">
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct Page {
  std::string type;
  std::string src;  // empty: the embed has no stream of its own
  int width = 0;
  int height = 0;
  std::vector<std::pair<std::string, std::string>> attributes;
};

// The page in `text`; nothing when it holds no <embed> tag or a size that is
// not a number.
std::optional<Page> parsePage(const std::string& text);
