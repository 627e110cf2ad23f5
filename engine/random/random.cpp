/*
 * Advances a 64-bit state and scrambles its old value into 32 bits; both ranges draw from that one
 * stream, so call order matters to a replay.
 */
#include "engine/random/random.h"

namespace sky {

void Random::setSeed(uint64_t seed) {
  state_ = 0;
  // The increment must be odd for the state to pass through all 2^64 values.
  inc_ = (seed << 1u) | 1u;
  next();
  state_ += seed ^ 0x853c49e6748fea9bULL;
  next();
}

uint32_t Random::next() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  // The mask avoids an undefined shift by 32 when rot is 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection keeps the draw uniform for spans that do not divide 2^32.
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t r;
  do r = next();
  while (r >= limit);
  return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::range(float min, float max) {
  const double u = next() / 4294967295.0;  // [0, 1] inclusive
  return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

}  // namespace sky
