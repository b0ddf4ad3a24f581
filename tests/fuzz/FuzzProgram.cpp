// The whole program on the headless screen under a sequence of input decoded from the fuzzer's bytes:
// presses, moves and releases anywhere, right clicks, keys, tray clicks, menu commands, time passing, close
// requests, the About box, the window manager moving and sizing the window, monitors changing, windows
// destroyed from outside. The soak's runner plays them and checks its invariants at every rest: the board
// is a permutation with one hole, the counters never go back within a game, the screen shows the window
// where the program thinks it is, and nothing is left behind. (Exposures never reach the program: the
// backend answers them from its own copy, and the X readers' target tries them.)
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../soak/SoakEvents.h"
#include "../soak/SoakRunner.h"

namespace {

using soak::Event;
using soak::Kind;
using soak::Target;

// A few hundred events are enough to reach any state the program has; more would only make one input slow.
constexpr std::size_t kMaxEvents = 200;
// Time passes in steps of at most this much: enough for any animation and the clock to run over.
constexpr int kMaxWaitMs = 5000;
// A command repaints the whole window, some 25 ms in this build for the largest one; past this many an
// input would be slow for its length alone, and the commands that follow are left out.
constexpr int kMaxCommands = 8;

// Points fall mostly inside their target, and sometimes just outside it.
int Thousandths(FuzzedDataProvider& in) {
  return in.ConsumeIntegralInRange(-100, 1100);
}

Event Decode(FuzzedDataProvider& in) {
  Event e;
  e.kind = static_cast<Kind>(in.ConsumeIntegralInRange<int>(0, static_cast<int>(Kind::Monitors)));
  switch (e.kind) {
    case Kind::Press:
    case Kind::Release:
    case Kind::Move:
      e.target = static_cast<Target>(in.ConsumeIntegralInRange<int>(0, static_cast<int>(Target::Screen)));
      e.button = in.ConsumeIntegralInRange(1, 3);
      e.a = e.target == Target::Cell || e.target == Target::Button ? in.ConsumeIntegralInRange(0, 99)
                                                                   : Thousandths(in);
      e.b = Thousandths(in);
      break;
    case Kind::Key: e.a = static_cast<int>(soak::KeyAt(in.ConsumeIntegral<std::uint8_t>())); break;
    case Kind::Tray: e.a = static_cast<int>(soak::TrayMessageAt(in.ConsumeIntegral<std::uint8_t>())); break;
    case Kind::Command: e.a = static_cast<int>(soak::CommandAt(in.ConsumeIntegral<std::uint8_t>())); break;
    case Kind::Wait: e.a = in.ConsumeIntegralInRange(0, kMaxWaitMs); break;
    case Kind::ManagerMove:
    case Kind::ManagerResize:
      e.target = Target::Screen;
      e.a = Thousandths(in);
      e.b = Thousandths(in);
      break;
    case Kind::Monitors: e.a = in.ConsumeIntegral<std::uint8_t>(); break;
    default: break;
  }
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  std::vector<Event> events;
  int commands = 0;
  while (events.size() < kMaxEvents && in.remaining_bytes() > 0) {
    const Event event = Decode(in);
    if (event.kind == Kind::Command && ++commands > kMaxCommands) continue;
    events.push_back(event);
  }
  const soak::RunResult result = soak::RunProgram(events);
  if (result.failure) {
    const auto& failure = *result.failure;
    std::fprintf(stderr, "after event %zu (%s): %s\n", failure.event,
                 failure.event < events.size() ? soak::Describe(events[failure.event]).c_str() : "the end",
                 failure.what.c_str());
    std::abort();
  }
  return 0;
}
