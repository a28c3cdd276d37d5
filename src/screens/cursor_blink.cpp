/*
 * Blinks a text cursor on a wrapped clock, compared in whole milliseconds: 200.9 ms counts as 200
 * and stays hidden.
 */
#include "screens/cursor_blink.h"

#include <cmath>

namespace {

constexpr float kPeriod = 0.4f;
constexpr int kHiddenMs = 200;

}  // namespace

void CursorBlink::advance(float dt, osgText::Text* cursor)
{
    clock_ = std::fmod(clock_ + dt, kPeriod);
    const bool shown = static_cast<int>(clock_ * 1000.0f) > kHiddenMs;
    if (shown == shown_)
        return;
    shown_ = shown;
    cursor->setText(shown ? "_" : "");
}
