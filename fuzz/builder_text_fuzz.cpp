// The issue builder's text conversion on arbitrary source bytes, and its
// page count and reference scan on whatever the conversion gives.
#include <string_view>

#include "issue_build.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The raw bytes too: the page count and the scan read converted entries,
  // which may hold any byte.
  (void)vk::issuebuild::CountPages(text);
  (void)vk::issuebuild::FindReferences(text);
  try {
    const std::string converted = vk::issuebuild::ConvertText(text, "text/FUZZ.TXT");
    (void)vk::issuebuild::CountPages(converted);
    (void)vk::issuebuild::FindReferences(converted);
  } catch (const vk::issuebuild::BuildError&) {
  }
  return 0;
}
