// The game's log: free-text info and error lines, written to stderr and readable by tests.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// Joins its arguments as text, the way the log lines are built: str("LEVEL ", 7) == "LEVEL 7".
template <class... Args>
std::string str(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

namespace log {

// Text from outside the game (a network answer, a file's contents, a name from a file) made safe
// for one log line: every byte outside printable ASCII and every backslash is written as an
// escape (\n, \t, \xHH, \\), so it cannot start a new line or drive a terminal, and only its
// first maxBytes bytes are kept (the rest is counted).
std::string outside(std::string_view text, std::size_t maxBytes = 120);
// A file or folder name, which the player or a link may have chosen, made safe the same way and
// cut at 256 bytes.
std::string path(const std::filesystem::path& p);

struct Line {
  bool error = false;
  std::string text;
};

void info(std::string_view text);
void error(std::string_view text);

// Error lines logged by the process so far.
int errorsLogged();

// Lines go to stderr unless echo is off (the headless simulator turns it off for its JSON output).
void setEcho(bool on);

// Every line logged while a Capture lives is kept in it; captures nest. Thread-safe.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  std::vector<Line> lines() const;
  bool contains(std::string_view fragment) const;  // any line, info or error
  int errorCount() const;
  void clear();

 private:
  friend void write(bool, std::string_view);
  std::vector<Line> lines_;
};

}  // namespace log
}  // namespace sky
