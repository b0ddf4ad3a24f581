// The window tree and its geometry: creation, destruction, styles, rectangles, shapes and activation.
#include "platform/linux/WindowSystem.h"

#include <cairo.h>

#include <algorithm>
#include <utility>

#include "platform/api/RectOps.h"
#include "platform/api/Resources.h"
#include "platform/api/Wnd.h"
#include "platform/linux/CairoHandles.h"
#include "platform/linux/WindowNode.h"

namespace platform {

namespace {
// The system that free functions reach on this thread; each constructor installs itself here and
// its destructor puts back the one it replaced, so nested systems unwind in order.
thread_local CWindowSystem* t_current = nullptr;

// The desktop window answers for the screen; it has no node of its own.
class CDesktopWnd : public CWnd {};
// Node handles start at m_nextHandle's first value of 0x100 and only count up, so this id never
// collides with a real window.
constexpr std::uintptr_t kDesktopHandle = 0x10;

// Equal only when both lists have the same length and the same rectangles in the same order, so a
// reordered but identical region still counts as a change.
bool SameRects(const std::vector<RECT>& a, const std::vector<RECT>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const RECT& x, const RECT& y) {
    return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
  });
}
}  // namespace

// The node owns its update region and its buffer, so both go with it.
WindowNode::~WindowNode() {
  if (update) cairo_region_destroy(update);
  if (buffer) cairo_surface_destroy(buffer);
}

// A scale below 1 is taken as 1. The resources and the system that were current before are
// remembered here so that the destructor can restore them.
CWindowSystem::CWindowSystem(IBackend& backend, const ResourceSet* resources, int deviceScale)
    : m_backend(backend),
      m_resources(resources),
      m_deviceScale(std::max(deviceScale, 1)),
      m_previousResources(CurrentResources()),
      m_previous(t_current),
      m_desktop(std::make_unique<CDesktopWnd>()) {
  t_current = this;
  if (m_resources) SetCurrentResources(m_resources);
  m_desktop->m_hWnd = HandleFromId(kDesktopHandle);
}

CWindowSystem::~CWindowSystem() {
  // Windows the program left behind go in reverse order of creation, children with their parents.
  while (!m_topLevels.empty()) DestroyWindowNode(m_topLevels.back());
  // Tray icons whose owner window was destroyed are already gone; the rest are removed from the
  // backend here.
  for (const TrayIcon& icon : m_trayIcons) m_backend.RemoveTrayIcon(icon.id);
  m_desktop->m_hWnd = nullptr;
  // Only a system that installed its own resources puts the earlier ones back.
  if (m_resources) SetCurrentResources(m_previousResources);
  t_current = m_previous;
}

CWindowSystem* CWindowSystem::Current() {
  return t_current;
}

// A null or unknown handle yields nullptr, which every caller treats as "no such window".
WindowNode* CWindowSystem::Node(HWND hwnd) const {
  auto it = m_nodes.find(IdFromHandle(hwnd));
  return it == m_nodes.end() ? nullptr : it->second.get();
}

WindowNode* CWindowSystem::TopNode(HWND hwnd) const {
  return Node(GetTopLevel(hwnd));
}

const RECT& CWindowSystem::RectOf(WindowNode& node) const {
  // The function is taken out of the node before it runs, so a computation that asks for the
  // rectangle again gets the stored one instead of recursing; it runs at most once.
  if (node.pendingRect) node.rect = std::exchange(node.pendingRect, nullptr)();
  return node.rect;
}

void CWindowSystem::DeferRect(HWND hwnd, std::function<RECT()> compute) {
  // Unknown windows are ignored; a later MoveWindow discards the pending computation.
  if (WindowNode* node = Node(hwnd)) node->pendingRect = std::move(compute);
}

HWND CWindowSystem::CreateWindowNode(CWnd* wnd, DWORD style, const RECT& rect, HWND parent, HWND owner,
                                     SurfaceKind kind, const std::string& text) {
  // An unknown parent fails the creation. An owner is kept only for top-level windows, and only if
  // it exists.
  if (parent && !Node(parent)) return nullptr;
  auto node = std::make_unique<WindowNode>();
  // Handles are never reused, so a stale handle from a destroyed window can never name a newer
  // one.
  node->handle = HandleFromId(m_nextHandle++);
  node->wnd = wnd;
  node->style = style;
  node->rect = rect;
  node->parent = parent;
  node->owner = parent ? nullptr : (Node(owner) ? owner : nullptr);
  node->kind = kind;
  node->text = text;
  node->update = cairo_region_create();
  HWND handle = node->handle;
  m_nodes.emplace(IdFromHandle(handle), std::move(node));
  if (parent) {
    Node(parent)->children.push_back(handle);
  } else {
    m_topLevels.push_back(handle);
  }
  // `wnd` must not be null: it receives its handle here.
  wnd->m_hWnd = handle;
  return handle;
}

