/*
 * Answers modal prompts from a queue of scripted steps, in order. Each message box, save-as dialog
 * or dialog consumes the front step only if its kind matches, and for dialogs its template id too.
 * Otherwise the driver records an error and answers IDCANCEL without consuming anything. Every
 * prompt shown is logged in m_prompts with its result. A dialog step runs against the real created
 * dialog window, driving it through Type, Paste, PressKey and Click, which send messages to its
 * controls.
 */
#include "ScriptedModalDriver.h"

#include "platform/controls/StandardControls.h"
#include "text/Utf8.h"

std::string ScriptedModalDriver::Prompt::ControlText(int id) const {
  for (const ShownControl& c : controls)
    if (c.id == id) return c.text;
  // Empty when no control has that id.
  return {};
}

void ScriptedModalDriver::AnswerMessageBox(int answer) {
  m_steps.push_back(Step{Prompt::Kind::MessageBox, answer, 0, nullptr});
}

void ScriptedModalDriver::ExpectDialog(UINT templateId, DialogStep step) {
  m_steps.push_back(Step{Prompt::Kind::Dialog, 0, templateId, std::move(step)});
}

void ScriptedModalDriver::AnswerSaveFile(const std::string& path) {
  m_steps.push_back(Step{Prompt::Kind::SaveFile, IDOK, 0, nullptr, path});
}

void ScriptedModalDriver::CancelSaveFile() {
  m_steps.push_back(Step{Prompt::Kind::SaveFile, IDCANCEL, 0, nullptr, {}});
}

bool ScriptedModalDriver::GetSaveFileName(HWND, SaveFileRequest& request) {
  Prompt shown;
  shown.kind = Prompt::Kind::SaveFile;
  shown.text = request.fileName;
  shown.caption = request.title;
  // Copied before the answer is applied, so the log shows the request as it was shown.
  shown.saveFile = request;
  // A mismatch leaves the step queued for a later prompt of the right kind.
  if (m_steps.empty() || m_steps.front().kind != Prompt::Kind::SaveFile) {
    Error("unscripted save-as dialog \"" + request.title + "\"");
    shown.result = IDCANCEL;
  } else {
    shown.result = m_steps.front().answer;
    // The caller's file name changes only on OK.
    if (shown.result == IDOK) request.fileName = m_steps.front().path;
    m_steps.pop_front();
  }
  m_prompts.push_back(shown);
  return shown.result == IDOK;
}

int ScriptedModalDriver::MessageBox(HWND, const std::string& text, const std::string& caption,
                                    UINT type) {
  Prompt shown;
  shown.kind = Prompt::Kind::MessageBox;
  shown.text = text;
  shown.caption = caption;
  shown.type = type;
  if (m_steps.empty() || m_steps.front().kind != Prompt::Kind::MessageBox) {
    Error("unscripted message box \"" + text + "\"");
    shown.result = IDCANCEL;
  } else {
    shown.result = m_steps.front().answer;
    m_steps.pop_front();
  }
  m_prompts.push_back(shown);
  return static_cast<int>(shown.result);
}

INT_PTR ScriptedModalDriver::RunModalDialog(CDialog& dialog) {
  Prompt shown;
  shown.kind = Prompt::Kind::Dialog;
  shown.templateId = dialog.GetTemplateId();
  // A dialog with another template id counts as unscripted too.
  if (m_steps.empty() || m_steps.front().kind != Prompt::Kind::Dialog ||
      m_steps.front().templateId != shown.templateId) {
    Error("unscripted dialog " + std::to_string(shown.templateId));
    shown.result = IDCANCEL;
    m_prompts.push_back(shown);
    return IDCANCEL;
  }
  // Consumed before creation, so a dialog that fails to create still uses up its step.
  DialogStep step = std::move(m_steps.front().run);
  m_steps.pop_front();
  if (!dialog.CreateDialogWindow()) {
    Error("dialog " + std::to_string(shown.templateId) + " could not be created");
    shown.result = -1;
    m_prompts.push_back(shown);
    return -1;
  }
  shown.controls = Snapshot(dialog);
  // A step may show nested prompts that append to m_prompts, so the result is written back by
  // index, not through shown.
  const std::size_t index = m_prompts.size();
  m_prompts.push_back(shown);
  // A dialog that ended during creation skips its step.
  if (!dialog.IsModalEnded() && step) step(dialog);
  // Releases what the step captured before the window is destroyed.
  step = nullptr;  // whatever the step captured goes now
  if (!dialog.IsModalEnded()) {
    Error("dialog " + std::to_string(shown.templateId) + " was left open by its step");
    // A dialog the step left open is cancelled so the call still returns.
    dialog.EndDialog(IDCANCEL);
  }
  const int result = dialog.GetModalResult();
  dialog.DestroyDialogWindow();
  m_prompts[index].result = result;
  return result;
}

