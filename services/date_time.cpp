/*
 * Holds calendar time as plain fields and converts it to and from text. make and parseTimeText
 * share one check of dates and times, so text cannot yield a DateTime that make would refuse.
 * plusSeconds goes through a count of seconds since 1970 and back, which carries over days, months
 * and leap years. steadySeconds stands apart from the calendar and serves for measuring intervals.
 */
#include "services/date_time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "engine/log/log.h"

namespace {

using namespace std::chrono;

constexpr int kMaxYear = 9999;
constexpr std::size_t kMaxTimeText = 64;

bool validDate(int y, int m, int d) {
  // std::chrono::day keeps only 0..255, so a larger day must be refused before it is made.
  if (y < 1 || y > kMaxYear || m < 1 || m > 12 || d < 1 || d > 31) return false;
  // ok() knows the month lengths: 2024-02-29 passes, 2023-02-29 and any 31 April do not.
  return year_month_day(year(y), month(static_cast<unsigned>(m)), day(static_cast<unsigned>(d))).ok();
}

DateTime fromTm(const std::tm& t) {
  // std::tm counts years from 1900 and months from 0. Its seconds may reach 60 for a leap second,
  // which is cut to 59 because make accepts no more.
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, std::min(t.tm_sec, 59)};
}

// Empty pieces are kept, so "1--2" gives three pieces, the middle one empty, and number then
// refuses it. The views point into s and must not outlive its text.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

// Decimal digits only, at most 9 of them.
std::optional<int> number(std::string_view s) {
  // Nine digits give at most 999999999, which fits an int, so the loop below cannot overflow.
  if (s.empty() || s.size() > 9) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

std::optional<DateTime> DateTime::make(int y, int mo, int d, int h, int mi, int s) {
  if (!validDate(y, mo, d) || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
  return DateTime{y, mo, d, h, mi, s};
}

DateTime DateTime::deviceNow() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return fromTm(t);
}

DateTime DateTime::utcNow() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  gmtime_r(&now, &t);
  return fromTm(t);
}

DateTime DateTime::plusSeconds(double seconds) const {
  if (!std::isfinite(seconds)) return *this;
  sys_days date = year_month_day(std::chrono::year(this->year), std::chrono::month(static_cast<unsigned>(this->month)),
                                 std::chrono::day(static_cast<unsigned>(this->day)));
  long long total = (date.time_since_epoch().count() * 86400LL) + hour * 3600LL + minute * 60LL + second +
                    static_cast<long long>(std::floor(seconds));
  // Rounds down for times before 1970 too. A total of -1 gives day -1 and rest 86399, which is
  // 1969-12-31 23:59:59; plain division would give day 0 and a negative rest.
  long long days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
  long long rest = total - days * 86400;
  year_month_day ymd{sys_days(std::chrono::days(days))};
  int y = static_cast<int>(ymd.year());
  if (y < 1 || y > kMaxYear) return *this;  // beyond the calendar: keep the time as it was
  return DateTime{y,
                  static_cast<int>(static_cast<unsigned>(ymd.month())),
                  static_cast<int>(static_cast<unsigned>(ymd.day())),
                  static_cast<int>(rest / 3600),
                  static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60)};
}

std::string DateTime::toString() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return buf;
}

namespace services {

// The origin of this clock is arbitrary, so only the difference of two readings means anything.
// Changing the device's time does not move it.
double steadySeconds() { return duration<double>(steady_clock::now().time_since_epoch()).count(); }

std::optional<DateTime> parseTimeText(std::string_view text, std::string* why) {
  auto refuse = [&](const char* reason) -> std::optional<DateTime> {
    if (why) *why = reason;
    return std::nullopt;
  };
  // The longest text of six numbers is 59 bytes: room for a newline around it, no more.
  if (text.size() > kMaxTimeText) return refuse("the time text is longer than 64 bytes");
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return refuse("the time text is empty");
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  auto halves = split(text, '#');
  if (halves.size() != 2) return refuse("the time text is not date#time");
  auto date = split(halves[0], '-');
  auto time = split(halves[1], ':');
  if (date.size() != 3 || time.size() != 3) return refuse("the time text does not hold day-month-year#hour:minute:second");
  int v[6];
  std::string_view pieces[6] = {date[0], date[1], date[2], time[0], time[1], time[2]};
  for (int i = 0; i < 6; ++i) {
    auto n = number(pieces[i]);
    if (!n) return refuse("the time text holds a piece that is not a decimal number");
    v[i] = *n;
  }
  // The text puts the day first and make wants the year first: "05-03-2024#07:08:09" fills v with
  // 5, 3, 2024, 7, 8, 9 and becomes make(2024, 3, 5, 7, 8, 9).
  auto t = DateTime::make(v[2], v[1], v[0], v[3], v[4], v[5]);
  if (!t) return refuse("the time text names a date or time that does not exist");
  return t;
}

// Writes the form parseTimeText reads, so a valid time survives the round trip. toString does not:
// it has no '#'.
std::string formatTimeText(const DateTime& t) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d#%02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute, t.second);
  return buf;
}

}  // namespace services
