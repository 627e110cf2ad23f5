// Finding components by class: base classes, mixed-in interfaces and misses, asked many times
// (the answer for a class is remembered after the first ask), and handles that stay right while
// their slot store grows.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/world.h"

using namespace sky;

namespace {

class Mover : public Behaviour {};
class Runner : public Mover {};
class Spinner final : public Mover {};
class Plain : public Behaviour {};
// Not a component: found through a component that also is one.
struct Scored {
  virtual ~Scored() = default;
  int points = 7;
};
// The interface first, so the component part does not start at the object's address.
class Goal : public Scored, public Behaviour {};

}  // namespace

TEST(ComponentLookupTest, FindsByBaseClassInterfaceOrNotAtAll) {
  World w;
  GameObject& a = w.createObject("a");
  Plain* plain = a.addComponent<Plain>();
  Runner* runner = a.addComponent<Runner>();
  GameObject& b = w.createObject("b");
  Spinner* spinner = b.addComponent<Spinner>();
  Goal* goal = b.addComponent<Goal>();
  GameObject& empty = w.createObject("empty", &b.transform());

  for (int round = 0; round < 3; ++round) {  // the first ask learns, the later ones remember
    SCOPED_TRACE(round);
    EXPECT_EQ(a.getComponent<Mover>(), runner);
    EXPECT_EQ(a.getComponent<Runner>(), runner);
    EXPECT_EQ(a.getComponent<Behaviour>(), plain) << "the first that fits, in order of adding";
    EXPECT_EQ(a.getComponent<Component>(), plain);
    EXPECT_EQ(a.getComponent<Spinner>(), nullptr);
    EXPECT_EQ(a.getComponent<Goal>(), nullptr);
    EXPECT_EQ(a.getComponent<Scored>(), nullptr);
    EXPECT_EQ(b.getComponent<Mover>(), spinner);
    EXPECT_EQ(b.getComponent<Runner>(), nullptr);
    EXPECT_EQ(b.getComponent<Goal>(), goal);
    ASSERT_EQ(b.getComponent<Scored>(), static_cast<Scored*>(goal));
    EXPECT_EQ(b.getComponent<Scored>()->points, 7);
    EXPECT_EQ(empty.getComponent<Behaviour>(), nullptr);
    EXPECT_EQ(empty.getComponentInParent<Goal>(), goal);
    EXPECT_EQ(b.getComponentInChildren<Goal>(), goal);
    EXPECT_EQ(b.getComponents<Behaviour>(), (std::vector<Behaviour*>{spinner, goal}));
    EXPECT_EQ(w.findObjectsOfType<Mover>(), (std::vector<Mover*>{runner, spinner}));
    EXPECT_EQ(w.findObjectOfType<Goal>(), goal);
  }
}

TEST(ComponentLookupTest, RefsStayRightWhileManyHandlesAreMade) {
  auto w = std::make_unique<World>();
  GameObject& first = w->createObject("first");
  Ref<Plain> firstRef = first.addComponent<Plain>();
  std::vector<Ref<GameObject>> many;
  for (int i = 0; i < 5000; ++i) many.push_back(&w->createObject("many"));  // the slot store grows
  EXPECT_TRUE(firstRef);
  EXPECT_TRUE(many.front() && many.back());
  w->destroy(first);
  w->destroy(many.back().get());
  w->runEndOfFrame();
  EXPECT_FALSE(firstRef);
  EXPECT_FALSE(many.back());
  EXPECT_TRUE(many.front());
  EXPECT_FALSE(Handle{}) << "a default handle is never alive";
  w.reset();
  EXPECT_FALSE(many.front());
}
