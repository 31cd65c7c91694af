// Would tie the packet layer to the framework.
#pragma once
#include "platform/afx/CWnd.h"
