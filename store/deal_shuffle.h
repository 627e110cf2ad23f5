// The dealing shuffle of the chest boxes and the prize cards: for i from the last index down to 0,
// swap entry i with a uniformly random entry j < i (j = 0 when i = 0), then deal entry i. Because j
// is always below i, the result is a cyclic permutation of the order before: no amount stays where
// it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/random/random.h"

template <class Deal>
void dealShuffle(std::vector<int32_t>& array, sky::Random& random, Deal&& deal) {
  for (int i = static_cast<int>(array.size()) - 1; i >= 0; --i) {
    const int j = random.range(0, i);
    std::swap(array[static_cast<size_t>(i)], array[static_cast<size_t>(j)]);
    deal(i, array[static_cast<size_t>(i)]);
  }
}
