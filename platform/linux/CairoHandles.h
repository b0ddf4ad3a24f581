// How this implementation's cairo objects travel in the public headers' handles: a device context's HDC is
// its cairo context, an HBITMAP an image surface, an HRGN a cairo region.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/api/Types.h"

namespace platform {

inline cairo_t* CairoOf(HDC dc) {
  return reinterpret_cast<cairo_t*>(dc);
}
inline cairo_surface_t* CairoOf(HBITMAP bitmap) {
  return reinterpret_cast<cairo_surface_t*>(bitmap);
}
inline cairo_region_t* CairoOf(HRGN region) {
  return reinterpret_cast<cairo_region_t*>(region);
}
// How many device pixels each way make one of the program's pixels on an image surface: 1 for bitmaps, the
// session's scale for the buffers of windows on a dense display.
inline int ScaleOf(cairo_surface_t* surface) {
  double x = 1;
  double y = 1;
  cairo_surface_get_device_scale(surface, &x, &y);
  return std::max(1, static_cast<int>(std::lround(x)));
}

// An image surface of `width` by `height` program pixels, each `scale` by `scale` device pixels.
inline cairo_surface_t* CreateScaledImage(int width, int height, int scale) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width * scale, height * scale);
  cairo_surface_set_device_scale(surface, scale, scale);
  return surface;
}

inline HDC HandleOf(cairo_t* cr) {
  return reinterpret_cast<HDC>(cr);
}
inline HBITMAP HandleOf(cairo_surface_t* surface) {
  return reinterpret_cast<HBITMAP>(surface);
}
inline HRGN HandleOf(cairo_region_t* region) {
  return reinterpret_cast<HRGN>(region);
}

}  // namespace platform
