// A display for tests: a virtual screen, a virtual clock and scripted input, with every pixel readable.
#include "platform/linux/headless/HeadlessBackend.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/api/RectOps.h"

namespace platform {

namespace {
// An event that carries nothing, returned by steps that only pass time or change state, so that
// whoever waits wakes up and looks again.
InputEvent Woken() {
  InputEvent ev;
  ev.type = EventType::Woken;
  return ev;
}

bool InRect(const RECT& rc, POINT pt) {
  // Half-open on the right and bottom, like RECT.
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}
}  // namespace

CHeadlessBackend::CHeadlessBackend(int screenWidth, int screenHeight)
    : m_screen{0, 0, screenWidth, screenHeight} {}

void CHeadlessBackend::SetScreenSize(int width, int height) {
  m_screen = RECT{0, 0, width, height};
  // The screen becomes a single monitor again.
  m_monitors.clear();
}

void CHeadlessBackend::SetMonitors(const std::vector<RECT>& monitors) {
  m_monitors = monitors;
  if (monitors.empty()) return;
  // The screen becomes the monitors' bounding box: (0, 0, 1920, 1080) and (1920, 0, 3200, 1024)
  // give (0, 0, 3200, 1080). An empty list keeps the old screen.
  RECT bounds = monitors.front();
  for (const RECT& m : monitors) {
    bounds.left = std::min(bounds.left, m.left);
    bounds.top = std::min(bounds.top, m.top);
    bounds.right = std::max(bounds.right, m.right);
    bounds.bottom = std::max(bounds.bottom, m.bottom);
  }
  m_screen = bounds;
}

CHeadlessBackend& CHeadlessBackend::Add(std::function<std::optional<InputEvent>()> run) {
  // Each step is stamped with the script time when it is added, and runs when WaitEvent reaches
  // that time.
  m_script.push_back(Step{m_scriptTime, std::move(run)});
  return *this;
}

CHeadlessBackend& CHeadlessBackend::Wait(std::uint64_t ms) {
  // Counts from whichever is later, the script or the clock: with the clock at 500 and the script
  // at 200, Wait(100) lands at 600.
  m_scriptTime = std::max(m_scriptTime, m_now) + ms;
  return Add([]() -> std::optional<InputEvent> { return Woken(); });
}

InputEvent CHeadlessBackend::MouseEvent(EventType type, POINT screen, int button) {
  // Runs when the step executes, so pointer, grab and stacking reflect that moment. Button flags
  // change before the event is built, so a MouseDown carries its own button and a MouseUp no
  // longer does.
  m_pointer = screen;
  if (type == EventType::MouseDown) m_buttons |= ButtonKeyFlag(button);
  if (type == EventType::MouseUp) m_buttons &= ~ButtonKeyFlag(button);
  InputEvent ev;
  ev.type = type;
  ev.root = screen;
  ev.button = button;
  ev.keys = m_buttons | m_modifiers;
  // A grab (a tracked menu) takes every pointer event; otherwise the surface under the pointer does.
  if (m_grab) {
    ev.surface = m_grab;
  } else if (const Surface* s = TopmostAt(screen)) {
    ev.surface = s->id;
  }
  // Local coordinates are relative to the receiving surface, and stay at their default when no
  // surface receives the event.
  if (const Surface* s = Find(ev.surface)) ev.local = {screen.x - s->rect.left, screen.y - s->rect.top};
  return ev;
}

CHeadlessBackend& CHeadlessBackend::MouseMove(POINT screen) {
  return Add(
      [this, screen]() -> std::optional<InputEvent> { return MouseEvent(EventType::MouseMove, screen, 0); });
}

CHeadlessBackend& CHeadlessBackend::MouseDown(POINT screen, int button) {
  return Add([this, screen, button]() -> std::optional<InputEvent> {
    return MouseEvent(EventType::MouseDown, screen, button);
  });
}

CHeadlessBackend& CHeadlessBackend::MouseUp(POINT screen, int button) {
  return Add([this, screen, button]() -> std::optional<InputEvent> {
    return MouseEvent(EventType::MouseUp, screen, button);
  });
}

CHeadlessBackend& CHeadlessBackend::Click(POINT screen, int button) {
  // Two steps at the same script time.
  return MouseDown(screen, button).MouseUp(screen, button);
}

CHeadlessBackend& CHeadlessBackend::Modifiers(UINT mk) {
  return Add([this, mk]() -> std::optional<InputEvent> {
    // Only Shift and Control are kept.
    m_modifiers = mk & (MK_SHIFT | MK_CONTROL);
    return Woken();
  });
}

CHeadlessBackend& CHeadlessBackend::Key(UINT vk) {
  return Add([this, vk]() -> std::optional<InputEvent> {
    InputEvent ev;
    ev.type = EventType::KeyDown;
    ev.vk = vk;
    ev.root = m_pointer;
    // Keys go to the grab, else to the most recently activated surface, else to surface 0.
    ev.surface = m_grab ? m_grab : (m_stack.empty() ? 0 : m_stack.back());
    return ev;
  });
}

CHeadlessBackend& CHeadlessBackend::Close(SurfaceId id) {
  return Add([id]() -> std::optional<InputEvent> {
    InputEvent ev;
    ev.type = EventType::Close;
    ev.surface = id;
    return ev;
  });
}

CHeadlessBackend& CHeadlessBackend::DestroyElsewhere(SurfaceKind kind) {
  return Add([this, kind]() -> std::optional<InputEvent> {
    SurfaceId id = 0;
    // Stacking order runs bottom to top, so the topmost visible surface of the kind wins. It is
    // destroyed before the event reports it; with none, the step only wakes.
    for (const Surface* s : VisibleSurfaces()) {
      if (s->desc.kind == kind) id = s->id;
    }
    if (!id) return Woken();
    DestroySurface(id);
    InputEvent ev;
    ev.type = EventType::Destroyed;
    ev.surface = id;
    return ev;
  });
}

CHeadlessBackend& CHeadlessBackend::TrayMouse(UINT message, TrayId id) {
  return Add([this, message, id]() -> std::optional<InputEvent> {
    if (m_trays.empty()) return Woken();
    InputEvent ev;
    ev.type = EventType::TrayMouse;
    // An id of 0 means the first tray icon. With no icons, the step only wakes.
    ev.tray = id ? id : m_trays.front().id;
    ev.trayMessage = message;
    ev.root = m_pointer;
    return ev;
  });
}

CHeadlessBackend& CHeadlessBackend::TrayCommand(UINT command, TrayId id) {
  return Add([this, command, id]() -> std::optional<InputEvent> {
    if (m_trays.empty()) return Woken();
    InputEvent ev;
    ev.type = EventType::TrayCommand;
    ev.tray = id ? id : m_trays.front().id;
    ev.command = command;
    return ev;
  });
}

void CHeadlessBackend::MoveByManager(SurfaceId id, POINT topLeft) {
  Surface* s = Get(id);
  if (!s) return;
  // The surface keeps its size and pixels, and the move is queued for TakeSurfaceMoves.
  OffsetRect(&s->rect, topLeft.x - s->rect.left, topLeft.y - s->rect.top);
  NoteManagerMove(*s);
}

void CHeadlessBackend::ResizeByManager(SurfaceId id, SIZE size) {
  Surface* s = Get(id);
  if (!s) return;
  // The top-left corner stays put; the pixels are lost.
  s->rect.right = s->rect.left + size.cx;
  s->rect.bottom = s->rect.top + size.cy;
  ClearPixels(*s);
  NoteManagerMove(*s);
}

void CHeadlessBackend::NoteManagerMove(const Surface& s) {
  // Only the latest report per surface is kept.
  std::erase_if(m_managerMoves, [&](const SurfaceMove& m) { return m.surface == s.id; });
  m_managerMoves.push_back(SurfaceMove{s.id, s.rect});
}

CHeadlessBackend& CHeadlessBackend::Call(std::function<void()> fn) {
  return Add([fn = std::move(fn)]() -> std::optional<InputEvent> {
    fn();
    return Woken();
  });
}

std::optional<InputEvent> CHeadlessBackend::WaitEvent(std::optional<std::uint64_t> deadlineMs) {
  // Polling means the deadline has already passed, so no virtual time may elapse.
  bool polling = deadlineMs && *deadlineMs <= m_now;
  if (m_script.empty()) {
    // Nothing more will ever happen, so a program that waits for input is done.
    if (polling) return std::nullopt;
    // When a blocking wait finds the script exhausted, it ends the run with Quit.
    InputEvent quit;
    quit.type = EventType::Quit;
    quit.reason = "the test script has ended";
    return quit;
  }
  std::uint64_t due = m_script.front().time;
  if (deadlineMs && *deadlineMs < due) {
    // A deadline before the next step is a virtual sleep: with the clock at 100, a deadline of 150
    // and a step at 300, the clock moves to 150 and nothing arrives.
    if (!polling) m_now = std::max(m_now, *deadlineMs);
    return std::nullopt;
  }
  if (polling && due > m_now) return std::nullopt;
  // Otherwise the clock jumps to the step's time and the step runs.
  m_now = std::max(m_now, due);
  Step step = std::move(m_script.front());
  m_script.pop_front();
  return step.run();
}

RECT CHeadlessBackend::ScreenRect() {
  // The first monitor serves as the primary screen.
  return m_monitors.empty() ? m_screen : m_monitors.front();
}

std::vector<RECT> CHeadlessBackend::MonitorRects() {
  return m_monitors.empty() ? std::vector<RECT>{m_screen} : m_monitors;
}

std::vector<SurfaceMove> CHeadlessBackend::TakeSurfaceMoves() {
  // Hands over the queued reports and empties the queue.
  return std::exchange(m_managerMoves, {});
}

CHeadlessBackend::Surface* CHeadlessBackend::Get(SurfaceId id) {
  auto it = m_surfaces.find(id);
  return it == m_surfaces.end() ? nullptr : &it->second;
}

const CHeadlessBackend::Surface* CHeadlessBackend::Find(SurfaceId id) const {
  auto it = m_surfaces.find(id);
  return it == m_surfaces.end() ? nullptr : &it->second;
}

// A surface of a new size has lost its pixels, as an X window's contents are forgotten when it is resized.
void CHeadlessBackend::ClearPixels(Surface& s) {
  // Zeroes width × height pixels, with negative extents counted as 0.
  s.pixels.assign(static_cast<std::size_t>(std::max(0, static_cast<int>(s.rect.right - s.rect.left))) *
                      static_cast<std::size_t>(std::max(0, static_cast<int>(s.rect.bottom - s.rect.top))),
                  0);
}

SurfaceId CHeadlessBackend::CreateSurface(const SurfaceDesc& desc) {
  Surface s;
  s.id = m_nextId++;
  s.desc = desc;
  s.rect = desc.rect;
  ClearPixels(s);
  m_surfaces.emplace(s.id, s);
  // A new surface goes on top of the stacking order.
  m_stack.push_back(s.id);
  return s.id;
}

void CHeadlessBackend::DestroySurface(SurfaceId id) {
  m_surfaces.erase(id);
  std::erase(m_stack, id);
  // Destroying the grabbing surface releases the grab.
  if (m_grab == id) m_grab = 0;
}

void CHeadlessBackend::ShowSurface(SurfaceId id, bool show) {
  if (Surface* s = Get(id)) {
    s->visible = show;
    // Showing also raises the surface.
    if (show) Activate(id);
  }
}

void CHeadlessBackend::MoveSurface(SurfaceId id, const RECT& rect) {
  Surface* s = Get(id);
  if (!s) return;
  const RECT old = s->rect;
  // An optional manager function decides where the surface really goes. The move log records the
  // request, not the result.
  s->rect = m_manager ? m_manager(*s, rect) : rect;
  const bool resized = (s->rect.right - s->rect.left) != (old.right - old.left) ||
                       (s->rect.bottom - s->rect.top) != (old.bottom - old.top);
  // Like a configure notification on X, every request is answered with where the surface really went.
  NoteManagerMove(*s);
  if (resized) ClearPixels(*s);
  m_moves.push_back(MoveRecord{m_now, id, rect});
}

void CHeadlessBackend::SetSurfaceShape(SurfaceId id, const std::vector<RECT>& rects) {
  if (Surface* s = Get(id)) s->shape = rects;
}

void CHeadlessBackend::SetSurfaceTitle(SurfaceId id, const std::string& utf8) {
  if (Surface* s = Get(id)) s->desc.title = utf8;
}

void CHeadlessBackend::SetSurfaceIcons(SurfaceId id, const std::vector<PixelImage>& icons) {
  if (Surface* s = Get(id)) s->icons = icons;
}

void CHeadlessBackend::Present(SurfaceId id, const PixelView& view, const RECT& damage) {
  Surface* s = Get(id);
  if (!s || !view.data) return;
  int width = s->rect.right - s->rect.left;
  int height = s->rect.bottom - s->rect.top;
  // The damage is clipped to the surface, to the view and to 0, and copied at one view pixel per
  // surface pixel.
  int right = std::min({static_cast<int>(damage.right), width, view.width});
  int bottom = std::min({static_cast<int>(damage.bottom), height, view.height});
  for (int y = std::max(0, static_cast<int>(damage.top)); y < bottom; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(view.data + static_cast<std::ptrdiff_t>(y) * view.stride);
    for (int x = std::max(0, static_cast<int>(damage.left)); x < right; ++x) {
      // Keeps the low 24 bits of each 32-bit pixel, dropping the top byte.
      s->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          row[x] & 0x00FFFFFF;
    }
  }
  ++m_presents;
  m_lastPresented = damage;
}

void CHeadlessBackend::SetCursor(SurfaceId id, const PixelImage* cursor) {
  if (Surface* s = Get(id)) s->cursor = cursor;
}

void CHeadlessBackend::Activate(SurfaceId id) {
  if (!Get(id)) return;
  std::erase(m_stack, id);
  m_stack.push_back(id);
}

void CHeadlessBackend::GrabInput(SurfaceId id, bool grab) {
  if (Surface* s = Get(id)) s->grabbed = grab;
  // A new grab replaces the old one; a release clears the grab only if it is the current one.
  if (grab) {
    m_grab = id;
  } else if (m_grab == id) {
    m_grab = 0;
  }
}

TrayId CHeadlessBackend::AddTrayIcon(const std::vector<PixelImage>& icons) {
  TrayId id = m_nextTray++;
  TrayIcon tray;
  tray.id = id;
  tray.icons = icons;
  m_trays.push_back(std::move(tray));
  return id;
}

void CHeadlessBackend::RemoveTrayIcon(TrayId id) {
  std::erase_if(m_trays, [id](const TrayIcon& t) { return t.id == id; });
}

void CHeadlessBackend::SetTrayMenu(TrayId id, const TrayMenu& menu) {
  for (TrayIcon& tray : m_trays) {
    if (tray.id != id) continue;
    tray.menu = menu;
    // Every update is counted, even one that repeats the same menu.
    ++tray.menuUpdates;
  }
}

bool CHeadlessBackend::Contains(const Surface& s, POINT screen) const {
  // Hidden surfaces never contain points. Shape rectangles are in surface-local coordinates, and
  // an empty shape means the whole rectangle.
  if (!s.visible || !InRect(s.rect, screen)) return false;
  if (s.shape.empty()) return true;
  POINT local{screen.x - s.rect.left, screen.y - s.rect.top};
  return std::any_of(s.shape.begin(), s.shape.end(), [&](const RECT& r) { return InRect(r, local); });
}

const CHeadlessBackend::Surface* CHeadlessBackend::TopmostAt(POINT screen) const {
  // Walks the stacking order from the top down.
  for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
    const Surface* s = Find(*it);
    if (s && Contains(*s, screen)) return s;
  }
  return nullptr;
}

std::vector<const CHeadlessBackend::Surface*> CHeadlessBackend::VisibleSurfaces() const {
  std::vector<const Surface*> out;
  for (SurfaceId id : m_stack) {
    const Surface* s = Find(id);
    if (s && s->visible) out.push_back(s);
  }
  return out;
}

std::optional<std::uint32_t> CHeadlessBackend::PixelAt(POINT screen) const {
  const Surface* s = TopmostAt(screen);
  if (!s) return std::nullopt;
  int width = s->rect.right - s->rect.left;
  std::size_t index = static_cast<std::size_t>(screen.y - s->rect.top) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(screen.x - s->rect.left);
  // Reports nothing when the index falls outside the stored pixels, such as after a resize by a
  // manager function that did not clear them.
  return index < s->pixels.size() ? std::optional<std::uint32_t>(s->pixels[index]) : std::nullopt;
}

}  // namespace platform
