// Field-by-field JSON mapping of plain records. A record lists its fields once, in a
// visitFields(record, visitor) overload (visitor(key, field) per field, in declaration order);
// reading and writing both walk that list, so the two never drift apart.
//
// Reading is strict: a key present with a value of the wrong type, an integer out of range or
// an enumeration value the game does not know refuses the whole document. Absent keys keep the
// field's value and unknown keys are ignored.
#pragma once

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/files/json_depth.h"
#include "engine/log/log.h"

namespace services::json_record {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// The highest value of each enumeration the records use (they all start at 0).
template <class E>
constexpr int enumMax();

struct Reader;
struct Writer;

template <class T>
concept Record = requires(T& t, Reader& r) { visitFields(t, r); };

struct Reader {
  const Json* object = nullptr;
  std::string path;  // where we are, for the refusal message
  std::string error;

  template <class T>
  void operator()(std::string_view key, T& field) {
    if (!error.empty()) return;
    auto it = object->find(key);
    if (it == object->end()) return;
    std::string where = path.empty() ? std::string(key) : path + "." + std::string(key);
    read(*it, field, where);
  }

  void fail(const std::string& where, std::string_view what) {
    if (error.empty()) error = "\"" + sky::log::outside(where) + "\" " + std::string(what);
  }

  void read(const Json& j, bool& out, const std::string& where) {
    if (!j.is_boolean()) return fail(where, "is not true or false");
    out = j.get<bool>();
  }
  void read(const Json& j, int& out, const std::string& where) {
    if (!j.is_number_integer()) return fail(where, "is not an integer");
    if (j.is_number_unsigned()) {
      auto v = j.get<unsigned long long>();
      if (v > static_cast<unsigned long long>(std::numeric_limits<int>::max())) return fail(where, "is out of range");
      out = static_cast<int>(v);
      return;
    }
    auto v = j.get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return fail(where, "is out of range");
    out = static_cast<int>(v);
  }
  void read(const Json& j, float& out, const std::string& where) {
    if (!j.is_number()) return fail(where, "is not a number");
    double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return fail(where, "is out of range");
    out = static_cast<float>(v);
  }
  void read(const Json& j, std::string& out, const std::string& where) {
    if (!j.is_string()) return fail(where, "is not a string");
    out = j.get<std::string>();
  }
  template <class E>
    requires std::is_enum_v<E>
  void read(const Json& j, E& out, const std::string& where) {
    int v = 0;
    read(j, v, where);
    if (!error.empty()) return;
    if (v < 0 || v > enumMax<E>()) return fail(where, "is not a known value");
    out = static_cast<E>(v);
  }
  template <class T>
  void read(const Json& j, std::vector<T>& out, const std::string& where) {
    if (!j.is_array()) return fail(where, "is not a list");
    std::vector<T> items(j.size());
    for (std::size_t i = 0; i < j.size() && error.empty(); ++i) {
      if constexpr (Record<T>) {
        readRecord(j[i], items[i], where + "[" + std::to_string(i) + "]");
      } else {
        read(j[i], items[i], where + "[" + std::to_string(i) + "]");
      }
    }
    if (error.empty()) out = std::move(items);
  }
  template <Record T>
  void read(const Json& j, T& out, const std::string& where) {
    readRecord(j, out, where);
  }
  template <Record T>
  void readRecord(const Json& j, T& out, const std::string& where) {
    if (!j.is_object()) return fail(where, "is not an object");
    Reader inner{&j, where, {}};
    visitFields(out, inner);
    if (!inner.error.empty()) error = inner.error;
  }
};

struct Writer {
  OrderedJson* object = nullptr;

  template <class T>
  void operator()(std::string_view key, const T& field) {
    (*object)[std::string(key)] = write(field);
  }

  template <class T>
  static OrderedJson write(const T& v) {
    if constexpr (std::is_enum_v<T>) {
      return static_cast<int>(v);
    } else if constexpr (Record<T>) {
      OrderedJson o = OrderedJson::object();
      Writer w{&o};
      visitFields(const_cast<T&>(v), w);
      return o;
    } else if constexpr (requires { v.begin(); } && !std::is_same_v<T, std::string>) {
      OrderedJson a = OrderedJson::array();
      for (const auto& item : v) a.push_back(write(item));
      return a;
    } else {
      return v;
    }
  }
};

// Parses a whole document over a copy of current.
template <Record T>
std::optional<T> parse(std::string_view text, const T& current, std::string* why) {
  auto refuse = [&](std::string reason) -> std::optional<T> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return refuse("the document is empty");
  if (!sky::jsonDepthWithin(text)) return refuse(sky::str("the document nests deeper than ", sky::kMaxJsonDepth, " levels"));
  Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) return refuse("the document is not valid JSON");
  if (!doc.is_object()) return refuse("the document is not a JSON object");
  T out = current;
  Reader r{&doc, {}, {}};
  visitFields(out, r);
  if (!r.error.empty()) return refuse(r.error);
  return out;
}

template <Record T>
std::string dump(const T& record) {
  return Writer::write(record).dump();
}

}  // namespace services::json_record
