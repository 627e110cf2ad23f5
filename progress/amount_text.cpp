/*
 * Formats amounts as ungrouped decimal digits; the shop form appends "$".
 */
#include "progress/amount_text.h"

std::string amountText(long long amount) { return std::to_string(amount); }

std::string shopBalanceText(long long amount) { return amountText(amount) + "$"; }
