// The browser: the plug-in library, the browser's services, the instance,
// its streams and window, and the script's commands.
#include "host/browser.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "control/window/control_messages.h"
#include "platform/commdlg/commdlg.h"
#include "platform/kernel/module_table.h"
#include "platform/policy/untrusted_content.h"
#include "platform/user/input/scripted_input.h"
#include "platform/user/paint/window_picture.h"
#include "platform/user/user.h"

namespace {

constexpr const char* kFrameClass = "GfHostPage";
constexpr const char* kPluginClass = "GfHostPlugin";
// Type given to streams queued by getURL and postURL. openPage replaces it with the page's type on
// the embed's own stream.
constexpr const char* kOtherStreamType = "application/octet-stream";
// Largest piece deliver hands to the plug-in in one write call, in bytes.
constexpr int32_t kWriteChunk = 4096;

// Counts blocks, not bytes. It belongs to the process rather than to one Browser, so it can still
// be read after the browser is gone, as gfhost does to find memory the plug-in kept.
int gLiveBlocks = 0;

// The way from a C callback back to the object: the Browser constructor stores itself in the ndata
// of its NPP_t. A null instance gives null, which the callers turn into an error code or ignore.
Browser* browserOf(NPP instance) { return instance ? static_cast<Browser*>(instance->ndata) : nullptr; }

NPError browserGetURL(NPP instance, const char* url, const char* target) {
  Browser* browser = browserOf(instance);
  return browser ? browser->getURL(url, target) : NPERR_INVALID_INSTANCE_ERROR;
}

NPError browserGetURLNotify(NPP instance, const char* url, const char* target, void* notifyData) {
  Browser* browser = browserOf(instance);
  return browser ? browser->getURL(url, target, true, notifyData) : NPERR_INVALID_INSTANCE_ERROR;
}

// The plain and the notifying post share Browser::postURL. This one passes notify as false, so no
// urlnotify call follows the answer.
NPError browserPostURL(NPP instance, const char* url, const char* target, uint32_t length, const char* buffer,
                       NPBool file) {
  Browser* browser = browserOf(instance);
  return browser ? browser->postURL(url, target, length, buffer, file, false, nullptr) : NPERR_INVALID_INSTANCE_ERROR;
}
NPError browserPostURLNotify(NPP instance, const char* url, const char* target, uint32_t length, const char* buffer,
                             NPBool file, void* notifyData) {
  Browser* browser = browserOf(instance);
  return browser ? browser->postURL(url, target, length, buffer, file, true, notifyData)
                 : NPERR_INVALID_INSTANCE_ERROR;
}
// The byte-range and plug-in-made stream entries are filled in but refuse, so a plug-in that calls
// them gets an error back instead of jumping through a null pointer.
NPError browserRequestRead(NPStream*, NPByteRange*) { return NPERR_STREAM_NOT_SEEKABLE; }
NPError browserNewStream(NPP, NPMIMEType, const char*, NPStream**) { return NPERR_GENERIC_ERROR; }
int32_t browserWrite(NPP, NPStream*, int32_t, void*) { return -1; }
NPError browserDestroyStream(NPP, NPStream*, NPReason) { return NPERR_GENERIC_ERROR; }
void browserStatus(NPP instance, const char* message) {
  if (Browser* browser = browserOf(instance)) browser->status(message);
}
const char* browserUserAgent(NPP) { return "gfhost/1.0"; }
void* browserMemAlloc(uint32_t size) {
  // A request for 0 bytes still allocates 1, because malloc(0) may return null and the plug-in
  // would take that for running out of memory. Only successful allocations are counted.
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory) ++gLiveBlocks;
  return memory;
}
void browserMemFree(void* memory) {
  // Null returns before the count is lowered, so freeing nothing does not unbalance gLiveBlocks.
  if (!memory) return;
  --gLiveBlocks;
  std::free(memory);
}
uint32_t browserMemFlush(uint32_t) { return 0; }
void browserReloadPlugins(NPBool) {}
void* browserJavaEnv() { return nullptr; }
void* browserJavaPeer(NPP) { return nullptr; }

