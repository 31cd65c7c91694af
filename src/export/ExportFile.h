// The export writes its files whole or not at all, as the profile does: the writer lives with
// the system's services so that both reach it.
#pragma once

#include "platform/system/WholeFile.h"
