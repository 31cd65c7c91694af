#include "platform/system/SecretProcess.h"

#include <sys/prctl.h>

bool KeepSecretsOutOfCoreDumps() {
  // Not undone after the command: copies may outlive it in memory the program cannot reach.
  if (::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0) return true;
  return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0 && ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0;
}