// Box texts on one log line.
std::string oneLine(const std::string& text) {
  std::string line;
  for (char c : text) line += c == '\n' ? std::string("\\n") : std::string(1, c);
  return line;
}

// Words the script's answer command accepts. run looks a word up here before queueing it, so an
// unknown one makes the command fail and queues nothing.
const std::map<std::string, int> kButtons = {{"OK", IDOK},       {"CANCEL", IDCANCEL}, {"YES", IDYES},
                                             {"NO", IDNO},       {"RETRY", IDRETRY},   {"ABORT", IDABORT},
                                             {"IGNORE", IDIGNORE}};

const std::map<std::string, int> kKeys = {
    {"RETURN", VK_RETURN}, {"TAB", VK_TAB},   {"ESCAPE", VK_ESCAPE}, {"BACK", VK_BACK},     {"DELETE", VK_DELETE},
    {"INSERT", VK_INSERT}, {"HOME", VK_HOME}, {"END", VK_END},       {"PRIOR", VK_PRIOR},   {"NEXT", VK_NEXT},
    {"LEFT", VK_LEFT},     {"RIGHT", VK_RIGHT}, {"UP", VK_UP},       {"DOWN", VK_DOWN},     {"SPACE", VK_SPACE}};

constexpr int kFunctionKeys = 12;

// The virtual key a script names: a key name, a function key F1 to F12, or
// one letter or digit.
int virtualKey(const std::string& name) {
  // Named keys come first, then function keys, then single characters. Anything else gives 0,
  // which run treats as no such key.
  auto found = kKeys.find(name);
  if (found != kKeys.end()) return found->second;
  // Two characters are required so that a lone "F" falls through to the letter case below. "F5"
  // gives VK_F1 + 4, while "F13" and "F1x" give 0.
  if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))) {
    const int number = std::atoi(name.c_str() + 1);
    const bool digitsOnly = name.find_first_not_of("0123456789", 1) == std::string::npos;
    return digitsOnly && number >= 1 && number <= kFunctionKeys ? VK_F1 + number - 1 : 0;
  }
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    // Virtual key codes of letters are their upper-case ASCII codes, so "a" and "A" name the same
    // key. Shift is asked for separately, with the "shift+" prefix in run.
    return std::toupper(static_cast<unsigned char>(name[0]));
  }
  return 0;
}

// Both classes use DefWindowProc, so the host's windows do nothing of their own; one WNDCLASS is
// reused with only the name changed. The destructor unregisters both with the same instance of 0.
void registerWindowClasses() {
  WNDCLASS wndClass{};
  wndClass.lpfnWndProc = DefWindowProc;
  wndClass.hCursor = LoadCursor(0, IDC_ARROW);
  // Win32 accepts a system colour index plus one in place of a brush handle, so there is no brush
  // to create or delete.
  wndClass.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wndClass.lpszClassName = kFrameClass;
  RegisterClass(&wndClass);
  wndClass.lpszClassName = kPluginClass;
  RegisterClass(&wndClass);
}

