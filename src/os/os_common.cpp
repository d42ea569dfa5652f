// The parts of the OS layer that are the same on every system.
#include <array>

#include "os/os.h"

namespace os {

Kind KindOf(const std::string& path) {
  Info info;
  return GetLinkInfo(path, info) == Error::kOk ? info.kind : Kind::kMissing;
}

bool IsDeviceName(std::string_view name) {
  // The base name is what counts: "NUL.TXT" and "con " name devices too.
  const size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  while (!base.empty() && (base.back() == ' ' || base.back() == '.')) base.remove_suffix(1);
  std::string upper(base);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
  for (const auto device : kPlain) {
    if (upper == device) return true;
  }
  if (upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0)) {
    return upper[3] >= '1' && upper[3] <= '9';
  }
  return false;
}

}  // namespace os
