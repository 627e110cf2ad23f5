// services/ — the plug-in layer: configuration records, start-up and the main-thread queue,
// server time, advert scheduling and the advert adapter, reward dispatch and the local data
// file.
//
// This header holds the two configuration records and the enumerations of advert networks
// and show rules. The records are also the JSON document format: every key is a field name,
// every nested object a nested record, enumerations are integers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Advert networks in a preference list, and (from NONE on) advert load states.
enum class ADS {
  PELLMARK = 0,
  ENGINENET = 1,
  ADMOB = 2,
  VUNGLE = 3,
  IRONSOURCE = 4,
  FACEBOOK = 5,
  APPLOVIN = 6,
  MOPUB = 7,
  NONE = 8,
  LOADING = 9,
  NEWREQUEST = 10,
};

enum class ADTYPE { BANNER = 0, INTERSTITIAL = 1 };

// How the network of the next advert is chosen.
enum class ADSHOWINGTYPE { NORMAL = 0, ROTATIONAL = 1, BACKUP_ROTATIONAL = 2 };

struct Pellmark {
  std::string Landscape_Link;
  std::string Portrait_Link;
  std::string PackageName;
  bool operator==(const Pellmark&) const = default;
};

struct MenuAd {
  std::vector<std::string> excludeMenuAds;
  Pellmark PellmarkAd;
  bool operator==(const MenuAd&) const = default;
};

struct ExitPage {
  std::string Landscape_Link;
  std::string Portrait_Link;
  bool operator==(const ExitPage&) const = default;
};

struct MiniMoreGames {
  bool isEnabled = false;
  std::string folderLocation;
  std::vector<std::string> miniGamesPkg;
  int version = 0;
  bool operator==(const MiniMoreGames&) const = default;
};

struct GifAd {
  std::string gameGifLink;
  std::string gamePackage;
  std::string gameName;
  bool operator==(const GifAd&) const = default;
};

// Settings the maker's games share.
struct CommonData {
  ::MenuAd MenuAd;
  ::ExitPage ExitPage;
  std::string MoreGames;
  ::MiniMoreGames MiniMoreGames;
  ::GifAd GifAd;
  bool operator==(const CommonData&) const = default;
};

struct Share {
  std::string FacebookShare;
  std::string WhatsAppShare;
  std::string TwitterShare;
  bool operator==(const Share&) const = default;
};

struct RatePopUp {
  bool isEnabled = false;
  std::vector<int> levelNumbers;
  std::string message;
  int Coins = 0;
  bool isNotNowButton = false;
  bool operator==(const RatePopUp&) const = default;
};

struct SharePopUp {
  std::vector<int> levelNumbers;
  std::string message;
  int Coins = 0;
  bool operator==(const SharePopUp&) const = default;
};

// Advert delays in seconds.
struct AdsDelay {
  float AdToAdDelay = 0;
  float LevelCompletedDelay = 0;
  float LevelFailedDelay = 0;
  bool operator==(const AdsDelay&) const = default;
};

struct Version {
  std::string armv7;
  std::string x86;
  bool operator==(const Version&) const = default;
};

struct ExitGame {
  std::string gameLink;
  std::string gamePackage;
  bool operator==(const ExitGame&) const = default;
};

// This game's advert plan, plus rating, sharing and version settings.
struct BaseData {
  ADSHOWINGTYPE InterstitialAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
  ADSHOWINGTYPE RewardedAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
  int BackupRotationalInterstitialAdsCount = 0;
  int BackupRotationalRewardedAdsCount = 0;
  std::vector<ADS> MenuAds;
  std::vector<ADS> VideoAds;
  std::vector<ADS> RewardVideoAds;
  std::vector<ADS> InterstitialAds;
  ::Share Share;
  ::RatePopUp RatePopUp;
  ::SharePopUp SharePopUp;
  ::AdsDelay AdsDelay;
  bool isBannerAdAvailable = false;
  bool isMiniBannerAdAvailable = false;
  bool isAdaptiveBannerAdAvailable = false;
  Version version;
  bool isalterAds = false;
  ::ExitGame ExitGame;
  int exitPageAdType = 0;
  bool operator==(const BaseData&) const = default;
};

namespace services {

// Reads a document over a copy of `current`: keys present replace fields, absent keys keep
// them, unknown keys are ignored. A document that is not a JSON object, is empty, or holds a
// value of the wrong type or an enumeration out of range is refused as a whole: nullopt, and
// *why says which key and why.
std::optional<CommonData> parseCommonData(std::string_view text, const CommonData& current, std::string* why = nullptr);
std::optional<BaseData> parseBaseData(std::string_view text, const BaseData& current, std::string* why = nullptr);

// JSON text with every key, in declaration order.
std::string toJson(const CommonData& data);
std::string toJson(const BaseData& data);

// The reference configuration: the built-in values the game ships with.
CommonData referenceCommonData();
BaseData referenceBaseData();

}  // namespace services
