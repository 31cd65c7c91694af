/*
 * Collects texts into FixedTexts by looking up their rows in the string table and skipping any row
 * it lacks, so the table must be filled first; the version line is added directly.
 */
#include "res/FixedTexts.h"

#include "LanorixVersion.h"
#include "platform/system/ResourceTexts.h"
#include "platform/system/Resources.h"
#include "res/ResourceIds.h"

void RegisterFixedTexts() {
  const ResourceTable& table = ResourceTable::Get();
  for (UINT id :
       {IDR_MAINFRAME, AFX_IDS_APP_TITLE, IDS_UNKNOWN_MODEL, IDS_MODEL_NQ710, IDS_MODEL_NQ710W,
        IDS_UNREACHABLE_DOWN, IDS_UNREACHABLE_GONE, IDS_UNREACHABLE_UNKNOWN}) {
    auto it = table.strings.find(id);
    if (it != table.strings.end()) FixedTexts().insert(it->second);
  }
  // The About box's line with the version.
  FixedTexts().insert("Lanorix v" LANORIX_VERSION);
}
