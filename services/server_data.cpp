/*
 * Turns the two configuration records into JSON text and back, and builds their built-in values.
 * Each record type has a visitFields overload that hands a visitor its pairs of key and field, and
 * the one list serves both reading and writing, so the two directions cannot drift apart. Parsing
 * takes the caller's record as its starting point and returns a new one, leaving the caller's
 * untouched. Nothing here keeps state between calls, so the functions can be called in any order.
 */
#include "services/server_data.h"

#include "services/json_record.h"

namespace services::json_record {
// The highest valid number of each enumeration, to be raised when an enumerator is appended. For
// ADS it is 10, so the load states from NONE on are in range as well as the networks. The
// specialisations must stand before the parse calls below that use them.
template <>
constexpr int enumMax<ADS>() {
  return static_cast<int>(ADS::NEWREQUEST);
}
template <>
constexpr int enumMax<ADSHOWINGTYPE>() {
  return static_cast<int>(ADSHOWINGTYPE::BACKUP_ROTATIONAL);
}
}  // namespace services::json_record

// The documents' keys, in declaration order.
template <class V>
void visitFields(Pellmark& r, V& v) {
  // The string is the key in the document, independent of the C++ name: changing it makes the old
  // key in existing documents unknown, and the field then silently keeps its value from current.
  v("Landscape_Link", r.Landscape_Link);
  v("Portrait_Link", r.Portrait_Link);
  v("PackageName", r.PackageName);
}
template <class V>
void visitFields(MenuAd& r, V& v) {
  v("excludeMenuAds", r.excludeMenuAds);
  v("PellmarkAd", r.PellmarkAd);
}
template <class V>
void visitFields(ExitPage& r, V& v) {
  v("Landscape_Link", r.Landscape_Link);
  v("Portrait_Link", r.Portrait_Link);
}
template <class V>
void visitFields(MiniMoreGames& r, V& v) {
  v("isEnabled", r.isEnabled);
  v("folderLocation", r.folderLocation);
  v("miniGamesPkg", r.miniGamesPkg);
  v("version", r.version);
}
template <class V>
void visitFields(GifAd& r, V& v) {
  v("gameGifLink", r.gameGifLink);
  v("gamePackage", r.gamePackage);
  v("gameName", r.gameName);
}
template <class V>
void visitFields(CommonData& r, V& v) {
  v("MenuAd", r.MenuAd);
  v("ExitPage", r.ExitPage);
  v("MoreGames", r.MoreGames);
  v("MiniMoreGames", r.MiniMoreGames);
  v("GifAd", r.GifAd);
}
template <class V>
void visitFields(Share& r, V& v) {
  v("FacebookShare", r.FacebookShare);
  v("WhatsAppShare", r.WhatsAppShare);
  v("TwitterShare", r.TwitterShare);
}
template <class V>
void visitFields(RatePopUp& r, V& v) {
  v("isEnabled", r.isEnabled);
  v("levelNumbers", r.levelNumbers);
  v("message", r.message);
  v("Coins", r.Coins);
  v("isNotNowButton", r.isNotNowButton);
}
template <class V>
void visitFields(SharePopUp& r, V& v) {
  v("levelNumbers", r.levelNumbers);
  v("message", r.message);
  v("Coins", r.Coins);
}
template <class V>
void visitFields(AdsDelay& r, V& v) {
  v("AdToAdDelay", r.AdToAdDelay);
  v("LevelCompletedDelay", r.LevelCompletedDelay);
  v("LevelFailedDelay", r.LevelFailedDelay);
}
template <class V>
void visitFields(Version& r, V& v) {
  v("armv7", r.armv7);
  v("x86", r.x86);
}
template <class V>
void visitFields(ExitGame& r, V& v) {
  v("gameLink", r.gameLink);
  v("gamePackage", r.gamePackage);
}
template <class V>
void visitFields(BaseData& r, V& v) {
  v("InterstitialAdsShowingType", r.InterstitialAdsShowingType);
  v("RewardedAdsShowingType", r.RewardedAdsShowingType);
  v("BackupRotationalInterstitialAdsCount", r.BackupRotationalInterstitialAdsCount);
  v("BackupRotationalRewardedAdsCount", r.BackupRotationalRewardedAdsCount);
  // Each entry is a network's number, so the reference list of ADMOB and PELLMARK is [2, 0] in the
  // document.
  v("MenuAds", r.MenuAds);
  v("VideoAds", r.VideoAds);
  v("RewardVideoAds", r.RewardVideoAds);
  v("InterstitialAds", r.InterstitialAds);
  v("Share", r.Share);
  v("RatePopUp", r.RatePopUp);
  v("SharePopUp", r.SharePopUp);
  v("AdsDelay", r.AdsDelay);
  v("isBannerAdAvailable", r.isBannerAdAvailable);
  v("isMiniBannerAdAvailable", r.isMiniBannerAdAvailable);
  v("isAdaptiveBannerAdAvailable", r.isAdaptiveBannerAdAvailable);
  // Here version is a nested record of two strings, unlike the integer under the same key in
  // MiniMoreGames.
  v("version", r.version);
  v("isalterAds", r.isalterAds);
  v("ExitGame", r.ExitGame);
  v("exitPageAdType", r.exitPageAdType);
}

