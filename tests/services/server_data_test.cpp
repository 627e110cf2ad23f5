/*
 * Checks the conversion between JSON text and the two configuration records, BaseData and
 * CommonData. Each parse call takes a starting record and lays the document over it, so the choice
 * of that record decides what an absent key yields. The cases cover partial documents, integer
 * enumerations, refusals with their reasons and round trips through toJson. The last two compare
 * the built-in reference values with literals and the packaged asset files with the shipped
 * records.
 */
#include "services/server_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/log/log.h"
#include "services/startup_scene.h"

namespace {

// A file that cannot be opened gives an empty string, which the parser refuses as "empty", so a
// missing asset shows up as a failed comparison with that reason.
std::string readAsset(const std::string& name) {
  std::ifstream in(std::string(SKY_SOURCE_DIR) + "/assets/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ServerData, ExtraKeysAreIgnoredAndMissingKeysKeepTheRecord) {
  const char* doc = R"({
    "RewardedAdsShowingType": 0,
    "InterstitialAds": [2, 4],
    "SomeOtherGameKey": {"anything": [1, 2, 3]},
    "RatePopUp": {"Coins": 7, "unknownInner": true}
  })";
  BaseData fresh;  // what a record starts as: ROTATIONAL, zero delays
  // RewardedAdsShowingType 0 must become NORMAL although the starting record differs, while
  // InterstitialAdsShowingType is absent and stays ROTATIONAL. Unknown keys are skipped at the top
  // level and inside RatePopUp alike.
  auto parsed = services::parseBaseData(doc, fresh);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->InterstitialAdsShowingType, ADSHOWINGTYPE::ROTATIONAL);
  EXPECT_EQ(parsed->RewardedAdsShowingType, ADSHOWINGTYPE::NORMAL);
  EXPECT_EQ(parsed->InterstitialAds, (std::vector<ADS>{ADS::ADMOB, ADS::IRONSOURCE}));
  EXPECT_EQ(parsed->AdsDelay, AdsDelay{});
  EXPECT_EQ(parsed->RatePopUp.Coins, 7);

  // Over a configured record, absent keys keep what was there.
  BaseData configured = services::referenceBaseData();
  // One key is given, so the 30 second AdToAdDelay and the reward list must come through from the
  // configured record.
  auto over = services::parseBaseData(R"({"isBannerAdAvailable": true})", configured);
  ASSERT_TRUE(over);
  EXPECT_TRUE(over->isBannerAdAvailable);
  EXPECT_EQ(over->AdsDelay.AdToAdDelay, 30.0f);
  EXPECT_EQ(over->RewardVideoAds, configured.RewardVideoAds);
}

