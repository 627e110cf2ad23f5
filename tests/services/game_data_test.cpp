/*
 * Checks how the game data record is loaded from and saved to its file. Each test points the
 * static data folder at a directory of its own, then launches the handler by creating it and
 * running one frame, which loads the file or makes a new record and writes it back. The tests read
 * the bytes with sky::readGameData, so the file is judged apart from the handler's own copy.
 * Beyond plain loading they cover damaged files, saves on pause, a write that fails part-way, and
 * a link or FIFO in the folder.
 */
#include "services/game_data_handler.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "engine/engine.h"
#include "engine/formats/nrbf.h"
#include "engine/log/log.h"
#include "services/game_constants_pellmark.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, not an error, so tests that care whether it
// exists check that separately.
std::vector<uint8_t> readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, closed and flushed at the end of the statement, before the handler
// reads the file. Opening it truncates, so a shorter row keeps no tail of a longer one.
void writeBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> fixture(const std::string& name) {
  return readBytes(fs::path(SKY_FIXTURES_DIR) / "gamedata" / name);
}

class GameDataFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() /
           ("skydisc_gamedata_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Must come before any launch, because the handler takes its path from this static setting.
    GameConstants_Pellmark::useDataFolder(dir_, true);
    file_ = dir_ / "GameData.dat";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // One launch: the handler's creation and first frame.
  GameDataHandler* launch() {
    auto* h = engine_.createObject("GameDataHandler").addComponent<GameDataHandler>();
    engine_.step();
    return h;
  }

  sky::Engine engine_;
  fs::path dir_, file_;
};

TEST_F(GameDataFile, PathIsTheDataFolderAndTheFileName) {
  EXPECT_EQ(GameConstants_Pellmark::LocalGameDataPath(), dir_.string() + "/GameData.dat");
}

TEST_F(GameDataFile, FirstLaunchCreatesANewRecord) {
  ASSERT_FALSE(fs::exists(file_));
  sky::log::Capture cap;
  auto* h = launch();
  ASSERT_TRUE(h->GameData);
  EXPECT_EQ(*h->GameData, GameData{});
  ASSERT_TRUE(fs::exists(file_));
  EXPECT_EQ(sky::readGameData(readBytes(file_)), sky::GameDataRecord{});
  EXPECT_EQ(cap.errorCount(), 0);  // a missing file is no error
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "no temporary file is left";
}

TEST_F(GameDataFile, UnreadableFilesAreReplacedByANewRecord) {
  // A valid stream, cut in half or given one extra byte below, to show that a partly readable file
  // is refused as a whole.
  auto good = fixture("gamedata_a_bc_v3.bin");
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"zero bytes", {}},
      {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
      {"garbage", std::vector<uint8_t>(300, 0x5A)},
      {"json instead", {'{', '"', 'i', 's', 'R', 'a', 't', 'e', 'd', '"', ':', '1', '}'}},
      {"trailing bytes", [&] { auto b = good; b.push_back(0); return b; }()},
  };
  for (const auto& c : cases) {
    writeBytes(file_, c.bytes);
    sky::log::Capture cap;
    GameDataHandler h;  // the operations alone, without a scene
    EXPECT_EQ(h.getLocalGameData(file_.string()), "") << c.what;
    EXPECT_EQ(cap.errorCount(), 1) << c.what;

    auto* launched = launch();
    ASSERT_TRUE(launched->GameData) << c.what;
    EXPECT_EQ(*launched->GameData, GameData{}) << c.what;
    EXPECT_EQ(sky::readGameData(readBytes(file_)), sky::GameDataRecord{}) << c.what;
    // Removes this row's handler, so the next launch starts with a new one and reads the next
    // row's bytes.
    engine_.clearObjects();
  }
}

