// Start-up calls of the framework's libraries.
#pragma once

#include "platform/win/win.h"

// Checks that datagram sockets can be made here: makes one and closes it again.
BOOL AfxSocketInit();
