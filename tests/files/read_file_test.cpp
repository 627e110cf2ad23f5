#include "engine/files/read_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/files/json_depth.h"

namespace sky::files {
namespace {

namespace fs = std::filesystem;

class ReadRegular : public ::testing::Test {
 protected:
  ReadRegular() {
    std::string pattern = (fs::temp_directory_path() / "skyfiles-XXXXXX").string();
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
  FileRead r = readRegular(put("ten", "0123456789"), 10);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.bytes, "0123456789");
  EXPECT_TRUE(readRegular(put("empty", ""), 10).ok);
  fs::create_symlink(dir / "ten", dir / "link");
  EXPECT_EQ(readRegular(dir / "link", 10).bytes, "0123456789") << "a link to a regular file is read";
}

TEST_F(ReadRegular, RefusesWhatIsNotARegularFileOrTooLargeWithoutWaiting) {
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
    EXPECT_EQ(r.missing, c.file == dir / "missing");
  }
}

TEST(JsonDepth, DeepDocumentsAreRefusedBeforeTheyAreParsed) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_FALSE(jsonDepthWithin(deep));
  EXPECT_TRUE(parseJsonBounded(deep).is_discarded());
  const std::string at64 = std::string(64, '[') + std::string(64, ']');
  EXPECT_TRUE(jsonDepthWithin(at64));
  EXPECT_FALSE(jsonDepthWithin("{\"a\":" + at64 + "}"));
  // Brackets inside strings, escaped quotes included, do not count.
  EXPECT_TRUE(jsonDepthWithin("{\"k\": \"" + std::string(100, '[') + "\\\"" + std::string(100, '{') + "\"}"));
  EXPECT_EQ(parseJsonBounded(R"({"k": "[[\"{{"})")["k"], "[[\"{{");
}

}  // namespace
}  // namespace sky::files
