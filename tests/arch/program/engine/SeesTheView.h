// Would make the engine depend on the window that shows it.
#pragma once
#include "view/CTarvexView.h"
