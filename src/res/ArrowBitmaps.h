#pragma once

// Puts the list extension's two 9x5 sort arrows (IDB_SORT_ASCENDING, IDB_SORT_DESCENDING)
// into the resources.
void RegisterArrowBitmaps();