std::vector<ScriptedModalDriver::ShownControl> ScriptedModalDriver::Snapshot(
    const CDialog& dialog) const {
  std::vector<ShownControl> out;
  for (HWND control : dialog.GetControlWindows()) {
    ShownControl c;
    c.id = GetDlgCtrlID(control);
    c.className = control->className;
    // Password edits are logged as one '*' per character, counted in UTF-8 characters, so a
    // two-character text gives "**".
    bool masked = control->className == "Edit" && (GetWindowStyle(control) & ES_PASSWORD) != 0;
    c.text = masked ? std::string(utf8::CharCount(control->text), '*') : control->text;
    out.push_back(std::move(c));
  }
  return out;
}

void ScriptedModalDriver::Error(const std::string& what) {
  m_errors.push_back(what);
}

void ScriptedModalDriver::FocusForInput(CDialog&, HWND control) {
  // Focus already there: nothing changes, so an existing selection stays.
  if (GetFocus() == control) return;
  SetFocus(control);
  // Only when focus moves does an edit get EM_SETSEL with start -1.
  if (control->className == "Edit") ::SendMessage(control, EM_SETSEL, static_cast<WPARAM>(-1), 0);
}

void ScriptedModalDriver::SetText(CDialog& dialog, int id, const std::string& text) {
  ::SendMessage(::GetDlgItem(dialog.m_hWnd, id), WM_SETTEXT, 0,
                reinterpret_cast<LPARAM>(text.c_str()));
}

void ScriptedModalDriver::Type(CDialog& dialog, int id, const std::string& text) {
  HWND control = ::GetDlgItem(dialog.m_hWnd, id);
  if (control == nullptr) return;
  FocusForInput(dialog, control);
  for (std::size_t i = 0; i < text.size();) {
    // One character at a time; a stray byte goes as it is.
    std::size_t len = 1;
    // Decode sets len to the bytes it consumed; starting at 1 keeps the loop advancing on a byte
    // it cannot decode.
    const unsigned cp = utf8::Decode(text, i, len);
    ::SendMessage(control, WM_CHAR, cp, 0);
    i += len;
  }
}

void ScriptedModalDriver::Paste(CDialog& dialog, int id, const std::string& text) {
  HWND control = ::GetDlgItem(dialog.m_hWnd, id);
  if (control == nullptr) return;
  FocusForInput(dialog, control);
  ::SendMessage(control, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void ScriptedModalDriver::PressKey(CDialog& dialog, UINT vk) {
  MSG msg;
  msg.hwnd = GetFocus();
  msg.message = WM_KEYDOWN;
  msg.wParam = vk;
  // The dialog's own key handling gets the key first; only an unhandled key goes straight to the
  // focused control, and none when nothing has focus.
  if (!dialog.IsDialogMessage(msg) && msg.hwnd != nullptr)
    ::SendMessage(msg.hwnd, WM_KEYDOWN, vk, 0);
}

void ScriptedModalDriver::Click(CDialog& dialog, int id) {
  ::SendMessage(::GetDlgItem(dialog.m_hWnd, id), BM_CLICK, 0, 0);
}

std::string ScriptedModalDriver::Text(const CDialog& dialog, int id) {
  HWND control = ::GetDlgItem(dialog.m_hWnd, id);
  // Empty when the dialog has no control with that id.
  return control != nullptr ? control->text : std::string();
}
