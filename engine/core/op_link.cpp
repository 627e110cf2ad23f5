/*
 * Registers string links as they are constructed, drops them as they are destroyed, and words the
 * error line for a link that does not resolve. A message link resolves once one component of its
 * target publishes the name.
 */
#include "engine/core/op_link.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/log/log.h"

namespace sky {

namespace {

// Made on first use: links are namespace-scope objects of many files, made in any order.
std::vector<const OpLinkBase*>& registry() {
  // The first link's constructor finishes this vector before itself, so at exit static links are
  // destroyed first and can still erase themselves from it.
  static std::vector<const OpLinkBase*> links;
  return links;
}

}  // namespace

std::string className(const std::type_info& type) {
  int status = 0;
  // The demangler returns a malloc'd buffer, hence std::free as deleter.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

OpLinkBase::OpLinkBase(std::string_view name, const char* file, int line) : name_(name), file_(file), line_(line) {
  registry().push_back(this);
}

OpLinkBase::~OpLinkBase() { std::erase(registry(), this); }

std::vector<const OpLinkBase*> OpLinkBase::all() { return registry(); }

std::string OpLinkBase::describe() const {
  std::string_view file = file_ ? file_ : "";
  // From the source tree's top: the folders the game's files live in.
  size_t first = std::string_view::npos;
  // The earliest match wins, and npos, being the largest size_t, loses to any match:
  // "/src/game/app/main.cpp" matches at 9 and becomes "app/main.cpp".
  for (std::string_view top : {"/engine/", "/base/", "/match/", "/progress/", "/store/", "/services/", "/content/",
                               "/autoplay/", "/app/", "/tests/"})
    first = std::min(first, file.find(top));
  if (first != std::string_view::npos) file.remove_prefix(first + 1);
  return str("string link \"", name_, "\" (", file, ":", line_, ")");
}

std::string MessageLink::problem() const {
  const GameObject* target = to_ ? to_() : nullptr;
  if (!target) return {};
  for (const auto& c : target->components())
    if (const OpTable* ops = c->operations(); ops && ops->find(name())) return {};
  return describe() + ": no behaviour on \"" + target->name() + "\" publishes an operation of that name";
}

}  // namespace sky
