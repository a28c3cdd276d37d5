#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>
#include <osg/Geode>
#include <osg/Vec3f>
#include <osgText/Text>

#include "app/ingame_state.h"
#include "screens/cursor_blink.h"
#include "screens/menu.h"

// After every game: the part of the online table around the player's score, the player's row
// in red, then a short dialogue: post the score or not, type a name, send it, try again after
// a failure, or learn the score that enters the table. It always ends on the title screen.
// The requests run inside update, on the frame loop's thread, for up to five seconds each.
class LeaderBoard : public IngameState {
public:
    // The dialogue's states.
    enum : int32_t {
        kConnectionFailed = 0,
        kSubmissionFailed = 1,
        kAskToPost = 2,
        kRecorded = 3,
        kNameEntry = 4,
        kTooLow = 5,
        kConnecting = 6,
    };
    static constexpr int kRows = 7;

    LeaderBoard(Fsm* parent, const std::string& name, World* world);

    void enter() override;
    void update(float dt) override;
    void exit() override;

    void setState(int s);

    // The exchange with the server. The fetch writes the reply to "body.out" in the per-user
    // folder and reads the rows from it; both answer true on success.
    bool fetch(const std::string& score);
    void readReply(const std::string& score);
    bool submit(const std::string& name, const std::string& score);
    std::string digest(const std::string& name, const std::string& score) const;

    // The server the exchange talks to: the build's setting unless a test gives another.
    std::string baseUrl;

    osg::ref_ptr<Menu> answerMenu;
    osg::ref_ptr<osg::Geode> boardGeode;
    osg::ref_ptr<osg::Geode> messageGeode;
    osg::ref_ptr<osgText::Text> messageText;
    osg::ref_ptr<osg::Geode> questionGeode;
    osg::ref_ptr<osg::Geode> nameGeode;
    osg::ref_ptr<osgText::Text> nameText;
    osg::ref_ptr<osgText::Text> cursorText;
    osg::ref_ptr<osgText::Text> questionText;
    osg::ref_ptr<osgText::Text> statusText;
    osg::Vec3f messageHighPosition;
    osg::Vec3f messageLowPosition;
    float inputTimer = 0.0f;
    std::string scoreString;
    int32_t state = kConnecting;
    int32_t playerRow = 0;
    std::string rankString;
    std::string playerName;
    int32_t minimumScore = 0;
    int32_t serverCount = 0;
    int32_t rank = 0;
    std::vector<osgText::Text*> rankTexts;
    std::vector<osgText::Text*> scoreTexts;

private:
    void handleMenuKeys();
    void handleNameKeys();
    void handleNameKey(const SDL_keysym& key);
    void updateNameEntry(float dt);
    void clearRows();
    void buildQuestion(osg::Camera* camera, int w, int h);
    void buildPressAnyKey(osg::Camera* camera, int w, int h);
    void buildNameEntry(osg::Camera* camera, int w, int h);
    void buildRows(osg::Camera* camera, int w, int h);
    osgText::Text* makeRankText(const osg::Vec3& position);
    osgText::Text* makeScoreText(const osg::Vec3& position);
    // The cursor right after the name, a trailing space counted.
    void placeCursor();
    void showMessage(const std::string& text, const osg::Vec3f& position);
    void setAnswers(const std::string& question, const std::string& yes, const std::string& no);
    // One display row: its rank and name, its score, drawn light or red.
    void setRow(int row, const std::string& rankAndName, const std::string& score, bool player);
    void toTitle();

    float width_ = 0.0f;
    float height_ = 0.0f;
    CursorBlink blink;
};
