/*
 * Tests the web client against a small HTTP server that runs on its own thread inside the test
 * program, and against files in a temporary folder. A request is started with get() or
 * getPicture() and polled until done; then its status, text and error are read. Each client is a
 * local of its test, so it is gone before TearDown() stops the server and deletes the files. The
 * slow page and the atomics let a test catch a request while it is still under way.
 */
#include "engine/net/web_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/log/log.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Waits (bounded) for a request to end, as a routine would by polling every frame.
bool waitDone(const sky::WebRequest& r, std::chrono::milliseconds limit = 5000ms) {
  // The steady clock keeps the limit right even if the system time is changed during the wait.
  auto until = std::chrono::steady_clock::now() + limit;
  while (!r.isDone() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(2ms);
  // Asked once more after the loop, so a request that ends just as the limit passes still counts
  // as done.
  return r.isDone();
}

void writeFile(const fs::path& p, const std::string& content) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

class WebClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep test programs that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() / ("skydisc_net_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier, interrupted run with the same id may have left.
    fs::remove_all(dir_);
    assets_ = dir_ / "assets";
    fs::create_directories(assets_);

    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello there", "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      // 1048577 bytes, one more than the limit named in the expected error.
      res.set_content(std::string((1u << 20) + 1, 'x'), "text/plain");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Tells the test that the request has really reached the server.
      ++slowStarted_;
      // Holds the answer back for up to 300 x 10 ms = 3 s, but looks at stopping_ each time so
      // that TearDown() need not wait for the rest.
      for (int i = 0; i < 300 && !stopping_; ++i) std::this_thread::sleep_for(10ms);
      res.set_content("late", "text/plain");
    });
    server_.Get("/png", [](const httplib::Request&, httplib::Response& res) {
      // The length is given explicitly: 8 bytes of PNG signature and 5 of " rest" make the 13
      // expected later.
      res.set_content(std::string("\x89PNG\r\n\x1a\n rest", 13), "image/png");
    });
    server_.set_keep_alive_max_count(1);  // one request per connection: no idle worker threads
    // Bound here, before the thread starts, so port_ is known and url() works as soon as SetUp()
    // ends.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits up to about 2 s for the server, so that no test sends its request too early.
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(1ms);
  }

  void TearDown() override {
    // Set before stop() and join(), or a running slow handler would hold up the join until its 3 s
    // are over.
    stopping_ = true;
    server_.stop();
    thread_.join();
    fs::remove_all(dir_);
  }

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  fs::path dir_, assets_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  // Atomic because the server's threads and the test's thread both use them.
  std::atomic<bool> stopping_{false};
  std::atomic<int> slowStarted_{0};
};

TEST_F(WebClientTest, GetReturnsTextAndStatus) {
  sky::WebClient client(assets_);
  auto r = client.get(url("/hello"), 5);
  ASSERT_TRUE(waitDone(*r));
  EXPECT_TRUE(r->ok());
  EXPECT_EQ(r->status(), 200);
  EXPECT_EQ(r->text(), "hello there");
  EXPECT_EQ(r->error(), "");
}

TEST_F(WebClientTest, FailuresReportAnError) {
  sky::WebClient client(assets_);
  sky::log::Capture cap;
  struct Case {
    std::string address;
    std::string errorFragment;
  } cases[] = {
      {url("/missing"), "HTTP 404"},
      {url("/big"), "larger than 1048576"},
      {"ftp://127.0.0.1/file", "unsupported address"},
      {"http://127.0.0.1:1/", ""},  // nothing listens on port 1: a connection error
  };
  for (const auto& c : cases) {
    auto r = client.get(c.address, 5);
    ASSERT_TRUE(waitDone(*r)) << c.address;
    EXPECT_FALSE(r->ok()) << c.address;
    EXPECT_NE(r->error(), "") << c.address;
    // An empty fragment is found in any string, so for the refused connection only the check
    // above, that there is some error, has effect; its wording depends on the system.
    EXPECT_NE(r->error().find(c.errorFragment), std::string::npos) << c.address << ": " << r->error();
  }
  auto notFound = client.get(url("/missing"), 5);
  ASSERT_TRUE(waitDone(*notFound));
  EXPECT_EQ(notFound->status(), 404);
  EXPECT_EQ(notFound->text(), "no such page");  // the body of an error answer stays readable
}

TEST_F(WebClientTest, TimeOutIsHonoured) {
  sky::WebClient client(assets_);
  auto start = std::chrono::steady_clock::now();
  auto r = client.get(url("/slow"), 0.2);
  ASSERT_TRUE(waitDone(*r, 3000ms));
  EXPECT_FALSE(r->ok());
  // The limit of 0.2 s has to end the request; waiting for the slow answer would take about 3 s
  // and miss this bound.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);  // well before the server answers
}

