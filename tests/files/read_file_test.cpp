/*
 * Checks bounded file reading, whole-file replacement and the nesting limit for JSON against real
 * files and threads. The fixture gives each test a private folder that is deleted afterwards, and
 * the writer test also counts what is left in it. Reads must end in either the full bytes or an
 * error with no bytes, and must not block on special files. The JSON tests need no folder and work
 * on strings alone.
 */
#include "engine/files/read_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/files/json_depth.h"
#include "engine/files/write_file.h"

namespace sky::files {
namespace {

namespace fs = std::filesystem;

class ReadRegular : public ::testing::Test {
 protected:
  ReadRegular() {
    std::string pattern = (fs::temp_directory_path() / "skyfiles-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and `pattern` holds the
    // real folder name afterwards.
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  ~ReadRegular() override { fs::remove_all(dir); }
  fs::path put(const char* name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  }
  fs::path dir;
};

TEST_F(ReadRegular, ReadsAWholeRegularFileUpToItsBound) {
  // The bound is inclusive: ten bytes pass with a limit of 10, and the eleven-byte file in the
  // next test is refused.
  FileRead r = readRegular(put("ten", "0123456789"), 10);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.bytes, "0123456789");
  EXPECT_TRUE(readRegular(put("empty", ""), 10).ok);
  fs::create_symlink(dir / "ten", dir / "link");
  EXPECT_EQ(readRegular(dir / "link", 10).bytes, "0123456789") << "a link to a regular file is read";
}

TEST_F(ReadRegular, RefusesWhatIsNotARegularFileOrTooLargeWithoutWaiting) {
  // Nothing writes to this FIFO, so a plain blocking open for reading would hang the test here.
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  put("eleven", "01234567890");
  struct Case {
    fs::path file;
    const char* why;
  };
  for (const Case& c : {Case{dir / "fifo", "not a regular file"}, Case{dir / "folder", "not a regular file"},
                        Case{"/dev/zero", "not a regular file"}, Case{dir / "eleven", "larger than 10 bytes"},
                        Case{dir / "missing", "no such file"}}) {
    FileRead r = readRegular(c.file, 10);
    EXPECT_FALSE(r.ok) << c.file;
    EXPECT_TRUE(r.bytes.empty()) << c.file;
    EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.file.string()), std::string::npos) << r.error;
    // `missing` is set for the absent file alone, which lets a caller tell "nothing there" from
    // "there but refused".
    EXPECT_EQ(r.missing, c.file == dir / "missing");
  }
}

// Simultaneous starts shared one temporary name and failed with "cannot replace" (128 of 320).
TEST_F(ReadRegular, WritersAtOnceEachReplaceTheFileWhole) {
  const fs::path file = dir / "GameData.dat";
  std::vector<std::thread> writers;
  // Each thread counts in its own slot, so the counters need no lock; they are read after the
  // joins.
  std::vector<int> failures(4, 0);
  for (int w = 0; w < 4; ++w)
    writers.emplace_back([&, w] {
      // Length and letter both identify the writer: writer 2 writes 1002 bytes of 'c'. The size
      // read back thus says which letter must fill the file, and a mix of two writers would show.
      const std::vector<uint8_t> bytes(1000 + w, static_cast<uint8_t>('a' + w));
      for (int i = 0; i < 50; ++i)
        if (!replaceWhole(file, bytes, nullptr)) ++failures[w];
    });
  for (std::thread& t : writers) t.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
  const FileRead r = readRegular(file, 2000);
  ASSERT_TRUE(r.ok);
  const int w = static_cast<int>(r.bytes.size()) - 1000;
  ASSERT_TRUE(w >= 0 && w < 4) << r.bytes.size();
  EXPECT_EQ(r.bytes, std::string(1000 + w, static_cast<char>('a' + w))) << "one writer's whole file";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file is left";
}

TEST(JsonDepth, DeepDocumentsAreRefusedBeforeTheyAreParsed) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_FALSE(jsonDepthWithin(deep));
  EXPECT_TRUE(parseJsonBounded(deep).is_discarded());
  const std::string at64 = std::string(64, '[') + std::string(64, ']');
  EXPECT_TRUE(jsonDepthWithin(at64));
  // The object adds one level around the 64 arrays, and 65 is past the limit.
  EXPECT_FALSE(jsonDepthWithin("{\"a\":" + at64 + "}"));
  // Brackets inside strings, escaped quotes included, do not count.
  EXPECT_TRUE(jsonDepthWithin("{\"k\": \"" + std::string(100, '[') + "\\\"" + std::string(100, '{') + "\"}"));
  EXPECT_EQ(parseJsonBounded(R"({"k": "[[\"{{"})")["k"], "[[\"{{");
}

}  // namespace
}  // namespace sky::files
