// Export of articles to plain text files.
#pragma once

#include "format/text.h"

namespace vk {

// Writes IMPRESUM.TXT's bytes and then the article's stripped text into a
// file of the current directory named after the entry; extracts the
// article's pictures beside it.
void ExportArticle(const PString& name);

// The KIMENT run: exports every article and ends the program (exit code 0).
void ExportAllArticles();

}  // namespace vk
