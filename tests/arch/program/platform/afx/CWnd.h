// Stands in for the framework window.
#pragma once
