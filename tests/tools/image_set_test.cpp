// The generated images in the run folder, read through the game's image reader.
#include <gtest/gtest.h>

#include <osg/Image>
#include <osgDB/ReadFile>

#include <filesystem>
#include <string>

namespace {

const std::filesystem::path kRun = QUELON_RUN_DIR;

enum class Shape {
    Any,   // any power-of-two size
    Tall,  // a streak: t runs along the shot
};

// What one file must be beyond the rules that hold for every image. Width and height are checked
// apart, so either can be fixed alone.
struct ExpectedImage {
    const char* file;
    int width, height;  // 0: not fixed
    Shape shape;
};

// Both tests below walk this table. Tall rows also get the ratio check and the fade test.
const ExpectedImage kImages[] = {
    {"data/crossblue64.png", 64, 64, Shape::Any},
    {"data/crossbluered.png", 64, 64, Shape::Any},
    {"data/lock_bevel_red.png", 0, 0, Shape::Any},
    {"data/shield_background.png", 0, 0, Shape::Any},
    {"data/missile_icon_3.png", 32, 32, Shape::Any},
    {"data/particles/round_particle_grey.png", 0, 0, Shape::Any},
    {"data/particles/particle_ring_32.png", 32, 32, Shape::Any},
    {"data/particles/laser_red.png", 0, 0, Shape::Any},
    {"data/particles/laser_64_2_new.png", 0, 0, Shape::Any},
    {"data/particles/laser_green_new.png", 0, 0, Shape::Any},
    {"data/particles/laser_red_new.png", 0, 0, Shape::Any},
    {"data/particles/laser_murasaki_new.png", 0, 0, Shape::Any},
    {"data/particles/laser2_64_2_new_long.png", 0, 0, Shape::Tall},
    {"data/particles/laser2_green_new.png", 0, 0, Shape::Tall},
    {"data/particles/laser2_red_new.png", 0, 0, Shape::Tall},
    {"data/particles/laser2_murasaki_new.png", 0, 0, Shape::Tall},
};

// A power of two has a single bit set, which n - 1 clears: 64 & 63 is 0, but 48 & 47 is 32. Zero
// would pass the bit test, hence n > 0.
bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

TEST(GeneratedImages, AreRgbaPowerOfTwoImagesThatUseTheirAlpha)
{
    for (const ExpectedImage& expected : kImages) {
        SCOPED_TRACE(expected.file);
        osg::ref_ptr<osg::Image> image = osgDB::readImageFile((kRun / expected.file).string());
        // Fatal, because the lines below use the image; the rest of the table is then not checked.
        ASSERT_TRUE(image) << "does not load";
        EXPECT_EQ(image->getPixelFormat(), static_cast<GLenum>(GL_RGBA));
        EXPECT_EQ(image->getDataType(), static_cast<GLenum>(GL_UNSIGNED_BYTE));
        EXPECT_TRUE(isPowerOfTwo(image->s()) && isPowerOfTwo(image->t()))
            << image->s() << " x " << image->t();
        if (expected.width) {
            EXPECT_EQ(image->s(), expected.width);
        }
        if (expected.height) {
            EXPECT_EQ(image->t(), expected.height);
        }
        if (expected.shape == Shape::Tall) {
            // A streak 32 wide must be at least 128 high.
            EXPECT_GE(image->t(), 4 * image->s());
        }
        // The same check again, now fatal: the loop below takes the fourth byte of each pixel as
        // alpha, which holds only for RGBA.
        ASSERT_EQ(image->getPixelFormat(), static_cast<GLenum>(GL_RGBA));

        // Alpha is used: some pixels are see-through, some solid, some in between.
        int clear = 0, solid = 0, partial = 0;
        for (int y = 0; y < image->t(); ++y)
            for (int x = 0; x < image->s(); ++x) {
                // Alpha 0 to 7 counts as clear, 8 to 200 as partial and 201 to 255 as solid.
                const unsigned char alpha = image->data(x, y)[3];
                (alpha < 8 ? clear : alpha > 200 ? solid : partial) += 1;
            }
        EXPECT_GT(clear, 0);
        // More than a fiftieth of the image must be visible: for 64 x 64, 4096 / 50 is 81, so at
        // least 82 pixels.
        EXPECT_GT(solid + partial, image->s() * image->t() / 50);
        EXPECT_GT(partial, 0) << "no soft edges";
    }
}

// The streak's ends fade along t, so the shot has no hard start or end.
TEST(GeneratedImages, StreaksFadeTowardBothEndsOfTheShot)
{
    for (const ExpectedImage& expected : kImages) {
        if (expected.shape != Shape::Tall)
            continue;
        SCOPED_TRACE(expected.file);
        osg::ref_ptr<osg::Image> image = osgDB::readImageFile((kRun / expected.file).string());
        ASSERT_TRUE(image);
        // All three samples lie on the middle column, at half height and in the first and last
        // rows.
        const int middle = image->s() / 2;
        const unsigned char centre = image->data(middle, image->t() / 2)[3];
        EXPECT_GT(centre, 200);
        // The limit is relative to the centre and rounds down: a centre of 255 gives 63, so the
        // end's alpha may be 62 at most.
        EXPECT_LT(image->data(middle, 0)[3], centre / 4);
        EXPECT_LT(image->data(middle, image->t() - 1)[3], centre / 4);
    }
}
