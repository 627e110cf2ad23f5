// How balances and prices read: plain decimal digits, every figure shown, so that a purchase of 50
// always moves the number the player watches. The shop balance carries its "$" (the clothes shop
// writes "2130706432$"); the icon beside a number is only decoration, never its text.
#pragma once

#include <string>

// The match wallet and prices: "1951".
std::string amountText(long long amount);
// The shop balance ("Currency"): "2130706432$".
std::string shopBalanceText(long long amount);
