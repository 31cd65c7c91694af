// File > Export List... and Copy. The export writes the list as it stands, every row in list
// order and every column (hidden ones too, as the print-out does), to a file the user picks:
// JSON when its name ends in ".json", CSV otherwise. A file that cannot be written is named in
// a message box with the reason, and no part of it is left behind. Copy puts the selected
// rows on the clipboard as tab-separated lines.
#include <cstring>
#include <string>

#include "export/ExportFile.h"
#include "export/ExportFormats.h"
#include "platform/afx/CWinApp.h"
#include "platform/system/Resources.h"
#include "platform/system/Services.h"
#include "res/ResourceIds.h"
#include "text/Placeholders.h"
#include "view/CTarvexView.h"
#include "view/ExportFacts.h"

namespace {

constexpr char kProposedName[] = "devices.csv";

// Neither the loaded text nor a file name is ever read as a format.
std::string ExportFailedMessage(const std::string& path, int error) {
  return FillPlaceholders(AfxLoadString(IDS_EXPORT_FAILED), {path, std::strerror(error)});
}

}  // namespace

void CTarvexView::OnExportList() {
  ModalDriver* modal = AfxServices().modal;
  if (modal == nullptr) return;
  SaveFileRequest request;
  request.title = AfxLoadString(IDS_EXPORT_TITLE);
  request.fileName = kProposedName;
  request.filter = AfxLoadString(IDS_EXPORT_FILTER);
  request.defaultExtension = "csv";
  CWnd* owner = AfxGetMainWnd();
  if (!modal->GetSaveFileName(owner != nullptr ? owner->m_hWnd : nullptr, request)) return;
  // The rows as they are once the file is chosen: replies keep coming while the dialog is open.
  const std::string text = ExportDeviceList(*this, ExportFormatForFile(request.fileName));
  if (const int error = WriteWholeFile(request.fileName, text); error != 0)
    AfxMessageBox(ExportFailedMessage(request.fileName, error), MB_ICONEXCLAMATION);
}

void CTarvexView::OnUpdateExportList(CCmdUI* pCmdUI) {
  pCmdUI->Enable(GetListCtrl().GetItemCount() > 0);
}

void CTarvexView::OnEditCopy() {
  ClipboardService* clipboard = AfxServices().clipboard;
  if (clipboard == nullptr) return;
  const std::vector<DeviceFacts> rows = CollectDeviceFacts(*this, ExportRows::Selected);
  if (!rows.empty()) clipboard->SetText(WriteTsv(rows));
}

void CTarvexView::OnUpdateEditCopy(CCmdUI* pCmdUI) {
  pCmdUI->Enable(GetListCtrl().GetSelectedCount() >= 1);
}
