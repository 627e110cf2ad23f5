/*
 * Runs a LocalService on the loopback address and checks what it serves, when it refuses to start,
 * and how service settings are read from a file and from flags. The service tests start on port 0
 * and learn the real port from the running service, then fetch pages through a WebClient and poll
 * until each request is done. The settings test counts logged errors as well as looking at the
 * resulting values.
 */
#include "services/local_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <thread>

#include "engine/log/log.h"
#include "engine/net/web_client.h"
#include "services/date_time.h"
#include "services/service_settings.h"

namespace {

using namespace std::chrono_literals;

// Waits at least 5 s in 2 ms naps (2500 of them) for the request to finish. When the time runs out
// the unfinished request is returned, so callers must look at ok() or status() themselves.
std::shared_ptr<sky::WebRequest> fetch(sky::WebClient& web, const std::string& url) {
  auto r = web.get(url, 5);
  for (int i = 0; i < 2500 && !r->isDone(); ++i) std::this_thread::sleep_for(2ms);
  return r;
}

TEST(LocalService, ServesTheProbePageAndTheTime) {
  services::LocalService service;
  ASSERT_TRUE(service.start(0));
  ASSERT_GT(service.port(), 0);
  EXPECT_EQ(service.url("/time.php"), "http://127.0.0.1:" + std::to_string(service.port()) + "/time.php");

  sky::WebClient web(".");
  auto probe = fetch(web, service.url("/"));
  EXPECT_TRUE(probe->ok()) << probe->error();
  EXPECT_NE(probe->text().find("Skydisc"), std::string::npos);

  // The device clock is read on both sides of the request, so the served time must lie between the
  // two readings however slow the fetch is.
  DateTime before = DateTime::deviceNow();
  auto time = fetch(web, service.url("/time.php"));
  DateTime after = DateTime::deviceNow();
  ASSERT_TRUE(time->ok()) << time->error();
  auto parsed = services::parseTimeText(time->text());
  ASSERT_TRUE(parsed) << time->text();
  EXPECT_GE(*parsed, before);
  EXPECT_LE(*parsed, after);

  auto missing = fetch(web, service.url("/nothing"));
  EXPECT_EQ(missing->status(), 404);

  // Built while the service still runs, so the last fetch goes to the very port that answered
  // before stop().
  std::string address = service.url("/");
  service.stop();
  EXPECT_FALSE(service.running());
  EXPECT_FALSE(fetch(web, address)->ok());
}

// The time service and the device clock that stands in for it offline read the same zone: the
// game's clock does not jump by the zone's offset between an online and an offline start.
TEST(LocalService, TellsTheTimeInTheDeviceClocksZone) {
  const char* was = std::getenv("TZ");
  // Copied because a later setenv may invalidate the text getenv points to; from here on the
  // pointer only tells whether TZ was set.
  const std::string saved = was ? was : "";
  ::setenv("TZ", "SKY-5:30", 1);  // five and a half hours east of UTC
  ::tzset();
  services::LocalService service;
  ASSERT_TRUE(service.start(0));
  sky::WebClient web(".");
  const DateTime before = DateTime::deviceNow();
  auto time = fetch(web, service.url("/time.php"));
  const DateTime after = DateTime::deviceNow();
  const DateTime utc = DateTime::utcNow();
  // Put back before the ASSERTs below, since a failing ASSERT leaves the test at once and the
  // changed zone would reach later tests in this process.
  if (was) ::setenv("TZ", saved.c_str(), 1); else ::unsetenv("TZ");
  ::tzset();
  ASSERT_TRUE(time->ok()) << time->error();
  auto parsed = services::parseTimeText(time->text());
  ASSERT_TRUE(parsed) << time->text();
  EXPECT_GE(*parsed, before);
  EXPECT_LE(*parsed, after);
  // A time in the set zone is about 19800 s ahead of UTC, so the bound of 18000 s leaves half an
  // hour of slack while a UTC answer would fail.
  EXPECT_GT(*parsed, utc.plusSeconds(5 * 3600));  // not UTC
}

TEST(LocalService, RefusesABusyPortOrASecondStart) {
  services::LocalService first;
  ASSERT_TRUE(first.start(0));
  sky::log::Capture cap;
  services::LocalService second;
  EXPECT_FALSE(second.start(first.port()));
  EXPECT_FALSE(first.start(0));
  EXPECT_FALSE(second.start(70000));
  // One error per refusal: a port already held, a service already running, and 70000, which is
  // above the highest port, 65535.
  EXPECT_EQ(cap.errorCount(), 3);
}

TEST(ServiceSettings, FileAndFlags) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // files.
  auto dir = std::filesystem::temp_directory_path() / ("skydisc_settings_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  sky::log::Capture cap;

  // No file: the defaults, silently.
  auto none = services::loadServiceSettings(dir);
  EXPECT_EQ(none.probeUrl, services::kDefaultProbeUrl);
  EXPECT_EQ(cap.errorCount(), 0);

  // The temporary stream closes at the end of the statement, so the whole text is on disk before
  // the load. One bad entry does not reject the file: the good probeUrl is still taken.
  std::ofstream(dir / "services.json") << R"({"probeUrl":"http://127.0.0.1:9/","timeUrl":"ftp://x/t","colour":1})";
  auto some = services::loadServiceSettings(dir);
  EXPECT_EQ(some.probeUrl, "http://127.0.0.1:9/");
  EXPECT_EQ(some.timeUrl, "");  // the bad address is not taken
  EXPECT_EQ(cap.errorCount(), 2);

  // The capture spans the whole test, so the count below is a running total: text that cannot be
  // parsed adds one error to the earlier two.
  std::ofstream(dir / "services.json") << "not json";
  EXPECT_EQ(services::loadServiceSettings(dir).probeUrl, services::kDefaultProbeUrl);
  EXPECT_EQ(cap.errorCount(), 3);
  std::filesystem::remove_all(dir);

  // As a flag value a port must be 1 to 65535 with nothing after the digits: 0 is refused here
  // although start(0) is valid.
  struct Case {
    const char* flag;
    const char* value;
    bool accepted;
  } cases[] = {
      {"--probe-url", "https://example.org/", true}, {"--probe-url", "file:///etc/passwd", false},
      {"--probe-url", "http://", false},             {"--time-url", "http://a b/", false},
      {"--time-url", "http://127.0.0.1:8/time.php", true}, {"--services", "local", true},
      {"--services", "offline", true},               {"--services", "cloud", false},
      {"--serve-local", "8080", true},               {"--serve-local", "0", false},
      {"--serve-local", "65536", false},             {"--serve-local", "80x", false},
      {"--ad-fill", "0.5", true},                    {"--ad-reward", "sometimes", false},
  };
  for (const auto& c : cases) {
    services::ServicesOptions o;
    EXPECT_TRUE(services::isServicesFlag(c.flag));
    EXPECT_EQ(services::applyServicesFlag(o, c.flag, c.value), c.accepted) << c.flag << " " << c.value;
  }
  // Flags build up in one options object, and a later flag leaves what earlier ones set.
  services::ServicesOptions o;
  services::applyServicesFlag(o, "--services", "local");
  services::applyServicesFlag(o, "--time-url", "http://127.0.0.1:8/time.php");
  services::applyServicesFlag(o, "--serve-local", "8080");
  EXPECT_TRUE(o.localService);
  EXPECT_EQ(o.urls.timeUrl, "http://127.0.0.1:8/time.php");
  EXPECT_EQ(o.serveLocalPort, 8080);
  EXPECT_FALSE(services::isServicesFlag("--autoplay"));
}

}  // namespace
