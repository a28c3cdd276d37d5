#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <osg/Camera>
#include <osg/Geode>
#include <osg/ref_ptr>
#include <osgText/Text>

#include "app/interpolator.h"
#include "hero/hud/shield_gauge.h"

class Score;
class World;

// The flat overlay drawn over the game: score and best score in the top left, the combo in
// the top right, a praise message and four bonus lines on the right, and the shield gauge in
// the bottom left when the options put the shield on the screen. Laid out in the pixels of
// the viewport it was built for.
class Hud {
public:
    static constexpr int kMessageCount = 7;
    static constexpr int kBonusKindCount = 8;
    static constexpr int kBonusLineCount = 4;
    // The bonus kinds, by who sends them.
    enum BonusKind : int {
        kWaveBonus = 0,
        kComboBonus = 1,
        kShieldBonus = 2,
        kMissileBonus = 3,
        kLaserBonus = 4,
        kScoreBonus = 5,
        kAcceleration = 6,
        kLockBonus = 7,
    };
    Hud(World* world, Score* score);
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    void reset();
    void update(float dt);
    void setVisible(bool visible);
    // Shows the gauge when the options put the shield on the screen.
    void applyShieldOption();

    // An index outside the messages or a kind outside the bonus kinds does nothing.
    void showMessage(int index);
    void hideMessage();
    void addBonusMessage(int kind, int amount);
    void addBonusLine(int kind, const std::string& amount);

    World* world;
    int64_t shownScore = 0;
    int32_t shownCombo = 0;
    osgText::Text* scoreLabel = nullptr;
    osgText::Text* scoreText = nullptr;
    osgText::Text* highscoreText = nullptr;
    osgText::Text* comboText = nullptr;
    osgText::Text* comboLabel = nullptr;
    osg::ref_ptr<osg::Geode> geode;
    Score* score;
    osg::ref_ptr<osg::Camera> camera;
    osg::ref_ptr<osg::Geode> gauge;
    osg::ref_ptr<osgText::Text> messageText;
    std::vector<float> bonusTimers;
    std::vector<bool> bonusUsed;
    std::vector<std::string> messages;
    std::vector<std::string> bonusLabels;
    std::vector<osg::ref_ptr<osgText::Text>> bonusLines;
    int32_t bonusCount = 0;
    float messageTime = 0.0f;
    int32_t messagePhase = 0;
    Interpolator<float> messageFade;
    ShieldGauge shieldGauge;

private:
    void buildMessages(int w, int h);
    void buildBonusLines(int w, int h);
    void buildShieldGauge();
    void updateShieldGauge(float dt);
    void updateMessage(float dt);
    void fadeBonusLines(float dt);
    void blinkCombo(float dt);
    void clearBonusLines();
    // The score as the counter shows it: nine digits at least, zeros in front.
    static std::string counterText(int64_t value);

    // The message the text holds, so that showing it again rewrites nothing.
    int shownMessage_ = -1;
};
