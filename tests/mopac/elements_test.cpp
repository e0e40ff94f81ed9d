// Atomic numbers from the symbols MOPAC prints, its pseudo-atoms included.
#include <gtest/gtest.h>

#include <string>

#include "mopac/elements.h"

namespace {

// Symbols match regardless of case, so "CO" is cobalt. The pseudo-atom symbols "Cb" and "Mi" map
// to 102 and 98. Anything else, including empty, digit-suffixed or three-letter text, gives 0.
TEST(ElementsTest, NumbersSymbols) {
  const struct {
    const char* Symbol;
    int Number;
  } cases[] = {{"H", 1},   {"C", 6},    {"Cl", 17},  {"CL", 17}, {"cl", 17}, {"Co", 27}, {"CO", 27},
               {"Xe", 54}, {"Lr", 103}, {"Cb", 102}, {"Mi", 98}, {"Xx", 0},  {"", 0},    {"C1", 0},
               {"Cll", 0}, {"+", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Symbol);
    EXPECT_EQ(AtomicNumber(c.Symbol), c.Number);
  }
}

// Each of 1 to 103 has a symbol that maps back to its number. Numbers outside that range give an
// empty symbol.
TEST(ElementsTest, SymbolsRoundTrip) {
  for (int number = 1; number <= 103; ++number) {
    const std::string symbol = ElementSymbol(number);
    ASSERT_FALSE(symbol.empty()) << number;
    EXPECT_EQ(AtomicNumber(symbol), number) << symbol;
  }
  EXPECT_EQ(ElementSymbol(0), "");
  EXPECT_EQ(ElementSymbol(104), "");
}

}  // namespace