// A posted body on one log line: CR and LF as \\r and \\n, other control
// bytes as \\xHH.
std::string escapedBody(const std::string& body) {
  std::string text;
  // The bytes are read as unsigned so that those from 0x80 up do not turn negative and pass the
  // test for control bytes below; they go to the log unchanged.
  for (unsigned char c : body) {
    if (c == '\r') {
      text += "\\r";
    } else if (c == '\n') {
      text += "\\n";
    } else if (c < 0x20 || c == 0x7F) {
      char code[8];
      // Writes four characters and the terminator, so a tab becomes \x09 and fits the eight-byte
      // buffer.
      std::snprintf(code, sizeof code, "\\x%02X", c);
      text += code;
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}

// Judges only the form of the name: "sub/a.txt" passes, while an empty name, one with a colon (a
// scheme or drive letter) or one with a leading slash or backslash does not. A name with ".."
// passes too, so each caller also asks untrustedFileAllowed about the joined path.
bool isRelativeUrl(const std::string& url) {
  return !url.empty() && url.find(':') == std::string::npos && url[0] != '/' && url[0] != '\\';
}

}  // namespace

int HostResponder::messageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) {
  // With no queued answer the box gets the default button its style names, so a script need only
  // queue answers where another button matters. Each box uses up one answer.
  int answer = messageBoxDefaultButton(style);
  if (!answers.empty()) {
    answer = answers.front();
    answers.pop_front();
  }
  // The base set by std::hex stays on the stream, so std::dec must follow or the answer and later
  // numbers in the log would come out in hexadecimal.
  log_ << "box owner=" << owner << " style=0x" << std::hex << style << std::dec << " caption=\"" << caption
       << "\" text=\"" << oneLine(text) << "\" answer=" << answer << "\n";
  return answer;
}

UINT HostResponder::popupMenu(HWND, HMENU, POINT) {
  // 0 stands for a menu closed without a choice, which is the result when the script queued no
  // command.
  UINT command = 0;
  if (!menuCommands.empty()) {
    command = menuCommands.front();
    menuCommands.pop_front();
  }
  log_ << "menu chose " << command << "\n";
  return command;
}

void HostResponder::dialog(HWND dialog) {
  char title[128] = "";
  GetWindowText(dialog, title, sizeof title);
  if (dialogAnswers.empty()) {
    log_ << "dialog \"" << title << "\" not answered\n";
    return;
  }
  // Copied, not referenced, because pop_front destroys the queue's element while the answer is
  // still needed below.
  const DialogAnswer answer = dialogAnswers.front();
  dialogAnswers.pop_front();
  // The name must be in the field before the button is pressed, since the press is what makes the
  // dialog read it. edt1 is the common dialogs' control ID for the file name field.
  if (!answer.file.empty()) userTypeInto(GetDlgItem(dialog, edt1), answer.file);
  log_ << "dialog \"" << title << "\" answered " << (answer.button == IDOK ? "OK" : "CANCEL")
       << (answer.file.empty() ? "" : " with a file name") << "\n";
  userPressButton(dialog, answer.button);
}

Browser::Browser(std::ostream& log)
    : log_(log),
      responder_(log),
      previousResponder_(setResponder(&responder_)),
      startFolder_(std::filesystem::current_path().string()) {
  registerWindowClasses();
  // The size tells the plug-in how much of the function table is there, by the NPAPI convention.
  // Every callback must be set before loadPlugin passes the table to NP_Initialize.
  browser_.size = sizeof browser_;
  browser_.version = 9;
  browser_.geturl = browserGetURL;
  browser_.posturl = browserPostURL;
  browser_.requestread = browserRequestRead;
  browser_.newstream = browserNewStream;
  browser_.write = browserWrite;
  browser_.destroystream = browserDestroyStream;
  browser_.status = browserStatus;
  browser_.uagent = browserUserAgent;
  browser_.memalloc = browserMemAlloc;
  browser_.memfree = browserMemFree;
  browser_.memflush = browserMemFlush;
  browser_.reloadplugins = browserReloadPlugins;
  browser_.getJavaEnv = browserJavaEnv;
  browser_.getJavaPeer = browserJavaPeer;
  browser_.geturlnotify = browserGetURLNotify;
  browser_.posturlnotify = browserPostURLNotify;
  // browserOf depends on this link. It has to be in place before NPP_New, since the plug-in may
  // already call the browser from there.
  instance_.ndata = this;
}

