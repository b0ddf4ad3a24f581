// Hands the density reader a GDK_SCALE value, or none, and a resource database as another client may have
// written it to the root window: whatever they hold, the scale is a whole number the window system can use.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "platform/linux/x11/SessionScale.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const bool gdkScaleSet = in.ConsumeBool();
  const std::string gdkScale = in.ConsumeRandomLengthString(16);
  const std::string resources = in.ConsumeRemainingBytesAsString();
  const int scale = platform::SessionScale(gdkScaleSet ? gdkScale.c_str() : nullptr, resources);
  if (scale < 1 || scale > platform::kMaxSessionScale) std::abort();
  return 0;
}
