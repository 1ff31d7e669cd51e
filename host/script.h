// What the user does, from a small script file: one command a line, words
// separated by blanks, "#" starting a comment line. Coordinates are client
// points of the plug-in's window.
//
//   window [WIDTH HEIGHT]   give the instance its window (the page's size);
//                           the window takes that size
//   window none             take the window away
//   deliver URL | all       deliver one pending stream, or all in request order
//   click X Y               also rightclick and doubleclick
//   focus                   give the keyboard focus to what the plug-in
//                           shows in its window, as the page's tab order
//                           would, for a plug-in without tab stops
//   key NAME                RETURN TAB ESCAPE BACK DELETE INSERT HOME END
//                           PRIOR NEXT LEFT RIGHT UP DOWN SPACE F1..F12, or
//                           one letter or digit; ctrl+NAME, shift+NAME
//   type TEXT               the rest of the line, key by key
//   answer BUTTON           the next message box presses OK CANCEL YES NO
//                           RETRY ABORT or IGNORE
//   menu ID                 the next pop-up menu chooses command ID
//   dialog OK | CANCEL      the next dialog is closed with that button
//   dialog FILE NAME        the next dialog gets NAME (a file under the
//                           page's directory) as its file name, then OK
//   state                   log the report's current row and column (from
//                           1; 0 for none) and the window with the focus
//   png FILE                write what the plug-in's window shows (a relative
//                           name from the folder the host was started in)
//   destroy                 end the instance
//
// Without a script the host gives the window and delivers every stream.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct ScriptCommand {
  std::string verb;
  std::vector<std::string> words;  // the words after the verb
  std::string rest;                // the line after the verb, as written
  int line = 0;
};

// The commands of `text`; nothing when a line has an unknown verb (its
// number goes to `badLine`).
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, int* badLine = nullptr);