namespace services {

// The type of current selects the record to parse. Text with only the MoreGames key gives a copy
// of current with that one field changed; LoadServerData passes a fresh record, so there the other
// fields take their initial values.
std::optional<CommonData> parseCommonData(std::string_view text, const CommonData& current, std::string* why) {
  return json_record::parse(text, current, why);
}

std::optional<BaseData> parseBaseData(std::string_view text, const BaseData& current, std::string* why) {
  return json_record::parse(text, current, why);
}

std::string toJson(const CommonData& data) { return json_record::dump(data); }
std::string toJson(const BaseData& data) { return json_record::dump(data); }

// The maker's hosts are placeholders under the reserved .example domain.
CommonData referenceCommonData() {
  const std::vector<std::string> games{"com.pellmark.rooftoprun", "com.pellmark.harbourkick", "com.pellmark.snowslide"};
  CommonData d;
  d.MenuAd.excludeMenuAds = games;
  d.MenuAd.PellmarkAd.Landscape_Link = "https://cdn.pellmark.example/ads/harbourkick.png";
  d.MenuAd.PellmarkAd.Portrait_Link = "https://cdn.pellmark.example/ads/harbourkick.png";
  d.MenuAd.PellmarkAd.PackageName = "com.pellmark.harbourkick";
  d.ExitPage.Landscape_Link = "https://www.pellmark.example/exit.html";
  d.ExitPage.Portrait_Link = "https://www.pellmark.example/exit.html";
  d.MoreGames = "com.pellmark.rooftoprun";
  d.MiniMoreGames.isEnabled = false;
  d.MiniMoreGames.folderLocation = "https://cdn.pellmark.example/icons/";
  d.MiniMoreGames.miniGamesPkg = games;
  d.MiniMoreGames.version = 0;
  // GifAd is not set, so it keeps its initial values.
  return d;
}

BaseData referenceBaseData() {
  BaseData d;
  d.InterstitialAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
  d.RewardedAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
  d.BackupRotationalInterstitialAdsCount = 0;
  d.BackupRotationalRewardedAdsCount = 0;
  d.MenuAds = {ADS::ADMOB, ADS::PELLMARK};
  d.VideoAds = {ADS::ADMOB, ADS::ADMOB, ADS::ADMOB};
  d.RewardVideoAds = {ADS::ADMOB, ADS::ADMOB, ADS::ADMOB};
  d.InterstitialAds = {ADS::ADMOB, ADS::ADMOB, ADS::ADMOB};
  d.Share.FacebookShare = "https://www.pellmark.example/share/facebook";
  d.Share.WhatsAppShare = "https://www.pellmark.example/share/whatsapp";
  d.Share.TwitterShare = "https://www.pellmark.example/share/twitter";
  d.RatePopUp.isEnabled = false;
  d.RatePopUp.levelNumbers = {3, 7, 10};
  // The message holds the character reference for a line feed as five plain characters; nothing
  // here turns it into a break.
  d.RatePopUp.message = "Enjoying Skydisc?&#10;Rate us five stars!";
  d.RatePopUp.Coins = 100;
  d.RatePopUp.isNotNowButton = false;
  d.SharePopUp.levelNumbers = {5, 8, 9};
  d.SharePopUp.message = "Having fun?&#10;Share Skydisc with your friends!";
  d.SharePopUp.Coins = 100;
  // LoadServerData copies this field of its loaded record into PluginManager's lastShown, which
  // with this value would start at 30.
  d.AdsDelay.AdToAdDelay = 30;
  d.AdsDelay.LevelCompletedDelay = 1;
  d.AdsDelay.LevelFailedDelay = 1;
  d.isBannerAdAvailable = false;
  d.isMiniBannerAdAvailable = false;
  d.isAdaptiveBannerAdAvailable = false;
  d.isalterAds = false;
  d.exitPageAdType = 0;
  // The version and ExitGame records are not set and keep their initial values.
  return d;
}

}  // namespace services
