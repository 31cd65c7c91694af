/*
 * Printer service for tests. ChoosePrinter answers from choose, and BeginDocument creates a fresh
 * RecordingDC per job, set up with vertRes and metrics. Each context is owned by jobs, so the
 * pointer returned stays valid while the printer lives.
 */
#include "RecordingPrinter.h"

#include "platform/system/CPrintInfo.h"

RecordingPrinter::RecordingPrinter() {
  // Default font metrics: 16 high, 7 average width.
  metrics.tmHeight = 16;
  metrics.tmAveCharWidth = 7;
}

RecordingPrinter::~RecordingPrinter() = default;

bool RecordingPrinter::ChoosePrinter(HWND, CPrintInfo& info) {
  // Direct printing skips the dialog and is not counted.
  if (info.m_bDirect) return true;
  ++dialogsShown;
  return choose;
}

CDC* RecordingPrinter::BeginDocument(const std::string& docName) {
  if (!canOpen) return nullptr;
  auto dc = std::make_unique<RecordingDC>();
  dc->SetDeviceCaps(VERTRES, vertRes);
  dc->SetTextMetrics(metrics);
  docNames.push_back(docName);
  jobs.push_back(std::move(dc));
  return jobs.back().get();
}

void RecordingPrinter::EndDocument(CDC*) {
  // Only counts; the job's context stays in jobs for inspection.
  ++documentsEnded;
}
