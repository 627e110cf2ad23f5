/*
 * Plays named clips through the tagged main camera, and a button sound through its manager, then
 * checks what the audio sources report. Each test gets a fresh world from the fixture, with the
 * clips, a decoy object and the camera already in place, so a test adds just the objects it needs.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "base/sfx_sounds.h"
#include "progress/sound_manager.h"

namespace {

class SoundTest : public ::testing::Test {
 protected:
  sky::World world;
  sky::AudioSource* source = nullptr;
  void SetUp() override {
    world.audio().addClip("soccerkick", 0.4f);
    world.audio().addClip("super_kick", 0.6f);
    // The decoy carries the same two components and is created first, so a lookup that took the
    // first player it met, not the tagged camera, would leave `source` unplayed and fail the
    // tests.
    auto& decoy = world.createObject("Other");
    decoy.addComponent<sky::AudioSource>();
    decoy.addComponent<SFX_Sounds>();
    auto& cam = world.createObject("Main Camera");
    cam.setTag("MainCamera");
    source = cam.addComponent<sky::AudioSource>();
    cam.addComponent<SFX_Sounds>();
    world.flushNew();
  }
};

TEST_F(SoundTest, LatestEffectWinsOnTheMainCamera) {
  SFX_Sounds::PlayOnMain(world, "soccerkick");
  SFX_Sounds::PlayOnMain(world, "super_kick");
  EXPECT_EQ(source->clip->name, "super_kick");
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->playCount(), 2u) << "the second play restarts the one source";
}

TEST_F(SoundTest, SilentOrMissingSoundsAreHarmless) {
  world.audio().listenerVolume = 0;
  SFX_Sounds::PlayOnMain(world, "soccerkick");
  EXPECT_TRUE(source->isPlaying());
  // The capture starts after the valid play, so the one error counted below belongs to the missing
  // clip.
  sky::log::Capture log;
  SFX_Sounds::PlayOnMain(world, "no such clip");
  EXPECT_EQ(source->clip->name, "soccerkick") << "a missing clip is skipped";
  EXPECT_EQ(log.errorCount(), 1);
}

TEST_F(SoundTest, ButtonSoundPlaysItsSource) {
  auto& go = world.createObject("Sound");
  auto* manager = go.addComponent<SoundManager>();
  manager->ButtonSound = go.addComponent<sky::AudioSource>();
  manager->ButtonSound->clip = world.audio().clip("soccerkick");
  world.flushNew();
  ASSERT_EQ(SoundManager::Instance, manager);
  EXPECT_TRUE(manager->call("PlayButtonSound"));
  EXPECT_EQ(manager->ButtonSound->playCount(), 1u);
  world.destroy(go);
  world.runEndOfFrame();
  EXPECT_EQ(SoundManager::Instance, nullptr);
}

}  // namespace
