#pragma once

#include <osgText/Text>

// The blink of a "_" cursor: hidden for the first 201 ms of every 400 ms, shown for the rest.
// Its clock runs within one period, so a visit of any length never overflows it.
class CursorBlink {
public:
    void reset() { clock_ = 0.0f; }
    // Advances the clock and shows or blanks the cursor's text, rewriting it only on a change.
    void advance(float dt, osgText::Text* cursor);

private:
    float clock_ = 0.0f;
    bool shown_ = true;
};
