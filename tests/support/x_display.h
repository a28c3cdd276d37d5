#pragma once

#include <osg/Image>
#include <osg/ref_ptr>

#include <string>

struct _XDisplay;
// An X window id, as Xlib's Window (kept out of this header: Xlib's macros clash with OSG).
using Window = unsigned long;
using KeySym = unsigned long;

// The test's own connection to the X server the binary under test draws on.
class XDisplay {
public:
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool isOpen() const { return display_ != nullptr; }

    // The first top-level window whose title is exactly title, or 0.
    Window findWindow(const std::string& title);
    Window waitForWindow(const std::string& title, double seconds);

    // What a window manager sends when the user closes a window.
    void requestClose(Window window);
    // Focuses the window and presses the key for holdSeconds, through XTest.
    void pressKey(Window window, KeySym key, double holdSeconds = 0.05);
    // The two halves of a press, for keys held while others come and go.
    void keyDown(Window window, KeySym key);
    void keyUp(KeySym key);

    // The window's current contents, bottom row first like every osg::Image.
    osg::ref_ptr<osg::Image> capture(Window window);
    // Waits until the window shows something other than black; answers whether it did.
    bool waitUntilDrawn(Window window, double seconds);
    // Writes the window's contents as a PNG under the test artifacts folder; answers the path.
    std::string saveScreenshot(Window window, const std::string& name);

private:
    Window findIn(Window parent, const std::string& title);

    _XDisplay* display_ = nullptr;
};
