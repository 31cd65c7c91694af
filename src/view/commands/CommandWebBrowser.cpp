// Web Browser: the registered web browser, started once for every selected row with the row's
// IP address as its only argument. Nothing is reported when there is no browser. No dialog
// comes between two rows, so their indexes stay true.
#include "platform/system/Services.h"
#include "view/CTarvexView.h"
#include "view/commands/CommandSupport.h"

void CTarvexView::OnWebBrowser() {
  ProgramLauncher* launcher = AfxServices().launcher;
  if (launcher == nullptr) return;
  const std::string program = launcher->FindWebBrowser();
  if (program.empty()) return;
  CListCtrl& list = GetListCtrl();
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row != -1;
       row = list.GetNextItem(row, LVNI_SELECTED))
    launcher->Start(program, {list.GetItemText(row, CommandSupport::COLUMN_IP)});
}
