// Lets a fixed-size dialog or message box follow the size that the window system gives it when
// it is maximized or made full screen. A Wayland compositor configures a maximized window to
// the output's size and ends the connection of a client whose next frame has another size
// (xdg-shell); Qt's own title bar offers maximize on every window, fixed size or not. So while
// maximized or full screen the dialog may grow, and once the window system has given it back
// its own size it is fixed again. On Wayland, where the compositor may maximize a window
// without the program's asking, a dialog has no largest size at all once shown.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

class QWidget;
class QWindow;

class QtDialogWindowState final : public QObject {
  Q_OBJECT

 public:
  // Watches dialog for as long as both live (a child of it).
  explicit QtDialogWindowState(QWidget* dialog);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watchWindow();
  void stateChanged(Qt::WindowState state);
  void fixAgainOnceBack();
  void liftLimit();

  QWidget* m_dialog;
  QPointer<QWindow> m_window;
  QSize m_fixed;
  bool m_following = false;
};
