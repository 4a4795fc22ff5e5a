#pragma once
// The text of a PDF file as pdftotext reads it (layout kept, pages separated by form feeds);
// empty when the file cannot be read.

#include <string>

namespace bx::test {

std::string pdf_text(const std::string& pdf);

}  // namespace bx::test
