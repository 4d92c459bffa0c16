#pragma once

#include <QMargins>
#include <QRect>

class QScreen;
class QWidget;

// Keeps windows fully on the screen they belong to: a size or position that
// fits is kept, one that does not is clamped to the screen's available area
// (the title bar first, so the window can always be moved and closed).
//
// Rectangles here are frame rectangles, title bar and borders included, as
// the user sees a window. Before a window manager has framed a window its
// frame is not known; the last frame seen on any window, or a typical one,
// stands in for it.
namespace ScreenFit {

// The frame a window manager draws around window.
QMargins frameMargins(const QWidget &window);
// The frame rectangle of window were its client area at client.
QRect frameFor(const QWidget &window, const QRect &client);
// The screen a frame rectangle belongs to: the one holding its centre, else
// the one it overlaps most, else the one of near, else the primary screen.
QScreen *screenFor(const QRect &frame, const QWidget *near = nullptr);
// frame moved, and shrunk where it is larger, so that it lies inside available.
QRect fitted(QRect frame, const QRect &available);

// Places window so that its frame is frame, clamped to its screen.
void place(QWidget &window, const QRect &frame);
// Clamps the window's present placement (a restored or a default one).
void keepOnScreen(QWidget &window);
// True when the window's frame lies inside the available area of its screen.
bool isOnScreen(const QWidget &window);

} // namespace ScreenFit
