// The MAX and MIN labels of the volume gauge: 13x9, 0 or colour 108.
#pragma once

#include <cstdint>

namespace vk {

inline constexpr int kLabelWidth = 13;
inline constexpr int kLabelHeight = 9;

const uint8_t (&MaxLabel())[kLabelHeight][kLabelWidth];
const uint8_t (&MinLabel())[kLabelHeight][kLabelWidth];

}  // namespace vk
