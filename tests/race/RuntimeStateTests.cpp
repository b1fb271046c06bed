// The race's statics belong to one runtime: what a game leaves in them is gone when the
// next runtime starts.
#include "platform/runtime/Runtime.h"
#include "race/Boot.h"
#include "race/LevelColors.h"
#include "race/LevelLoader.h"
#include "race/LevelManager.h"

#include <gtest/gtest.h>

TEST(RuntimeState, RaceStaticsStartCleanInANewRuntime) {
    // A fresh colour is opaque black, with alpha 1, not all zeros.
    const glm::vec4 none(0.0f, 0.0f, 0.0f, 1.0f);
    {
        // Lives only in this block, so it is destroyed before the second runtime is built and the
        // checks below see what a real restart leaves.
        Engine::Runtime rt;
        // Each value set here differs from the one expected later, so a leftover cannot pass as a
        // fresh start.
        LevelManager::_isRestart = true;
        LevelLoader::index_ = 3;
        LevelLoader::senceIndex = 4;
        LevelLoader::overrideSenceIndex = 5;
        LoadingGame::IsGameLoaded = true;
        LevelAmbientColor::_fogFar = 60.0f;
        FogSettings::_overrideCol = glm::vec4(0.2f, 0.3f, 0.4f, 1.0f);
        FogSettings::_cameraCol = glm::vec4(0.5f, 0.6f, 0.7f, 1.0f);
    }
    Engine::Runtime rt;
    EXPECT_FALSE(LevelManager::_isRestart);
    EXPECT_EQ(LevelLoader::index_, 0);
    EXPECT_EQ(LevelLoader::senceIndex, -1);
    EXPECT_EQ(LevelLoader::overrideSenceIndex, -1);
    EXPECT_FALSE(LoadingGame::IsGameLoaded);
    EXPECT_EQ(LevelAmbientColor::_fogFar, 0.0f);
    EXPECT_EQ(FogSettings::_overrideCol.get(), none);
    EXPECT_EQ(FogSettings::_cameraCol.get(), none);
}
