// Balances and prices read the same everywhere, and a balance of any size fits its label.
#include <gtest/gtest.h>

#include "progress/amount_text.h"

TEST(AmountText, GroupsThousandsThenShortensFromAMillion) {
  const std::pair<long long, const char*> cases[] = {
      {0, "0"},           {50, "50"},           {999, "999"},          {1000, "1,000"},
      {1951, "1,951"},    {999999, "999,999"},  {1000000, "1.00M"},    {1999999, "1.99M"},  // cut, never rounded up
      {25500000, "25.5M"}, {999999999, "999M"}, {2130706432, "2.13B"}, {-1951, "-1,951"},
      {9223372036854775807LL, "9.22Qi"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(amountText(n), text) << n;
}
