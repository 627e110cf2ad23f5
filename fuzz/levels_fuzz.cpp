// The layout table's loader on arbitrary text: never crashes (deep nesting included), and what it
// returns is a table the game can play: every layout entry names zones that exist.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/levels.h"
#include "engine/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sky::log::setEcho(false);
  const LevelData d = parseLevels(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  if (d.zones.empty() || d.layout.empty()) std::abort();
  for (const SubClass& entry : d.layout)
    for (int zone : entry.ZoneNumbers)
      if (zone < 1 || zone > static_cast<int>(d.zones.size())) std::abort();
  return 0;
}