void CWindowSystem::DestroyWindowNode(HWND hwnd) {
  WindowNode* node = Node(hwnd);
  // The flag turns calls made while destruction is under way, such as from a WM_DESTROY handler,
  // into no-ops.
  if (!node || node->destroying) return;
  node->destroying = true;

  // Owned top-level windows go before their owner, as on the desktop.
  for (HWND top : std::vector<HWND>(m_topLevels)) {
    WindowNode* other = Node(top);
    if (other && other->owner == hwnd) DestroyWindowNode(top);
  }
  // A shown top-level window is hidden on the backend before any message goes out, so it leaves
  // the screen first.
  if (!node->parent && (node->style & WS_VISIBLE)) {
    node->style &= ~WS_VISIBLE;
    ShowTopLevel(*node, false);
  }
  // The window gets WM_DESTROY before its children are destroyed and WM_NCDESTROY after them, so
  // its handlers can still reach the children in the first.
  Send(hwnd, WM_DESTROY, 0, 0);
  for (HWND child : std::vector<HWND>(node->children)) DestroyWindowNode(child);
  Send(hwnd, WM_NCDESTROY, 0, 0);

  m_timers.erase(
      std::remove_if(m_timers.begin(), m_timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
      m_timers.end());
  for (auto it = m_trayIcons.begin(); it != m_trayIcons.end();) {
    if (it->owner == hwnd) {
      m_backend.RemoveTrayIcon(it->id);
      it = m_trayIcons.erase(it);
    } else {
      ++it;
    }
  }
  if (node->surface) m_backend.DestroySurface(node->surface);
  if (WindowNode* parent = Node(node->parent)) {
    std::erase(parent->children, hwnd);
  }
  std::erase(m_topLevels, hwnd);
  if (m_active == hwnd) m_active = nullptr;
  if (m_hoverTop == hwnd) m_hoverTop = nullptr;
  if (m_capture == hwnd) m_capture = nullptr;
  // The CWnd pointer is saved first because erasing the entry frees the node; by the time
  // WindowGone runs, IsWindow already reports false.
  CWnd* wnd = node->wnd;
  m_nodes.erase(IdFromHandle(hwnd));
  if (wnd) CWndDelivery::WindowGone(*wnd);
}

bool CWindowSystem::IsWindow(HWND hwnd) const {
  return Node(hwnd) != nullptr;
}

CWnd* CWindowSystem::FromHandle(HWND hwnd) const {
  // The desktop has no node, so it is recognised by its handle alone.
  if (IdFromHandle(hwnd) == kDesktopHandle) return m_desktop.get();
  WindowNode* node = Node(hwnd);
  return node ? node->wnd : nullptr;
}

HWND CWindowSystem::GetParent(HWND hwnd) const {
  WindowNode* node = Node(hwnd);
  return node ? node->parent : nullptr;
}

HWND CWindowSystem::GetOwner(HWND hwnd) const {
  WindowNode* node = Node(hwnd);
  return node ? node->owner : nullptr;
}

HWND CWindowSystem::GetTopLevel(HWND hwnd) const {
  WindowNode* node = Node(hwnd);
  while (node && node->parent) node = Node(node->parent);
  return node ? node->handle : nullptr;
}

HWND CWindowSystem::GetLastActivePopup(HWND hwnd) const {
  WindowNode* node = Node(hwnd);
  if (!node) return nullptr;
  WindowNode* popup = Node(node->lastActivePopup);
  // The recorded popup counts only while it still exists and is shown; otherwise the window stands
  // for itself.
  if (popup && (popup->style & WS_VISIBLE)) return popup->handle;
  return hwnd;
}

std::vector<HWND> CWindowSystem::Children(HWND hwnd) const {
  WindowNode* node = Node(hwnd);
  return node ? node->children : std::vector<HWND>{};
}

DWORD CWindowSystem::GetStyle(HWND hwnd) const {
  WindowNode* node = Node(hwnd);
  return node ? node->style : 0;
}

void CWindowSystem::SetStyle(HWND hwnd, DWORD style) {
  WindowNode* node = Node(hwnd);
  if (!node) return;
  bool wasVisible = (node->style & WS_VISIBLE) != 0;
  // The whole style word is replaced. Only a change to a top-level window's visibility reaches the
  // backend.
  node->style = style;
  bool visible = (style & WS_VISIBLE) != 0;
  // A child that is hidden or shown this way is not redrawn: the caller decides when to repaint.
  if (!node->parent && wasVisible != visible) ShowTopLevel(*node, visible);
}

bool CWindowSystem::IsVisible(HWND hwnd) const {
  // The window and every ancestor must carry WS_VISIBLE.
  for (WindowNode* node = Node(hwnd); node; node = Node(node->parent)) {
    if (!(node->style & WS_VISIBLE)) return false;
  }
  // The loop never runs for an unknown handle, so this final check turns that case into false.
  return Node(hwnd) != nullptr;
}

bool CWindowSystem::IsEnabled(HWND hwnd) const {
  WindowNode* node = Node(hwnd);
  return node && !(node->style & WS_DISABLED);
}

bool CWindowSystem::Enable(HWND hwnd, bool enable) {
  WindowNode* node = Node(hwnd);
  if (!node) return false;
  bool wasDisabled = (node->style & WS_DISABLED) != 0;
  if (enable) {
    node->style &= ~WS_DISABLED;
  } else {
    node->style |= WS_DISABLED;
  }
  // WM_ENABLE goes out only on a real change: was disabled and now enabled, or was enabled and now
  // disabled.
  if (wasDisabled == enable) Send(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled;
}

RECT CWindowSystem::GetWindowRect(HWND hwnd) const {
  if (IdFromHandle(hwnd) == kDesktopHandle) return m_backend.ScreenRect();
  WindowNode* node = Node(hwnd);
  if (!node) return RECT{};
  // A top-level rectangle is already in screen coordinates; this also runs any deferred
  // computation.
  if (!node->parent) return RectOf(*node);
  // A child's rectangle is stored relative to its parent's client origin, which is resolved
  // recursively up the tree. For example, a parent at (100, 50) and a child at (10, 20, 60, 40)
  // give (110, 70, 160, 90).
  POINT origin = ClientOrigin(node->parent);
  CRect rc(node->rect);
  rc.OffsetRect(origin.x, origin.y);
  return rc;
}

RECT CWindowSystem::GetClientRect(HWND hwnd) const {
  if (IdFromHandle(hwnd) == kDesktopHandle) {
    RECT screen = m_backend.ScreenRect();
    return RECT{0, 0, screen.right - screen.left, screen.bottom - screen.top};
  }
  WindowNode* node = Node(hwnd);
  if (!node) return RECT{};
  const RECT& rect = RectOf(*node);
  // There is no frame, so the client area has the window's size at origin (0, 0).
  return RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top};
}

POINT CWindowSystem::ClientOrigin(HWND hwnd) const {
  RECT rc = GetWindowRect(hwnd);
  return POINT{rc.left, rc.top};
}

void CWindowSystem::MoveWindow(HWND hwnd, const RECT& rect, bool repaint) {
  WindowNode* node = Node(hwnd);
  if (!node) return;
  // An explicit move overrides any deferred rectangle.
  node->pendingRect = nullptr;
  CRect old(node->rect);
  CRect now(rect);
  // Inverted extents collapse to zero: left 50 with right 30 becomes right 50.
  if (now.Width() < 0) now.right = now.left;
  if (now.Height() < 0) now.bottom = now.top;
  if (!node->parent) {
    MoveTopLevel(*node, now);
    return;
  }
  node->rect = now;
  if (repaint && IsVisible(hwnd)) {
    // Both the area left and the area taken are repainted in the parent.
    Invalidate(node->parent, &old, true);
    Invalidate(node->parent, &now, true);
  }
}

// A shown window takes the size it asks for at once, since the program paints at that size, but stands
// only where the display says: a window manager may refuse a move, alter it or answer it late, and until
// it answers the window is where it was. TakeSurfaceMoves brings the answer, which the headless display
// gives at once.
void CWindowSystem::MoveTopLevel(WindowNode& node, const RECT& rect) {
  if (!node.surface) {
    // A window not yet shown has no display to consult, so it goes exactly where asked.
    PlaceTopLevel(node, rect);
    return;
  }
  const CRect requested(rect);
  CRect sized(node.rect);
  // Takes the requested size at the old position. For example, old (10, 10, 110, 60) with
  // requested (200, 300, 400, 400) gives (10, 10, 210, 110), until the display reports the new
  // position.
  sized.right = sized.left + requested.Width();
  sized.bottom = sized.top + requested.Height();
  PlaceTopLevel(node, sized);
  m_backend.MoveSurface(node.surface, requested);
  // Asks for the answer at once; the headless display has already given it.
  TakeSurfaceMoves();
}

void CWindowSystem::PlaceTopLevel(WindowNode& node, const RECT& rect) {
  CRect old(node.rect);
  CRect now(rect);
  const bool resized = old.Width() != now.Width() || old.Height() != now.Height();
  node.rect = now;
  // The buffer no longer fits, so it is dropped along with any damage still waiting to be
  // presented from it.
  if (resized && node.buffer) {
    cairo_surface_destroy(node.buffer);
    node.buffer = nullptr;
    node.hasDamage = false;
  }
  // A moved window keeps its pixels; a resized one has lost them.
  if (resized && IsVisible(node.handle)) Invalidate(node.handle, nullptr, true);
}

void CWindowSystem::TakeSurfaceMoves() {
  for (const SurfaceMove& move : m_backend.TakeSurfaceMoves()) {
    WindowNode* node = Node(TopLevelForSurface(move.surface));
    // Reports for unknown surfaces, or of a rectangle the window already has, cause no repaint.
    if (!node || EqualRect(&node->rect, &move.rect)) continue;
    PlaceTopLevel(*node, move.rect);
  }
}

namespace {
long OverlapArea(const RECT& a, const RECT& b) {
  const long width = std::min(a.right, b.right) - std::max(a.left, b.left);
  const long height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  // Disjoint or merely touching rectangles give 0. For example, (0, 0, 10, 10) and (5, 5, 20, 20)
  // give 5 × 5 = 25.
  return width > 0 && height > 0 ? width * height : 0;
}

// How far a point lies outside a rectangle, in the sense of the longer of the two axes' gaps.
long DistanceTo(const RECT& rc, POINT pt) {
  // Right and bottom edges are exclusive, so the first pixel past them is at distance 1. For rc
  // (0, 0, 100, 100) and pt (105, 20): dx = 6, dy = 0, so the result is 6.
  const long dx = pt.x < rc.left ? rc.left - pt.x : (pt.x >= rc.right ? pt.x - rc.right + 1 : 0);
  const long dy = pt.y < rc.top ? rc.top - pt.y : (pt.y >= rc.bottom ? pt.y - rc.bottom + 1 : 0);
  return std::max(dx, dy);
}
}  // namespace

RECT CWindowSystem::MonitorFromPoint(POINT pt) {
  const std::vector<RECT> monitors = m_backend.MonitorRects();
  // With no monitors reported, the whole screen stands in.
  if (monitors.empty()) return m_backend.ScreenRect();
  const RECT* best = &monitors.front();
  for (const RECT& monitor : monitors) {
    // A point inside a monitor scores 0. The strict comparison keeps the earlier monitor on a tie.
    if (DistanceTo(monitor, pt) < DistanceTo(*best, pt)) best = &monitor;
  }
  return *best;
}

RECT CWindowSystem::MonitorFromRect(const RECT& rect) {
  const std::vector<RECT> monitors = m_backend.MonitorRects();
  const RECT* best = nullptr;
  for (const RECT& monitor : monitors) {
    // Only positive overlap counts, and ties keep the earlier monitor.
    if (OverlapArea(monitor, rect) > (best ? OverlapArea(*best, rect) : 0)) best = &monitor;
  }
  if (best) return *best;
  // With no overlap, the centre decides: rect (0, 0, 11, 11) gives the point (5, 5).
  return MonitorFromPoint(
      POINT{rect.left + (rect.right - rect.left) / 2, rect.top + (rect.bottom - rect.top) / 2});
}

void CWindowSystem::SetText(HWND hwnd, const std::string& text) {
  WindowNode* node = Node(hwnd);
  if (!node) return;
  node->text = text;
  if (node->surface) m_backend.SetSurfaceTitle(node->surface, text);
}

std::string CWindowSystem::GetText(HWND hwnd) const {
  WindowNode* node = Node(hwnd);
  return node ? node->text : std::string{};
}

void CWindowSystem::SetShape(HWND hwnd, std::unique_ptr<CRgn> region, bool redraw) {
  WindowNode* node = Node(hwnd);
  // Only top-level windows take shapes; for a child or an unknown window, the region is simply
  // released.
  if (!node || node->parent) return;
  std::vector<RECT> before = node->shape ? node->shape->Rects() : std::vector<RECT>{};
  std::vector<RECT> after = region ? region->Rects() : std::vector<RECT>{};
  bool hadShape = node->shape != nullptr;
  node->shape = std::move(region);
  // Setting the same shape again changes nothing on the screen, so it costs no repaint.
  if (hadShape == (node->shape != nullptr) && SameRects(before, after)) return;
  if (node->surface) m_backend.SetSurfaceShape(node->surface, after);
  if (redraw && IsVisible(hwnd)) Invalidate(hwnd, nullptr, true);
}

bool CWindowSystem::HasShapePoint(HWND hwnd, POINT pt) const {
  WindowNode* node = Node(hwnd);
  if (!node) return false;
  const RECT& rect = RectOf(*node);
  CRect rc(0, 0, rect.right - rect.left, rect.bottom - rect.top);
  // `pt` is in window coordinates. Outside the bounds it always misses; without a shape, the whole
  // rectangle hits.
  if (!rc.PtInRect(pt)) return false;
  return !node->shape || node->shape->PtInRegion(pt.x, pt.y);
}

void CWindowSystem::SetIcons(HWND hwnd, const std::vector<PixelImage>& icons) {
  WindowNode* node = TopNode(hwnd);
  if (!node) return;
  // Icons are kept on the node as well, so a surface created later still gets them in
  // EnsureSurface.
  node->icons = icons;
  if (node->surface) m_backend.SetSurfaceIcons(node->surface, icons);
}

SurfaceId CWindowSystem::SurfaceOf(HWND hwnd) const {
  WindowNode* node = TopNode(hwnd);
  return node ? node->surface : 0;
}

// A window that waits for a modal box of its own cannot take the keyboard; whatever brings it forward
// brings the box forward instead, as the desktop does when its owner is clicked.
HWND CWindowSystem::ActivationTarget(HWND hwnd) const {
  HWND top = GetTopLevel(hwnd);
  // An enabled top-level window, or none at all, is its own target.
  if (!top || IsEnabled(top)) return top;
  HWND popup = GetLastActivePopup(top);
  // The popup is used only while it is enabled; otherwise activation falls back to the top-level
  // window itself.
  return popup != top && IsEnabled(popup) ? popup : top;
}

void CWindowSystem::SetActive(HWND hwnd) {
  WindowNode* node = Node(ActivationTarget(hwnd));
  if (!node) return;
  HWND previous = m_active;
  m_active = node->handle;
  // Recording the popup on its owner sends a later activation of the owner to this popup.
  if (WindowNode* owner = Node(node->owner)) owner->lastActivePopup = node->handle;
  if (node->surface && (node->style & WS_VISIBLE)) m_backend.Activate(node->surface);
  if (previous != m_active) {
    // Nothing is sent when the same window is activated again. Otherwise the old window hears
    // WM_ACTIVATE 0 if it still exists, and then the new one hears 1.
    if (IsWindow(previous)) Send(previous, WM_ACTIVATE, 0, 0);
    Send(m_active, WM_ACTIVATE, 1, 0);
  }
}

void CWindowSystem::EnsureSurface(WindowNode& top) {
  // A node gets at most one surface. A shape and icons set before the first show are replayed onto
  // it.
  if (top.surface) return;
  SurfaceDesc desc;
  desc.kind = top.kind;
  desc.rect = RectOf(top);
  desc.title = top.text;
  if (WindowNode* owner = Node(top.owner)) desc.owner = owner->surface;
  top.surface = m_backend.CreateSurface(desc);
  if (top.shape) m_backend.SetSurfaceShape(top.surface, top.shape->Rects());
  if (!top.icons.empty()) m_backend.SetSurfaceIcons(top.surface, top.icons);
}

void CWindowSystem::EnsureBuffer(WindowNode& top) {
  // Runs any deferred rectangle first. Empty or inverted sizes still get a 1 × 1 buffer, drawn at
  // the device scale.
  RectOf(top);
  int width = std::max(1, static_cast<int>(top.rect.right - top.rect.left));
  int height = std::max(1, static_cast<int>(top.rect.bottom - top.rect.top));
  if (top.buffer) return;
  top.buffer = CreateScaledImage(width, height, m_deviceScale);
}

void CWindowSystem::ShowTopLevel(WindowNode& top, bool show) {
  if (show) {
    // Buffer and surface must exist before the surface is shown, and the whole window is
    // invalidated so that it paints. Hiding keeps both.
    EnsureBuffer(top);
    EnsureSurface(top);
    m_backend.ShowSurface(top.surface, true);
    Invalidate(top.handle, nullptr, true);
  } else if (top.surface) {
    m_backend.ShowSurface(top.surface, false);
  }
}

HWND CWindowSystem::TopLevelForSurface(SurfaceId id) const {
  // Surface id 0 means "none", so it never matches a window.
  if (id == 0) return nullptr;
  for (HWND top : m_topLevels) {
    WindowNode* node = Node(top);
    if (node && node->surface == id) return top;
  }
  return nullptr;
}

}  // namespace platform
