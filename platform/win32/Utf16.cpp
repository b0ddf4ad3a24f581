// The program speaks UTF-8 and Windows' "W" calls UTF-16: conversions both ways.
#include "platform/win32/Utf16.h"

#include "platform/api/Types.h"

namespace platform {

// An empty input returns an empty string straight away, without calling the conversion.
std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // The first call has no output buffer and returns how many UTF-16 units the text needs; the
  // second call fills a string of exactly that size.
  const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(needed), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), needed);
  return out;
}

std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  // The same two-pass sizing as in Widen, but counting UTF-8 bytes.
  const int needed = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), needed, nullptr, nullptr);
  return out;
}

}  // namespace platform
