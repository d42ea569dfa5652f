// Addresses of places: what is one and what is not, and the text of a place.
#include <gtest/gtest.h>

#include "session/address.h"

namespace {

// Runs a table of texts through the parser, then turns two places back into text. Accepted names
// come back in upper case, and a twenty-digit page number is held at 1 << 20 instead of being
// refused.
TEST(Address, ReadsNameAndPageAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool valid;
    const char* name;
    uint32_t page;
  } cases[] = {
      {"HIREK.TXT:3", true, "HIREK.TXT", 3},
      {"hirek.txt:03", true, "HIREK.TXT", 3},
      {"HIREK.TXT", true, "HIREK.TXT", 0},
      {"HIREK.TXT:0", true, "HIREK.TXT", 0},
      {"A.TXT:99999999999999999999", true, "A.TXT", 1u << 20},
      {"HIREK.TXT:", false, "", 0},
      {":3", false, "", 0},
      {"", false, "", 0},
      {"HIREK.TXT:3a", false, "", 0},
      {"HIREK.TXT:-3", false, "", 0},
      {"../HIREK.TXT:3", false, "", 0},
      {"TOOLONGNAME.TXT:1", false, "", 0},
      {"H\xC3\xADREK.TXT:1", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<vk::Address> a = vk::ParseAddress(c.text);
    ASSERT_EQ(a.has_value(), c.valid);
    // A refused text yields no name or page, so those columns go unread in its rows.
    if (!a) continue;
    EXPECT_EQ(a->name, c.name);
    EXPECT_EQ(a->page, c.page);
  }
  EXPECT_EQ(vk::AddressText(vk::Place{"HIREK.TXT", 3, 2}), "HIREK.TXT:3");
  // Page 0 is written as 1; the link, 2 in the line above, is left out.
  EXPECT_EQ(vk::AddressText(vk::Place{"FOMENU.TXT", 0, 0}), "FOMENU.TXT:1");
}

}  // namespace
