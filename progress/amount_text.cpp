/*
 * Chooses the form by the size of the amount without its sign, builds the text from whole-number
 * divisions, and puts the minus back at the end.
 */
#include "progress/amount_text.h"

#include <cstdio>

std::string amountText(long long amount) {
  const bool negative = amount < 0;
  // Negated as unsigned, because the lowest long long has no positive counterpart and negating it
  // directly would overflow.
  const unsigned long long n = negative ? 0ULL - static_cast<unsigned long long>(amount) : static_cast<unsigned long long>(amount);
  std::string out;
  if (n >= 1000000ULL) {
    // Three figures, cut rather than rounded up: a balance never reads more than it is.
    static const char* const units[] = {"M", "B", "T", "Q", "Qi"};
    unsigned long long unit = 1000000ULL;
    int u = 0;
    while (n / unit >= 1000 && u < 4) {
      unit *= 1000;
      ++u;
    }
    // For 2,130,706,432 the unit is a billion: whole is 2 and 213 % 100 is 13, which reads
    // "2.13B"; 12,345,678 reads "12.3M".
    const unsigned long long whole = n / unit;
    char buf[40];
    if (whole >= 100)
      std::snprintf(buf, sizeof buf, "%llu%s", whole, units[u]);
    else if (whole >= 10)
      std::snprintf(buf, sizeof buf, "%llu.%llu%s", whole, n / (unit / 10) % 10, units[u]);
    else
      std::snprintf(buf, sizeof buf, "%llu.%02llu%s", whole, n / (unit / 100) % 100, units[u]);
    out = buf;
  } else {
    const std::string digits = std::to_string(n);
    for (size_t i = 0; i < digits.size(); ++i) {
      // A comma goes in where the digits still to come are a multiple of three: 1951 has three
      // left at i = 1.
      if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
      out += digits[i];
    }
  }
  return negative ? "-" + out : out;
}
