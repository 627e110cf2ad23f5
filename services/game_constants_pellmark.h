// Names the plug-in layer reserves, and where its local data file lives.
#pragma once

#include <filesystem>
#include <string>

struct GameConstants_Pellmark {
  // The data folder followed by "/GameData.dat". Fixed the first time it is read: the data
  // folder set with useDataFolder before then, or the player's data folder.
  static std::string LocalGameDataPath();
  // Chooses the data folder; only effective before LocalGameDataPath is first read, except in
  // tests, which may point it elsewhere with force.
  static void useDataFolder(std::filesystem::path folder, bool force = false);

  static constexpr const char* MENUAD_DOWNLOADED = "last_download_time";
  static constexpr const char* GifAD_DOWNLOADED = "gif_last_download_time";
  static constexpr const char* INSTALLCOUNT_INCREASE = "CountIncreasedOnInstall";
  static constexpr const char* PellmarkAd = "pellmark_ad";
  static constexpr const char* PellmarkGifAd = "pellmark_gif_ad";
  static constexpr const char* PreviousAdPkg = "previous_pkg";
  static constexpr const char* NOTIFICATION_IDS = "NotificationIds";
  // The time service on the maker's web host (a placeholder host under the reserved .example
  // domain, so without a configured time address the device clock is used).
  static constexpr const char* DATE_TIME_URL = "https://www.pellmark.example/time.php";
  static constexpr const char* LANGUAGE_INDEX = "LanguageIndex";
  static constexpr const char* PreviousGifAdPkg = "previous_gif_pkg";
  static constexpr const char* RATED = "RATED";
};
