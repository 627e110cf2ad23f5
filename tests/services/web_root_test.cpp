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

// The built page's compressed copies beside its files: index.js has both, index.wasm only a
// gzip copy, and the .data's brotli copy is older than the file (a stale copy from an earlier
// build); sub/index.html's copy is a link to a file outside the folder.
class WebRootReplyTest : public WebRootTest {
 protected:
  void SetUp() override {
    WebRootTest::SetUp();
    write(root_ / "index.js", "the game's module");
    write(root_ / "index.data", "assets");
    write(root_ / "index.data.br", "old brotli");
    fs::last_write_time(root_ / "index.data.br", fs::last_write_time(root_ / "index.data") - std::chrono::hours(1));
    write(root_ / "index.js.br", "brotli");
    write(root_ / "index.js.gz", "gzip");
    write(root_ / "index.wasm.gz", "gzip");
    fs::create_symlink(base_ / "secret.txt", root_ / "sub" / "index.html.gz");
  }
  services::WebRootReply reply(const char* path, std::string_view accept, std::string_view ifNoneMatch = {}) {
    const auto file = services::webRootFile(root_, path);
    EXPECT_TRUE(file) << path;
    return services::webRootReply(*file, accept, ifNoneMatch);
  }
};

TEST_F(WebRootReplyTest, SendsTheCompressedCopyTheBrowserAccepts) {
  struct Case {
    const char* path;
    const char* accept;
    const char* encoding;  // what goes out; the body is the file with that copy's extension
  } cases[] = {
      {"/index.js", "gzip, deflate, br", "br"},     {"/index.js", "gzip", "gzip"},
      {"/index.js", "br;q=0, gzip", "gzip"},        {"/index.js", "br;q=0.0,gzip;q=0", ""},
      {"/index.js", "br;q=0.5", "br"},              {"/index.js", "", ""},
      {"/index.js", "identity", ""},                {"/index.js", " gzip ;q=1 ", "gzip"},
      {"/index.js", "xbr, gzipx", ""},              {"/index.wasm", "br, gzip", "gzip"},
      {"/index.data", "br, gzip", ""},              {"/sub/", "gzip", ""},
      {"/index.html", "br, gzip", ""},
  };
  for (const Case& c : cases) {
    const services::WebRootReply r = reply(c.path, c.accept);
    EXPECT_EQ(r.encoding, c.encoding) << c.path << " with " << c.accept;
    const std::string ext = r.encoding == "br" ? ".br" : r.encoding == "gzip" ? ".gz" : "";
    EXPECT_EQ(r.body.string(), services::webRootFile(root_, c.path)->string() + ext) << c.path << " with " << c.accept;
  }
  // A header past its bound is ignored whole.
  EXPECT_EQ(reply("/index.js", std::string(2000, ' ') + "br").encoding, "");
}

TEST_F(WebRootReplyTest, ValidatorsFollowTheFileAndItsEncoding) {
  const services::WebRootReply plain = reply("/index.js", ""), br = reply("/index.js", "br");
  ASSERT_EQ(plain.etag.front(), '"');
  ASSERT_EQ(plain.etag.back(), '"');
  EXPECT_NE(plain.etag, br.etag);  // a cache must not take the brotli bytes for the plain ones
  EXPECT_EQ(plain.lastModified, br.lastModified);
  EXPECT_EQ(plain.lastModified.size(), 29u) << plain.lastModified;  // "Sun, 06 Nov 1994 08:49:37 GMT"
  EXPECT_EQ(plain.lastModified.substr(25), " GMT");

  struct Case {
    std::string ifNoneMatch;
    bool notModified;
  } cases[] = {{br.etag, true},         {"W/" + br.etag, true},     {"\"x\", " + br.etag, true}, {"*", true},
               {plain.etag, false},     {"", false},                {"\"x\"", false},
               {std::string(1100, ' ') + br.etag, false}};
  for (const Case& c : cases) EXPECT_EQ(reply("/index.js", "br", c.ifNoneMatch).notModified, c.notModified) << c.ifNoneMatch;

  // A rebuilt file has another tag, and its copies written before it are stale.
  write(root_ / "index.js", "the game's module, rebuilt");
  fs::last_write_time(root_ / "index.js", fs::last_write_time(root_ / "index.js.br") + std::chrono::seconds(5));
  const services::WebRootReply rebuilt = reply("/index.js", "br", br.etag);
  EXPECT_FALSE(rebuilt.notModified);
  EXPECT_EQ(rebuilt.encoding, "");
  EXPECT_NE(rebuilt.etag, plain.etag);
}

// The local service sends what webRootReply chose: the copy with its encoding and the file's own
// type, the validators on every answer, and 304 with no body for the browser's current copy.
TEST_F(WebRootReplyTest, TheLocalServiceSendsTheCopyAndAnswersACurrentTagWithNotModified) {
  services::LocalService service;
  service.setWebRoot(root_);
  ASSERT_TRUE(service.start(0));
  httplib::Client client("127.0.0.1", service.port());
  client.set_decompress(false);  // the test's copies are not really compressed
  auto br = client.Get("/index.js", {{"Accept-Encoding", "gzip, br"}});
  ASSERT_TRUE(br);
  EXPECT_EQ(br->status, 200);
  EXPECT_EQ(br->body, "brotli");
  EXPECT_EQ(br->get_header_value("Content-Encoding"), "br");
  EXPECT_EQ(br->get_header_value("Content-Type"), "text/javascript; charset=utf-8");
  EXPECT_EQ(br->get_header_value("Vary"), "Accept-Encoding");
  EXPECT_EQ(br->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp");
  const std::string tag = br->get_header_value("ETag");
  EXPECT_EQ(tag, reply("/index.js", "br").etag);
  EXPECT_FALSE(br->get_header_value("Last-Modified").empty());

  auto same = client.Get("/index.js", {{"Accept-Encoding", "br"}, {"If-None-Match", tag}});
  ASSERT_TRUE(same);
  EXPECT_EQ(same->status, 304);
  EXPECT_TRUE(same->body.empty());
  EXPECT_EQ(same->get_header_value("ETag"), tag);

  auto plain = client.Get("/index.js", {{"If-None-Match", tag}});  // no brotli now: another tag
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->status, 200);
  EXPECT_EQ(plain->body, "the game's module");
  EXPECT_FALSE(plain->has_header("Content-Encoding"));
}

// The last extension decides, so "index.worker.js" is a script; an unlisted or absent extension
// falls back to plain bytes.
TEST(WebContentType, ByExtension) {
  EXPECT_EQ(services::webContentType("x/index.data"), "application/octet-stream");
  EXPECT_EQ(services::webContentType("x/index.worker.js"), "text/javascript; charset=utf-8");
  EXPECT_EQ(services::webContentType("noext"), "application/octet-stream");
}

}  // namespace
