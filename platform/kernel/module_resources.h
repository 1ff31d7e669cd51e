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

#ifdef __cplusplus
}
#endif
