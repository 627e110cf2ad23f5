#include "engine/core/handle.h"

#include <vector>

namespace sky {
namespace {

// Slot 0 is never handed out, so a default Handle is always dead.
struct Slots {
  std::vector<uint32_t> generation{1};
  std::vector<uint32_t> free;
  Slots() { publish(); }
  ~Slots() { detail::handleGenerations = {}; }  // every handle reads as dead after exit tear-down
  void publish() { detail::handleGenerations = {generation.data(), static_cast<uint32_t>(generation.size())}; }
};
Slots& slots() {
  static Slots s;
  return s;
}

}  // namespace

Handle Handle::acquire() {
  Slots& s = slots();
  uint32_t index;
  if (!s.free.empty()) {
    index = s.free.back();
    s.free.pop_back();
  } else {
    index = static_cast<uint32_t>(s.generation.size());
    s.generation.push_back(1);
    s.publish();
  }
  return {index, s.generation[index]};
}

void Handle::release(Handle h) {
  Slots& s = slots();
  if (!h.alive()) return;
  ++s.generation[h.index];
  s.free.push_back(h.index);
}

}  // namespace sky
