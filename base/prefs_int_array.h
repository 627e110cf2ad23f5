// An integer array stored as one string preference: Base64 of a kind byte 1 followed by each element
// as a 32-bit little-endian integer (engine/formats/int_array.h). Used for "CHARACTERSUNLOCKED".
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/prefs/prefs.h"

class PrefsIntArray {
 public:
  static void SetIntArray(sky::PrefStore& prefs, std::string_view key, std::span<const int32_t> values);
  // The stored array; empty when the key is absent or the value is rejected. A value that is not
  // Base64 or has the wrong length logs "Corrupt preference file for <key>"; a wrong kind byte logs
  // the key and the expected kind.
  static std::vector<int32_t> GetIntArray(const sky::PrefStore& prefs, std::string_view key);
  // For readers that index the array by a fixed count (the roster's 30 characters): the stored
  // array cut or padded with zeros to exactly `count` elements. A stored array of another length is
  // logged as corrupt; the elements that are there are kept, so no unlock is lost.
  static std::vector<int32_t> GetIntArray(const sky::PrefStore& prefs, std::string_view key, size_t count);
};
