// The sort state and how the list shows it: the indicator in the sort column's header item
// (the header's own sort flags, or arrow images where the header has none) and the tint of the
// sort column, drawn as a band behind the rows and as the cells' background.
//
// The state is signed: column c sorted ascending is c + 1, descending -(c + 1), none 0. It
// follows its column when columns are inserted or deleted before it.
#pragma once

#include "listctrl/ListColumnMap.h"
#include "listctrl/ListControlLink.h"
#include "platform/system/CDC.h"
#include "platform/system/CImageList.h"

class ListSortDisplay final {
 public:
  ListSortDisplay(const ListControlLink& link, const ListColumnMap& columns);
  ~ListSortDisplay();
  ListSortDisplay(const ListSortDisplay&) = delete;
  ListSortDisplay& operator=(const ListSortDisplay&) = delete;

  // 0 before the first list is made, 1 for headers without sort flags (arrow images instead),
  // 2 with them; process-wide.
  static int CommonControlsLevel();
  static void SetCommonControlsLevel(int level);

  int State() const { return m_state; }
  bool IndicatorShown() const { return m_indicatorShown; }
  bool TintOn() const { return m_tintOn; }
  // The sort column's tint; worked out when the tint goes on from the list's background (and,
  // on a dark one, its text colour), so that it shows on light and dark palettes alike.
  COLORREF Tint() const { return m_tint; }
  // The arrows of level-1 headers and their images; null and -1 until they are built.
  HIMAGELIST ArrowImages() const { return m_arrows.GetSafeHandle(); }
  int AscendingImage() const { return m_ascendingImage; }
  int DescendingImage() const { return m_descendingImage; }
  // Sort column's control index, -1 when there is none or it is hidden.
  int SortColumnControlIndex() const;

  // A new state shows at once; the list repaints when another column is sorted.
  void SetState(int state);
  // A click on a column: the same column flips its direction, another sorts ascending.
  void ColumnClicked(int column);
  // The state after a column was inserted or deleted at column (nothing is shown).
  void ColumnInserted(int column);
  void ColumnDeleted(int column);

  // Shows or hides the indicator; level-1 headers get their arrow images first.
  void ShowIndicator(bool show);
  // Brings every visible header item up to date; items already right are left alone.
  void ApplyIndicators();
  // Once: the two arrows in the grey text colour.
  void BuildArrowImages();
  // The header's image list: the arrows.
  void InstallArrows() const;
  // Refused at 8 bits per pixel or fewer.
  void EnableTint(bool on);

  // Events the display follows: the list's background colour changed (the tint follows it),
  // the system colours changed (after default processing), the header's items were sized or
  // the list scrolled (the band outside the rows is repainted).
  void BackgroundChanged();
  void SystemColoursChanged();
  void RepaintOutsideItems() const;
  // Erases the list's background with the tinted band; false where default erasing must do.
  bool PaintBand(CDC* dc) const;

 private:
  const ListControlLink& m_link;
  const ListColumnMap& m_columns;
  int m_state = 0;
  bool m_indicatorShown = false;
  bool m_tintOn = false;
  COLORREF m_tint = 0;
  CImageList m_arrows;
  CBitmap m_ascendingBitmap;
  CBitmap m_descendingBitmap;
  int m_ascendingImage = -1;
  int m_descendingImage = -1;
};
