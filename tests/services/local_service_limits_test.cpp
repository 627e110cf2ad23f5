#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/net/web_client.h"
#include "services/local_service.h"

namespace {

using namespace std::chrono_literals;

// 200 connections that never send a byte held every worker for seconds each, so the game's own
// request waited minutes; idle connections now time out quickly and do not starve a real one.
TEST(LocalService, TwoHundredIdleConnectionsDoNotStallARealRequest) {
  services::LocalService service;
  ASSERT_TRUE(service.start(0));
  std::vector<int> idle;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(service.port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (int i = 0; i < 200; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    idle.push_back(fd);
    std::this_thread::sleep_for(2ms);  // the listener's backlog is short: let it accept
  }
  sky::WebClient web(".");
  auto request = web.get(service.url("/time.php"), 10);
  for (int i = 0; i < 6000 && !request->isDone(); ++i) std::this_thread::sleep_for(2ms);
  EXPECT_TRUE(request->ok()) << request->error();
  for (int fd : idle) close(fd);
}

}  // namespace
