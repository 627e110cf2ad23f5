/*
 * Stores an integer array as one encoded string preference and turns an absent or rejected value
 * into a usable result when reading it back. Both readers check for the key first, then share one
 * decoding helper that logs why a value was rejected. Only the reader given a count fixes the
 * length of its result.
 */
#include "base/prefs_int_array.h"

#include <optional>
#include <string>

#include "engine/formats/int_array.h"
#include "engine/log/log.h"

void PrefsIntArray::SetIntArray(sky::PrefStore& prefs, std::string_view key, std::span<const int32_t> values) {
  prefs.setString(key, sky::encodeIntArray(values));
}

namespace {

// The decoded array, or nothing (with an error line) when the stored value is rejected.
std::optional<std::vector<int32_t>> readStored(const sky::PrefStore& prefs, std::string_view key) {
  sky::IntArrayError error = sky::IntArrayError::None;
  auto values = sky::decodeIntArray(prefs.getString(key), &error);
  if (values) return values;
  if (error == sky::IntArrayError::BadKind)
    sky::log::error(sky::str("Preference ", key, " is not an array of 32-bit integers (kind ",
                             int{sky::kIntArrayKind}, " expected)"));
  else  // not Base64, or not 1 + 4n bytes
    sky::log::error(sky::str("Corrupt preference file for ", key));
  return std::nullopt;
}

}  // namespace

std::vector<int32_t> PrefsIntArray::GetIntArray(const sky::PrefStore& prefs, std::string_view key) {
  // An absent key returns before decoding, so a first run logs no error.
  if (!prefs.hasKey(key, sky::PrefKind::String)) return {};
  return readStored(prefs, key).value_or(std::vector<int32_t>{});
}

std::vector<int32_t> PrefsIntArray::GetIntArray(const sky::PrefStore& prefs, std::string_view key, size_t count) {
  if (!prefs.hasKey(key, sky::PrefKind::String)) return std::vector<int32_t>(count, 0);
  auto stored = readStored(prefs, key);
  if (!stored) return std::vector<int32_t>(count, 0);
  std::vector<int32_t> values = std::move(*stored);
  // The length is compared before the resize, which would hide the difference. With a count of 30,
  // 28 stored elements gain two zeros and 32 lose their last two.
  if (values.size() != count)
    sky::log::error(sky::str("Corrupt preference file for ", key, ": ", values.size(), " elements instead of ", count));
  values.resize(count, 0);
  return values;
}
