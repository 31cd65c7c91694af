/*
 * Sets up the one QPrinter for a job and opens a QtDC on it. ChoosePrinter comes first: it points
 * the printer at a PDF path from the environment, keeps the current printer for a direct print, or
 * lets the print dialog set it up. BeginDocument then makes the job's context, which is owned here
 * until EndDocument or the next BeginDocument drops it.
 */
#include "QtPrinterService.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPrintDialog>
#include <QWidget>

#include "QtDC.h"
#include "platform/system/CPrintInfo.h"

namespace {

constexpr const char* kPrintToPdfVariable = "LANORIX_PRINT_TO_PDF";

}  // namespace

QtPrinterService::QtPrinterService() : m_printer(QPrinter::HighResolution) {}

QtPrinterService::~QtPrinterService() = default;

bool QtPrinterService::ChoosePrinter(HWND, CPrintInfo& info) {
  const QString pdfPath = qEnvironmentVariable(kPrintToPdfVariable);
  if (!pdfPath.isEmpty()) {
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setOutputFileName(pdfPath);
    return true;
  }
  // A direct print skips the dialog and only checks that the printer, as last set up, is valid.
  if (info.m_bDirect) return m_printer.isValid();
  QPrintDialog dialog(&m_printer, QApplication::activeWindow());
  // Views print whole documents: no page ranges, selections or current page to choose.
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  return dialog.exec() == QDialog::Accepted;
}

CDC* QtPrinterService::BeginDocument(const std::string& docName) {
  m_dc.reset();
  m_printer.setDocName(QString::fromStdString(docName));
  auto dc = std::make_unique<QtDC>(&m_printer);
  // A context that did not start leaves m_dc empty, and the null return tells the caller the job
  // never began.
  if (!dc->isActive()) return nullptr;
  dc->SetBaseFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_dc = std::move(dc);
  return m_dc.get();
}

void QtPrinterService::EndDocument(CDC* dc) {
  // Destroying the context ends a job that is still open.
  if (dc == m_dc.get()) m_dc.reset();
}
