// Stands in for the view.
#pragma once
