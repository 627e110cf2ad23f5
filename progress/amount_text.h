// How every balance and price reads: digits grouped by thousands ("1,951"), and from a million on
// three figures and a letter ("2.13B"), so a balance always fits its label. The currency is the
// icon beside the number, never part of the text.
#pragma once

#include <string>

std::string amountText(long long amount);
