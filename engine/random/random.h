// The game's one seedable random generator (PCG32), so a seed replays a whole match.
#pragma once

#include <cstdint>

namespace sky {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed) { setSeed(seed); }
  void setSeed(uint64_t seed);

  uint32_t next();
  // Integer in [min, max); min when the range is empty.
  int range(int min, int max);
  // Real in [min, max], both ends included.
  float range(float min, float max);
  float value() { return range(0.0f, 1.0f); }

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

}  // namespace sky
