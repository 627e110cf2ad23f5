// The opponents' kits: in the colours their names promise, and never in the colours of the
// player's team (they change into their away kit).
#include <gtest/gtest.h>

#include "content/kits.h"
#include "content/tuning.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "match/ai_script.h"
#include "tests/content/content_fixture.h"

namespace {

TEST(Kits, OpponentsWearTheColoursOfTheirNames) {
  const Tuning tuning = loadTuning(SKY_SOURCE_DIR "/assets/tuning.json");
  ASSERT_EQ(tuning.opponentTeamNames.size(), static_cast<size_t>(kits::kKits));
  struct Word {
    const char* word;
    bool (*looks)(glm::vec3);
  };
  const Word words[] = {
      {"Red", [](glm::vec3 c) { return c.r > c.g + 0.3f && c.r > c.b + 0.3f; }},
      {"Crimson", [](glm::vec3 c) { return c.r > c.g + 0.3f && c.r > c.b + 0.3f; }},
      {"Blue", [](glm::vec3 c) { return c.b > c.r + 0.3f && c.b > c.g + 0.2f; }},
      {"Golden", [](glm::vec3 c) { return c.r > 0.7f && c.g > 0.5f && c.b < 0.3f; }},
      {"Emerald", [](glm::vec3 c) { return c.g > c.r + 0.3f && c.g > c.b + 0.1f; }},
      {"Silver", [](glm::vec3 c) { return glm::abs(c.r - c.b) < 0.1f && c.g > 0.5f; }},
      {"Night", [](glm::vec3 c) { return c.r + c.g + c.b < 0.6f; }},
      {"Polar", [](glm::vec3 c) { return c.r + c.g + c.b > 2.7f; }},
  };
  int named = 0;
  for (int i = 0; i < kits::kKits; ++i)
    for (const Word& w : words)
      if (tuning.opponentTeamNames[static_cast<size_t>(i)].find(w.word) != std::string::npos) {
        ++named;
        EXPECT_TRUE(w.looks(kits::opponent(i).main)) << tuning.opponentTeamNames[static_cast<size_t>(i)];
      }
  EXPECT_EQ(named, 8);
}

// Whichever character the player picked, the kit each opponent wears stands apart from his team's.
TEST(Kits, TheKitWornNeverClashesWithThePlayersTeam) {
  for (int ours = 0; ours < kits::kKits; ++ours)
    for (int theirs = 0; theirs < kits::kKits; ++theirs) {
      const bool away = kits::clash(kits::team(ours), kits::opponent(theirs));
      EXPECT_FALSE(kits::clash(kits::team(ours), kits::opponent(theirs, away))) << ours << " against " << theirs;
    }
  EXPECT_EQ(kits::textureIndex("jersey_opponent_away_3", kits::kAwayPrefix), 3);
  for (const char* bad : {"jersey_opponent_away_3", "jersey_opponent_30", "jersey_opponent_-1", "jersey_opponent_"})
    EXPECT_FALSE(kits::textureIndex(bad, kits::kOpponentPrefix)) << bad;
}

// On the shipped scene: a player in the red kit meets the Red Comets in white; one in blue meets
// them in their own red.
TEST(Kits, OnTheFieldTheRedCometsChangeOnlyAgainstARedTeam) {
  for (const auto& [character, away] : {std::pair{0, true}, std::pair{1, false}}) {
    content_test::Game g;
    g.engine->prefs().setInt("SELECTEDCHARACTER", character);
    g.engine->prefs().setInt("AI_DRESS", 0);
    g.engine->steps(3);
    const auto opponents = g.engine->findObjectsOfType<AIScript>();
    ASSERT_FALSE(opponents.empty());
    for (AIScript* ai : opponents)
      EXPECT_EQ(ai->MaterialRenderer->material.texture, kits::opponentTexture(0, away)) << "character " << character;
  }
}

}  // namespace
