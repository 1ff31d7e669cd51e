// The policy for content that may come from a web page (report files, library
// files, embed parameters, streams): which local files such content may name
// and which libraries may be loaded on its behalf. Every caller asks here, so
// that one decision holds everywhere.
#pragma once

#include <string>

// Adds a directory in which content may name files. The host chooses them;
// without any, content may name no file at all.
void untrustedAllowDirectory(const std::string& directory);

// Forgets every allowed directory, and which refusals were told.
void untrustedClearDirectories();

// Hears of each file content asked for and was refused, so that the user can
// be told why a picture or a file does not show. Each name is told once until
// the allowed directories are cleared or another listener is installed;
// null stops the telling.
using UntrustedRefusalListener = void (*)(const char* path);
void untrustedSetRefusalListener(UntrustedRefusalListener listener);

// Tells the listener that `path` was refused. untrustedFileAllowed calls it
// for each refusal; a caller that refuses a name by its form before asking
// (an absolute picture name, say) calls it itself.
void untrustedTellRefused(const char* path);

// True when `path` (as content gives it: Windows form with backslashes and a
// drive letter, or native) names a file inside one of the allowed
// directories once it is resolved: every symbolic link followed wherever it
// is reached (a dangling one by where it points), "." removed, ".." taken
// against what exists (after a missing directory it steps back to that
// directory's parent, as if it had been made), a relative path taken from
// the current directory. A null or empty path is refused, and so is one
// whose links cannot be read or loop. Asking creates nothing.
bool untrustedFileAllowed(const char* path);

// Sets the directory the plug-in library was loaded from; libraries may be
// loaded only from there. An empty directory refuses every library.
void untrustedSetPluginDirectory(const std::string& directory);

// True when the library at `nativePath` lies directly in the plug-in's
// directory (after resolving links). Has the form of the module table's
// library load check, so a host installs it with setLibraryLoadCheck.
bool untrustedLibraryAllowed(const std::string& nativePath);

// Whether data that came with content (OLE data and blob columns of a report
// file) may create the OLE objects its bytes name. Refused until the host
// allows it.
void untrustedAllowOleObjects(bool allowed);
bool untrustedOleObjectsAllowed();
