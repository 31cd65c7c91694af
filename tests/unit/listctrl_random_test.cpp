// Seeded random sequences of column, item, order, drag and sort operations sent through the
// extension, checked after every step against the reference model (the interpreter the
// list-operations fuzzer uses).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "support/ListOpsRun.h"

namespace {

std::vector<ListOpsRun::Op> MakeOps(std::uint32_t seed, int count) {
  using K = ListOpsRun::Kind;
  // Weighted so that columns and items both grow and shrink.
  static const K weighted[] = {
      K::kInsertColumn, K::kInsertColumn, K::kDeleteColumn,   K::kToggleColumn,
      K::kToggleColumn, K::kToggleColumn, K::kSetOrderArray,  K::kSetColumnOrder,
      K::kDragHeader,   K::kDragHeader,   K::kSetColumnWidth, K::kSetColumnTitle,
      K::kInsertItem,   K::kInsertItem,   K::kInsertItem,     K::kDeleteItem,
      K::kSetItemText,  K::kSetItemText,  K::kSetItemText,    K::kSetItemByDescription,
      K::kSetItemData,  K::kSort,         K::kClickHeader,    K::kClickHeader};
  std::mt19937 rng(seed);
  auto byte = [&rng] { return static_cast<std::uint8_t>(rng()); };
  std::vector<ListOpsRun::Op> ops;
  for (int i = 0; i < count; ++i) {
    K kind = weighted[rng() % (sizeof weighted / sizeof weighted[0])];
    if (rng() % 200 == 0) kind = K::kDeleteAllItems;
    ops.push_back(ListOpsRun::Op{kind, byte(), byte(), byte()});
  }
  return ops;
}

TEST(ListExtensionRandom, ReadsAgreeWithModelAfterEveryStep) {
  for (std::uint32_t seed : {1u, 2u, 3u, 20261211u, 77u}) {
    // On a disagreement: the steps up to it and the problem.
    const std::string problem = ListOpsRun::Run(MakeOps(seed, 1500));
    EXPECT_TRUE(problem.empty()) << "seed " << seed << ":\n" << problem;
  }
}

}  // namespace
