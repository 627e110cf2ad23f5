// String links: a published operation (operations.h) that code reaches by its name, through a
// delayed self-call (Behaviour::invoke), a call (Component::call) or a message
// (GameObject::sendMessage). The name is written once, where it is used, as a link object:
//
//   const sky::OpLink<GameScript> kShotReached{"ShotReached"};   // its class publishes it
//   invoke(kShotReached, ThrowDuration);
//
//   const sky::MessageLink kShowHelp2{"ShowHelp2", hintObject};   // the object it goes to has
//   hint->sendMessage(kShowHelp2);                                // a behaviour that publishes it
//
// Every link alive in the process is resolved whenever a scene is built (World::linkProblems),
// so a name renamed on either side is an error line as the game starts, not a call that quietly
// does nothing when its moment comes. Links held as data (animation events) are checked by the
// components that hold them (Component::checkLinks).
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/operations.h"

namespace sky {

class GameObject;

class OpLinkBase {
 public:
  OpLinkBase(const OpLinkBase&) = delete;
  OpLinkBase& operator=(const OpLinkBase&) = delete;

  std::string_view name() const { return name_; }
  // Empty when the link resolves (or has nothing to resolve against in this scene); otherwise
  // the error line, naming the link, where it is written and what it does not find.
  virtual std::string problem() const = 0;
  // Every link alive now, in the order they were made.
  static std::vector<const OpLinkBase*> all();

 protected:
  // file and line: where the link is written (the callers' defaults, __builtin_FILE and
  // __builtin_LINE, which every compiler of the game's builds has).
  OpLinkBase(std::string_view name, const char* file, int line);
  virtual ~OpLinkBase();
  std::string describe() const;  // the name and where it is written

 private:
  std::string name_;
  const char* file_;
  int line_;
};

// The demangled name of a class, as the log names it.
std::string className(const std::type_info& type);

// A link to an operation of class Receiver (a self-call, or a call on a Receiver).
template <class Receiver>
class OpLink final : public OpLinkBase {
 public:
  explicit OpLink(std::string_view name, const char* file = __builtin_FILE(), int line = __builtin_LINE())
      : OpLinkBase(name, file, line) {}
  std::string problem() const override {
    const OpTable* table = tableOf();
    if (table && table->find(name())) return {};
    return describe() + ": " + className(typeid(Receiver)) + " publishes no operation of that name";
  }

 private:
  // The class's table, read from one instance that is never attached to anything: the tables are
  // static, the instance only gives the virtual call an object.
  static const OpTable* tableOf() {
    static const Receiver* probe = new Receiver;
    return probe->operations();
  }
};

// A message to whatever object `to` names in the built scene (null: not in this scene, nothing to
// check); some behaviour on that object must publish the name.
class MessageLink final : public OpLinkBase {
 public:
  using Target = GameObject* (*)();
  MessageLink(std::string_view name, Target to, const char* file = __builtin_FILE(), int line = __builtin_LINE())
      : OpLinkBase(name, file, line), to_(to) {}
  std::string problem() const override;

 private:
  Target to_;
};

}  // namespace sky
