#include "host/cell_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vlrs {
namespace {

// Every kind of value comes back exactly as it went in, including the ones that do not fit the
// compact payload (dates outside the packed range, texts too long for the text pages).
TEST(CellStore, EveryValueComesBackAsStored) {
  const std::vector<CellValue> values = {
      CellValue::Number(0.0),
      CellValue::Number(7),
      CellValue::Number(-2147483648.0),
      CellValue::Number(2147483647.0),
      CellValue::Number(2147483648.0),
      CellValue::Number(-0.0),
      CellValue::Number(0.5),
      CellValue::Number(-1.5e300),
      CellValue::Number(9876543210.25),
      CellValue::Date(LocalDateTime{2024, 2, 29, 23, 59, 58}),
      CellValue::Date(LocalDateTime{}),
      CellValue::Date(LocalDateTime{-4, 13, 300, -1, 0, 0}),
      CellValue::Text(""),
      CellValue::Text("+919800000001"),
      CellValue::Text(std::string(100'000, 'y')),  // more than the first pages hold
      CellValue::Text(std::string(200'000, 'x')),
      CellValue::Text("caf\xc3\xa9"),
      CellValue::Boolean(true),
      CellValue::Boolean(false),
      CellValue::Error("#N/A"),
  };
  CellStore store;
  for (std::size_t i = 0; i < values.size(); ++i) store.setValue(static_cast<int>(i) + 1, 3, values[i]);
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(store.value(static_cast<int>(i) + 1, 3), values[i]) << "row " << i + 1;
  }
  EXPECT_EQ(store.cellCount(), values.size());
  EXPECT_TRUE(std::signbit(store.value(6, 3).number()));  // -0 stays -0
}

// Cells written in any order are visited rows top down, columns left to right; a cell emptied of
// everything is gone, one that keeps only its look stays.
TEST(CellStore, VisitsInSheetOrderAndDropsBareCells) {
  CellStore store;
  const std::vector<std::pair<int, int>> writes = {{40, 7}, {1, 2}, {40, 1}, {17, 16384}, {1, 1}, {16, 3}};
  for (const auto& [row, column] : writes)
    store.setValue(row, column, CellValue::Number(row * 100.0 + column));
  store.setValue(16, 3, CellValue());
  store.setValue(40, 7, CellValue());
  store.setBold(40, 7, true);

  std::vector<std::pair<int, int>> seen;
  store.forEach([&](int row, int column) { seen.emplace_back(row, column); });
  const std::vector<std::pair<int, int>> expected = {{1, 1}, {1, 2}, {17, 16384}, {40, 1}, {40, 7}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(store.cellCount(), 5u);
  EXPECT_FALSE(store.has(16, 3));
  EXPECT_TRUE(store.look(40, 7).bold);
  EXPECT_EQ(store.rowSpan(40), (std::pair<int, int>{1, 7}));
  EXPECT_FALSE(store.rowSpan(16));

  store.setBold(40, 7, false);
  EXPECT_FALSE(store.has(40, 7));
  EXPECT_EQ(store.cellCount(), 4u);
}

// A cell that holds a shared string refers to the one table; a changed cell gets its own text, and
// a new table leaves the cells of the old one their texts.
TEST(CellStore, SharedStringsAreReferredToUntilChanged) {
  auto table = std::make_shared<SharedStringTable>(SharedStringTable{"Client 7", "", "caf\xc3\xa9"});
  CellStore store;
  store.useSharedStrings(table);
  store.putShared(1, 1, 0, "", {2, true, false});
  store.putShared(2, 1, 1, "", {});
  store.putShared(3, 1, 2, "=A1", {});
  EXPECT_EQ(store.value(1, 1), CellValue::Text("Client 7"));
  EXPECT_EQ(store.value(2, 1), CellValue::Text(""));
  EXPECT_EQ(store.value(3, 1), CellValue::Text("caf\xc3\xa9"));
  EXPECT_EQ(*store.formula(3, 1), "=A1");
  EXPECT_EQ(store.look(1, 1).format, 2u);
  EXPECT_THROW(store.putShared(4, 1, 3, "", {}), std::out_of_range);

  store.setValue(2, 1, CellValue::Number(5));
  EXPECT_EQ(store.value(2, 1), CellValue::Number(5));
  store.useSharedStrings(std::make_shared<SharedStringTable>(SharedStringTable{"other"}));
  table.reset();
  EXPECT_EQ(store.value(1, 1), CellValue::Text("Client 7"));
  EXPECT_EQ(store.value(3, 1), CellValue::Text("caf\xc3\xa9"));
  store.putShared(5, 1, 0, "", {});
  EXPECT_EQ(store.value(5, 1), CellValue::Text("other"));
  EXPECT_EQ(store.cellCount(), 4u);
}

// Looks and formulas belong to their one cell: neighbours in the same block keep theirs.
TEST(CellStore, LooksAndFormulasStayWithTheirCell) {
  CellStore store;
  store.put(1, 1, CellValue::Number(6), "=SUM(A2:A3)", {3, true, false});
  store.put(2, 1, CellValue::Text("b"), "", {0, false, true});
  store.put(3, 1, CellValue(), "=NOW()", {});
  EXPECT_EQ(*store.formula(1, 1), "=SUM(A2:A3)");
  EXPECT_EQ(store.formula(2, 1), nullptr);
  EXPECT_EQ(*store.formula(3, 1), "=NOW()");
  EXPECT_EQ(store.look(1, 1).format, 3u);
  EXPECT_TRUE(store.look(1, 1).bold);
  EXPECT_EQ(store.look(2, 1).format, 0u);
  EXPECT_TRUE(store.look(2, 1).italic);

  store.setFormula(3, 1, "");
  EXPECT_FALSE(store.has(3, 1));
  store.put(1, 1, CellValue::Number(1), "", {});
  EXPECT_EQ(store.formula(1, 1), nullptr);
  EXPECT_EQ(store.value(2, 1), CellValue::Text("b"));
}

// Cells of one format share it until one differs; every cell then keeps its own, new cells too.
TEST(CellStore, FormatsOfAColumnStayRightWhenOneDiffers) {
  CellStore store;
  for (int row = 1; row <= 40; ++row) store.put(row, 2, CellValue::Number(row), "", {7, false, false});
  store.setValue(41, 2, CellValue::Number(41));  // a new cell under the others: "General"
  store.setFormat(5, 2, 9);
  store.setFormat(6, 2, 0);
  store.setValue(6, 2, CellValue());  // nothing left: gone
  store.put(7, 2, CellValue::Number(1), "", {7, true, false});
  std::vector<std::uint32_t> formats;
  for (int row = 1; row <= 41; ++row) formats.push_back(store.look(row, 2).format);
  std::vector<std::uint32_t> expected(40, 7);
  expected[4] = 9;
  expected[5] = 0;
  expected.push_back(0);
  EXPECT_EQ(formats, expected);
  EXPECT_FALSE(store.has(6, 2));
  EXPECT_TRUE(store.look(7, 2).bold);
  EXPECT_EQ(store.cellCount(), 40u);
}

// Any mix of writes, sparse or dense, in any order, leaves exactly what a plain map of cells holds:
// a block's first cell, the move of its cells into the pool, formats that differ and cells dropped.
TEST(CellStore, AgreesWithAPlainMapOverMixedWrites) {
  struct Model {
    CellValue value;
    std::string formula;
    CellStore::Look look;
  };
  auto table = std::make_shared<SharedStringTable>(SharedStringTable{"s0", "s1"});
  CellStore store;
  store.useSharedStrings(table);
  std::map<std::pair<int, int>, Model> model;
  std::mt19937 random(20);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int step = 0; step < 6000; ++step) {
    // Mostly one cell per row in a column of its own, sometimes a neighbour.
    const int row = 1 + pick(1500);
    const int column = pick(4) == 0 ? 1 + pick(3) : 1 + (row * 7) % 40;
    Model& m = model[{row, column}];
    switch (pick(7)) {
      case 0:
        m.value = CellValue::Number(step);
        m.formula.clear();
        store.setValue(row, column, m.value);
        break;
      case 1:
        m.value = CellValue::Text("t" + std::to_string(step));
        m.formula.clear();
        store.setValue(row, column, m.value);
        break;
      case 2:
        m.value = CellValue();
        m.formula.clear();
        store.setValue(row, column, m.value);
        break;
      case 3:
        m.look.format = static_cast<std::uint32_t>(pick(3));
        store.setFormat(row, column, m.look.format);
        break;
      case 4:
        m.look.bold = pick(2) == 0;
        store.setBold(row, column, m.look.bold);
        break;
      case 5: {
        const auto index = static_cast<std::uint32_t>(pick(2));
        m.value = CellValue::Text(index == 0 ? "s0" : "s1");
        m.formula = pick(4) == 0 ? "=B2" : "";
        m.look = {static_cast<std::uint32_t>(pick(2)), false, pick(2) == 0};
        store.putShared(row, column, index, m.formula, m.look);
        break;
      }
      default:
        m.formula = pick(2) == 0 ? "=A1" : "";
        store.setFormula(row, column, m.formula);
        break;
    }
    if (m.value.isEmpty() && m.formula.empty() && m.look.format == 0 && !m.look.bold && !m.look.italic) {
      model.erase({row, column});
    }
  }
  std::vector<std::pair<int, int>> seen;
  store.forEach([&](int row, int column) { seen.emplace_back(row, column); });
  std::vector<std::pair<int, int>> expected;
  for (const auto& [at, m] : model) {
    expected.push_back(at);
    const auto [row, column] = at;
    EXPECT_EQ(store.value(row, column), m.value) << row << "," << column;
    const CellStore::Look look = store.look(row, column);
    EXPECT_EQ(look.format, m.look.format) << row << "," << column;
    EXPECT_EQ(look.bold, m.look.bold) << row << "," << column;
    EXPECT_EQ(look.italic, m.look.italic) << row << "," << column;
    const std::string* formula = store.formula(row, column);
    EXPECT_EQ(formula ? *formula : std::string(), m.formula) << row << "," << column;
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(store.cellCount(), model.size());
}

// A column rewritten over and over keeps only its last texts: the dead ones are squeezed out, and
// every other text survives the squeeze.
TEST(CellStore, TextsSurviveTheSqueezeOfRewrittenOnes) {
  CellStore store;
  store.setValue(1, 1, CellValue::Text("kept across squeezes"));
  for (int round = 0; round < 40; ++round) {
    for (int row = 2; row <= 2000; ++row) {
      store.setValue(row, 2,
                     CellValue::Text("round " + std::to_string(round) + " row " + std::to_string(row)));
    }
  }
  EXPECT_EQ(store.value(1, 1), CellValue::Text("kept across squeezes"));
  EXPECT_EQ(store.value(2000, 2), CellValue::Text("round 39 row 2000"));
  EXPECT_EQ(store.value(2, 2), CellValue::Text("round 39 row 2"));
  EXPECT_EQ(store.cellCount(), 2000u);
}

}  // namespace
}  // namespace vlrs
