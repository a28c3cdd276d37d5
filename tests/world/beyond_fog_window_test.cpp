#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <osg/Camera>
#include <osgDB/WriteFile>

#include "support/game_folder.h"
#include "support/offscreen_game.h"
#include "world/world.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
// The depth range follows what is drawn, so it shrinks with the far plane: where a fogged
// outline meets its model far ahead, a few pixels may come out the other way round. A far
// plane where the fog still lets things through costs hundreds.
constexpr int kSpecks = kWidth * kHeight / 1000;

// Pixels that differ by more than a rounding step on some channel.
int differingPixels(const osg::Image& a, const osg::Image& b)
{
    int count = 0;
    const unsigned char* p = a.data();
    const unsigned char* q = b.data();
    for (unsigned i = 0; i < a.getTotalSizeInBytes(); i += 3)
        if (std::abs(p[i] - q[i]) > 2 || std::abs(p[i + 1] - q[i + 1]) > 2 || std::abs(p[i + 2] - q[i + 2]) > 2)
            ++count;
    return count;
}

struct Comparison {
    int differing = 0;
    std::size_t drawnCulled = 0;
    std::size_t drawnAll = 0;
};

// The same frame drawn as the game draws it, then with everything up to 10 000 units ahead,
// as the camera drew before it culled by the fog.
Comparison compareFrame(OffscreenGame& game, const std::string& name)
{
    osg::Camera* camera = game.viewer->getCamera();
    Comparison result;
    const osg::ref_ptr<osg::Image> culled = game.drawAndRead();
    result.drawnCulled = lastDrawn(*game.viewer).drawables.size();

    const osg::Matrixd projection = camera->getProjectionMatrix();
    const osg::CullSettings::CullingMode mode = camera->getCullingMode();
    double fovy, aspect, zNear, zFar;
    camera->getProjectionMatrixAsPerspective(fovy, aspect, zNear, zFar);
    camera->setProjectionMatrixAsPerspective(fovy, aspect, zNear, 10000.0);
    camera->setCullingMode(mode & ~osg::CullSettings::FAR_PLANE_CULLING);
    game.sceneTime -= OffscreenGame::kFrame;  // the same scene time again
    const osg::ref_ptr<osg::Image> everything = game.drawAndRead();
    result.drawnAll = lastDrawn(*game.viewer).drawables.size();
    camera->setProjectionMatrix(projection);
    camera->setCullingMode(mode);

    result.differing = differingPixels(*culled, *everything);
    const std::filesystem::path artifacts = QUELON_ARTIFACT_DIR;
    osgDB::writeImageFile(*culled, (artifacts / ("beyond_fog_" + name + "_culled.png")).string());
    if (result.differing > 0)
        osgDB::writeImageFile(*everything, (artifacts / ("beyond_fog_" + name + "_all.png")).string());
    return result;
}

void play(OffscreenGame& game, int frames)
{
    for (int i = 0; i < frames; ++i) {
        game.update();
        game.draw();
    }
}

}  // namespace

// The fog's colour is the clear colour, so nothing it hides needs drawing: the title and a
// game's first seconds must look the same without it, and it must be left out.
TEST(BeyondTheFog, WhatTheFogHidesIsLeftOutAndThePictureStaysTheSame)
{
    GameFolder folder;
    ASSERT_TRUE(folder.soundStarted());
    {
        OffscreenGame game(kWidth, kHeight);
        game.loadToTitle();
        std::size_t leftOut = 0;
        for (int shot = 0; shot < 10; ++shot) {
            if (shot == 3) {
                game.input.menuKeys[MENU_CONFIRM] = true;  // "play"
                game.update();
            }
            play(game, 119);
            game.update();
            const std::string name = (shot < 3 ? "title_" : "play_") + std::to_string(shot);
            const Comparison frame = compareFrame(game, name);
            EXPECT_LE(frame.differing, kSpecks) << name;
            EXPECT_LE(frame.drawnCulled, frame.drawnAll) << name;
            leftOut = std::max(leftOut, frame.drawnAll - frame.drawnCulled);
        }
        EXPECT_GT(leftOut, 0u) << "nothing beyond the fog was left out";
    }
}
