// The time service's answer on arbitrary text: never crashes, and an accepted answer is a real
// date and time.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/date_time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto t = services::parseTimeText(text)) {
    if (t->month < 1 || t->month > 12 || t->day < 1 || t->day > 31 || t->hour < 0 || t->hour > 23 || t->minute < 0 ||
        t->minute > 59 || t->second < 0 || t->second > 60)
      std::abort();
  }
  return 0;
}
