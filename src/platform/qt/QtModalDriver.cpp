/*
 * Shows message boxes and template-based modal dialogs over the current modal or active window. A
 * dialog's font comes from its template, and its base units from that font's letter widths; the
 * dialog window is created with them and then run inside a QtDialog whose exec loop ends when the
 * dialog's end handler calls finish. The handler is cleared before the QtDialog goes out of scope,
 * and the dialog window is destroyed only after the result is read.
 */
#include "QtModalDriver.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>

#include "QtDialog.h"
#include "QtDialogWindowState.h"
#include "QtSaveFileDialog.h"
#include "platform/afx/CDialog.h"
#include "platform/system/Resources.h"

namespace {

QMessageBox::Icon IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    // Any icon kind other than these four shows no icon.
    case MB_ICONHAND:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONASTERISK:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

}  // namespace

QWidget* QtModalDriver::OwnerWidget() {
  // A modal widget comes first, so a box opened from a dialog stacks over it; the answer may be
  // null.
  QWidget* owner = QApplication::activeModalWidget();
  return owner != nullptr ? owner : QApplication::activeWindow();
}

int QtModalDriver::MessageBox(HWND, const std::string& text, const std::string& caption,
                              UINT type) {
  // Only MB_YESNO gets two buttons; every other type shows OK alone and returns IDOK.
  const bool question = (type & MB_TYPEMASK) == MB_YESNO;
  QMessageBox box(IconOf(type), QString::fromUtf8(caption.c_str()), QString::fromUtf8(text.c_str()),
                  question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, OwnerWidget());
  box.setTextFormat(Qt::PlainText);
  // A question's safe answer is the default one: Enter does not go ahead.
  if (question) box.setDefaultButton(QMessageBox::No);
  new QtDialogWindowState(&box);  // a message box has a fixed size too
  const int answer = box.exec();
  if (question) return answer == QMessageBox::Yes ? IDYES : IDNO;
  return IDOK;
}

QFont QtModalDriver::DialogFont(const DialogTemplate& tmpl) {
  // Both the named shell font and an empty name fall back to the application font.
  QFont font = tmpl.fontName == "MS Shell Dlg" || tmpl.fontName.empty()
                   ? QApplication::font()
                   : QFont(QString::fromUtf8(tmpl.fontName.c_str()));
  if (tmpl.fontPoints > 0) font.setPointSize(tmpl.fontPoints);
  return font;
}

SIZE QtModalDriver::BaseUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // If the 52 letters take 364 pixels, 364 / 26 = 14 and (14 + 1) / 2 = 7, the average width
  // rounded.
  return SIZE{(letters / 26 + 1) / 2, metrics.height()};
}

INT_PTR QtModalDriver::RunModalDialog(CDialog& dialog) {
  const DialogTemplate* tmpl = dialog.GetDialogTemplate();
  // -1 reports that no template or no dialog window could be had.
  if (tmpl == nullptr) return -1;
  const QFont font = DialogFont(*tmpl);
  if (!dialog.CreateDialogWindow(BaseUnits(font))) return -1;
  {
    QtDialog shown(dialog, font, OwnerWidget());
    dialog.SetModalEndHandler([&shown](int result) { shown.finish(result); });
    // A dialog that ended during its creation is not shown at all.
    if (!dialog.IsModalEnded()) shown.exec();
    // The handler captures shown by reference, so it is cleared before shown is destroyed.
    dialog.SetModalEndHandler(nullptr);
    // The loop can end without the dialog's say (the application quitting): that is a cancel.
    if (!dialog.IsModalEnded()) dialog.EndDialog(IDCANCEL);
  }
  const int result = dialog.GetModalResult();
  dialog.DestroyDialogWindow();
  return result;
}

// The owner handle is not used; the dialog goes over OwnerWidget.
bool QtModalDriver::GetSaveFileName(HWND, SaveFileRequest& request) {
  return QtSaveFileDialog::Run(OwnerWidget(), request);
}
