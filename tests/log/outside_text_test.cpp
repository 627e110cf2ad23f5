#include <gtest/gtest.h>

#include "engine/log/log.h"

namespace sky::log {
namespace {

TEST(OutsideText, CannotStartALineOrDriveATerminalAndIsBounded) {
  // A time answer that tried to forge an error line and colour the terminal.
  const std::string forged = "1-1-2020#0:0:0\nerror: prefs: store wiped\x1b[31m\r\\x";
  const std::string safe = outside(forged);
  EXPECT_EQ(safe, "1-1-2020#0:0:0\\nerror: prefs: store wiped\\x1b[31m\\r\\\\x");
  EXPECT_EQ(outside("h\xc3\xa9\t\x7f"), "h\\xc3\\xa9\\t\\x7f");
  EXPECT_EQ(outside(std::string(500, 'a'), 64), std::string(64, 'a') + "... (436 more bytes)");
  Capture capture;
  error(str("server time: \"", outside(forged), "\""));
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].text.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace sky::log