Browser::~Browser() {
  // The order matters: the instance goes while its window still exists, destroying the frame takes
  // the child plug-in window with it, and a class can be unregistered only once its windows are
  // gone. The earlier responder returns last, so boxes raised during the teardown still reach
  // responder_, and no pointer to it remains afterwards.
  close();
  if (frame_) DestroyWindow(frame_);
  UnregisterClass(kFrameClass, 0);
  UnregisterClass(kPluginClass, 0);
  setResponder(previousResponder_);
}

int Browser::liveBlocks() { return gLiveBlocks; }

void Browser::logDescription(const NpLibraryDescription& description) {
  log_ << "library " << description.moduleName << " MIMEType \"" << description.mimeType << "\" FileExtents \""
       << description.fileExtents << "\" FileOpenName \"" << description.fileOpenName << "\" exports";
  for (std::size_t i = 0; i < description.exportCount; ++i) {
    log_ << " " << description.exports[i].name << "@" << description.exports[i].ordinal;
  }
  log_ << "\n";
}

bool Browser::loadPlugin(const std::string& path) {
  std::error_code error;
  // canonical fails for a path that does not exist, so a missing library is reported here, before
  // any load policy is changed.
  std::filesystem::path file = std::filesystem::canonical(path, error);
  if (error) {
    log_ << "no plug-in library " << path << "\n";
    return false;
  }
  // The allowed directory and the check are set before LoadLibrary, so that they already apply to
  // this load.
  untrustedSetPluginDirectory(file.parent_path().string());
  setLibraryLoadCheck(untrustedLibraryAllowed);
  library_ = LoadLibrary(file.string().c_str());
  // LoadLibrary here follows the old Windows convention that values below 32 are error codes, not
  // handles. library_ is reset to 0 so that close() does not try to free one.
  if (library_ < 32) {
    log_ << "LoadLibrary " << path << " -> " << library_ << "\n";
    library_ = 0;
    return false;
  }
  auto getEntryPoints = reinterpret_cast<NP_GetEntryPointsFunc>(
      reinterpret_cast<void*>(GetProcAddress(library_, NP_GETENTRYPOINTS_NAME)));
  auto initialize =
      reinterpret_cast<NP_InitializeFunc>(reinterpret_cast<void*>(GetProcAddress(library_, NP_INITIALIZE_NAME)));
  if (!getEntryPoints || !initialize || !GetProcAddress(library_, NP_SHUTDOWN_NAME)) {
    log_ << "the library lacks a plug-in entry point\n";
    return false;
  }
  // This export is optional: a library without it loads just the same, only without the
  // description line in the log.
  if (auto describe = reinterpret_cast<const NpLibraryDescription* (*)()>(
          reinterpret_cast<void*>(GetProcAddress(library_, "npLibraryDescription")))) {
    logDescription(*describe());
  }
  plugin_.size = sizeof plugin_;
  // Both calls are made even if the first refuses, so the log shows both results. Success also
  // needs newp to be filled in, because openPage calls it without a further test.
  NPError entries = getEntryPoints(&plugin_);
  NPError bound = initialize(&browser_);
  log_ << "NP_GETENTRYPOINTS -> " << entries << ", NP_INITIALIZE -> " << bound << "\n";
  return entries == NPERR_NO_ERROR && bound == NPERR_NO_ERROR && plugin_.newp;
}

