// The table through which Describe and Modify reach the report control.
#include "props/control_calls.h"

PropsControlCalls& propsControlCalls() {
  static PropsControlCalls calls;
  return calls;
}
