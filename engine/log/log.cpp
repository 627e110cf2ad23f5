/*
 * Sends each line to stderr and to every registered Capture, under one mutex that also guards the
 * echo flag, the error count and the captures' own lines. The mutex is not recursive, so nothing
 * may log while holding it.
 */
#include "engine/log/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace sky::log {
namespace {

// Built on the first call, so logging works even from another file's static initialiser.
std::mutex& lock() {
  static std::mutex m;
  return m;
}
std::vector<Capture*>& captures() {
  static std::vector<Capture*> c;
  return c;
}
bool echo = true;
int errorsSoFar = 0;

}  // namespace

void write(bool isError, std::string_view text) {
  std::lock_guard guard(lock());
  if (echo) {
    // A string_view need not end in a zero byte, so the precision passes its length.
    std::fprintf(stderr, "%s%.*s\n", isError ? "error: " : "", static_cast<int>(text.size()), text.data());
  }
  for (Capture* c : captures()) c->lines_.push_back({isError, std::string(text)});
  if (isError) ++errorsSoFar;
}

int errorsLogged() {
  std::lock_guard guard(lock());
  return errorsSoFar;
}

std::string outside(std::string_view text, std::size_t maxBytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  const std::string_view kept = text.substr(0, maxBytes);
  out.reserve(kept.size() + 16);
  // unsigned char keeps bytes from 0x80 up positive, as the comparisons and the kHex index need:
  // byte 0xE9 becomes \xe9.
  for (unsigned char c : kept) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c >= 0x7F) out += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    else out += static_cast<char>(c);
  }
  // Counts source bytes, not escaped ones: 300 bytes with a bound of 120 end in "... (180 more
  // bytes)".
  if (text.size() > kept.size()) out += str("... (", text.size() - kept.size(), " more bytes)");
  return out;
}

std::string path(const std::filesystem::path& p) { return outside(p.native(), 256); }

void info(std::string_view text) { write(false, text); }
void error(std::string_view text) { write(true, text); }

void setEcho(bool on) {
  std::lock_guard guard(lock());
  echo = on;
}

Capture::Capture() {
  std::lock_guard guard(lock());
  captures().push_back(this);
}

Capture::~Capture() {
  std::lock_guard guard(lock());
  auto& c = captures();
  // Removes by address, so captures may end in any order.
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<Line> Capture::lines() const {
  std::lock_guard guard(lock());
  return lines_;
}

bool Capture::contains(std::string_view fragment) const {
  std::lock_guard guard(lock());
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

int Capture::errorCount() const {
  std::lock_guard guard(lock());
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [](const Line& l) { return l.error; }));
}

void Capture::clear() {
  std::lock_guard guard(lock());
  lines_.clear();
}

}  // namespace sky::log
