// The browser the host plays: it loads a plug-in library through the
// platform's module loader, binds it with the three entry points, opens one
// instance for the page's embed, serves the streams the page and the
// instance ask for from the page's directory (nothing outside it), gives the
// instance a window, answers its boxes and menus as the script says, and
// writes what the window shows as PNG. While a page is open the working
// folder is the page's, so that the plain names its content gives (the
// pictures a report names) are found beside the page. Everything it does,
// and every status text the plug-in shows, is written to a log, one line a
// step.
#pragma once

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "host/page.h"
#include "host/script.h"
#include "platform/plugin/npapi.h"
#include "plugin/library_variant.h"
#include "platform/responder.h"

// Answers the plug-in's modal boxes and pop-up menus from queues the script
// fills, and writes each box to the log.
class HostResponder : public Responder {
 public:
  explicit HostResponder(std::ostream& log) : log_(log) {}
  int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) override;
  UINT popupMenu(HWND owner, HMENU menu, POINT screenPoint) override;
  // Closes the dialog with the next queued answer: a file name typed into
  // its file name field followed by OK, or a button alone. Without one the
  // dialog is left to cancel itself.
  void dialog(HWND dialog) override;

  // How the script answers a dialog: `file` (a full path) into the file
  // name field when not empty, then `button`.
  struct DialogAnswer {
    int button;
    std::string file;
  };

  std::deque<int> answers;
  std::deque<UINT> menuCommands;
  std::deque<DialogAnswer> dialogAnswers;

 private:
  std::ostream& log_;
};

class Browser {
 public:
  explicit Browser(std::ostream& log);
  ~Browser();
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;

  // Loads the plug-in library at `path` (its directory becomes the only one
  // libraries may load from) and binds it. False, logged, when it does not
  // load or an entry point is missing or refuses.
  bool loadPlugin(const std::string& path);

  // Opens the instance for the page in `pageFile`; its directory is the
  // origin every URL is served from and the working folder until close().
  // The embed's own stream is requested.
  bool openPage(const std::string& pageFile);

  // Runs one script command; false, logged, when it cannot be done. A PNG
  // file name is taken from the folder the browser was made in.
  bool run(const ScriptCommand& command);

  // Destroys the instance, unbinds and unloads the library, and goes back
  // to the working folder the browser was made in.
  void close();

  // NPN_Status: the text the plug-in shows in the browser's status line,
  // written to the log.
  void status(const char* message);

  // Browser memory the plug-in took and has not given back.
  static int liveBlocks();

  // The browser's window for the instance, in which the plug-in shows its
  // content; 0 before a page is open.
  HWND pluginWindow() const { return pluginWindow_; }

  // NPN_GetURL and NPN_GetURLNotify as the instance calls them: a URL under
  // the page's directory is queued as a stream (and notified once
  // delivered); one with a target is logged and not followed.
  NPError getURL(const char* url, const char* target, bool notify = false, void* notifyData = nullptr);

  // NPN_PostURL and NPN_PostURLNotify: the body is logged; the answer is the
  // file of that name under the page's directory, queued as GetURL queues
  // it, and none when there is no such file. A post of a local file, or to
  // a URL outside the page's directory, is refused.
  NPError postURL(const char* url, const char* target, uint32_t length, const char* buffer, NPBool file,
                  bool notify, void* notifyData);

 private:
  struct PendingStream {
    std::string url;
    std::string type;
    std::string file;
    bool notify = false;
    void* notifyData = nullptr;
  };

  // The file under the page's directory a relative URL names; logged errors.
  NPError localFile(const std::string& name, std::string* file) const;
  // The version block and ordinals a plug-in library describes itself with.
  void logDescription(const NpLibraryDescription& description);

  bool deliver(const PendingStream& stream);
  bool setWindow(bool present, int width, int height);
  POINT screenPoint(const ScriptCommand& command) const;
  // The script's dialog answer; false, logged, for a file outside the
  // page's directory or an unknown button.
  bool queueDialogAnswer(const ScriptCommand& command);
  // Logs what the plug-in's content shows as its current cell and where
  // the keyboard focus is.
  void logState();

  std::ostream& log_;
  HostResponder responder_;
  Responder* previousResponder_;
  HINSTANCE library_ = 0;
  NPPluginFuncs plugin_{};
  NPNetscapeFuncs browser_{};
  NPP_t instance_{};
  bool instanceOpen_ = false;
  Page page_;
  std::string origin_;
  std::string startFolder_;  // the working folder when the browser was made
  bool inPageFolder_ = false;
  std::deque<PendingStream> pending_;
  HWND frame_ = 0;
  HWND pluginWindow_ = 0;
};
