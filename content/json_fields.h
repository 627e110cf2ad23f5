// Strict, bounded reading of the tuning documents: a field is taken only when it has the right
// kind and lies in its range; anything else logs one error naming the document and the field and
// leaves the default in place. Absent fields keep their defaults silently.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace content_json {

// Documents larger than this are refused (they are small hand-written tables).
inline constexpr std::uintmax_t kMaxDocumentBytes = 1 << 20;

// The file's text, or nothing (with an error) when it is missing, not a regular file or too large.
std::optional<std::string> readDocumentText(const std::filesystem::path& file);
// The parsed document, or nothing (with an error) when the text is too large, nested too deep,
// not JSON or not an object.
std::optional<nlohmann::json> parseDocument(const std::string& text, const std::string& origin);

struct Reader {
  std::string origin;  // the document's name in log lines

  // The member `key` of obj as an object, or null (an error when it is there but not an object).
  const nlohmann::json* object(const nlohmann::json& obj, const char* key) const;
  const nlohmann::json* array(const nlohmann::json& obj, const char* key, size_t maxSize) const;

  void number(const nlohmann::json& obj, const char* key, float& out, float min, float max) const;
  void integer(const nlohmann::json& obj, const char* key, int& out, int min, int max) const;
  void vec3(const nlohmann::json& obj, const char* key, glm::vec3& out, float bound) const;
  void text(const nlohmann::json& obj, const char* key, std::string& out, size_t maxLength) const;
  // A list of numbers; the whole list is refused when any element is bad.
  void numbers(const nlohmann::json& obj, const char* key, std::vector<float>& out, size_t minSize,
               size_t maxSize, float min, float max) const;
  void texts(const nlohmann::json& obj, const char* key, std::vector<std::string>& out, size_t size,
             size_t maxLength) const;

  void bad(const std::string& where, const std::string& why) const;
};

}  // namespace content_json
