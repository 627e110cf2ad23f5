// Where the game finds its data: the chosen folder, else beside the program, else in the install
// prefix's share folder; a folder counts only when it holds the files the game needs.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include <unistd.h>

#include "app/asset_paths.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a scratch folder of its own under the system's temp folder. The process id and
// the test's name are part of the path, so test processes running side by side don't delete each
// other's files.
class AssetLookupTest : public ::testing::Test {
 protected:
  fs::path root_ = fs::temp_directory_path() / ("sky_assets_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { fs::create_directories(root_); }
  void TearDown() override { fs::remove_all(root_); }
  // A folder under the root holding the given files.
  fs::path folder(const std::string& name, std::initializer_list<const char*> files) {
    const fs::path dir = root_ / name;
    fs::create_directories(dir);
    // The lookup tests need files to be present, not to have useful content, so a bare {} will do.
    // The temporary stream closes at the end of the statement, so the file is written out before
    // the lookup runs.
    for (const char* f : files) std::ofstream(dir / f) << "{}";
    return dir;
  }
};

TEST_F(AssetLookupTest, PicksTheFirstFolderThatHoldsTheGamesFiles) {
  // An installed layout: <prefix>/bin/skydisc beside <prefix>/share/skydisc/assets.
  const fs::path bin = root_ / "prefix" / "bin";
  fs::create_directories(bin);
  const fs::path share = folder("prefix/share/skydisc/assets", {"levels.json", "tuning.json"});
  struct Case {
    const char* name;
    std::vector<const char*> besideFiles;  // files in <bin>/assets (none: no folder)
    bool chooseOwn;                        // --assets-dir names a full folder of its own
    const char* want;                      // "own", "beside" or "share"
  };
  const Case cases[] = {
      {"installed prefix", {}, false, "share"},
      {"build folder beside the program", {"levels.json", "tuning.json"}, false, "beside"},
      {"beside lacks a file", {"levels.json"}, false, "share"},
      {"chosen wins over both", {"levels.json", "tuning.json"}, true, "own"},
  };
  const fs::path own = folder("own", {"levels.json", "tuning.json", "adnet.json"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one bin folder, so what the case before left must go first: the third case
    // writes just levels.json, and a tuning.json left from the second would make the beside folder
    // count.
    fs::remove_all(bin / "assets");
    if (!c.besideFiles.empty()) {
      fs::create_directories(bin / "assets");
      for (const char* f : c.besideFiles) std::ofstream(bin / "assets" / f) << "{}";
    }
    // An empty path stands for no chosen folder.
    const sky::AssetLookup found = sky::findAssets(sky::assetCandidates(c.chooseOwn ? own : fs::path(), bin));
    const std::map<std::string, fs::path> want = {{"own", own}, {"beside", bin / "assets"}, {"share", share}};
    EXPECT_EQ(found.dir, want.at(c.want));
    EXPECT_EQ(found.error, "");
  }
}

TEST_F(AssetLookupTest, NoUsableFolderNamesEveryFolderTried) {
  const fs::path bin = root_ / "bin";
  // create_directories makes tuning.json itself a folder. A check for mere existence would accept
  // it, so this holds the lookup to real files.
  fs::create_directories(bin / "assets" / "tuning.json");  // a folder where a file should be
  std::ofstream(bin / "assets" / "levels.json") << "{}";
  const sky::AssetLookup lookup = sky::findAssets(sky::assetCandidates({}, bin));
  EXPECT_TRUE(lookup.dir.empty());
  EXPECT_NE(lookup.error.find("levels.json and tuning.json"), std::string::npos) << lookup.error;
  EXPECT_NE(lookup.error.find((bin / "assets").string()), std::string::npos) << lookup.error;
  // The share folder is derived from the program folder's parent, here the test's root. It is
  // never created, yet the message has to name it.
  EXPECT_NE(lookup.error.find((root_ / "share" / "skydisc" / "assets").string()), std::string::npos) << lookup.error;
  EXPECT_NE(lookup.error.find("--assets-dir"), std::string::npos) << lookup.error;
}

TEST_F(AssetLookupTest, AChosenFolderIsNeverReplacedByAnother) {
  const fs::path bin = root_ / "bin";
  folder("bin/assets", {"levels.json", "tuning.json"});
  // The folder beside the program is complete, so a lookup that fell back to it would succeed here
  // and hide the mistyped option.
  const fs::path wrong = folder("typo", {"tuning.json"});
  const sky::AssetLookup lookup = sky::findAssets(sky::assetCandidates(wrong, bin));
  EXPECT_TRUE(lookup.dir.empty());
  EXPECT_NE(lookup.error.find(wrong.string()), std::string::npos) << lookup.error;
  EXPECT_EQ(lookup.error.find((bin / "assets").string()), std::string::npos) << "only the chosen folder is tried";
}

TEST(AssetLookup, UnknownProgramFolderIsAnErrorNotACrash) {
  // With both paths empty there is neither a chosen folder nor a program folder to derive one
  // from.
  const sky::AssetLookup lookup = sky::findAssets(sky::assetCandidates({}, {}));
  EXPECT_TRUE(lookup.dir.empty());
  EXPECT_NE(lookup.error.find("unknown"), std::string::npos) << lookup.error;
}

TEST(AssetLookup, TheShippedAssetsCountAndTheProgramKnowsItsFolder) {
  EXPECT_TRUE(sky::holdsAssets(fs::path(SKY_SOURCE_DIR) / "assets"));
  const fs::path exe = sky::executableDir();
  ASSERT_FALSE(exe.empty());
  // Needs a file named test_install in the running program's folder, so renaming that build target
  // breaks this line.
  EXPECT_TRUE(fs::exists(exe / "test_install")) << exe;
}

}  // namespace
