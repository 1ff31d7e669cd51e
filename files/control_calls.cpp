// The table through which report files, import and Save As reach the
// report control.
#include "files/control_calls.h"

FilesControlCalls& filesControlCalls() {
  static FilesControlCalls calls;
  return calls;
}
