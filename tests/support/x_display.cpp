/*
 * Drives another program's window over a separate X connection: it finds the window by title,
 * sends it keys and a close request, and reads its pixels back. The constructor opens the
 * connection that the other methods share; apart from the title searches they need it to be open.
 * capture turns a window into an image, and both waitUntilDrawn and saveScreenshot build on it.
 * Waits poll until a deadline that is stretched for slow builds.
 */
#include "support/x_display.h"

#include <osgDB/WriteFile>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "support/test_time.h"

namespace {

// Plain real time for the pauses between polls; deadlines and key holds go through test_time.h and
// are stretched instead.
void sleepSeconds(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Any 8-bit text property (STRING or UTF8_STRING) compared byte for byte.
bool propertyEquals(Display* display, Window window, Atom property, const std::string& text)
{
    XTextProperty value{};
    if (!XGetTextProperty(display, window, &value, property) || !value.value)
        return false;
    // Format 8 makes nitems a count of bytes. Comparing the lengths first rejects a title that
    // only begins with the text and keeps memcmp inside both buffers.
    const bool equal = value.format == 8 && value.nitems == text.size() &&
                       std::memcmp(value.value, text.data(), text.size()) == 0;
    XFree(value.value);
    return equal;
}

}  // namespace

XDisplay::XDisplay()
{
    // A busy Xvfb refuses connections for a moment (EAGAIN): try for a while.
    for (int attempt = 0; attempt < 200 && !display_; ++attempt) {
        // A null name takes the display from the DISPLAY variable. With 200 tries and 0.05 s after
        // each failure, it gives up after about 10 seconds and display_ stays null.
        display_ = XOpenDisplay(nullptr);
        if (!display_)
            sleepSeconds(0.05);
    }
}

XDisplay::~XDisplay()
{
    if (display_)
        XCloseDisplay(display_);
}

// Searches depth first and stops at the first match. It has to descend because a window manager
// may put the program's window inside a frame of its own.
Window XDisplay::findIn(Window parent, const std::string& title)
{
    Window rootReturn = 0;
    Window parentReturn = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, parent, &rootReturn, &parentReturn, &children, &count))
        return 0;
    // A title can be in the old WM_NAME property, the newer UTF-8 one, or both, so either match
    // counts.
    const Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        if (propertyEquals(display_, children[i], XA_WM_NAME, title) ||
            propertyEquals(display_, children[i], netName, title))
            found = children[i];
        else
            found = findIn(children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

Window XDisplay::findWindow(const std::string& title)
{
    return display_ ? findIn(DefaultRootWindow(display_), title) : 0;
}

Window XDisplay::waitForWindow(const std::string& title, double seconds)
{
    const auto deadline = deadlineAfter(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Window window = findWindow(title)) {
            // A window exists before it is mapped, and giving the focus to one that is not
            // viewable is an X error, so a match that is not yet viewable is polled again.
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display_, window, &attributes) &&
                attributes.map_state == IsViewable)
                return window;
        }
        sleepSeconds(0.1);
    }
    return 0;
}

void XDisplay::requestClose(Window window)
{
    // A WM_DELETE_WINDOW message leaves the closing to the program, so its own shutdown code can
    // run.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
}

void XDisplay::pressKey(Window window, KeySym key, double holdSeconds)
{
    keyDown(window, key);
    // The hold is stretched too, so that a slow game still gets to see the key down.
    std::this_thread::sleep_for(testSeconds(holdSeconds));
    keyUp(key);
}

void XDisplay::keyDown(Window window, KeySym key)
{
    // XTest keys go to whichever window has the focus, so the focus must be set first.
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), True, CurrentTime);
    // Xlib buffers requests; without the flush the press could stay in the buffer while the caller
    // sleeps.
    XFlush(display_);
}

void XDisplay::keyUp(KeySym key)
{
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), False, CurrentTime);
    XFlush(display_);
}

osg::ref_ptr<osg::Image> XDisplay::capture(Window window)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window, &attributes))
        return nullptr;
    XImage* shot = XGetImage(display_, window, 0, 0, attributes.width, attributes.height,
                             AllPlanes, ZPixmap);
    if (!shot)
        return nullptr;
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(attributes.width, attributes.height, 1, GL_RGB, GL_UNSIGNED_BYTE);
    for (int y = 0; y < attributes.height; ++y) {
        // X counts rows from the top and osg from the bottom: in a window 600 high, X row 0 lands
        // in image row 599.
        unsigned char* row = image->data(0, attributes.height - 1 - y);
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            // The shifts fit a visual with eight bits per channel and red in the highest of the
            // three bytes: 0x336699 gives 0x33, 0x66 and 0x99.
            row[3 * x + 0] = static_cast<unsigned char>((pixel & shot->red_mask) >> 16);
            row[3 * x + 1] = static_cast<unsigned char>((pixel & shot->green_mask) >> 8);
            row[3 * x + 2] = static_cast<unsigned char>(pixel & shot->blue_mask);
        }
    }
    XDestroyImage(shot);
    return image;
}

bool XDisplay::waitUntilDrawn(Window window, double seconds)
{
    const auto deadline = deadlineAfter(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        osg::ref_ptr<osg::Image> image = capture(window);
        if (image) {
            const unsigned char* bytes = image->data();
            const unsigned char* end = bytes + image->getTotalSizeInBytes();
            // One byte that is not zero is enough. A failed capture counts as not drawn yet and is
            // tried again.
            if (std::any_of(bytes, end, [](unsigned char b) { return b != 0; }))
                return true;
        }
        sleepSeconds(0.1);
    }
    return false;
}

std::string XDisplay::saveScreenshot(Window window, const std::string& name)
{
    const std::string path = std::string(QUELON_ARTIFACT_DIR) + "/" + name + ".png";
    osg::ref_ptr<osg::Image> image = capture(window);
    // An empty path tells the caller that the capture or the write failed. The .png ending picks
    // the osgDB writer.
    if (!image || !osgDB::writeImageFile(*image, path))
        return "";
    return path;
}
