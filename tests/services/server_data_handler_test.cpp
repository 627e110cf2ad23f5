// Loading the packaged configuration documents.
#include <fstream>

#include "engine/net/web_client.h"
#include "plugin_fixture.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder named after the process id and the test, so that documents written by
// one test cannot be read by another, and a WebClient over that folder which the loader finds as
// an engine service.
class LoadServerData : public PluginFixture {
 protected:
  void SetUp() override {
    PluginFixture::SetUp();
    assets_ = fs::temp_directory_path() / ("skydisc_docs_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(assets_);
    fs::create_directories(assets_);
    web_ = std::make_unique<sky::WebClient>(assets_);
    // The engine gets a raw pointer; web_ keeps ownership and must stay alive for as long as the
    // engine may fetch.
    engine.setService<sky::WebClient>(web_.get());
  }
  void TearDown() override {
    PluginFixture::TearDown();
    fs::remove_all(assets_);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before load()
  // asks for it.
  void document(const std::string& name, const std::string& text) { std::ofstream(assets_ / name) << text; }

  // Runs the loader to its end, as start-up would when asked to.
  void load() {
    pm->RequestingServerData();
    // Steps up to 500 frames with a pause each, since the answer may come from outside the frame
    // loop. A failed assertion below leaves load() only; the test body goes on.
    for (int i = 0; i < 500 && !sdh->isInitilized; ++i) {
      engine.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(sdh->isInitilized);
  }

  fs::path assets_;
  std::unique_ptr<sky::WebClient> web_;
};

TEST_F(LoadServerData, ReplacesBothRecordsAndSilencesEveryNetwork) {
  build(true);
  document("CommonData.txt", R"({"MoreGames":"com.pellmark.other","OtherGamesKey":1})");
  document("BaseData.txt", R"({"InterstitialAds":[2,2,0,2],"RewardVideoAds":[2],"AdsDelay":{"AdToAdDelay":12}})");
  sky::log::Capture cap;
  load();
  EXPECT_EQ(cap.errorCount(), 0);
  EXPECT_EQ(sdh->CommonData.MoreGames, "com.pellmark.other");
  // The four entries 2, 2, 0, 2 come back as four IRONSOURCE: the length follows the document, the
  // values do not.
  EXPECT_EQ(sdh->BaseData.InterstitialAds, std::vector<ADS>(4, ADS::IRONSOURCE));
  EXPECT_EQ(sdh->BaseData.RewardVideoAds, std::vector<ADS>(1, ADS::IRONSOURCE));
  EXPECT_EQ(sdh->BaseData.AdsDelay.LevelCompletedDelay, 0.0f);  // absent key: the record's initial value
  EXPECT_EQ(sdh->BaseData.InterstitialAdsShowingType, ADSHOWINGTYPE::ROTATIONAL);
  engine.step();  // the next scene is loaded at the end of the frame
  EXPECT_NEAR(pm->lastShown, 12.0f, 0.1f);

  // No interstitial request reaches a network any more.
  pm->LoadedAd = ADS::NONE;
  pm->RequestInterstitial();
  settle();
  EXPECT_EQ(network->loadsRequested(), 0);
}

TEST_F(LoadServerData, UnreadableDocumentsKeepThePreviousRecords) {
  build(true);
  document("BaseData.txt", "{ this is not json");
  CommonData commonBefore = sdh->CommonData;
  BaseData baseBefore = sdh->BaseData;
  sky::log::Capture cap;
  load();
  // Only BaseData.txt was written, so each document contributes one error.
  EXPECT_EQ(cap.errorCount(), 2);  // the missing document and the broken one
  EXPECT_TRUE(cap.contains("CommonData.txt"));
  EXPECT_TRUE(cap.contains("not valid JSON"));
  EXPECT_EQ(sdh->CommonData, commonBefore);
  // The ad lists are overwritten in place even when loading fails, so the expected record keeps
  // its list sizes and changes only the entries.
  baseBefore.InterstitialAds.assign(baseBefore.InterstitialAds.size(), ADS::IRONSOURCE);
  baseBefore.RewardVideoAds.assign(baseBefore.RewardVideoAds.size(), ADS::IRONSOURCE);
  EXPECT_EQ(sdh->BaseData, baseBefore);
}

}  // namespace
