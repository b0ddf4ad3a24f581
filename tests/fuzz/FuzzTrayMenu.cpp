// Plays a desktop's StatusNotifier and dbusmenu requests, decoded into the typed values the bus handlers
// read, against the program's own tray menu as it changes: layouts of any item and depth, property lists,
// events with timestamps, clicks at points, and a watcher's list of items. A click may only ever run a
// command the menu offers, and a point is always on the screen.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "../program/ProgramHarness.h"
#include "platform/linux/x11/DBusMenuModel.h"
#include "platform/linux/x11/StatusNotifierItem.h"

namespace {

using platform::TrayMenu;
using platform::x11::CDBusMenuModel;

// Limits for one input: how many requests are played, how many entries a decoded list holds, and
// how many characters a free-form string has.
constexpr int kMaxRequests = 64;
constexpr std::size_t kMaxListed = 40;
constexpr std::size_t kMaxText = 64;

// The menu as the program gives it to the backend: at start, and after commands that change its ticks.
std::vector<TrayMenu> ProgramMenus() {
  std::vector<TrayMenu> menus;
  program_test::ProgramRun run;
  // Copies the menu of the backend's first tray icon each time the run calls it, so menus holds
  // the snapshots in the order they were taken.
  auto take = [&] { menus.push_back(run.backend.TrayIcons().front().menu); };
  run.backend.Wait(program_test::kRestTimeMs).Call(take);
  // These commands change ticks in the menu, so the later snapshots differ from the first.
  run.Command(ID_BOARD_36).Command(ID_COLOR_BLUE).Command(ID_PATTERN_11);
  run.backend.Wait(100).Call(take);
  run.Command(ID_SCREEN_LARGE);
  run.backend.Wait(100).Call(take);
  run.Run();
  return menus;
}

const std::vector<TrayMenu>& Menus() {
  // Built on first use and shared by every input, so the program runs only once per process.
  static const std::vector<TrayMenu> menus = ProgramMenus();
  return menus;
}

// Collects every nonzero command id at any depth, so Event can check a result against what the
// shown menu offers.
void AddCommands(const TrayMenu& menu, std::set<UINT>& commands) {
  for (const auto& item : menu) {
    if (item.command) commands.insert(item.command);
    AddCommands(item.children, commands);
  }
}

std::int32_t Id(FuzzedDataProvider& in) {
  // Half the time a small id from -2 to 48, otherwise any 32-bit value.
  return in.ConsumeBool() ? in.ConsumeIntegralInRange(-2, 48) : in.ConsumeIntegral<std::int32_t>();
}

std::string Name(FuzzedDataProvider& in) {
  // Either arbitrary text or a name the handlers may look for: property names, event names, a
  // unique bus name and an object path.
  if (in.ConsumeBool()) return in.ConsumeRandomLengthString(kMaxText);
  return in.PickValueInArray<std::string>({"label", "enabled", "type", "children-display", "toggle-type",
                                           "toggle-state", "visible", "icon-name", "clicked", "hovered",
                                           "opened", "closed", ":1.42", "/StatusNotifierItem"});
}

std::vector<std::string> Names(FuzzedDataProvider& in) {
  // From zero to kMaxListed entries, so an empty list is also sent.
  std::vector<std::string> names(in.ConsumeIntegralInRange<std::size_t>(0, kMaxListed));
  for (auto& name : names) name = Name(in);
  return names;
}

std::vector<std::int32_t> Ids(FuzzedDataProvider& in) {
  std::vector<std::int32_t> ids(in.ConsumeIntegralInRange<std::size_t>(0, kMaxListed));
  for (auto& id : ids) id = Id(in);
  return ids;
}

class CHost {
 public:
  // Starts on the first snapshot, so every request meets a model that already holds a menu.
  explicit CHost(FuzzedDataProvider& in) : m_in(in) { Show(0); }

  void Request() {
    switch (m_in.ConsumeIntegralInRange(0, 7)) {
      // Swaps in another snapshot, as the program does when it hands over a changed menu.
      case 0: return Show(m_in.ConsumeIntegral<std::size_t>());
      case 1: {
        const std::int32_t id = Id(m_in);
        const std::int32_t depth = m_in.ConsumeIntegral<std::int32_t>();
        // The root id and the depth may be anything, including negative values.
        m_model.Layout(id, depth, Names(m_in));
        return;
      }
      case 2: {
        const auto names = Names(m_in);
        // Asks for the same property filter on each id in the list.
        for (std::int32_t id : Ids(m_in)) m_model.Properties(id, names);
        return;
      }
      case 3: {
        const std::int32_t id = Id(m_in);
        m_model.Properties(id, {Name(m_in)});
        return;
      }
      case 4: return Event();
      case 5:
        for (std::int32_t id : Ids(m_in)) m_model.Contains(id);
        return;
      case 6: return Click();
      default: {
        const std::string entry = Name(m_in);
        // Decodes one watcher entry against a fixed item name.
        platform::x11::ListEntryNamesItem(entry, "org.kde.StatusNotifierItem-7-1", Name(m_in));
        return;
      }
    }
  }

 private:
  void Show(std::size_t which) {
    // The modulo keeps any index in range; LLVMFuzzerInitialize has already made sure Menus is not
    // empty.
    const TrayMenu& menu = Menus()[which % Menus().size()];
    m_model.Set(menu);
    // The allowed commands are rebuilt with each menu, so an event is checked against the menu
    // shown now and not an earlier one.
    m_commands.clear();
    AddCommands(menu, m_commands);
  }

  void Event() {
    const std::int32_t id = Id(m_in);
    const std::string name = Name(m_in);
    m_in.ConsumeIntegral<std::uint32_t>();  // the host's timestamp, which the menu passes on untouched
    const auto command = m_model.CommandOfEvent(id, name);
    // No result, or command 0, runs nothing; any other command must be one the current menu holds.
    if (command && *command && !m_commands.count(*command)) std::abort();
  }

  void Click() {
    const std::int32_t x = m_in.ConsumeIntegral<std::int32_t>();
    const std::int32_t y = m_in.ConsumeIntegral<std::int32_t>();
    const LONG left = m_in.ConsumeIntegral<std::int16_t>();
    const LONG top = m_in.ConsumeIntegral<std::int16_t>();
    // A 16-bit origin plus a 16-bit extent; an extent of 0 gives an empty screen.
    const RECT screen{left, top, left + m_in.ConsumeIntegral<std::uint16_t>(),
                      top + m_in.ConsumeIntegral<std::uint16_t>()};
    const POINT p = platform::x11::RequestPointOnScreen(x, y, screen);
    // An empty screen has no point a click could land on, so only the call itself is tried.
    const bool known = screen.right > screen.left && screen.bottom > screen.top;
    // Right and bottom are exclusive: a point on either edge is off the screen.
    if (known && (p.x < screen.left || p.x >= screen.right || p.y < screen.top || p.y >= screen.bottom))
      std::abort();
  }

  FuzzedDataProvider& m_in;
  CDBusMenuModel m_model;
  std::set<UINT> m_commands;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Stops before any input if the program gave no menu, since Show's modulo needs at least one.
  if (Menus().empty()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  CHost host(in);
  // Stops after kMaxRequests requests, or sooner once the bytes run out.
  for (int i = 0; i < kMaxRequests && in.remaining_bytes() > 0; ++i) host.Request();
  return 0;
}
