// Interop with a real .NET binary formatter (Mono's): Mono reads what our writer writes, our
// reader reads what Mono writes, and for lists built by Add our bytes equal Mono's. Skipped when
// mcs and mono are not installed (apt-get install mono-mcs mono-runtime).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/formats/nrbf.h"
#include "engine/log/log.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Looks through PATH for an executable file of that name without starting anything. Empty PATH
// entries are skipped, and an unset PATH finds nothing.
bool onPath(const char* tool) {
  const char* path = getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((fs::path(dir) / tool).c_str(), X_OK) == 0) return true;
  return false;
}

// Wraps a path in single quotes for the shell. A quote inside closes the string, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string quote(const fs::path& p) {
  std::string out = "'";
  for (char c : p.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs a shell command; returns its standard output, or nullopt when it fails.
std::optional<std::string> run(const std::string& command) {
  // Error output is merged in so that a compiler's or Mono's messages show up in the failure text.
  // It also means that a warning printed by a successful run becomes part of the returned output.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  int status = pclose(pipe);
  if (status != 0) {
    // The failure is recorded here with the command's output; callers assert on the result only to
    // stop the test.
    ADD_FAILURE() << command << " failed:\n" << out;
    return std::nullopt;
  }
  return out;
}

Bytes readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Hex keeps separators, line breaks and non-ASCII text in the strings from disturbing the line
// format. The loop takes unsigned chars because a negative one would index outside the digits.
std::string hex(std::string_view s) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The line GameDataCheck.cs prints for a record.
std::string line(const GameDataRecord& r) {
  // A rated record with version 3 and the list a, bc gives 1|3|2|61|6263. A missing list prints
  // "null" and an empty one 0, so the two stay distinct.
  std::string out = str(r.isRated ? 1 : 0, "|", r.miniMoregamesVersion, "|");
  if (!r.miniMoregames) return out + "null";
  out += std::to_string(r.miniMoregames->size());
  for (const auto& s : *r.miniMoregames) out += "|" + hex(s);
  return out;
}

std::vector<std::string> added(int n, const std::string& prefix) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back(prefix + std::to_string(i));
  return v;
}

class MonoInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, but TearDown still runs, with dir_
    // empty.
    if (!onPath("mcs") || !onPath("mono")) GTEST_SKIP() << "mcs and mono are not installed";
    std::string pattern = (fs::temp_directory_path() / "skynrbf-mono-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::path src = fs::path(SKY_SOURCE_DIR) / "tests" / "formats" / "mono";
    // The library has to be built first, since check.exe is compiled against it.
    ASSERT_TRUE(run("mcs -nologo -target:library -out:" + quote(dir_ / "GameDataLib.dll") + " " +
                    quote(src / "GameDataLib.cs")));
    ASSERT_TRUE(run("mcs -nologo -out:" + quote(dir_ / "check.exe") + " -r:" + quote(dir_ / "GameDataLib.dll") + " " +
                    quote(src / "GameDataCheck.cs")));
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  std::optional<std::string> check(const std::string& args) {
    return run("cd " + quote(dir_) + " && mono check.exe " + args);
  }

  fs::path dir_;
};

TEST_F(MonoInterop, MonoReadsOurStreams) {
  std::vector<GameDataRecord> records = {
      {},
      {true, std::vector<std::string>{"a", "bc"}, 3},
      {false, std::nullopt, 7},
      {true, std::vector<std::string>{"", "héllo", "日本語", "🙂", std::string(4096, 'q')}, INT_MIN},
      {false, added(3, "x"), INT_MAX},
      {true, added(300, "y"), -1},
      {false, added(600, "z"), 0},
      {true, added(4096, "w"), 1},
  };
  std::string args = "read";
  std::string expected;
  for (std::size_t i = 0; i < records.size(); ++i) {
    fs::path file = dir_ / str("ours", i, ".bin");
    // Record 1 goes out under another library name, and Mono must still read it like the rest.
    Bytes bytes = writeGameData(records[i], i == 1 ? "Vendor.Plugin, Version=2.3.4.5, Culture=neutral, PublicKeyToken=null"
                                                    : kGameDataLibrary);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    args += " " + quote(file);
    // The program is expected to print one line per file in argument order, so both strings grow
    // in the same loop.
    expected += line(records[i]) + "\n";
  }
  auto out = check(args);
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, expected);
}

TEST_F(MonoInterop, WeReadMonoStreamsAndWriteTheSameBytes) {
  // Write mode has to leave one .bin file in the folder for each case name below, so the names
  // here and in GameDataCheck.cs must agree.
  ASSERT_TRUE(check(quote("write") + " " + quote(dir_)));
  struct Case {
    const char* name;
    GameDataRecord record;
    // .NET stores a list's backing array and change counter too, and writes a string object used
    // twice as a reference the second time. Equal contents can therefore have different bytes
    // after a preset capacity, a removal or a shared string. A record holds only the contents, so
    // for those rows just the values are compared.
    bool sameBytes;  // the list was built by Add from new List<string>()
  };
  const std::vector<Case> cases = {
      {"added0", {false, std::vector<std::string>{}, 0}, true},
      {"added1", {true, added(1, "a"), -1}, true},
      {"added4", {false, added(4, "b"), 4}, true},
      {"added5", {true, added(5, "c"), 5}, true},
      {"added300", {true, added(300, "d"), 300}, true},
      {"added600", {false, added(600, "e"), INT_MAX}, true},
      {"unicode", {true, std::vector<std::string>{"héllo", "日本", "🙂", ""}, 2}, true},
      {"nulllist", {false, std::nullopt, INT_MIN}, true},
      {"interned", {true, std::vector<std::string>{"dup", "dup", "other"}, 1}, false},
      {"capacity10", {false, std::vector<std::string>{"p", "q"}, 1}, false},
      {"removed", {false, std::vector<std::string>{"r0", "r2", "r3", "r4"}, 1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = readFile(dir_ / (std::string(c.name) + ".bin"));
    std::string why;
    auto r = readGameData(bytes, &why);
    ASSERT_TRUE(r) << why;
    EXPECT_EQ(*r, c.record);
    if (c.sameBytes) {
      EXPECT_EQ(writeGameData(c.record), bytes);
    }
  }
}

}  // namespace
}  // namespace sky
