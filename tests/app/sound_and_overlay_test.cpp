/*
 * Checks the synthesised sounds, the toast message and the full-screen advert overlay. Toasts and
 * the overlay take the time as an argument in seconds, so these cases move the clock by passing
 * numbers instead of waiting. In the advert cases, update picks up the advert shown on the network
 * and press hands it input. The network then has to go idle before the reward and close counters
 * are read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "adnet/adnet.h"
#include "app/overlays.h"
#include "app/synth.h"
#include "shown_rewarded.h"

namespace {

TEST(Synth, EveryClipTheGameNamesHasItsOwnSound) {
  using K = sky::SoundKind;
  // Look-alike names are paired on purpose: "REACTION GOAL MISS 1" also starts with "REACTION
  // GOAL", and "super_kick" also contains "kick", yet each needs its own kind.
  const std::pair<const char*, K> cases[] = {
      {"REACTION GOAL 1", K::Cheer},        {"REACTION GOAL 4", K::Cheer},   {"REACTION GOAL MISS 1", K::Groan},
      {"REACTION GOAL MISS 2", K::Groan},   {"soccerkick", K::Kick},         {"super_kick", K::SuperKick},
      {"football_setdown_grass", K::Thud},  {"Fireworks1", K::FireworkLaunch}, {"fireworks_2", K::FireworkCrackle},
      {"ButtonClick", K::Click},            {"MenuMusic", K::MenuTune},      {"something else", K::Blip},
  };
  for (auto [name, kind] : cases) EXPECT_EQ(sky::soundKindOf(name), kind) << name;
}

TEST(Synth, ClipsAreAudibleBoundedAndAsLongAsAsked) {
  for (const char* name : {"REACTION GOAL 2", "REACTION GOAL MISS 1", "soccerkick", "super_kick", "football_setdown_grass",
                           "Fireworks1", "Fireworks2", "click", "menu", "unknown"}) {
    const std::vector<float> s = sky::synthesize(name, 1.5f, 22050);
    // 1.5 seconds at 22050 samples a second is 33075.
    ASSERT_EQ(s.size(), 33075u) << name;
    double energy = 0;
    float peak = 0;
    for (float v : s) {
      ASSERT_TRUE(std::isfinite(v)) << name;
      energy += v * v;
      peak = std::max(peak, std::abs(v));
    }
    EXPECT_LE(peak, 1.0f) << name;
    // A mean square of 1e-4 is an RMS level of 0.01, one hundredth of full scale.
    EXPECT_GT(energy / s.size(), 1e-4) << name << " is silent";
  }
  // A length the content gets wrong is bounded rather than trusted.
  EXPECT_EQ(sky::synthesize("menu", -3, 1000).size(), 500u);
  // The bounds are half a second (500 samples at 1000 a second) and one minute (6000 at 100).
  EXPECT_EQ(sky::synthesize("menu", 1e9f, 100).size(), 6000u);
}

TEST(Toasts, ShowForAboutTwoSecondsThenFade) {
  sky::Toasts t;
  EXPECT_FALSE(t.visible(0));
  t.show("Not enough cash", 10.0);
  ASSERT_TRUE(t.visible(10.5));
  EXPECT_FLOAT_EQ(t.visible(10.5)->alpha, 1.0f);
  // Shown at 10.0, the toast is 1.9 seconds old here and 2.01 on the next line.
  EXPECT_LT(t.visible(11.9)->alpha, 0.5f);
  EXPECT_FALSE(t.visible(12.01));
  t.show("Second", 12.5);  // a new toast starts over
  EXPECT_EQ(t.visible(13.0)->text, "Second");
}

TEST(AdvertOverlay, ClosingARewardedAdvertEarlyPaysNothing) {
  ShownRewarded s;
  sky::AdvertOverlay overlay;
  overlay.update(&s.net, 100.0);
  ASSERT_TRUE(overlay.full());
  EXPECT_TRUE(overlay.full()->rewarded);
  EXPECT_GT(overlay.full()->secondsLeft, 0);
  EXPECT_TRUE(overlay.press({540, 960}));  // the advert takes every press, but only the close control ends it
  overlay.update(&s.net, 100.5);
  ASSERT_TRUE(overlay.full());
  EXPECT_TRUE(overlay.press(overlay.closeRect().center()));
  s.net.waitIdle(std::chrono::seconds(2));
  EXPECT_EQ(s.rewards, 0);
  EXPECT_EQ(s.closed, 1);
  overlay.update(&s.net, 101.0);
  EXPECT_FALSE(overlay.full());
  // With the advert gone, the same press the overlay took earlier is no longer taken.
  EXPECT_FALSE(overlay.press({540, 960}));
}

TEST(AdvertOverlay, WatchedToTheEndPaysThenCloses) {
  ShownRewarded s;
  sky::AdvertOverlay overlay;
  overlay.update(&s.net, 0.0);
  ASSERT_TRUE(overlay.full());
  const double length = overlay.full()->secondsLeft;
  // The first update was at 0.0, so this is a tenth of a second past the end; the time left stops
  // at 0 instead of going negative.
  overlay.update(&s.net, length + 0.1);
  EXPECT_EQ(overlay.full()->secondsLeft, 0);
  overlay.press(overlay.closeRect().center());
  s.net.waitIdle(std::chrono::seconds(2));
  EXPECT_EQ(s.rewards, 1);
  EXPECT_EQ(s.closed, 1);
}

}  // namespace
