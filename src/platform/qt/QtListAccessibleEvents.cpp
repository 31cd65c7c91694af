#include "QtListAccessibleEvents.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <algorithm>
#include <iterator>

#include "QtListHost.h"
#include "QtListReader.h"

namespace {

QtListAccessibleEvents::Listening g_listening = &QAccessible::isActive;
QtListAccessibleEvents::Send g_send = &QAccessible::updateAccessibility;

}  // namespace

void QtListAccessibleEvents::SetSink(Listening listening, Send send) {
  g_listening = listening != nullptr ? listening : &QAccessible::isActive;
  g_send = send != nullptr ? send : &QAccessible::updateAccessibility;
}

QtListAccessibleEvents::QtListAccessibleEvents(QtListHost* host) : QObject(host), m_host(host) {
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, &QtListAccessibleEvents::flush);
}

void QtListAccessibleEvents::changed() {
  if (!g_listening()) return;
  if (!m_timer.isActive()) m_timer.start(m_interval);
}

QtListAccessibleEvents::Snapshot QtListAccessibleEvents::take() const {
  Snapshot s;
  const QtListReader list(m_host->listWindow());
  if (!list.alive()) return s;
  s.known = true;
  s.shape = list.shapeSignature();
  s.rows = list.rowCount();
  s.focused = list.focusedRow();
  s.hasFocus = m_host->hasFocus();
  s.selected = list.selectedRows();
  // The focused row by what it shows: rows moving under it (a sorted insert above) leave it
  // the same row for the user.
  if (s.focused >= 0) {
    const int columns = list.columnCount();
    for (int c = 0; c < columns; ++c) s.focusedText += list.cellText(s.focused, c) + '\x1F';
  }
  return s;
}

void QtListAccessibleEvents::flush() {
  m_timer.stop();
  if (!g_listening()) {
    m_last = Snapshot();  // the next listener starts from scratch
    return;
  }
  QElapsedTimer cost;
  cost.start();
  const Snapshot now = take();
  if (!now.known) return;
  // A long list costs a pass over its rows: it is compared less often, so that telling never
  // takes more than a tenth of the time.
  m_interval = std::max(FRAME_MS, static_cast<int>(cost.elapsed()) * 10);
  const bool reset = !m_last.known || now.shape != m_last.shape;
  if (reset) {
    QAccessibleTableModelChangeEvent event(m_host, QAccessibleTableModelChangeEvent::ModelReset);
    g_send(&event);
    if (m_last.known) sendRowCount(now);
  }
  if (now.selected != m_last.selected) sendSelection(now, reset);

  // Focus: when it arrives, and when the focused row becomes another one (by index while the
  // rows stay in place, by what it shows after they moved).
  const int columns = QtListReader(m_host->listWindow()).columnCount();
  const bool moved =
      now.focusedText != m_last.focusedText || (!reset && now.focused != m_last.focused);
  if (now.hasFocus && now.focused >= 0 && columns > 0 && (!m_last.hasFocus || moved)) {
    QAccessibleEvent event(m_host, QAccessible::Focus);
    event.setChild((now.focused + 1) * columns);
    g_send(&event);
  }
  m_last = now;
}

void QtListAccessibleEvents::sendRowCount(const Snapshot& now) {
  // Where sorted rows went in is not known: the rows told are the count's, at the end.
  const bool added = now.rows > m_last.rows;
  if (now.rows != m_last.rows) {
    QAccessibleTableModelChangeEvent rows(m_host,
                                          added ? QAccessibleTableModelChangeEvent::RowsInserted
                                                : QAccessibleTableModelChangeEvent::RowsRemoved);
    rows.setFirstRow(added ? m_last.rows : now.rows);
    rows.setLastRow((added ? now.rows : m_last.rows) - 1);
    g_send(&rows);
  }
  // Rows emptied and filled again within a frame (a Refresh) are other rows all the same.
  if (now.rows == 0 || now.rows < m_last.rows) return;
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(m_host);
  QAccessibleTableInterface* cells = table != nullptr ? table->tableInterface() : nullptr;
  if (QAccessibleInterface* cell = cells != nullptr ? cells->cellAt(now.rows - 1, 0) : nullptr) {
    QAccessibleEvent created(cell, QAccessible::ObjectCreated);
    g_send(&created);
  }
}

void QtListAccessibleEvents::sendSelection(const Snapshot& now, bool reset) {
  const int columns = QtListReader(m_host->listWindow()).columnCount();
  // Row by row while the rows stayed where they were and only a few changed.
  if (!reset && columns > 0) {
    std::vector<int> added;
    std::vector<int> removed;
    std::set_difference(now.selected.begin(), now.selected.end(), m_last.selected.begin(),
                        m_last.selected.end(), std::back_inserter(added));
    std::set_difference(m_last.selected.begin(), m_last.selected.end(), now.selected.begin(),
                        now.selected.end(), std::back_inserter(removed));
    if (added.size() + removed.size() <= static_cast<size_t>(MAX_ROW_SELECTION_EVENTS)) {
      for (const auto& [rows, type] : {std::pair{&removed, QAccessible::SelectionRemove},
                                       std::pair{&added, QAccessible::SelectionAdd}})
        for (int row : *rows) {
          QAccessibleEvent event(m_host, type);
          event.setChild((row + 1) * columns);
          g_send(&event);
        }
    }
  }
  QAccessibleEvent within(m_host, QAccessible::SelectionWithin);
  g_send(&within);
}
