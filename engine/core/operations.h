// Operations by name. Each behaviour class publishes the operations the scene may call by name
// (delayed self-calls, messages, animation events, on-screen controls) once, in a static table:
//
//   const sky::OpTable* GameManager::operations() const {
//     static const sky::OpTable table{sky::op<&GameManager::WonUI>("WonUI"),
//                                     sky::op<&GameManager::StartTheLevel>("StartTheLevel")};
//     return &table;
//   }
//
// An operation takes no argument, or one float, int, bool or string.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace sky {

class Component;

using OpArg = std::variant<std::monostate, float, int, std::string>;

struct Op {
  std::string_view name;
  void (*call)(Component&, const OpArg&);
};

class OpTable {
 public:
  OpTable(std::initializer_list<Op> ops) : ops_(ops) {}
  // Tables may extend a base class's table.
  OpTable(const OpTable& base, std::initializer_list<Op> ops) : ops_(base.ops_) { ops_.insert(ops_.end(), ops); }
  const Op* find(std::string_view name) const {
    for (const Op& op : ops_)
      if (op.name == name) return &op;
    return nullptr;
  }
  const std::vector<Op>& all() const { return ops_; }

 private:
  std::vector<Op> ops_;
};

namespace detail {
template <class M>
struct MemberTraits;
template <class C>
struct MemberTraits<void (C::*)()> {
  using Class = C;
  using Arg = void;
};
template <class C, class A>
struct MemberTraits<void (C::*)(A)> {
  using Class = C;
  using Arg = std::remove_cvref_t<A>;
};

template <class A>
A convertArg(const OpArg& a) {
  if constexpr (std::is_same_v<A, std::string>) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    if (auto* f = std::get_if<float>(&a)) return std::to_string(*f);
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    return {};
  } else {
    if (auto* f = std::get_if<float>(&a)) return static_cast<A>(*f);
    if (auto* i = std::get_if<int>(&a)) return static_cast<A>(*i);
    return A{};
  }
}
}  // namespace detail

template <auto M>
Op op(std::string_view name) {
  using Traits = detail::MemberTraits<decltype(M)>;
  using C = typename Traits::Class;
  using A = typename Traits::Arg;
  return Op{name, [](Component& c, const OpArg& a) {
              if constexpr (std::is_void_v<A>) {
                (void)a;
                (static_cast<C&>(c).*M)();
              } else {
                (static_cast<C&>(c).*M)(detail::convertArg<A>(a));
              }
            }};
}

}  // namespace sky
