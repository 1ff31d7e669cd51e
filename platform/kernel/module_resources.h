/* The resources a module carries: a readable string table now, room for the
   other resource kinds as they come. Plain C, because a loaded library hands
   its table over through an exported C function. Texts are Windows-1252 bytes
   (write accented letters as escapes: "\xE9"). */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

struct StringResource {
  unsigned int id;
  const char* text;
};

struct ModuleResources {
  const struct StringResource* strings;
  unsigned long stringCount;
};

/* A loaded library that has resources exports a function of this type under
   the name MODULE_RESOURCES_EXPORT; the table must live as long as the
   library stays loaded. */
typedef const struct ModuleResources* (*ModuleResourcesFunction)(void);
#define MODULE_RESOURCES_EXPORT "moduleResources"

/* The library entry protocol. A loaded library with start-up code exports a
   function of type ModuleEntryFunction under MODULE_ENTRY_EXPORT, naming its
   entry routine and its local-heap size, as a library's header did. LoadLibrary
   calls the entry routine once, after the module is in the table, with the
   module's instance, its data segment (0: there is none), the heap size and an
   empty command line; 0 refuses the load. FreeLibrary calls the library's
   exit routine, exported by name as MODULE_EXIT_EXPORT, with WEP_FREE_DLL
   before the last use goes. */
typedef int (*ModuleEntryRoutine)(unsigned short instance, unsigned short dataSegment, unsigned short heapSize,
                                  char* commandLine);
typedef int (*ModuleExitRoutine)(int exitCode);

struct ModuleEntry {
  ModuleEntryRoutine entryRoutine;
  unsigned short heapSize;
};

typedef const struct ModuleEntry* (*ModuleEntryFunction)(void);
#define MODULE_ENTRY_EXPORT "moduleEntry"
#define MODULE_EXIT_EXPORT "WEP"
#define WEP_FREE_DLL 0
#define WEP_SYSTEM_EXIT 1

#ifdef __cplusplus
}
#endif