bool Browser::openPage(const std::string& pageFile) {
  std::ifstream in(pageFile);
  std::stringstream text;
  text << in.rdbuf();
  // A file that cannot be read and a page without an embed end the same way, with no page.
  std::optional<Page> page = in ? parsePage(text.str()) : std::nullopt;
  if (!page) {
    log_ << "no embed in " << pageFile << "\n";
    return false;
  }
  page_ = *page;
  std::error_code error;
  // The path is made absolute first, because a bare name such as "page.html" has an empty parent
  // path. All URLs are later joined to this origin.
  origin_ = std::filesystem::canonical(std::filesystem::absolute(pageFile).parent_path(), error).string();
  // Directories allowed earlier are dropped, so that only this page's folder is open to its
  // content.
  untrustedClearDirectories();
  untrustedAllowDirectory(origin_);
  std::error_code moved;
  std::filesystem::current_path(origin_, moved);
  // Remembers whether the move worked, so that close() goes back only if the working folder was
  // really changed.
  inPageFolder_ = !moved;

  frame_ = CreateWindow(kFrameClass, "gfhost", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, page_.width + 16,
                        page_.height + 40, 0, 0, 0, nullptr);
  pluginWindow_ = CreateWindow(kPluginClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, page_.width,
                               page_.height, frame_, 0, 0, nullptr);

  // NPP_New takes arrays of writable char pointers, so the attributes are copied. Both string
  // vectors are filled completely before any pointer is taken, because a growing vector moves its
  // strings and would leave earlier pointers dangling.
  std::vector<std::string> names, values;
  for (const auto& [name, value] : page_.attributes) {
    names.push_back(name);
    values.push_back(value);
  }
  std::vector<char*> argn, argv;
  for (std::size_t i = 0; i < names.size(); ++i) {
    argn.push_back(names[i].data());
    argv.push_back(values[i].data());
  }
  std::string type = page_.type;
  // The embed's own stream is requested before NPP_New, so it stands in the queue ahead of
  // whatever the instance asks for while it is being created. If getURL refuses the name, nothing
  // is queued and there is no type to correct.
  if (!page_.src.empty()) getURL(page_.src.c_str(), nullptr);
  if (!pending_.empty()) pending_.back().type = page_.type;
  NPError created = plugin_.newp(type.data(), &instance_, NP_EMBED, static_cast<int16_t>(argn.size()), argn.data(),
                                 argv.data(), nullptr);
  log_ << "NPP_New -> " << created << "\n";
  instanceOpen_ = created == NPERR_NO_ERROR;
  return instanceOpen_;
}

// Only queues: the plug-in sees the stream when a deliver command runs, never inside this call. A
// null URL counts as an empty one, which localFile refuses. With a target the call succeeds but
// queues nothing.
NPError Browser::getURL(const char* url, const char* target, bool notify, void* notifyData) {
  std::string name = url ? url : "";
  if (target) {
    log_ << "navigate " << name << " target " << target << " (not followed)\n";
    return NPERR_NO_ERROR;
  }
  std::string file;
  NPError found = localFile(name, &file);
  if (found != NPERR_NO_ERROR) return found;
  log_ << "requested " << name << "\n";
  pending_.push_back({name, kOtherStreamType, file, notify, notifyData});
  return NPERR_NO_ERROR;
}

NPError Browser::postURL(const char* url, const char* target, uint32_t length, const char* buffer, NPBool file,
                         bool notify, void* notifyData) {
  std::string name = url ? url : "";
  // Both refusals come before the body is looked at, so a refused post leaves only its refusal in
  // the log.
  if (file) {
    log_ << "refused post of a local file to " << name << " -> " << NPERR_GENERIC_ERROR << "\n";
    return NPERR_GENERIC_ERROR;
  }
  if (!isRelativeUrl(name) || !untrustedFileAllowed((origin_ + "/" + name).c_str())) {
    log_ << "refused URL " << name << " -> " << NPERR_INVALID_URL << "\n";
    return NPERR_INVALID_URL;
  }
  // Built from the given length, not up to a terminator, so a body with zero bytes in it is logged
  // whole.
  std::string body = buffer ? std::string(buffer, length) : std::string();
  log_ << "posted " << name << " length " << length << " body \"" << escapedBody(body) << "\""
       << (target ? std::string(" target ") + target + " (not followed)" : std::string()) << "\n";
  std::string answer = origin_ + "/" + name;
  // A missing answer file is not an error to the plug-in: the post itself was accepted, but no
  // stream and no notification follow.
  if (target || !std::filesystem::is_regular_file(answer)) {
    log_ << "no answer for " << name << "\n";
    return NPERR_NO_ERROR;
  }
  pending_.push_back({name, kOtherStreamType, std::filesystem::canonical(answer).string(), notify, notifyData});
  return NPERR_NO_ERROR;
}

