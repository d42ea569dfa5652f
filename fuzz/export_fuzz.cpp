// The export of one article from an arbitrary text entry: the stripped text
// file and the pictures it names, beside a small impressum.
#include "fuzz_rig.h"
#include "reader/export.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzzrig::Boot("wait 1000\n", false);
  fuzzrig::BindIssue({{"IMPRESUM.TXT", "Impresszum\r\n\r\n"}, {"FUZZ.TXT", text}, {"KEP.PCX", "pcx"}}, true);
  fuzzrig::Guarded([] { vk::ExportArticle("FUZZ.TXT"); });
  return 0;
}
