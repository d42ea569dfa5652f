// SHA-256 against the digests of FIPS 180-4's examples, fed whole and in
// uneven pieces.
#include <gtest/gtest.h>

#include <string>

#include "format/sha256.h"

namespace {

TEST(Sha256, GivesTheStandardsDigests) {
  // The 56-byte text plus SHA-256's marker byte and 8-byte length exceeds one 64-byte block, so
  // its padding spills into a second.
  struct Case {
    std::string text;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    vk::Sha256 whole;
    whole.Add(c.text.data(), c.text.size());
    EXPECT_EQ(whole.HexDigest(), c.digest) << c.text.size();
    vk::Sha256 pieces;
    // The position advances by the old step before the step changes, so the 56-byte text arrives
    // as 1, 14, 27 and a clamped 14.
    for (size_t at = 0, step = 1; at < c.text.size(); at += step, step = step % 97 + 13)
      pieces.Add(c.text.data() + at, std::min(step, c.text.size() - at));
    // Empty text never enters the loop, so this digest comes without any Add call.
    EXPECT_EQ(pieces.HexDigest(), c.digest) << c.text.size();
  }
}

}  // namespace
