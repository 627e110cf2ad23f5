// The world pose a transform keeps between moves must always match a fresh walk up its parents.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"

using namespace sky;

namespace {

// The world matrix worked out from the local values alone, as if nothing were kept.
glm::mat4 freshWorld(const Transform& t) {
  const glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                      glm::scale(glm::mat4(1.0f), t.localScale());
  return t.parent() ? freshWorld(*t.parent()) * m : m;
}

glm::quat freshRotation(const Transform& t) {
  return t.parent() ? glm::normalize(freshRotation(*t.parent()) * t.localRotation()) : t.localRotation();
}

void expectFresh(const Transform& t, const std::string& step) {
  const glm::mat4 want = freshWorld(t);
  const glm::mat4 got = t.localToWorld();
  for (int c = 0; c < 4; ++c)
    EXPECT_NEAR(glm::distance(got[c], want[c]), 0.0f, 1e-5f) << step << ": column " << c;
  EXPECT_NEAR(glm::distance(t.position(), glm::vec3(want[3])), 0.0f, 1e-5f) << step;
  EXPECT_NEAR(std::abs(glm::dot(t.rotation(), freshRotation(t))), 1.0f, 1e-6f) << step;
}

}  // namespace

// root > arm > hand, plus a second root to move things to. Every change is made after the hand's
// pose has been read (and so kept), at each level, through every way of moving a transform.
TEST(KeptPoseTest, EveryMoveAboveOrAtATransformRefreshesItsWorldPose) {
  World w;
  Transform& root = w.createObject("root").transform();
  Transform& arm = w.createObject("arm", &root).transform();
  Transform& hand = w.createObject("hand", &arm).transform();
  Transform& other = w.createObject("other").transform();
  arm.setLocalPosition({0, 1, 0});
  hand.setLocalPosition({0.5f, 0, 0});
  other.setPosition({-4, 0, 2});
  other.setEulerAngles({0, 45, 0});

  const std::pair<const char*, std::function<void()>> steps[] = {
      {"root local position", [&] { root.setLocalPosition({1, 2, 3}); }},
      {"root local rotation", [&] { root.setLocalRotation(Transform::fromEuler({0, 90, 0})); }},
      {"root local scale", [&] { root.setLocalScale({2, 2, 2}); }},
      {"root euler angles", [&] { root.setLocalEulerAngles({10, 20, 30}); }},
      {"arm world position", [&] { arm.setPosition({3, 3, 3}); }},
      {"arm world rotation", [&] { arm.setRotation(Transform::fromEuler({0, 0, 45})); }},
      {"arm looks at", [&] { arm.lookAt({10, 0, 10}); }},
      {"arm translated", [&] { arm.translate({0, -1, 0}); }},
      {"hand itself", [&] { hand.setLocalRotation(Transform::fromEuler({90, 0, 0})); }},
      {"arm moved under other, pose kept", [&] { arm.setParent(&other, true); }},
      {"other turned", [&] { other.setEulerAngles({0, 120, 0}); }},
      {"arm moved back, local values kept", [&] { arm.setParent(&root, false); }},
      {"arm made a root", [&] { arm.setParent(nullptr, false); }},
      {"arm under other again", [&] { arm.setParent(&other, false); }},
      {"other scaled", [&] { other.setLocalScale({1, 3, 1}); }},
  };
  for (const auto& [name, change] : steps) {
    expectFresh(hand, std::string("before: ") + name);
    change();
    expectFresh(hand, name);
    expectFresh(arm, name);
  }
}

// Only the rotation of the hand has been asked (never a matrix above it): turning the root must
// still reach it.
TEST(KeptPoseTest, RotationKeptBelowAnUnaskedRootFollowsIt) {
  World w;
  Transform& root = w.createObject("root").transform();
  Transform& hand = w.createObject("hand", &root).transform();
  hand.setLocalRotation(Transform::fromEuler({0, 30, 0}));
  (void)hand.rotation();
  root.setLocalRotation(Transform::fromEuler({0, 60, 0}));
  EXPECT_NEAR(glm::distance(hand.forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f) << "30 + 60 degrees about y";
}

// A child made under a parent whose pose is kept, then destroyed: neither leaves a stale pose.
TEST(KeptPoseTest, ChildrenMadeAndDestroyedUnderAKeptParent) {
  World w;
  Transform& root = w.createObject("root").transform();
  root.setPosition({1, 0, 0});
  (void)root.localToWorld();
  GameObject& kid = w.createObject("kid", &root);
  kid.transform().setLocalPosition({0, 2, 0});
  EXPECT_NEAR(glm::distance(kid.transform().position(), glm::vec3(1, 2, 0)), 0.0f, 1e-6f);
  w.destroy(kid);
  w.runEndOfFrame();
  EXPECT_EQ(root.childCount(), 0);
  root.setPosition({5, 0, 0});
  expectFresh(root, "after the child went");
}

// A reader who worked out a world pose and noted the change count may trust an unchanged count:
// every way the pose can change moves it, also from above, and reading alone never does.
TEST(KeptPoseTest, ChangeCountMovesWithEveryChangeOfTheWorldPoseAndOnlyThen) {
  struct Source final : PoseSource {
    Transform* bone = nullptr;
    void settle() override {
      bone->poseSettled(*this);
      bone->setLocalPosition({0, 2, 0});
    }
  };
  World w;
  Transform& root = w.createObject("root").transform();
  Transform& arm = w.createObject("arm", &root).transform();
  Transform& hand = w.createObject("hand", &arm).transform();
  Transform& other = w.createObject("other").transform();
  Source source;
  source.bone = &arm;

  const std::pair<const char*, std::function<void()>> changes[] = {
      {"root moved", [&] { root.setLocalPosition({1, 0, 0}); }},
      {"root scaled", [&] { root.setLocalScale({2, 1, 1}); }},
      {"arm turned", [&] { arm.setRotation(Transform::fromEuler({0, 30, 0})); }},
      {"arm owed a pose", [&] { arm.owePose(source); }},
      {"arm moved under other", [&] { arm.setParent(&other, true); }},
      {"other moved", [&] { other.translate({0, 0, 1}); }},
      {"hand itself", [&] { hand.setLocalPosition({0, 0, 1}); }},
  };
  for (const auto& [what, change] : changes) {
    (void)hand.localToWorld();
    (void)hand.rotation();
    const unsigned seen = hand.changes();
    (void)hand.position();
    (void)hand.localToWorld();
    (void)arm.localPosition();
    EXPECT_EQ(hand.changes(), seen) << what << ": reading changed the count";
    change();
    EXPECT_NE(hand.changes(), seen) << what;
  }
  // The owed pose was settled on the way and really moved the arm.
  EXPECT_FLOAT_EQ(arm.localPosition().y, 2.0f);
}
