// Export of articles to plain text files.
#pragma once

#include "format/text.h"

namespace vk {

// What an export does when one of its files cannot be created or written:
// end the run with the I/O error (KIMENT), or say so in one console line
// and return (the viewer's F2, so that the reading goes on).
enum class ExportFailure { kEndRun, kReport };

// Writes IMPRESUM.TXT's bytes and then the article's stripped text into a
// file of the current directory named after the entry; extracts the
// article's pictures beside it. False when a file failed (kReport). With
// kReport a written file is named on standard output.
bool ExportArticle(const PString& name, ExportFailure on_failure = ExportFailure::kEndRun);

// The KIMENT run: exports every article and ends the program (exit code 0).
void ExportAllArticles();

}  // namespace vk