TEST_F(WebClientTest, DisposeAbortsAndDropsTheResult) {
  sky::WebClient client(assets_);
  auto r = client.get(url("/slow"), 10);
  auto until = std::chrono::steady_clock::now() + 3s;
  while (slowStarted_ == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(2ms);
  // The handler must be running before dispose(), otherwise the test might only cancel a request
  // that was never sent.
  ASSERT_EQ(slowStarted_, 1);
  r->dispose();
  EXPECT_TRUE(r->isDone());
  EXPECT_FALSE(r->ok());
  EXPECT_EQ(r->error(), "request disposed");
  // The client keeps serving others, and the abandoned answer never lands.
  auto next = client.get(url("/hello"), 5);
  ASSERT_TRUE(waitDone(*next));
  EXPECT_TRUE(next->ok());
  EXPECT_EQ(r->text(), "");
}

TEST_F(WebClientTest, ClientShutsDownWithRequestsUnderWay) {
  // Declared outside the block so that the request outlives its client and can still be asked for
  // its state.
  std::shared_ptr<sky::WebRequest> r;
  auto start = std::chrono::steady_clock::now();
  {
    sky::WebClient client(assets_);
    r = client.get(url("/slow"), 10);
    std::this_thread::sleep_for(50ms);
  }
  // The destructor has to break the request off: the page takes up to 3 s and the request's own
  // limit is 10 s, so waiting for either would go past 2 s.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2000ms);
  EXPECT_TRUE(r->isDone());
  EXPECT_FALSE(r->ok());
}

TEST_F(WebClientTest, PictureMustBePngOrJpeg) {
  sky::WebClient client(assets_);
  auto pic = client.getPicture(url("/png"), 5);
  // The server answers this with status 200, so the failure comes from the content and not from
  // the transfer.
  auto text = client.getPicture(url("/hello"), 5);
  ASSERT_TRUE(waitDone(*pic));
  ASSERT_TRUE(waitDone(*text));
  EXPECT_TRUE(pic->ok());
  EXPECT_EQ(pic->bytes().size(), 13u);
  EXPECT_FALSE(text->ok());
  EXPECT_NE(text->error().find("picture"), std::string::npos);
}

TEST_F(WebClientTest, PackagedAndLocalFiles) {
  writeFile(assets_ / "BaseData.txt", "{\"a\":1}");
  writeFile(assets_ / "sub" / "inner.txt", "inner");
  writeFile(assets_ / "too big.txt", std::string((1u << 20) + 1, 'x'));
  writeFile(dir_ / "secret.txt", "outside");
  writeFile(dir_ / "plain.txt", "plain file");
  // The link lies inside the assets folder but leads out of it, so checking the address text alone
  // would not be enough to refuse it.
  fs::create_symlink(dir_ / "secret.txt", assets_ / "link.txt");

  sky::WebClient client(assets_);
  // Addresses with the assets marker are looked up below the assets folder, whatever package path
  // stands before it; plain file addresses are read as they are.
  struct Case {
    std::string address;
    const char* expected;  // nullptr: refused
  } cases[] = {
      {sky::WebClient::packagedAddress("/data/app/com.pellmark.skydisc-1/base.apk", "BaseData.txt"), "{\"a\":1}"},
      {"jar:file://anything!/assets/sub/inner.txt", "inner"},
      {"jar:file://x!/assets/sub/../BaseData.txt", nullptr},
      {"jar:file://x!/assets/../secret.txt", nullptr},
      {"jar:file://x!/assets/%2e%2e/secret.txt", nullptr},
      {"jar:file://x!/assets//etc/passwd", nullptr},
      {"jar:file://x!/assets/link.txt", nullptr},
      {"jar:file://x!/assets/", nullptr},
      {"jar:file://x!/assets/nothing.txt", nullptr},
      {"jar:file://x!/assets/sub", nullptr},
      {"jar:file://x!/assets/too%20big.txt", nullptr},
      {"jar:file://x!/assets/bad%zzescape", nullptr},
      {"jar:file://no-assets-marker/BaseData.txt", nullptr},
      {"file://" + (dir_ / "plain.txt").string(), "plain file"},
      {"file://" + (dir_ / "absent.txt").string(), nullptr},
  };
  sky::log::Capture cap;
  for (const auto& c : cases) {
    auto r = client.get(c.address, 5);
    ASSERT_TRUE(waitDone(*r)) << c.address;
    if (c.expected) {
      EXPECT_TRUE(r->ok()) << c.address << ": " << r->error();
      EXPECT_EQ(r->text(), c.expected) << c.address;
    } else {
      EXPECT_FALSE(r->ok()) << c.address;
      // A refused request must not hand out any part of a file.
      EXPECT_EQ(r->text(), "") << c.address;
      EXPECT_NE(r->error(), "") << c.address;
    }
  }
  // Twelve of the cases fail but only eight log an error, so this number has to be adapted when a
  // case is added.
  EXPECT_EQ(cap.errorCount(), 8);  // every refused address is an error; missing or large files are not
}

TEST_F(WebClientTest, ManyRequestsFromSeveralThreads) {
  sky::WebClient client(assets_);
  // Sized before the threads start, so the vector never reallocates while they write to it.
  std::vector<std::shared_ptr<sky::WebRequest>> all(24);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      // Thread t fills t, t + 4, t + 8 and so on, thread 1 for example 1, 5, ... 21. No two
      // threads touch the same element, so no lock is needed, and the joins come before the first
      // read.
      for (int i = t; i < 24; i += 4) all[i] = client.get(url("/hello"), 5);
    });
  }
  for (auto& t : threads) t.join();
  for (auto& r : all) {
    ASSERT_TRUE(waitDone(*r));
    EXPECT_TRUE(r->ok()) << r->error();
    EXPECT_EQ(r->text(), "hello there");
  }
}

}  // namespace
