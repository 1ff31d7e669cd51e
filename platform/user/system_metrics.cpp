// The table behind GetSystemMetrics.
#include "platform/user/system_metrics.h"

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    default:
      return 0;
  }
}
