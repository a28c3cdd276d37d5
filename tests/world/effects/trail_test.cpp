/*
 * Checks the two parts of a ship's trail: the streak and glow billboards with their computed
 * textures, and the fading copies that follow a moving ship. The texture tests read single texels
 * and compare them with values worked out from the intensity formula. The ghost tests move a node,
 * call update() with a chosen time step and read back the copies' positions and masks. Positions
 * pass down the row of copies at each refresh, so a copy's index tells how old its sample is.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <osg/Image>
#include <osg/Material>
#include <osg/Texture1D>
#include <osg/Texture2D>

#include "world/effects/trail.h"
#include "world/effects/trail_model.h"

namespace {

// Accepts a one- or two-dimensional texture on unit 0, so the same helper serves both streak and
// glow. A node with neither gives null, which the callers assert on before reading texels.
const osg::Image* textureImage(const osg::Node* node)
{
    const osg::StateAttribute* texture = node->getStateSet()->getTextureAttribute(0, osg::StateAttribute::TEXTURE);
    if (const auto* oneD = dynamic_cast<const osg::Texture1D*>(texture))
        return oneD->getImage();
    if (const auto* twoD = dynamic_cast<const osg::Texture2D*>(texture))
        return twoD->getImage();
    return nullptr;
}

struct Texel {
    int r, g, b, a;
    bool operator==(const Texel& other) const
    {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
};

// Lets a failed comparison print the four channels. It must stay in Texel's namespace, where
// GoogleTest finds it through argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Texel& t)
{
    return out << "(" << t.r << ", " << t.g << ", " << t.b << ", " << t.a << ")";
}

Texel texelAt(const osg::Image& image, int column, int row)
{
    // Reads four consecutive bytes, so it expects an image with at least four one-byte channels
    // per pixel.
    const unsigned char* p = image.data(column, row);
    return {p[0], p[1], p[2], p[3]};
}

// The glow colour of an intensity, worked out from the ramp's rule: red and alpha w × 255,
// green and blue w × 141, truncated.
Texel ramp(double w)
{
    // The cast truncates, and rounding would break the comparison: for w = 1/32, 255/32 = 7.97
    // becomes 7 and 141/32 = 4.41 becomes 4.
    const int red = static_cast<int>(w * 255.0);
    const int other = static_cast<int>(w * 141.0);
    return {red, other, other, red};
}

TEST(Trail, TheStreakProfileIsATriangleToTheFifthPower)
{
    osg::ref_ptr<Trail> trail = new Trail;
    const osg::Image* profile = textureImage(trail->streak_.get());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->s(), 128);
    EXPECT_EQ(profile->t(), 1);
    // The intensity is (1 - |texel - 64| / 64) to the fifth power. Texels 32 and 96 both lie
    // halfway, giving 0.5^5 = 1/32 and the colour (7, 4, 4, 7). The peak is at 64, so the profile
    // reaches zero at texel 0 but not quite at 127.
    const struct {
        int texel;
        Texel expected;
    } cases[] = {
        {0, {0, 0, 0, 0}},   {64, {255, 141, 141, 255}}, {96, {7, 4, 4, 7}},
        {32, {7, 4, 4, 7}},  {112, ramp(std::pow(0.25, 5))}, {127, ramp(std::pow(1.0 / 64.0, 5))},
        {48, ramp(std::pow(0.75, 5))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(texelAt(*profile, c.texel, 0), c.expected) << "texel " << c.texel;
}

TEST(Trail, TheGlowFallsOffFromItsCentre)
{
    osg::ref_ptr<Trail> trail = new Trail;
    const osg::Image* glow = textureImage(trail->glow_.get());
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->s(), 128);
    EXPECT_EQ(glow->t(), 128);
    // The cases fit w = 2^(-5d²), where d is the distance from texel (64, 64) divided by 64. An
    // edge middle has d = 1 and w = 1/32; the corner has d² = 2 and w = 1/1024. Column 96 has d =
    // 0.5, hence the exponent -1.25 and the colour (107, 59, 59, 107).
    const struct {
        int row, column;
        Texel expected;
    } cases[] = {
        {64, 64, {255, 141, 141, 255}},
        {0, 64, ramp(1.0 / 32.0)},
        {64, 0, ramp(1.0 / 32.0)},
        {0, 0, ramp(1.0 / 1024.0)},
        {64, 96, ramp(std::pow(2.0, -1.25))},  // a quarter of the way out
    };
    for (const auto& c : cases)
        EXPECT_EQ(texelAt(*glow, c.column, c.row), c.expected) << "row " << c.row << " column " << c.column;
}

TEST(Trail, EveryTrailSharesOneStreakAndOneGlow)
{
    osg::ref_ptr<Trail> first = new Trail;
    osg::ref_ptr<Trail> second = new Trail;
    // Compares pointers, not contents: a change to the streak or glow of one trail therefore shows
    // on the others too.
    EXPECT_EQ(first->streak_, second->streak_);
    EXPECT_EQ(first->glow_, second->glow_);
    EXPECT_EQ(textureImage(first->streak_.get()), textureImage(second->streak_.get()));
    // The images own their pixels: they were allocated for the image, not lent to it.
    EXPECT_EQ(textureImage(first->glow_.get())->getAllocationMode(), osg::Image::USE_NEW_DELETE);
    EXPECT_EQ(first->getPosition(), osg::Vec3d(0, 0, -10));
    EXPECT_EQ(first->getNumChildren(), 2u);
}

TEST(Trail, TheStreakTurnsAboutItsAxisAndTheGlowFacesTheEye)
{
    osg::ref_ptr<Trail> trail = new Trail;
    EXPECT_EQ(trail->streak_->getMode(), osg::Billboard::AXIAL_ROT);
    EXPECT_EQ(trail->streak_->getAxis(), osg::Vec3(0, 0, 1));
    const auto* glow = dynamic_cast<const osg::Billboard*>(trail->glow_.get());
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->getMode(), osg::Billboard::POINT_ROT_EYE);
    EXPECT_EQ(glow->getNumDrawables(), 2u) << "two halves of one square";
    // These two corners lie in the plane x = 0, 4 apart in y and 8 apart along z, the axis the
    // streak turns about.
    EXPECT_EQ((*trail->vertices_)[0], osg::Vec3(0, -3, 0));
    EXPECT_EQ((*trail->vertices_)[2], osg::Vec3(0, 1, -8));
}

// A ship stand-in: the node the ghosts follow, under a scene root.
class Ghosts : public testing::Test {
protected:
    // Asking for 4 ghosts makes five copies, the extra one being copy 0 at the ship itself. The
    // ship must be declared before the trail, whose constructor receives it.
    Ghosts() : ship(new osg::PositionAttitudeTransform), trail(new TrailModel(ship.get(), 4))
    {
        root->addChild(ship);
        // The trail is a sibling of the ship, not its child; otherwise the copies would be carried
        // along and could not lag behind.
        root->addChild(trail);
    }

    void moveShip(double x, double y, double z) { ship->setPosition(osg::Vec3d(x, y, z)); }
    osg::Vec3d copyAt(int i) const { return trail->getCopies()[static_cast<std::size_t>(i)]->getPosition(); }
    bool shown(int i) const { return trail->getCopies()[static_cast<std::size_t>(i)]->getNodeMask() != 0; }

    osg::ref_ptr<osg::Group> root = new osg::Group;
    osg::ref_ptr<osg::PositionAttitudeTransform> ship;
    osg::ref_ptr<TrailModel> trail;
};

TEST_F(Ghosts, FiveCopiesFadeByAFifthAndTheFirstNeverShows)
{
    ASSERT_EQ(trail->getCopies().size(), 5u);
    float alpha = 1.0f;
    for (const osg::PositionAttitudeTransform* copy : trail->getCopies()) {
        const auto* material = dynamic_cast<const osg::Material*>(
            copy->getStateSet()->getAttribute(osg::StateAttribute::MATERIAL));
        ASSERT_NE(material, nullptr);
        EXPECT_NEAR(material->getDiffuse(osg::Material::FRONT).a(), alpha, 1e-6);
        alpha -= 0.2f;
    }
    EXPECT_FALSE(shown(0));
}

TEST_F(Ghosts, CopiesShiftEveryTwoHundredthsAndStandAtTheShipsDepth)
{
    moveShip(0, 0, 0);
    trail->snapToHero();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(copyAt(i), osg::Vec3d(0, 0, -0.1));

    // Sideways a unit a frame, the holder carrying the ship along -z.
    for (int frame = 1; frame <= 12; ++frame) {
        moveShip(frame, 0, -frame);
        // Steps of 1/128 s add up exactly: two make 0.0156 s, three make 0.0234 s. Refreshes at
        // every third frame also mean that the timer restarts from zero; carrying the remainder
        // over would bring the third one at frame 8.
        trail->update(1.0f / 128.0f);
        if (frame == 2) {
            EXPECT_EQ(copyAt(1), osg::Vec3d(0, 0, -0.1)) << "1/64 s is not past the refresh";
        }
    }
    // Refreshes came at frames 3, 6, 9 and 12: the first frame strictly past 0.02 s.
    EXPECT_EQ(copyAt(0), osg::Vec3d(12, 0, -12));
    EXPECT_EQ(copyAt(1), osg::Vec3d(11, 0, -12)) << "the sample taken a frame ago, at today's depth";
    // At a refresh copy 1 takes copy 0's place from the frame before, and older samples move down
    // one. The refresh at frame 9 stored x = 8, which the one at frame 12 passed to copy 2; x = 5
    // and x = 2 come from frames 6 and 3.
    EXPECT_EQ(copyAt(2), osg::Vec3d(8, 0, -12));
    EXPECT_EQ(copyAt(3), osg::Vec3d(5, 0, -12));
    EXPECT_EQ(copyAt(4), osg::Vec3d(2, 0, -12));
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(shown(i)) << i;
    EXPECT_FALSE(shown(0));
}

TEST_F(Ghosts, AShipThatDoesNotMoveSidewaysShowsNoGhost)
{
    moveShip(5, 2, 0);
    trail->snapToHero();
    for (int frame = 1; frame <= 30; ++frame) {
        moveShip(5 + 0.02 * frame, 2, -frame);  // within a unit of where it was
        // Each step of 0.025 s is past the refresh time, so the copies shift every frame. The ship
        // flies 30 units along z but drifts just 0.6 sideways, which shows that depth does not
        // count as movement here.
        trail->update(0.025f);
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(shown(i)) << i;
}

TEST_F(Ghosts, AHiddenShipLeavesTheGhostsWhereTheyStand)
{
    moveShip(0, 0, 0);
    trail->snapToHero();
    moveShip(10, 0, 0);
    ship->setNodeMask(0);
    // The step is long enough for a refresh, so copy 0 staying at the old place is due to the
    // ship's zero node mask, not to the timer.
    trail->update(0.05f);
    EXPECT_EQ(copyAt(0), osg::Vec3d(0, 0, -0.1));
}

}  // namespace