TEST(ServerData, EnumerationsAreIntegers) {
  BaseData d;
  d.MenuAds = {ADS::ADMOB, ADS::PELLMARK};
  d.InterstitialAdsShowingType = ADSHOWINGTYPE::BACKUP_ROTATIONAL;
  std::string text = services::toJson(d);
  // The searched text has no spaces, so this also fixes the compact form of toJson. ADMOB is
  // written as 2 and PELLMARK as 0.
  EXPECT_NE(text.find(R"("MenuAds":[2,0])"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("InterstitialAdsShowingType":2)"), std::string::npos) << text;
  // The high values are not in an obvious order: 8 is NONE, 9 is LOADING and 10 is NEWREQUEST.
  // Renumbering the enumeration would change the meaning of existing documents.
  auto back = services::parseBaseData(R"({"MenuAds":[2,0],"VideoAds":[10,8,9]})", BaseData{});
  ASSERT_TRUE(back);
  EXPECT_EQ(back->MenuAds, (std::vector<ADS>{ADS::ADMOB, ADS::PELLMARK}));
  EXPECT_EQ(back->VideoAds, (std::vector<ADS>{ADS::NEWREQUEST, ADS::NONE, ADS::LOADING}));
}

TEST(ServerData, BadDocumentsAreRefusedWhole) {
  // The reason is matched as a fragment, and for nested or listed values it must name the exact
  // place, such as "RatePopUp.levelNumbers[1]". The numeric cases sit on the edges: 11 is one past
  // NEWREQUEST, 3 is one past BACKUP_ROTATIONAL, and 4294967296 is 2 to the power 32, which would
  // become 0 if cut to 32 bits.
  struct Case {
    const char* doc;
    const char* why;
  } cases[] = {
      {"", "empty"},
      {"  \n", "empty"},
      {"{\"MenuAds\": [2,", "not valid JSON"},
      {"[1, 2]", "not a JSON object"},
      {R"({"MenuAds": [2, 11]})", "\"MenuAds[1]\" is not a known value"},
      {R"({"MenuAds": [2, -1]})", "\"MenuAds[1]\" is not a known value"},
      {R"({"InterstitialAdsShowingType": 3})", "not a known value"},
      {R"({"InterstitialAdsShowingType": "ROTATIONAL"})", "not an integer"},
      {R"({"AdsDelay": {"AdToAdDelay": "30"}})", "\"AdsDelay.AdToAdDelay\" is not a number"},
      {R"({"BackupRotationalRewardedAdsCount": 2.5})", "not an integer"},
      {R"({"BackupRotationalRewardedAdsCount": 4294967296})", "out of range"},
      {R"({"RatePopUp": {"levelNumbers": [3, "7"]}})", "\"RatePopUp.levelNumbers[1]\" is not an integer"},
      {R"({"isBannerAdAvailable": 1})", "not true or false"},
      {R"({"Share": "nope"})", "\"Share\" is not an object"},
      {R"({"RewardVideoAds": null})", "not a list"},
  };
  // A complete record is passed in, yet a refused document must return nothing, not this record or
  // a partly updated copy.
  BaseData current = services::referenceBaseData();
  for (const auto& c : cases) {
    // Declared inside the loop so that a reason left by one case cannot satisfy the next.
    std::string why;
    EXPECT_FALSE(services::parseBaseData(c.doc, current, &why)) << c.doc;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.doc << " -> " << why;
  }
  std::string why;
  EXPECT_FALSE(services::parseCommonData(R"({"MiniMoreGames": {"version": true}})", CommonData{}, &why));
  EXPECT_NE(why.find("MiniMoreGames.version"), std::string::npos) << why;
}

TEST(ServerData, RecordsSurviveTheirOwnJson) {
  auto common = services::referenceCommonData();
  auto base = services::referenceBaseData();
  // 0.25 has an exact binary form, so the comparison after the round trip can be exact.
  base.AdsDelay.LevelFailedDelay = 0.25f;
  base.InterstitialAdsShowingType = ADSHOWINGTYPE::BACKUP_ROTATIONAL;
  // Parsing starts from an empty record, so a changed field that toJson left out would come back
  // at its initial value and break the equality.
  EXPECT_EQ(services::parseCommonData(services::toJson(common), CommonData{}), common);
  EXPECT_EQ(services::parseBaseData(services::toJson(base), BaseData{}), base);
}

TEST(ServerData, ReferenceConfigurationHoldsThePublishedValues) {
  auto b = services::referenceBaseData();
  EXPECT_EQ(b.MenuAds, (std::vector<ADS>{ADS::ADMOB, ADS::PELLMARK}));
  EXPECT_EQ(b.InterstitialAds, std::vector<ADS>(3, ADS::ADMOB));
  EXPECT_EQ(b.RatePopUp.levelNumbers, (std::vector<int>{3, 7, 10}));
  EXPECT_EQ(b.SharePopUp.levelNumbers, (std::vector<int>{5, 8, 9}));
  // The line break in the message stays as the literal characters of the entity; it is not decoded
  // into a newline.
  EXPECT_NE(b.RatePopUp.message.find("&#10;"), std::string::npos);
  EXPECT_EQ(b.AdsDelay, (AdsDelay{30, 1, 1}));
  auto c = services::referenceCommonData();
  EXPECT_EQ(c.MenuAd.excludeMenuAds.size(), 3u);
  EXPECT_EQ(c.MiniMoreGames.miniGamesPkg, c.MenuAd.excludeMenuAds);
  EXPECT_EQ(c.MenuAd.PellmarkAd.Landscape_Link, c.MenuAd.PellmarkAd.Portrait_Link);
}

TEST(ServerData, PackagedDocumentsHoldTheShippedValues) {
  sky::log::Capture cap;
  std::string why;
  EXPECT_EQ(services::parseCommonData(readAsset("CommonData.txt"), CommonData{}, &why), services::shippedCommonData()) << why;
  EXPECT_EQ(services::parseBaseData(readAsset("BaseData.txt"), BaseData{}, &why), services::shippedBaseData()) << why;
}

}  // namespace