// Tells two failures apart: NPERR_INVALID_URL for a name that is not relative or not allowed,
// NPERR_FILE_NOT_FOUND for an allowed one with no regular file. *file is written only on success.
NPError Browser::localFile(const std::string& name, std::string* file) const {
  std::string path = origin_ + "/" + name;
  if (!isRelativeUrl(name) || !untrustedFileAllowed(path.c_str())) {
    log_ << "refused URL " << name << " -> " << NPERR_INVALID_URL << "\n";
    return NPERR_INVALID_URL;
  }
  if (!std::filesystem::is_regular_file(path)) {
    log_ << "no file for URL " << name << " -> " << NPERR_FILE_NOT_FOUND << "\n";
    return NPERR_FILE_NOT_FOUND;
  }
  *file = std::filesystem::canonical(path).string();
  return NPERR_NO_ERROR;
}

// Plays one stream through in NPAPI order: newstream, then pairs of writeready and write, then
// asfile, destroystream and urlnotify. The NPStream is local and its url points into pending, so
// pending must stay alive for the whole call; run passes a copy of its own.
bool Browser::deliver(const PendingStream& pending) {
  NPStream stream{};
  stream.ndata = this;
  stream.url = pending.url.c_str();
  stream.end = static_cast<uint32_t>(std::filesystem::file_size(pending.file));
  // The default mode, which the plug-in may change in newstream. NP_ASFILE gets both the bytes and
  // the file's path, NP_ASFILEONLY just the path.
  uint16_t stype = NP_NORMAL;
  std::string type = pending.type;
  NPError opened = plugin_.newstream(&instance_, type.data(), &stream, 0, &stype);
  log_ << "stream " << pending.url << " type " << pending.type << " -> " << opened << " stype " << stype << "\n";
  if (opened != NPERR_NO_ERROR) return false;
  if (stype == NP_NORMAL || stype == NP_ASFILE) {
    std::ifstream in(pending.file, std::ios::binary);
    std::vector<char> buffer(kWriteChunk);
    int32_t offset = 0;
    // The last, short read sets the fail state but still leaves bytes, hence the gcount test. A
    // file of 10000 bytes goes out as 4096, 4096 and 1808 at offsets 0, 4096 and 8192; one of
    // exactly 8192 ends when the third read finds nothing.
    while (in.read(buffer.data(), kWriteChunk) || in.gcount() > 0) {
      int32_t length = static_cast<int32_t>(in.gcount());
      int32_t ready = plugin_.writeready(&instance_, &stream);
      if (ready < length) log_ << "write ready " << ready << " for " << length << " bytes\n";
      plugin_.write(&instance_, &stream, offset, length, buffer.data());
      offset += length;
    }
  }
  if (stype == NP_ASFILE || stype == NP_ASFILEONLY) plugin_.asfile(&instance_, &stream, pending.file.c_str());
  plugin_.destroystream(&instance_, &stream, NPRES_DONE);
  if (pending.notify && plugin_.urlnotify) {
    plugin_.urlnotify(&instance_, pending.url.c_str(), NPRES_DONE, pending.notifyData);
    log_ << "notified " << pending.url << "\n";
  }
  return true;
}

