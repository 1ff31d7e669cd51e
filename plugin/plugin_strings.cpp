// The plug-in host's messages, as data.
#include "plugin/plugin_strings.h"

// The ids 1 to 8 match the NP_STR_ constants. Text 1 ends in a blank line because showRefusal puts
// a second text right behind it in one box.
const StringResource npStringTable[] = {
    {1, "Error loading Zanthor Plug-In!\n\nMake sure the run-time has been installed properly.\n\n"},
    {2, "The Zanthor run-time DLLs could not be loaded."},
    {3, "One or more required routines were not found."},
    {4, "Could not create the required thread."},
    {5, "Timed out while waiting for the run-time to start."},
    {6, "Could not find the requested window object definition in the libraries provided."},
    {7, "The version of a Zanthor library requested does not match the version of the run-time currently "
        "installed."},
    {8, "Unexpected error."},
};

// Taken from the array itself, so an added row is counted.
const std::size_t npStringTableCount = sizeof npStringTable / sizeof npStringTable[0];
