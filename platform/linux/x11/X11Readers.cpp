// Reads the properties, client messages and notifications other X clients and the server send, keeping
// only what is well formed.
#include "platform/linux/x11/X11Readers.h"

#include <algorithm>

namespace platform::x11 {

namespace {

RECT AtLeastOnePixel(RECT rect) {
  rect.right = std::max(rect.right, rect.left + 1);
  rect.bottom = std::max(rect.bottom, rect.top + 1);
  return rect;
}

// A side the server reports, kept between one pixel and the larger of the screen's side and the maximum.
int CappedSide(int side, int screen) {
  return std::clamp(side, 1, std::max(screen, kMaxSurfaceSide));
}

}  // namespace

std::optional<unsigned long> SingleItem(const X11PropertyValue& value, Atom type) {
  if (!value.data || value.type != type || value.format != 32 || value.count != 1) return std::nullopt;
  return *reinterpret_cast<const unsigned long*>(value.data);
}

bool AnnouncesManager(const XClientMessageEvent& message, Window root, Atom manager, Atom selection) {
  return message.window == root && message.message_type == manager && message.format == 32 &&
         static_cast<Atom>(message.data.l[1]) == selection;
}

std::optional<Atom> ProtocolOf(const XClientMessageEvent& message, Atom wmProtocols) {
  if (message.message_type != wmProtocols || message.format != 32) return std::nullopt;
  return static_cast<Atom>(message.data.l[0]);
}

std::optional<RECT> ReadPlacement(const XEvent& event, X11Placement& placement) {
  // Only the root's coordinates place the window: those of a real notification while no window manager has
  // taken the window in, and those of the synthetic one a window manager sends whenever it has placed or
  // moved its frame. Asking the server where a reparented window stands while the manager is still building
  // its frame gives the frame's passing place (its corner at 0, 0, say), and a drop-in would carry that on.
  const RECT& now = placement.rect;
  const int width = now.right - now.left;
  const int height = now.bottom - now.top;
  std::optional<RECT> rect;
  switch (event.type) {
    case ConfigureNotify: {
      const XConfigureEvent& configure = event.xconfigure;
      // Any client may send a synthetic one: it is taken for where the window stands, as window managers
      // send it, but never for its size, which would have the program allocate whatever it claims. An
      // event tells the number of the last request of ours the server had processed when it came: one from
      // before the server saw our last move still says where the window stood, but not the size we have
      // asked for since.
      const bool keepOwnSize = configure.send_event || event.xany.serial < placement.moveSerial;
      const int newWidth = keepOwnSize ? width : CappedSide(configure.width, placement.screenWidth);
      const int newHeight = keepOwnSize ? height : CappedSide(configure.height, placement.screenHeight);
      if (configure.send_event || placement.parent == placement.root)
        rect = RECT{configure.x, configure.y, configure.x + newWidth, configure.y + newHeight};
      else if (newWidth != width || newHeight != height)
        rect = RECT{now.left, now.top, now.left + newWidth, now.top + newHeight};
      break;
    }
    case ReparentNotify: {
      // Never stale: whoever holds the window now decides what its later coordinates are relative to.
      const XReparentEvent& reparent = event.xreparent;
      placement.parent = reparent.parent;
      // Given back to the root (the window manager went away): the event says where the window now stands.
      if (placement.parent == placement.root)
        rect = RECT{reparent.x, reparent.y, reparent.x + width, reparent.y + height};
      break;
    }
    default: break;
  }
  if (rect) placement.rect = AtLeastOnePixel(*rect);
  return rect;
}

RECT AddExposed(const RECT& sofar, const XExposeEvent& event) {
  const RECT rect{event.x, event.y, event.x + event.width, event.y + event.height};
  if (sofar.right <= sofar.left) return rect;
  return RECT{std::min(sofar.left, rect.left), std::min(sofar.top, rect.top),
              std::max(sofar.right, rect.right), std::max(sofar.bottom, rect.bottom)};
}

RECT TrayIconSquare(int width, int height) {
  const int side = std::min({width, height, kMaxTrayIconSide});
  return RECT{(width - side) / 2, (height - side) / 2, (width - side) / 2 + side, (height - side) / 2 + side};
}

std::vector<RECT> MonitorsFromRandr(const XRRMonitorInfo* monitors, int count) {
  std::vector<RECT> rects;
  for (int i = 0; monitors && i < count; ++i) {
    const XRRMonitorInfo& m = monitors[i];
    if (m.width <= 0 || m.height <= 0) continue;
    const RECT rect{m.x, m.y, m.x + m.width, m.y + m.height};
    if (m.primary)
      rects.insert(rects.begin(), rect);
    else
      rects.push_back(rect);
  }
  return rects;
}

}  // namespace platform::x11
