/*
 * Turns tuning text into checked values without throwing on malformed JSON. A document goes
 * through readDocumentText and parseDocument, and a Reader then copies single fields into
 * variables that already hold their defaults. The field readers share one pattern: find the key,
 * check kind and range on a temporary, and write the output after everything has passed. Callers
 * can therefore read field after field without testing for errors.
 */
#include "content/json_fields.h"

#include <cmath>

#include "engine/files/json_depth.h"
#include "engine/files/read_file.h"
#include "engine/log/log.h"

namespace content_json {

// The checks run from cheapest to dearest. Size and nesting are tested on the raw text, so
// oversized or very deep input never reaches the parser.
std::optional<nlohmann::json> parseDocument(const std::string& text, const std::string& origin) {
  if (text.size() > kMaxDocumentBytes) {
    sky::log::error(sky::str(origin, ": larger than ", kMaxDocumentBytes, " bytes; using the defaults"));
    return std::nullopt;
  }
  if (!sky::jsonDepthWithin(text)) {
    sky::log::error(sky::str(origin, ": nested deeper than ", sky::kMaxJsonDepth, " levels; using the defaults"));
    return std::nullopt;
  }
  // With exceptions off, a syntax error comes back as a discarded value, which the next check must
  // catch before the document is used.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    sky::log::error(sky::str(origin, ": not valid JSON; using the defaults"));
    return std::nullopt;
  }
  // The field readers look members up by key, so a top-level list or number is refused even though
  // it is valid JSON.
  if (!doc.is_object()) {
    sky::log::error(sky::str(origin, ": the document is not a JSON object; using the defaults"));
    return std::nullopt;
  }
  return doc;
}

std::optional<std::string> readDocumentText(const std::filesystem::path& file) {
  sky::files::FileRead read = sky::files::readRegular(file, kMaxDocumentBytes);
  if (!read.ok) {
    sky::log::error(sky::str(read.error, "; using the defaults"));
    return std::nullopt;
  }
  // Moves the bytes out of the local result, which avoids copying a text of up to a megabyte.
  return std::move(read.bytes);
}

void Reader::bad(const std::string& where, const std::string& why) const {
  sky::log::error(sky::str(origin, ": ", where, " ", why, "; keeping the default"));
}

// The pointer leads into obj, so it is good only while that document lives unchanged. Null covers
// both an absent key and a wrong kind; only the second is logged.
const nlohmann::json* Reader::object(const nlohmann::json& obj, const char* key) const {
  auto it = obj.find(key);
  if (it == obj.end()) return nullptr;
  if (!it->is_object()) {
    bad(key, "is not an object");
    return nullptr;
  }
  return &*it;
}

// A list of exactly maxSize entries is accepted. An oversized one is refused whole, not cut short.
// The entries themselves are left for the caller to check.
const nlohmann::json* Reader::array(const nlohmann::json& obj, const char* key, size_t maxSize) const {
  auto it = obj.find(key);
  if (it == obj.end()) return nullptr;
  if (!it->is_array()) {
    bad(key, "is not a list");
    return nullptr;
  }
  if (it->size() > maxSize) {
    bad(key, sky::str("has more than ", maxSize, " entries"));
    return nullptr;
  }
  return &*it;
}

namespace {
// The range is checked as a double before narrowing, so 1e300 is refused instead of overflowing a
// float. Both ends are allowed, and out is untouched on failure.
bool finiteIn(const nlohmann::json& v, float min, float max, float& out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  if (!std::isfinite(d) || d < min || d > max) return false;
  out = static_cast<float>(d);
  return true;
}
}  // namespace

void Reader::number(const nlohmann::json& obj, const char* key, float& out, float min, float max) const {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  float v = 0;
  if (finiteIn(*it, min, max, v))
    out = v;
  else
    bad(key, sky::str("must be a number from ", min, " to ", max));
}

void Reader::integer(const nlohmann::json& obj, const char* key, int& out, int min, int max) const {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  // The kind matters as well as the value: 3 is accepted, but 3.0 is stored as a floating-point
  // number and refused.
  if (it->is_number_integer()) {
    // Read wide first, so 5000000000 fails the range check instead of wrapping into a plausible
    // int.
    const long long v = it->get<long long>();
    if (v >= min && v <= max) {
      out = static_cast<int>(v);
      return;
    }
  }
  bad(key, sky::str("must be a whole number from ", min, " to ", max));
}

void Reader::vec3(const nlohmann::json& obj, const char* key, glm::vec3& out, float bound) const {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  // Collected aside so that a bad third component can't leave out with two new values and one old
  // one.
  glm::vec3 v(0.0f);
  bool ok = it->is_array() && it->size() == 3;
  for (int i = 0; ok && i < 3; ++i) ok = finiteIn((*it)[static_cast<size_t>(i)], -bound, bound, v[i]);
  if (ok)
    out = v;
  else
    bad(key, sky::str("must be three numbers from ", -bound, " to ", bound));
}

// The limit counts bytes, not characters: in UTF-8 an accented letter takes two or more.
void Reader::text(const nlohmann::json& obj, const char* key, std::string& out, size_t maxLength) const {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  if (it->is_string() && it->get_ref<const std::string&>().size() <= maxLength)
    out = it->get<std::string>();
  else
    bad(key, sky::str("must be a text of at most ", maxLength, " bytes"));
}

void Reader::numbers(const nlohmann::json& obj, const char* key, std::vector<float>& out, size_t minSize,
                     size_t maxSize, float min, float max) const {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  std::vector<float> v;
  bool ok = it->is_array() && it->size() >= minSize && it->size() <= maxSize;
  for (size_t i = 0; ok && i < it->size(); ++i) {
    float f = 0;
    ok = finiteIn((*it)[i], min, max, f);
    // Also runs for the element that failed, which does no harm because v is dropped when ok is
    // false.
    v.push_back(f);
  }
  if (ok)
    out = std::move(v);
  else
    bad(key, sky::str("must be a list of ", minSize, " to ", maxSize, " numbers from ", min, " to ", max));
}

void Reader::texts(const nlohmann::json& obj, const char* key, std::vector<std::string>& out, size_t size,
                   size_t maxLength) const {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  std::vector<std::string> v;
  // Unlike the number lists, the count must match exactly, so callers can rely on an index below
  // size after a successful read, or on their own default.
  bool ok = it->is_array() && it->size() == size;
  for (size_t i = 0; ok && i < it->size(); ++i) {
    const auto& e = (*it)[i];
    ok = e.is_string() && e.get_ref<const std::string&>().size() <= maxLength;
    if (ok) v.push_back(e.get<std::string>());
  }
  if (ok)
    out = std::move(v);
  else
    bad(key, sky::str("must be a list of exactly ", size, " texts of at most ", maxLength, " bytes"));
}

}  // namespace content_json
