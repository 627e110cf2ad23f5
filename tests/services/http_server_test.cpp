#include "services/http_server.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpServer, ARangeHeaderGivesOneRangeOrNone) {
  struct Case {
    const char* header;
    bool served;  // false: the whole file is sent
    bool unsatisfiable;
    std::uint64_t first, last;
  } cases[] = {
      {"bytes=0-99", true, false, 0, 99},       {"bytes=10-", true, false, 10, 999},
      {"bytes=-100", true, false, 900, 999},    {"bytes=-5000", true, false, 0, 999},
      {"bytes=990-5000", true, false, 990, 999}, {" bytes = 5 - 6 ", false, false, 0, 0},
      {"bytes=1000-", true, true, 0, 0},        {"bytes=-0", true, true, 0, 0},
      {"bytes=0-,0-", false, false, 0, 0},      {"bytes=0-1,5-6", false, false, 0, 0},
      {"bytes=9-3", false, false, 0, 0},        {"items=0-1", false, false, 0, 0},
      {"bytes=x-1", false, false, 0, 0},        {"bytes=", false, false, 0, 0},
      {"bytes=99999999999999999999-", false, false, 0, 0}, {"", false, false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto r = services::parseSingleRange(c.header, 1000);
    ASSERT_EQ(r.has_value(), c.served) << c.header;
    if (!r) continue;
    EXPECT_EQ(r->unsatisfiable, c.unsatisfiable) << c.header;
    if (!c.unsatisfiable) {
      EXPECT_EQ(r->first, c.first) << c.header;
      EXPECT_EQ(r->last, c.last) << c.header;
    }
  }
  EXPECT_TRUE(services::parseSingleRange("bytes=0-", 0)->unsatisfiable);  // an empty file has no bytes
}

}  // namespace
