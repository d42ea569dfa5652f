// Export of articles to plain text files.
#pragma once

namespace vk {

// The KIMENT run: exports every article and ends the program (exit code 0).
void ExportAllArticles();

}  // namespace vk
