// A calendar date and time to the second (no time zone), and the time service's text form
// day-month-year "#" hour:minute:second.
#pragma once

#include <compare>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct DateTime {
  int year = 1, month = 1, day = 1;  // the zero date 0001-01-01 00:00:00 by default
  int hour = 0, minute = 0, second = 0;

  auto operator<=>(const DateTime&) const = default;

  // Null unless every field is in range (the day for its month, leap years included).
  static std::optional<DateTime> make(int year, int month, int day, int hour, int minute, int second);
  static DateTime deviceNow();  // the device's local date and time
  static DateTime utcNow();

  // Whole seconds are added; a fraction is dropped.
  DateTime plusSeconds(double seconds) const;
  std::string toString() const;  // "2026-12-17 15:52:20"
};

namespace services {

// A monotonic clock in seconds: real time that goes on while the game is paused or minimised.
using RealClock = std::function<double()>;
double steadySeconds();

// Strict: surrounding white space aside, exactly d-m-y#h:m:s, each piece decimal digits, and
// a date and time that exist. Otherwise null, with *why saying what was wrong.
std::optional<DateTime> parseTimeText(std::string_view text, std::string* why = nullptr);
// "17-12-2026#15:52:20": two-digit day, month, hour, minute and second, four-digit year.
std::string formatTimeText(const DateTime& t);

}  // namespace services
