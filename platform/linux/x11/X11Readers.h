// What other X clients and the server tell the backend, read from the bytes and values they sent: no
// connection in here, so every reader can be tried on any input without a server.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <optional>
#include <vector>

#include "platform/api/Types.h"

namespace platform::x11 {

// A property as XGetWindowProperty hands it over: `count` items of `format` bits, format-32 items stored
// as longs whatever the size of long.
struct X11PropertyValue {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  const unsigned char* data = nullptr;
};

// The one 32-bit item of type `type` the property holds (a WINDOW, a VISUALID), or nothing when it holds
// anything else.
std::optional<unsigned long> SingleItem(const X11PropertyValue& value, Atom type);

// Whether a client message to the root window announces a new owner of `selection` (MANAGER).
bool AnnouncesManager(const XClientMessageEvent& message, Window root, Atom manager, Atom selection);
// The protocol a WM_PROTOCOLS message asks about (WM_DELETE_WINDOW, _NET_WM_PING), nothing for any other.
std::optional<Atom> ProtocolOf(const XClientMessageEvent& message, Atom wmProtocols);

// What a surface knows of its own place, as the notifications about it are read.
struct X11Placement {
  Window root = None;
  Window parent = None;          // the root, or a window manager's frame
  RECT rect{};                   // where the window shows its pixels, in screen coordinates
  unsigned long moveSerial = 0;  // the request number of the last move asked for
  int screenWidth = 0;
  int screenHeight = 0;
};
// The largest side a window manager may give a window beyond the screen's own.
inline constexpr int kMaxSurfaceSide = 4096;
// Where the server shows the window after a configure or reparent notification (`placement` follows),
// nothing when the event does not place it.
std::optional<RECT> ReadPlacement(const XEvent& event, X11Placement& placement);

// The bounds of the rectangles of one Expose series so far and the one the event adds (`sofar` empty at
// the series' start).
RECT AddExposed(const RECT& sofar, const XExposeEvent& event);

// The largest square a tray icon is painted in, whatever size the host gives its window: a host may say
// 32767 × 32767, and a picture of that size would take gigabytes. The rest shows the window's background.
inline constexpr int kMaxTrayIconSide = 256;
// The square, centred in an icon window of the size the host gave it (both sides positive), that the
// icon's picture fills.
RECT TrayIconSquare(int width, int height);

// The monitors RandR lists, the primary first; those without area are left out.
std::vector<RECT> MonitorsFromRandr(const XRRMonitorInfo* monitors, int count);

}  // namespace platform::x11
