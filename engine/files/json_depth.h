// JSON from outside the game is refused before it is parsed when it nests deeper than any of our
// documents does: the library's printer and comparisons recurse once per level, so a document
// nested 100,000 deep would overflow the stack after it parsed.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace sky {

inline constexpr int kMaxJsonDepth = 64;

// True when no array or object in text (strings skipped) opens deeper than maxDepth levels.
bool jsonDepthWithin(std::string_view text, int maxDepth = kMaxJsonDepth);

// nlohmann::json::parse without exceptions that also discards a document nested too deep.
inline nlohmann::json parseJsonBounded(std::string_view text, int maxDepth = kMaxJsonDepth) {
  if (!jsonDepthWithin(text, maxDepth)) return nlohmann::json(nlohmann::json::value_t::discarded);
  return nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

}  // namespace sky
