// Balances and prices read every figure, so that a small purchase always shows in a large balance.
#include <gtest/gtest.h>

#include "progress/amount_text.h"

TEST(AmountText, EveryFigureInDecimal) {
  const std::pair<long long, const char*> cases[] = {
      {0, "0"}, {50, "50"}, {1951, "1951"}, {999999, "999999"}, {2130706432, "2130706432"}, {-1951, "-1951"},
      {9223372036854775807LL, "9223372036854775807"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(amountText(n), text) << n;
  EXPECT_EQ(shopBalanceText(2130706432), "2130706432$");
  EXPECT_NE(shopBalanceText(2130706432), shopBalanceText(2130706432 - 50));
}