// The fixtures include a null list, which must load as an empty one with its version 7 kept, and a
// foreign library name, which must not change the values.
TEST_F(GameDataFile, ReadsWhatADotNetFormatterWrites) {
  struct Case {
    const char* file;
    GameData expected;
    const char* json;
  } cases[] = {
      {"gamedata_empty.bin", {false, {}, 0}, R"({"isRated":false,"miniMoregames":[],"miniMoregamesVersion":0})"},
      {"gamedata_a_bc_v3.bin", {true, {"a", "bc"}, 3}, R"({"isRated":true,"miniMoregames":["a","bc"],"miniMoregamesVersion":3})"},
      {"gamedata_nulllist_v7.bin", {false, {}, 7}, R"({"isRated":false,"miniMoregames":[],"miniMoregamesVersion":7})"},
      {"gamedata_foreign_lib.bin", {true, {"a", "bc"}, 3}, R"({"isRated":true,"miniMoregames":["a","bc"],"miniMoregamesVersion":3})"},
  };
  for (const auto& c : cases) {
    writeBytes(file_, fixture(c.file));
    GameDataHandler reader;
    EXPECT_EQ(reader.getLocalGameData(file_.string()), c.json) << c.file;

    auto* h = launch();
    ASSERT_TRUE(h->GameData) << c.file;
    EXPECT_EQ(*h->GameData, c.expected) << c.file;
    engine_.clearObjects();
  }
  // Written back at once, in the formatter's own layout: for the same record the stream is
  // the fixture's, byte for byte (the foreign library name gives way to ours).
  writeBytes(file_, fixture("gamedata_foreign_lib.bin"));
  launch();
  // The foreign-library fixture holds the same record as this one (rated, "a" and "bc", version
  // 3), so after the rewrite the two files must match exactly.
  EXPECT_EQ(readBytes(file_), fixture("gamedata_a_bc_v3.bin"));
  engine_.clearObjects();
  writeBytes(file_, fixture("gamedata_empty.bin"));
  launch();
  EXPECT_EQ(readBytes(file_), fixture("gamedata_empty.bin"));
}

TEST_F(GameDataFile, PauseWritesTheRecordOnlyOnceItIsLoaded) {
  auto* h = engine_.createObject("GameDataHandler").addComponent<GameDataHandler>();
  // Creates the handler without its first frame, so no record is loaded yet. A save at this point
  // could replace a good file with an empty record.
  engine_.flushNew();  // created, first frame not yet run
  engine_.applicationPause(true);
  EXPECT_FALSE(fs::exists(file_));

  engine_.step();
  ASSERT_TRUE(h->GameData);
  h->GameData->miniMoregames = {"x"};
  h->GameData->isRated = true;
  engine_.applicationPause(false);  // resuming writes nothing
  // The changes made above are still only in memory; the file holds the new record written on the
  // first frame.
  EXPECT_EQ(sky::readGameData(readBytes(file_)), sky::GameDataRecord{});
  engine_.applicationPause(true);
  auto stored = sky::readGameData(readBytes(file_));
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->isRated);
  EXPECT_EQ(stored->miniMoregames, std::vector<std::string>{"x"});
}

TEST_F(GameDataFile, FailedWriteKeepsTheOldFile) {
  auto* h = launch();
  auto before = readBytes(file_);
  // Fifty strings of 15 characters are 750 bytes of text alone, far past the 16-byte limit set
  // below.
  h->GameData->miniMoregames.assign(50, "a longer record");
  // Files may not grow past 16 bytes for this write: it fails part-way, as on a full disk.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // By default this signal ends the process when a write passes the limit. Ignored, the write
  // returns an error that the handler can deal with.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
  // soft one again afterwards.
  small.rlim_cur = 16;
  setrlimit(RLIMIT_FSIZE, &small);
  sky::log::Capture cap;
  h->CheckInItSave();
  // Restored before the checks, because the limit covers the whole process, including test output
  // sent to a file.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(cap.errorCount(), 1);
  EXPECT_EQ(readBytes(file_), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "no temporary file is left";
}

TEST_F(GameDataFile, ALinkAtATemporaryNameIsNeverWrittenThrough) {
  // A link planted where the temporary file used to be made, pointing outside the data folder.
  const fs::path outside = dir_.string() + "_outside";
  // Lies beside the test's folder, not in it, so TearDown does not remove it and the test has to.
  std::ofstream(outside) << "keep me";
  fs::create_symlink(outside, dir_ / "GameData.dat.tmp");
  sky::log::Capture cap;
  // The launch already writes a new record, and the explicit save below writes again, so the
  // planted link meets two writes.
  auto* h = launch();
  h->GameData->miniMoregamesVersion = 3;
  h->CheckInItSave();
  EXPECT_EQ(cap.errorCount(), 0);
  std::ifstream in(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
  fs::remove(outside);
  // symlink_status looks at the entry itself; status would follow a link and report its target as
  // a regular file.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file_)));
  EXPECT_EQ(sky::readGameData(readBytes(file_))->miniMoregamesVersion, 3);
}

TEST_F(GameDataFile, AFifoInPlaceOfTheFileIsRefusedWithoutWaiting) {
  // Opening a FIFO for reading normally waits for a writer, and none comes here, so the type has
  // to be checked without such an open.
  ASSERT_EQ(mkfifo(file_.c_str(), 0600), 0);
  sky::log::Capture cap;
  auto* h = launch();  // would block for ever if the FIFO were opened for reading
  EXPECT_TRUE(cap.contains("not a regular file"));
  EXPECT_TRUE(h->GameData);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file_))) << "a new record replaced it";
}

}  // namespace