bool Browser::setWindow(bool present, int width, int height) {
  // Starts zeroed, so without a window the plug-in gets a null handle and an empty size, which
  // tells it that its window is gone.
  NPWindow window{};
  if (present) {
    window.window = reinterpret_cast<void*>(static_cast<uintptr_t>(pluginWindow_));
    window.width = static_cast<uint32_t>(width);
    window.height = static_cast<uint32_t>(height);
    // NPRect lists top, left, bottom, right, so the height comes before the width.
    window.clipRect = {0, 0, static_cast<uint16_t>(height), static_cast<uint16_t>(width)};
  }
  NPError result = plugin_.setwindow(&instance_, &window);
  log_ << "NPP_SetWindow " << (present ? std::to_string(width) + "x" + std::to_string(height) : "none") << " -> "
       << result << "\n";
  return result == NPERR_NO_ERROR;
}

POINT Browser::screenPoint(const ScriptCommand& command) const {
  // The script gives client coordinates of the plug-in window, and the simulated mouse takes
  // screen ones. at() throws if a word is missing, so run checks for two words first.
  POINT point{std::atoi(command.words.at(0).c_str()), std::atoi(command.words.at(1).c_str())};
  ClientToScreen(pluginWindow_, &point);
  return point;
}

// The answer waits in the responder until a dialog opens, so the script must queue it before the
// command that opens the dialog. FILE implies OK, and its name must pass the same two tests as a
// URL.
bool Browser::queueDialogAnswer(const ScriptCommand& command) {
  const std::vector<std::string>& words = command.words;
  if (words.size() == 2 && words[0] == "FILE") {
    const std::string path = origin_ + "/" + words[1];
    if (!isRelativeUrl(words[1]) || !untrustedFileAllowed(path.c_str())) {
      log_ << "refused file name " << words[1] << "\n";
      return false;
    }
    responder_.dialogAnswers.push_back({IDOK, path});
    return true;
  }
  if (words.size() != 1 || (words[0] != "OK" && words[0] != "CANCEL")) return false;
  responder_.dialogAnswers.push_back({words[0] == "OK" ? IDOK : IDCANCEL, ""});
  return true;
}

void Browser::logState() {
  // The plug-in's content is taken to be the first child of its window. Without one, row and
  // column are logged as 0.
  const HWND content = GetWindow(pluginWindow_, GW_CHILD);
  const HWND focus = GetFocus();
  std::string focused = "none";
  if (focus != 0) {
    char className[64] = "";
    GetClassName(focus, className, sizeof className);
    focused = std::string(focus == content ? "report " : "") + className + (IsWindowVisible(focus) ? "" : " hidden");
  }
  log_ << "state row=" << (content != 0 ? SendMessage(content, GFM_GETROW, 0, 0) : 0)
       << " column=" << (content != 0 ? SendMessage(content, GFM_GETCOLUMN, 0, 0) : 0) << " focus=" << focused
       << "\n";
}

