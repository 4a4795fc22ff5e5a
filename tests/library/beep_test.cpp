/*
 * Checks through a recording fake what TON plays when an alias works and when it fails.
 */
#include <gtest/gtest.h>

#include "library/functions/beep.h"
#include "support/fake_sound.h"

using bx::library::TON;

// Tones are still empty before playable turns false, so the one tone comes from the last call.
TEST(Ton, PlaysTheAliasOrFallsBackToATone) {
  bx::test::FakeSound sound;
  TON();
  TON("SystemHand");
  EXPECT_EQ(sound.aliases, (std::vector<std::string>{"SystemExclamation", "SystemHand"}));
  EXPECT_TRUE(sound.tones.empty());
  sound.playable = false;
  TON("SystemHand");
  EXPECT_EQ(sound.tones, (std::vector<bx::test::FakeSound::Tone>{{500, 2}}));
}
