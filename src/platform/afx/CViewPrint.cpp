// CView printing: the framework's print loop on the platform's printer service.
#include "CDocument.h"
#include "CView.h"
#include "platform/system/CDC.h"
#include "platform/system/CPrintInfo.h"
#include "platform/system/Services.h"

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) {
  return DoPreparePrinting(pInfo);
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo) {
  // By default, when the maximum page is unknown only page 1 prints: from page 2 on, continue
  // printing is cleared, which ends the loop in OnFilePrint.
  if (pInfo != nullptr && pInfo->GetMaxPage() == CPrintInfo::kUnknownMaxPage &&
      pInfo->m_nCurPage != 1)
    pInfo->m_bContinuePrinting = FALSE;
}

void CView::OnPrint(CDC* pDC, CPrintInfo*) {
  OnDraw(pDC);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
  PrinterService* printer = AfxServices().printer;
  if (printer == nullptr || pInfo == nullptr) return FALSE;
  // FALSE when there is no printer service, when no print info was passed, or when the service's
  // printer choice fails.
  return printer->ChoosePrinter(m_hWnd, *pInfo) ? TRUE : FALSE;
}

void CView::OnFilePrint() {
  PrinterService* printer = AfxServices().printer;
  if (printer == nullptr) return;
  CPrintInfo info;
  // A failed preparation stops before any document is begun.
  if (!OnPreparePrinting(&info)) return;
  CDC* dc = printer->BeginDocument(m_pDocument != nullptr ? m_pDocument->GetTitle() : "");
  if (dc == nullptr) return;
  // The drawing rectangle covers the whole printable page in device units.
  info.m_rectDraw = RECT{0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)};
  OnBeginPrinting(dc, &info);
  // The page range is read anew each round: a view may give its last page while printing.
  for (info.m_nCurPage = info.GetMinPage(); info.m_nCurPage <= info.GetMaxPage();
       ++info.m_nCurPage) {
    OnPrepareDC(dc, &info);
    if (!info.m_bContinuePrinting) break;
    OnPrint(dc, &info);
    if (!info.m_bContinuePrinting) break;
    // A negative result from the new-frame escape stops further pages; OnEndPrinting and
    // EndDocument still run after any break.
    if (dc->Escape(NEWFRAME) < 0) break;
  }
  OnEndPrinting(dc, &info);
  printer->EndDocument(dc);
}

void CView::OnFilePrintPreview() {}
