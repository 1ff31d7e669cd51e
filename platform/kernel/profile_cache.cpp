// Cached INI lines by file name, checked against the file's stamp on every
// read.
#include "platform/kernel/profile_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <string>
#include <unordered_map>

#include "platform/kernel/settings_directory.h"

namespace {

// More files than a report reads; past it the cache starts over, so names
// from outside cannot make it grow without end.
constexpr std::size_t kMaxCachedFiles = 64;

// A change younger than this may share its time stamp with the one before.
constexpr long long kRacyNanoseconds = 2'000'000'000LL;

struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modified = 0;  // nanoseconds since the epoch
  long long changed = 0;

  bool operator==(const FileStamp&) const = default;
};

long long nanoseconds(const timespec& time) { return time.tv_sec * 1'000'000'000LL + time.tv_nsec; }

FileStamp stampOf(const std::string& path) {
  struct stat status;
  FileStamp stamp;
  if (path.empty() || stat(path.c_str(), &status) != 0) return stamp;
  stamp.exists = true;
  stamp.device = status.st_dev;
  stamp.inode = status.st_ino;
  stamp.size = status.st_size;
  stamp.modified = nanoseconds(status.st_mtim);
  stamp.changed = nanoseconds(status.st_ctim);
  return stamp;
}

bool isRacy(const FileStamp& stamp) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return nanoseconds(now) - stamp.modified < kRacyNanoseconds;
}

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

struct CachedFile {
  std::string path;
  FileStamp fileStamp;       // of the file
  FileStamp directoryStamp;  // of its directory, which shows a missing file appearing
  bool racy = true;
  IniLines lines;
};

std::unordered_map<std::string, CachedFile>& cache() {
  static std::unordered_map<std::string, CachedFile> files;
  return files;
}

// A file name means a different file under another settings or current
// directory, so both are part of the key.
std::string cacheKey(const char* fileName) {
  char current[PATH_MAX] = {};
  if (!getcwd(current, sizeof current)) current[0] = '\0';
  return settingsDirectory() + '\n' + current + '\n' + (fileName ? fileName : "");
}

bool stillCurrent(const CachedFile& file) {
  if (file.path.empty()) return true;  // no name: nothing to read, ever
  if (file.racy) return false;
  if (file.fileStamp.exists) return stampOf(file.path) == file.fileStamp;
  return !stampOf(file.path).exists && stampOf(directoryOf(file.path)) == file.directoryStamp;
}

void load(CachedFile& file, const char* fileName) {
  file.path = iniNativePath(fileName);
  file.directoryStamp = stampOf(directoryOf(file.path));
  file.fileStamp = file.path.empty() ? FileStamp{} : stampOf(file.path);
  std::optional<IniLines> lines = iniReadFile(file.path);
  file.lines = lines.value_or(IniLines{});
  file.racy = !lines || isRacy(file.fileStamp.exists ? file.fileStamp : file.directoryStamp) ||
              stampOf(file.path) != file.fileStamp;
}

int& holdDepth() {
  static int depth = 0;
  return depth;
}

// While a hold lives: the lines served for each file name, trusted without
// a look at the disk. They point into cache(), so they go whenever it is
// cleared.
std::unordered_map<std::string, const IniLines*>& heldLines() {
  static std::unordered_map<std::string, const IniLines*> held;
  return held;
}

const IniLines& served(const char* fileName, const CachedFile& file) {
  if (holdDepth() > 0) heldLines()[fileName ? fileName : ""] = &file.lines;
  return file.lines;
}

}  // namespace

const IniLines& profileCachedLines(const char* fileName) {
  if (holdDepth() > 0) {
    auto held = heldLines().find(fileName ? fileName : "");
    if (held != heldLines().end()) return *held->second;
  }
  std::string key = cacheKey(fileName);
  auto found = cache().find(key);
  if (found != cache().end() && stillCurrent(found->second)) return served(fileName, found->second);
  if (found == cache().end()) {
    if (cache().size() >= kMaxCachedFiles) profileCacheFlush();
    found = cache().emplace(key, CachedFile{}).first;
  }
  load(found->second, fileName);
  return served(fileName, found->second);
}

void profileCacheFlush() {
  heldLines().clear();
  cache().clear();
}

ProfileCacheHold::ProfileCacheHold() { ++holdDepth(); }

ProfileCacheHold::~ProfileCacheHold() {
  if (--holdDepth() == 0) heldLines().clear();
}
