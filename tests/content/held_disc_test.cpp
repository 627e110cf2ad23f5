// The held disc is drawn gripped by its rim, reaching forwards from the holder's hand; in flight the
// picture is the disc itself.
#include <gtest/gtest.h>

#include "autoplay/autoplay_bot.h"
#include "content/held_disc_look.h"
#include "match/disc_script.h"
#include "match/game_script.h"
#include "match/player_script.h"
#include "tests/content/content_fixture.h"

namespace {

TEST(HeldDisc, DrawnInFrontOfTheHandWhileHeldAndOnTheDiscInFlight) {
  content_test::Game g(4);
  AutoplayBot bot(*g.engine, BotSkill::Careful, 4);
  bool sawHeld = false, sawFlight = false, wasFlying = false;
  for (int frame = 0; frame < 60 * 60 && !(sawHeld && sawFlight); ++frame) {
    bot.act();
    g.engine->step();
    DiscScript* disc = GameScript::instance ? GameScript::instance->Disc.get() : nullptr;
    if (!disc) continue;
    const auto* look = disc->gameObject().getComponent<HeldDiscLook>();
    ASSERT_TRUE(look && look->picture);
    const sky::Transform& picture = look->picture->transform();
    sky::Transform* hand = disc->transform().parent();
    const auto* holder = hand ? hand->gameObject().getComponentInParent<PlayerScript>() : nullptr;
    if (holder && !disc->Flying) {
      // Forwards of the hand, the rim in it, at the distance asked for.
      const glm::vec3 fromHand = glm::inverse(hand->rotation()) * (picture.position() - hand->position());
      if (sawHeld) EXPECT_NEAR(glm::length(fromHand - look->inFront), 0.0f, 1e-3f) << "frame " << frame;
      sawHeld = true;
    } else if (disc->Flying && wasFlying) {
      sawFlight = true;
      EXPECT_EQ(picture.localPosition(), glm::vec3(0.0f)) << "frame " << frame;
    }
    wasFlying = disc->Flying;
  }
  EXPECT_TRUE(sawHeld);
  EXPECT_TRUE(sawFlight);
}

}  // namespace
