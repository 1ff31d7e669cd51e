// The names of the drop-down list and static child classes: the global class
// names and the short names the query-mode sort row creates them by. The
// classes are registered with the control's own (control/window/
// control_classes.h).
#pragma once

constexpr char kListBoxClass[] = "ztgflbg60";
constexpr char kListBoxShortClass[] = "ztgflb60";
constexpr char kStaticClass[] = "ztgfstg60";
constexpr char kStaticShortClass[] = "ztgfst60";
