#pragma once

#include <QWidget>

#include "High.h"
