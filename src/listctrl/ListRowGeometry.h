// Where the parts of a row are, as owner-drawn rows paint them and hit testing finds them: a
// cell, column 0's icon and label, and the state image (check box). With the label in the lead
// column, column 0's icon and label go with whichever column is shown first.
#pragma once

#include "listctrl/ListControlLink.h"

class ListRowGeometry final {
 public:
  explicit ListRowGeometry(const ListControlLink& link) : m_link(link) {}

  bool LabelInLeadColumn() const { return m_labelInLeadColumn; }
  void SetLabelInLeadColumn(bool on) { m_labelInLeadColumn = on; }

  // part: 0 the cell at a control column index, 1 the icon, 2 the label (control column 0).
  // False when the control cannot say, or for another part.
  bool CellBounds(int item, int controlIndex, int part, RECT* rect) const;
  // Left of the icon, after a gap that the first call works out from the state images.
  bool StateImageBounds(int item, RECT* rect) const;
  int StateGap() const { return m_stateGap; }

 private:
  const ListControlLink& m_link;
  bool m_labelInLeadColumn = false;
  mutable int m_stateGap = 4;
  mutable bool m_stateGapKnown = false;
};
