// Hands the X11 backend's readers what another client or the server can put before them: properties of any
// type, format and length, client messages, and runs of configure, reparent, expose and RandR reports and
// of a tray host's sizes for the icon window, each field in the width the protocol gives it.
#include <X11/Xatom.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/linux/x11/X11Readers.h"

namespace {

using namespace platform::x11;

constexpr Window kRoot = 0x2bc;
constexpr Window kFrame = 0x600012;
constexpr Atom kManager = 330;  // stand-ins for the interned atoms
constexpr Atom kProtocols = 331;
constexpr Atom kTraySelection = 332;
constexpr unsigned long kMaxItems = 64;
constexpr int kMaxReports = 64;

Window AnyWindow(FuzzedDataProvider& in) {
  const Window other = in.ConsumeIntegral<std::uint32_t>();
  return in.PickValueInArray({kRoot, kFrame, other});
}

// Laid out as Xlib hands it over: the items (format-32 ones as longs) and one byte more for a terminating 0.
void ReadProperty(FuzzedDataProvider& in) {
  const Atom type = in.PickValueInArray<Atom>({XA_WINDOW, XA_VISUALID, XA_CARDINAL, XA_ATOM, kManager});
  const int format = in.PickValueInArray({8, 16, 32});
  const unsigned long count = in.ConsumeIntegralInRange<unsigned long>(0, kMaxItems);
  const std::size_t size = count * (format == 8 ? 1 : format == 16 ? sizeof(short) : sizeof(long));
  auto data = std::make_unique<unsigned char[]>(size + 1);
  const std::vector<unsigned char> bytes = in.ConsumeBytes<unsigned char>(size);
  std::copy(bytes.begin(), bytes.end(), data.get());
  const X11PropertyValue value{type, format, count, data.get()};
  SingleItem(value, XA_WINDOW);
  SingleItem(value, XA_VISUALID);
}

void ReadClientMessage(FuzzedDataProvider& in) {
  XClientMessageEvent message{};
  message.type = ClientMessage;
  message.window = AnyWindow(in);
  message.message_type =
      in.PickValueInArray<Atom>({kManager, kProtocols, in.ConsumeIntegral<std::uint32_t>()});
  message.format = in.PickValueInArray({8, 16, 32});
  for (long& item : message.data.l) item = in.ConsumeIntegral<std::uint32_t>();
  AnnouncesManager(message, kRoot, kManager, kTraySelection);
  ProtocolOf(message, kProtocols);
}

// A run of the reports about one window; its size never grows past what the screen allows, whatever comes.
void ReadPlacements(FuzzedDataProvider& in) {
  X11Placement placement;
  placement.root = kRoot;
  placement.parent = in.ConsumeBool() ? kRoot : kFrame;
  placement.screenWidth = in.ConsumeIntegralInRange(1, 0xffff);
  placement.screenHeight = in.ConsumeIntegralInRange(1, 0xffff);
  const int x = in.ConsumeIntegral<std::int16_t>();
  const int y = in.ConsumeIntegral<std::int16_t>();
  placement.rect = {x, y, x + in.ConsumeIntegralInRange(1, 4096), y + in.ConsumeIntegralInRange(1, 4096)};
  const int maxWidth = std::max({placement.screenWidth, kMaxSurfaceSide, int(placement.rect.right - x)});
  const int maxHeight = std::max({placement.screenHeight, kMaxSurfaceSide, int(placement.rect.bottom - y)});
  for (int i = 0; i < kMaxReports && in.remaining_bytes() > 0; ++i) {
    XEvent event{};
    event.type = in.PickValueInArray({ConfigureNotify, ReparentNotify, MapNotify});
    event.xany.serial = in.ConsumeIntegralInRange<unsigned long>(0, 16);
    placement.moveSerial = in.ConsumeIntegralInRange<unsigned long>(0, 16);
    if (event.type == ConfigureNotify) {
      XConfigureEvent& configure = event.xconfigure;
      configure.send_event = in.ConsumeBool();
      configure.x = in.ConsumeIntegral<std::int16_t>();
      configure.y = in.ConsumeIntegral<std::int16_t>();
      configure.width = in.ConsumeIntegral<std::uint16_t>();
      configure.height = in.ConsumeIntegral<std::uint16_t>();
    } else if (event.type == ReparentNotify) {
      event.xreparent.parent = AnyWindow(in);
      event.xreparent.x = in.ConsumeIntegral<std::int16_t>();
      event.xreparent.y = in.ConsumeIntegral<std::int16_t>();
    }
    ReadPlacement(event, placement);
    const RECT& r = placement.rect;
    if (r.right <= r.left || r.bottom <= r.top || r.right - r.left > maxWidth || r.bottom - r.top > maxHeight)
      std::abort();
  }
}

void ReadExposures(FuzzedDataProvider& in) {
  RECT exposed{};
  for (int i = 0; i < kMaxReports && in.remaining_bytes() > 0; ++i) {
    XExposeEvent event{};
    event.type = Expose;
    event.x = in.ConsumeIntegral<std::uint16_t>();
    event.y = in.ConsumeIntegral<std::uint16_t>();
    event.width = in.ConsumeIntegral<std::uint16_t>();
    event.height = in.ConsumeIntegral<std::uint16_t>();
    event.count = in.ConsumeIntegralInRange(0, 3);
    exposed = AddExposed(exposed, event);
    if (event.count == 0) exposed = {};
  }
}

// The sizes a tray host gives the icon window, as its configure reports say them.
void ReadTrayIconSizes(FuzzedDataProvider& in) {
  for (int i = 0; i < kMaxReports && in.remaining_bytes() > 0; ++i) {
    const int width = in.ConsumeIntegralInRange(1, 0xffff);
    const int height = in.ConsumeIntegralInRange(1, 0xffff);
    const RECT square = TrayIconSquare(width, height);
    const int side = square.right - square.left;
    if (side < 1 || side > kMaxTrayIconSide || square.bottom - square.top != side || square.left < 0 ||
        square.top < 0 || square.right > width || square.bottom > height)
      std::abort();
  }
}

void ReadMonitors(FuzzedDataProvider& in) {
  std::vector<XRRMonitorInfo> monitors(in.ConsumeIntegralInRange<std::size_t>(0, 16));
  for (XRRMonitorInfo& m : monitors) {
    m.primary = in.ConsumeBool();
    m.x = in.ConsumeIntegral<std::int16_t>();
    m.y = in.ConsumeIntegral<std::int16_t>();
    m.width = in.ConsumeIntegral<std::uint16_t>();
    m.height = in.ConsumeIntegral<std::uint16_t>();
  }
  MonitorsFromRandr(monitors.data(), static_cast<int>(monitors.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0: ReadProperty(in); break;
    case 1: ReadClientMessage(in); break;
    case 2: ReadPlacements(in); break;
    case 3: ReadExposures(in); break;
    case 4: ReadMonitors(in); break;
    default: ReadTrayIconSizes(in); break;
  }
  return 0;
}
