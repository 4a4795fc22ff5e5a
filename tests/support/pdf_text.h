#pragma once
// What poppler reads from a PDF file. The text of a PDF file as pdftotext reads it (layout kept, pages separated by form feeds);
// empty when the file cannot be read.

#include <string>
#include <vector>

#include <QImage>

namespace bx::test {

std::string pdf_text(const std::string& pdf);

// The value of one field of pdfinfo ("Pages", "Page size") for a PDF file, trimmed; empty when
// the file cannot be read or has no such field.
std::string pdf_info(const std::string& pdf, const std::string& field);

// A picture that a PDF file holds, as pdfimages lists it: on which page, its own size in pixels
// and how it is stored ("image" for lossless compression, "jpeg", ...).
struct PdfImage {
  int page = 0;
  int width = 0;
  int height = 0;
  std::string encoding;
};
// The pictures of a PDF file in their order; empty when the file cannot be read.
std::vector<PdfImage> pdf_images(const std::string& pdf);

// The pages of a PDF file as pdftoppm draws them at `dpi` dots per inch, in their order; empty
// when the file cannot be read.
std::vector<QImage> pdf_pages(const std::string& pdf, int dpi = 50);

}  // namespace bx::test
