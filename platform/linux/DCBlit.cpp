// Copies between device contexts: GDI's nearest-neighbour StretchBlt on 32-bit image surfaces.
#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "platform/api/DC.h"

#include "platform/linux/CairoHandles.h"

namespace {

// The pixels of one image surface as rows of 32-bit words.
struct Pixels {
  std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;

  explicit Pixels(cairo_surface_t* surface)
      : data(cairo_image_surface_get_data(surface)),
        width(cairo_image_surface_get_width(surface)),
        height(cairo_image_surface_get_height(surface)),
        stride(cairo_image_surface_get_stride(surface)) {}
  std::uint32_t* Row(int y) const {
    return reinterpret_cast<std::uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
  }
};

// One axis of a copy, in device pixels: the destination's program pixels take their source pixels by GDI's
// COLORONCOLOR mapping (destination step i of `count` takes source start + floor(i * span / count)), and
// within one program pixel a source drawn at a finer resolution gives its finer pixels, so that a plain
// copy between two such surfaces keeps them all.
struct Axis {
  int start = 0;
  int span = 1;
  int count = 1;
  int sourceScale = 1;
  int targetScale = 1;

  // Source device pixels for destination device pixels first .. first + n - 1, counted from the
  // destination's first device pixel.
  std::vector<int> SourcePixels(int first, int n) const {
    std::vector<int> pixels(static_cast<size_t>(std::max(n, 0)));
    for (int j = 0; j < n; ++j) {
      const int device = first + j;
      const int step = device / targetScale;
      const auto pixel = start + static_cast<long long>(step) * span / count;
      const long long source = pixel * sourceScale + (device % targetScale) * sourceScale / targetScale;
      // Anything outside the source reads as -1, which no row or column matches.
      pixels[static_cast<size_t>(j)] = static_cast<int>(std::clamp<long long>(source, -1, INT_MAX));
    }
    return pixels;
  }
};

// The destination program pixels to write, in target coordinates: the rectangle within the surface and the
// clip.
cairo_region_t* DestinationArea(const Pixels& dst, int scale, const cairo_region_t* clip, int x, int y, int w,
                                int h) {
  const cairo_rectangle_int_t wanted{x, y, w, h};
  const cairo_rectangle_int_t bounds{0, 0, dst.width / scale, dst.height / scale};
  cairo_region_t* area = cairo_region_create_rectangle(&wanted);
  cairo_region_intersect_rectangle(area, &bounds);
  if (clip) cairo_region_intersect(area, clip);
  return area;
}

}  // namespace

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
  return StretchBlt(x, y, nWidth, nHeight, pSrcDC, xSrc, ySrc, nWidth, nHeight, dwRop);
}

// The copy is done on the pixel words directly: cairo's nearest filter samples pixel centres, which picks
// a different source pixel than GDI for most enlargements.
BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop) {
  if (dwRop != SRCCOPY || !pSrcDC || nWidth <= 0 || nHeight <= 0 || nSrcWidth <= 0 || nSrcHeight <= 0)
    return FALSE;
  if (!m_hTarget || !pSrcDC->m_hTarget) return FALSE;
  cairo_surface_flush(platform::CairoOf(pSrcDC->m_hTarget));
  cairo_surface_flush(platform::CairoOf(m_hTarget));
  const Pixels dst(platform::CairoOf(m_hTarget));
  Pixels src(platform::CairoOf(pSrcDC->m_hTarget));
  // Copying within one surface reads from a snapshot, so overlapping areas copy as GDI's do.
  std::vector<std::uint8_t> snapshot;
  if (pSrcDC->m_hTarget == m_hTarget) {
    snapshot.assign(src.data, src.data + static_cast<ptrdiff_t>(src.stride) * src.height);
    src.data = snapshot.data();
  }
  cairo_surface_t* target = platform::CairoOf(m_hTarget);
  const int scale = platform::ScaleOf(target);
  const int sourceScale = platform::ScaleOf(platform::CairoOf(pSrcDC->m_hTarget));
  const int left = x + m_origin.x;
  const int top = y + m_origin.y;
  const Axis across{xSrc + pSrcDC->m_origin.x, nSrcWidth, nWidth, sourceScale, scale};
  const Axis down{ySrc + pSrcDC->m_origin.y, nSrcHeight, nHeight, sourceScale, scale};
  cairo_region_t* area = DestinationArea(dst, scale, platform::CairoOf(m_hClip), left, top, nWidth, nHeight);
  const int n = cairo_region_num_rectangles(area);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(area, i, &r);
    const int dx = r.x * scale;
    const int dy = r.y * scale;
    const std::vector<int> columns = across.SourcePixels(dx - left * scale, r.width * scale);
    const std::vector<int> rows = down.SourcePixels(dy - top * scale, r.height * scale);
    for (size_t row = 0; row < rows.size(); ++row) {
      const int sy = rows[row];
      if (sy < 0 || sy >= src.height) continue;
      const std::uint32_t* from = src.Row(sy);
      std::uint32_t* to = dst.Row(dy + static_cast<int>(row));
      for (size_t column = 0; column < columns.size(); ++column) {
        const int sx = columns[column];
        if (sx >= 0 && sx < src.width) to[dx + static_cast<int>(column)] = from[sx] | 0xFF000000u;
      }
    }
    cairo_surface_mark_dirty_rectangle(target, dx, dy, r.width * scale, r.height * scale);
  }
  cairo_region_destroy(area);
  return TRUE;
}
