// Fuzzes the editors' file loader: a fuzzed file loaded with a fuzzed limit, its text decoded for
// display, and the unchanged text saved back, which must give the loaded bytes exactly.

#include <cstdint>
#include <string>

#include "batch/editors/editor_document.h"
#include "batch/editors/editor_files.h"
#include "fuzz_files.h"
#include "platform/text/utf8_check.h"

using namespace bx;
using bx::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader in(data, size);
  // Small limits cut the file anywhere; 0 stands for the editors' own limit.
  const std::uint8_t choice = in.byte();
  const std::size_t limit = choice == 0 ? batch::kLoadLimit : choice;
  const std::string_view bytes = in.rest();
  const auto file = fuzz::write_scratch("text.dat", bytes);

  const auto loaded = batch::load_text_file(file.string(), limit);
  require(loaded.has_value(), "a regular file loads");
  require(loaded->cut == (bytes.size() > limit), "a file is cut exactly when it is longer than the limit");
  require(loaded->bytes.size() <= limit, "at most the limit is loaded");
  require(bytes.starts_with(loaded->bytes), "what is loaded is the file's beginning");
  if (!loaded->cut) require(loaded->bytes == bytes, "a file within the limit loads whole");
  else require(loaded->bytes.size() + 3 >= limit, "a cut drops at most a split character");

  const batch::EditorDocument doc = batch::EditorDocument::from_bytes(loaded->bytes);
  platform::Utf8Check shown;
  shown.feed(doc.text());
  require(shown.valid(), "the display text is UTF-8");
  const std::string saved = doc.to_bytes(doc.text());
  require(saved == loaded->bytes, "an unchanged text saves the file's bytes back");
  const batch::EditorDocument again = batch::EditorDocument::from_bytes(saved, doc.encoding());
  require(again.text() == doc.text(), "saved bytes read back as the same text");
  return 0;
}
