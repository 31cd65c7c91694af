// Tells assistive technology what changed in a hosted list, at most once a frame. The host
// reports every repaint request, scroll change and input as "something may have changed";
// that costs a flag while no assistive technology listens, and one timer start per frame while
// one does (a long list's frame is longer, so that comparing takes at most a tenth of the
// time). When the frame ends the list is compared with how it was last time: a new shape (rows
// added or removed, columns shown, hidden, moved or re-sorted) is one model reset, whatever
// the number of rows behind it, and when the number of rows changed one event of rows
// inserted or removed; unless rows only went, one of a cell created too, which a bridge that
// does not tell table changes tells as a child added. Then the focused row and the selection. A
// cell text that changes in place, with nothing else, is not told (the program never does that).
#pragma once

#include <QObject>
#include <QTimer>
#include <string>
#include <vector>

class QAccessibleEvent;
class QtListHost;

class QtListAccessibleEvents final : public QObject {
  Q_OBJECT

 public:
  static constexpr int FRAME_MS = 16;
  // Rows whose selection changed that get an event of their own; more make one event only.
  static constexpr int MAX_ROW_SELECTION_EVENTS = 8;

  using Listening = bool (*)();
  using Send = void (*)(QAccessibleEvent* event);

  explicit QtListAccessibleEvents(QtListHost* host);

  // Where the events go: the accessibility bridge, while one is active. A platform without a
  // bridge (the offscreen one) never listens, so tests put their own recorder here; null for
  // either restores the bridge's.
  static void SetSink(Listening listening, Send send);

  void changed();
  bool pending() const { return m_timer.isActive(); }
  // Compares and reports now (the timer's work).
  void flush();

 private:
  struct Snapshot {
    bool known = false;
    std::string shape;
    int rows = 0;
    int focused = -1;
    std::string focusedText;  // the focused row's cells, joined
    bool hasFocus = false;
    std::vector<int> selected;
  };

  Snapshot take() const;
  void sendSelection(const Snapshot& now, bool reset);
  void sendRowCount(const Snapshot& now);

  QtListHost* m_host;
  QTimer m_timer;
  int m_interval = FRAME_MS;
  Snapshot m_last;
};
