/*
 * Checks how a request path is turned into a file below a web root, and how the local service
 * serves those files over HTTP. The fixture builds a small page with a secret file beside it. The
 * first test calls the path resolver directly, the second sends real requests through a running
 * service, and the last checks the content types by file name alone.
 */
#include "services/web_root.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <fstream>

#include "services/local_service.h"

namespace {

namespace fs = std::filesystem;

// A built page: index.html, index.wasm and a sub folder; a secret beside the root and a link
// inside the root pointing at it.
class WebRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name holds only the process id, so tests of this fixture share one path and rely on
    // running one after another; removing it first also clears what an aborted run left.
    base_ = fs::temp_directory_path() / ("skydisc_web_root_" + std::to_string(::getpid()));
    fs::remove_all(base_);
    root_ = base_ / "page";
    fs::create_directories(root_ / "sub");
    write(root_ / "index.html", "<html>page</html>");
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end.
    write(root_ / "index.wasm", std::string("\0asm", 4));
    write(root_ / "sub" / "index.html", "sub page");
    write(root_ / "a b.js", "js");
    write(base_ / "secret.txt", "secret");
    // The link's own path lies inside the root, so it is caught only if links are resolved before
    // the check.
    fs::create_symlink(base_ / "secret.txt", root_ / "link.txt");
  }
  void TearDown() override { fs::remove_all(base_); }
  static void write(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
  fs::path base_, root_;
};

TEST_F(WebRootTest, RequestPathsStayInsideTheRoot) {
  // A parent step is refused even where it would end inside the root, as in "/sub/../index.html",
  // and also when written as %2e%2e or with a backslash. A folder resolves to its index.html, and
  // a query or fragment is dropped.
  struct Case {
    const char* path;
    const char* file;  // relative to the root; null: refused
  } cases[] = {
      {"/", "index.html"},           {"/index.wasm", "index.wasm"},   {"/sub/", "sub/index.html"},
      {"/sub", "sub/index.html"},    {"/./index.html", "index.html"}, {"//index.html", "index.html"},
      {"/a%20b.js", "a b.js"},       {"/index.html?x=1#y", "index.html"},
      {"/../secret.txt", nullptr},   {"/sub/../../secret.txt", nullptr}, {"/sub/../index.html", nullptr},
      {"/%2e%2e/secret.txt", nullptr}, {"/..%2fsecret.txt", nullptr}, {"/..\\secret.txt", nullptr},
      {"/link.txt", nullptr},        {"/missing.js", nullptr},        {"index.html", nullptr},
      {"", nullptr},                 {"/index.html%00.js", nullptr},  {"/%zz", nullptr},
      {"/%2", nullptr},
  };
  for (const Case& c : cases) {
    const auto got = services::webRootFile(root_, c.path);
    if (!c.file) {
      EXPECT_FALSE(got) << c.path << " gave " << got->string();
    } else {
      ASSERT_TRUE(got) << c.path;
      // Both sides are compared in resolved form, because the temporary folder may itself be
      // reached through a link.
      EXPECT_EQ(*got, fs::weakly_canonical(root_ / c.file)) << c.path;
    }
  }
}

TEST_F(WebRootTest, TheLocalServiceServesThePageWithTheHeadersABrowserNeeds) {
  services::LocalService service;
  service.setWebRoot(root_);
  // Port 0 lets the system pick a free port, so the client must ask the service which one it got.
  ASSERT_TRUE(service.start(0));
  httplib::Client client("127.0.0.1", service.port());
  struct Case {
    const char* path;
    const char* type;
  } cases[] = {{"/", "text/html; charset=utf-8"}, {"/index.wasm", "application/wasm"}, {"/a%20b.js", "text/javascript; charset=utf-8"}};
  for (const Case& c : cases) {
    auto res = client.Get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, 200) << c.path;
    EXPECT_EQ(res->get_header_value("Content-Type"), c.type) << c.path;
    // Browsers need this pair of headers to isolate the page, without which SharedArrayBuffer and
    // so WebAssembly threads are unavailable.
    EXPECT_EQ(res->get_header_value("Cross-Origin-Opener-Policy"), "same-origin");
    EXPECT_EQ(res->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp");
  }
  EXPECT_EQ(client.Get("/index.wasm")->body, std::string("\0asm", 4));
  for (const char* refused : {"/../secret.txt", "/%2e%2e/secret.txt", "/link.txt", "/nothing"}) {
    auto res = client.Get(refused);
    ASSERT_TRUE(res) << refused;
    // Refused and missing files get the same 404, so the answer does not tell them apart.
    EXPECT_EQ(res->status, 404) << refused;
    EXPECT_EQ(res->body.find("secret"), std::string::npos) << refused;
  }
  // The time service still answers beside the page.
  auto time = client.Get("/time.php");
  ASSERT_TRUE(time);
  EXPECT_EQ(time->status, 200);
}

// The last extension decides, so "index.worker.js" is a script; an unlisted or absent extension
// falls back to plain bytes.
TEST(WebContentType, ByExtension) {
  EXPECT_EQ(services::webContentType("x/index.data"), "application/octet-stream");
  EXPECT_EQ(services::webContentType("x/index.worker.js"), "text/javascript; charset=utf-8");
  EXPECT_EQ(services::webContentType("noext"), "application/octet-stream");
}

}  // namespace
