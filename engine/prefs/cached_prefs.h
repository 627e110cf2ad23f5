// Internal: the in-memory map both backends read from. A backend persists through the hooks.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/prefs/prefs.h"

namespace sky::detail {

using PrefValue = std::variant<int, std::string>;

// Answers reads from a sorted map whose values are either an int or a string, and sends both
// setters through one private set, which updates the map before it calls onSet. Batches are a
// depth counter: the outermost begin and commit reach onBegin and onCommit, while nested ones just
// count. Values put in with load bypass onSet, so filling the cache does not write them back.
class CachedPrefs : public PrefStore {
 public:
  bool hasKey(std::string_view key, PrefKind kind) const override {
    const PrefValue* v = cached(key);
    return v && (kind == PrefKind::Int ? std::holds_alternative<int>(*v) : std::holds_alternative<std::string>(*v));
  }
  int getInt(std::string_view key, int defaultValue) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
  }
  std::string getString(std::string_view key, std::string_view defaultValue) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
  }
  void setInt(std::string_view key, int value) override { set(key, PrefValue(value)); }
  void setString(std::string_view key, std::string_view value) override { set(key, PrefValue(std::string(value))); }
  void beginBatch() override {
    if (depth_++ == 0) onBegin();
  }
  void commitBatch() override {
    if (depth_ == 0) return;  // unbalanced: nothing to commit
    // Begin, begin, commit, commit takes the depth through 1, 2, 1, 0, so onCommit runs once, on
    // the last call. By then inBatch() is already false.
    if (--depth_ == 0) onCommit();
  }
  std::vector<std::string> keys() const override {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [k, v] : values_) out.push_back(k);
    return out;
  }

 protected:
  bool inBatch() const { return depth_ > 0; }
  // Fills the cache (at open, before any call).
  void load(std::string key, PrefValue value) { values_.insert_or_assign(std::move(key), std::move(value)); }
  void clearCache() { values_.clear(); }
  using Values = std::map<std::string, PrefValue, std::less<>>;
  Values copyCache() const { return values_; }
  // Replaces the whole map without calling onSet, so a backend has to bring its own storage in
  // line.
  void restoreCache(Values values) { values_ = std::move(values); }
  // The pointer leads into the map's node: a later set of the same key changes what it shows, and
  // clearCache or restoreCache leaves it dangling.
  const PrefValue* cached(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
  }
  virtual void onSet(std::string_view /*key*/, const PrefValue& /*value*/) {}
  virtual void onBegin() {}
  virtual void onCommit() {}

 private:
  void set(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    // The map's transparent comparator looks up a string_view directly, so a key string is built
    // just for a new entry.
    if (it == values_.end()) it = values_.emplace(std::string(key), std::move(value)).first;
    else it->second = std::move(value);
    onSet(key, it->second);
  }

  Values values_;
  int depth_ = 0;
};

}  // namespace sky::detail