bool Browser::run(const ScriptCommand& command) {
  // Nothing runs before a page is open or after a destroy command, not even commands that only
  // fill the answer queues.
  if (!instanceOpen_) {
    log_ << "line " << command.line << ": no instance\n";
    return false;
  }
  const std::string& verb = command.verb;
  const std::vector<std::string>& words = command.words;
  bool done = true;
  if (verb == "window") {
    bool none = !words.empty() && words[0] == "none";
    // A size counts only when both words are given; "window" alone uses the page's size. The real
    // window is moved before NPP_SetWindow, so the plug-in finds it at the size it is told.
    int width = words.size() >= 2 ? std::atoi(words[0].c_str()) : page_.width;
    int height = words.size() >= 2 ? std::atoi(words[1].c_str()) : page_.height;
    if (!none) MoveWindow(pluginWindow_, 0, 0, width, height, TRUE);
    done = setWindow(!none, width, height);
  } else if (verb == "deliver" && !words.empty()) {
    bool all = words[0] == "all";
    done = all;
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (!all && it->url != words[0]) {
        ++it;
        continue;
      }
      // The entry is copied and erased before delivery, because the plug-in may request further
      // URLs from inside deliver, and growing the deque invalidates the iterator. For the same
      // reason the loop restarts at begin(), so "all" also covers streams requested on the way.
      PendingStream stream = *it;
      pending_.erase(it);
      deliver(stream);
      // Done means that a matching stream was found, not that the plug-in accepted it.
      done = true;
      if (!all) break;
      it = pending_.begin();
    }
    if (!done) log_ << "line " << command.line << ": nothing pending for " << words[0] << "\n";
  } else if ((verb == "click" || verb == "rightclick" || verb == "doubleclick") && words.size() >= 2) {
    POINT point = screenPoint(command);
    if (verb == "click") userClickAt(point);
    if (verb == "rightclick") userRightClickAt(point);
    if (verb == "doubleclick") userDoubleClickAt(point);
  } else if (verb == "key" && !words.empty()) {
    std::string name = words[0];
    // The prefixes are read in a fixed order: "ctrl+shift+HOME" works, while "shift+ctrl+HOME"
    // leaves "ctrl+HOME", which names no key.
    bool control = name.rfind("ctrl+", 0) == 0;
    if (control) name = name.substr(5);
    bool shift = name.rfind("shift+", 0) == 0;
    if (shift) name = name.substr(6);
    int key = virtualKey(name);
    done = key != 0;
    if (done) userPressKey(key, shift, control);
  } else if (verb == "focus") {
    HWND content = GetWindow(pluginWindow_, GW_CHILD);
    done = content != 0;
    if (done) SetFocus(content);
  } else if (verb == "type") {
    userType(command.rest);
  } else if (verb == "answer" && !words.empty() && kButtons.count(words[0])) {
    responder_.answers.push_back(kButtons.at(words[0]));
  } else if (verb == "menu" && !words.empty()) {
    responder_.menuCommands.push_back(static_cast<UINT>(std::atoi(words[0].c_str())));
  } else if (verb == "dialog") {
    done = queueDialogAnswer(command);
  } else if (verb == "state") {
    logState();
  } else if (verb == "png" && !words.empty()) {
    // Waiting messages are handled first, so that the picture shows paints still pending from
    // earlier commands.
    pumpPendingMessages();
    // Joined to the start folder because the working folder is the page's while the page is open.
    const std::string file = (std::filesystem::path(startFolder_) / words[0]).string();
    done = writeWindowPng(pluginWindow_, file.c_str());
    log_ << "png " << words[0] << (done ? "" : " not written") << "\n";
  } else if (verb == "destroy") {
    NPError result = plugin_.destroy(&instance_, nullptr);
    instanceOpen_ = false;
    log_ << "NPP_Destroy -> " << result << "\n";
  } else {
    done = false;
  }
  // deliver has already logged its own, more exact line.
  if (!done && verb != "deliver") log_ << "line " << command.line << ": cannot " << verb << "\n";
  // Messages the command left in the queue are handled now, so the next command finds their
  // effects in place.
  pumpPendingMessages();
  return done;
}

void Browser::status(const char* message) { log_ << "status \"" << oneLine(message ? message : "") << "\"\n"; }

// May be called twice, as gfhost does by calling it before the destructor: each step tests and
// clears its own state. The instance is destroyed before NP_Shutdown, and the library is freed
// only after that, since both calls run code inside it.
void Browser::close() {
  if (instanceOpen_) {
    NPError result = plugin_.destroy(&instance_, nullptr);
    instanceOpen_ = false;
    log_ << "NPP_Destroy -> " << result << "\n";
  }
  if (inPageFolder_) {
    std::error_code back;
    std::filesystem::current_path(startFolder_, back);
    inPageFolder_ = false;
  }
  if (library_ == 0) return;
  if (auto shutdown = reinterpret_cast<NP_ShutdownFunc>(
          reinterpret_cast<void*>(GetProcAddress(library_, NP_SHUTDOWN_NAME)))) {
    log_ << "NP_SHUTDOWN -> " << shutdown() << "\n";
  }
  FreeLibrary(library_);
  library_ = 0;
  setLibraryLoadCheck(nullptr);
}
