/*
 * Puts UTF-8 text on the application clipboard; nothing happens when Qt gives no clipboard.
 */
#include "QtClipboardService.h"

#include <QClipboard>
#include <QGuiApplication>

void QtClipboardService::SetText(const std::string& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}
