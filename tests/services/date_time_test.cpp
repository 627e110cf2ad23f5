#include "services/date_time.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "services/plugin_manager.h"

namespace {

TEST(TimeText, DayComesFirst) {
  struct Case {
    const char* text;
    // Listed year first, the reverse of the text's date. In the first row both 1 and 2 are valid
    // months, so a swapped day and month would show.
    DateTime expected;
  } cases[] = {
      {"01-02-2024#03:04:05", {2024, 2, 1, 3, 4, 5}},
      {"17-12-2026#15:52:20", {2026, 12, 17, 15, 52, 20}},
      {"1-2-2024#3:4:5", {2024, 2, 1, 3, 4, 5}},
      {"29-02-2024#23:59:59\n", {2024, 2, 29, 23, 59, 59}},  // leap day; the answer's newline is fine
      {"  31-12-9999#00:00:00 ", {9999, 12, 31, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    auto t = services::parseTimeText(c.text);
    ASSERT_TRUE(t) << c.text;
    EXPECT_EQ(*t, c.expected) << c.text;
  }
}

TEST(TimeText, AnythingElseIsRefused) {
  const char* cases[] = {
      "",
      "   ",
      "01-02-2024",
      "01-02-2024#03:04",
      "01-02-2024#03:04:05#06",
      "01-02#03:04:05",
      "01-02-2024-1#03:04:05",
      "01-02-2024 03:04:05",
      "a-b-c#d:e:f",
      "+1-02-2024#03:04:05",
      "-1-02-2024#03:04:05",
      "01-02-2024#03:04:5x",
      "01--2024#03:04:05",
      "29-02-2023#00:00:00",  // 2023 has no leap day
      "31-04-2024#00:00:00",
      "222221-1-1#0:0:0",  // a day past 255 once wrapped into a valid one
      "00-01-2024#00:00:00",
      "01-13-2024#00:00:00",
      "01-01-0#00:00:00",
      "01-01-2024#24:00:00",
      "01-01-2024#00:60:00",
      "01-01-2024#00:00:60",
      "01-01-9999999999#00:00:00",
      "<html>Service Unavailable</html>",
      "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n01-02-2024#03:04:05\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n",  // past 64 bytes
  };
  for (const char* c : cases) {
    std::string why;
    EXPECT_FALSE(services::parseTimeText(c, &why)) << c;
    EXPECT_FALSE(why.empty()) << c;
  }
}

TEST(TimeText, StringToDateTimeFallsBackToTheDeviceClock) {
  sky::log::Capture cap;
  EXPECT_EQ(PluginManager::StringToDateTime("01-02-2024#03:04:05"), (DateTime{2024, 2, 1, 3, 4, 5}));
  EXPECT_EQ(cap.errorCount(), 0);
  // The clock may tick during the call, so the result is held between two readings instead of
  // compared with one.
  DateTime before = DateTime::deviceNow();
  DateTime got = PluginManager::StringToDateTime("garbage");
  DateTime after = DateTime::deviceNow();
  EXPECT_GE(got, before);
  EXPECT_LE(got, after);
  EXPECT_EQ(cap.errorCount(), 1);
  EXPECT_TRUE(cap.contains("device clock"));
}

TEST(TimeText, FormatAndArithmetic) {
  DateTime t{2026, 12, 31, 23, 59, 59};
  EXPECT_EQ(services::formatTimeText(t), "31-12-2026#23:59:59");
  EXPECT_EQ(services::parseTimeText(services::formatTimeText(DateTime{2024, 2, 1, 3, 4, 5})), (DateTime{2024, 2, 1, 3, 4, 5}));
  EXPECT_EQ(t.plusSeconds(1), (DateTime{2027, 1, 1, 0, 0, 0}));
  // The fraction is cut off: rounding 1.9 up would end at 00:00:01.
  EXPECT_EQ(t.plusSeconds(1.9), (DateTime{2027, 1, 1, 0, 0, 0}));
  EXPECT_EQ((DateTime{2024, 2, 28, 12, 0, 0}).plusSeconds(86400), (DateTime{2024, 2, 29, 12, 0, 0}));
  // 3661 is 3600 + 60 + 1, one each of hour, minute and second, added to midnight on 1 January of
  // year 1.
  EXPECT_EQ(DateTime{}.plusSeconds(3661), (DateTime{1, 1, 1, 1, 1, 1}));  // the zero date moves on too
  EXPECT_EQ(DateTime{}.toString(), "0001-01-01 00:00:00");
}

}  // namespace
