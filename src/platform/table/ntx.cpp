/*
 * Turns an index file image into a flat sorted key array and back. parse() walks the page tree in
 * key order and copies keys and record numbers out; build() sorts entries into the same arrays.
 * serialize() cuts the arrays into a new page tree from the bottom up. Seeks work on the arrays
 * alone, where position p has its key at p * key_size_ and its record number in recnos_[p].
 * position_of() needs a successful fit() first, which fills its reverse table.
 */
#include "platform/table/ntx.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/sys/atomic_file.h"
#include "platform/text/cp1252.h"

namespace bx::platform {

using namespace literals;

namespace {

constexpr std::uint16_t kSignature = 6;
constexpr std::size_t kKeyTextOffset = 22;
constexpr std::size_t kKeyTextSize = 256;
constexpr std::size_t kUniqueOffset = kKeyTextOffset + kKeyTextSize;
constexpr std::size_t kItemHead = 8;  // child page offset + record number
// The table stamp at the end of the header page: marker, size (8), record count (4), checksum (8).
constexpr std::string_view kStampMarker = "BXTS";
constexpr std::size_t kStampOffset = NtxIndex::kPageSize - 24;
// The file's own checksum just before it: marker, FNV-1a (8) of all bytes but these eight.
constexpr std::string_view kSumMarker = "BXIS";
constexpr std::size_t kSumOffset = kStampOffset - 12;
constexpr std::size_t kSumAt = kSumOffset + kSumMarker.size();

std::uint16_t u16(const char* p) {
  // Goes through unsigned char because a signed char of 0x80 or more would set the higher bits as
  // well.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
}
std::uint32_t u32(const char* p) {
  return static_cast<std::uint32_t>(u16(p)) | (static_cast<std::uint32_t>(u16(p + 2)) << 16);
}
void put16(char* p, std::size_t v) {
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>((v >> 8) & 0xFF);
}
void put32(char* p, std::size_t v) {
  put16(p, v & 0xFFFF);
  put16(p + 2, (v >> 16) & 0xFFFF);
}
std::uint64_t u64(const char* p) { return static_cast<std::uint64_t>(u32(p)) | (static_cast<std::uint64_t>(u32(p + 4)) << 32); }
void put64(char* p, std::uint64_t v) {
  put32(p, static_cast<std::size_t>(v & 0xFFFFFFFF));
  put32(p + 4, static_cast<std::size_t>(v >> 32));
}

// Items per page for a key size: the page holds a count, max+1 offsets and max+1 items (the
// last one carries only the right-most child). Kept even so a page splits into equal halves.
std::size_t page_capacity(std::size_t key_size) {
  // For 10-byte keys 1022 / 20 gives 51 slots; one is set aside for the right-most child, and 50
  // is already even. The longest key, 256 bytes, still gets 2 items (1022 / 266 = 3, less one).
  std::size_t n = (NtxIndex::kPageSize - 2) / (key_size + kItemHead + 2) - 1;
  return n - (n % 2);
}

bool page_fits(std::size_t max_item, std::size_t item_size) {
  // Bounds the reads in parse(): the count and all max_item + 1 offsets then lie inside one page.
  return max_item >= 1 && 2 + (max_item + 1) * (item_size + 2) <= NtxIndex::kPageSize;
}

// The checksum of an index file image (at least a header page long): every byte but the sum's.
std::uint64_t file_sum(std::string_view file) {
  return fnv1a(file.substr(kSumAt + 8), fnv1a(file.substr(0, kSumAt)));
}

}  // namespace

int compare_keys(std::string_view a, std::string_view b) {
  const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  if (c != 0) return c;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

void NtxIndex::finish() {
  max_recno_ = recnos_.empty() ? 0 : *std::max_element(recnos_.begin(), recnos_.end());
  by_recno_.clear();
}

bool NtxIndex::fit(std::uint32_t record_count, std::string& error) {
  // Must come before the reverse table is filled, since the largest record number is the highest
  // subscript written there. On failure the previous reverse table stays as it was.
  if (max_recno_ > record_count) {
    error = "der Index nennt Datensatz " + std::to_string(max_recno_) + std::string(" einer Tabelle mit "_cp) +
            std::to_string(record_count) + std::string(" Datensätzen"_cp);
    return false;
  }
  by_recno_.assign(static_cast<std::size_t>(record_count) + 1, 0);
  // Walks backwards so the first position wins when a record number occurs twice: for record
  // numbers 5, 2, 5 slot 5 gets 3, then 1, and position_of(5) gives 0. Positions are stored plus
  // one, as 0 marks a record not held.
  for (std::size_t pos = size(); pos-- > 0;) by_recno_[recnos_[pos]] = static_cast<std::uint32_t>(pos + 1);
  return true;
}

HeldOptional<NtxIndex> NtxIndex::build(std::string key_text, std::size_t key_size, std::vector<Entry> entries,
                                        bool unique, std::string& error) {
  if (key_size == 0 || key_size > kMaxKeySize) {
    error = std::string("Schlüssellänge "_cp) + std::to_string(key_size) + std::string(" außerhalb von 1 bis 256"_cp);
    return std::nullopt;
  }
  if (key_text.size() >= kKeyTextSize) {
    error = std::string("Schlüsselausdruck länger als 255 Zeichen"_cp);
    return std::nullopt;
  }
  NtxIndex x;
  x.key_text_ = std::move(key_text);
  x.key_size_ = key_size;
  x.unique_ = unique;
  // Padding or cutting comes before sorting, because the comparisons below read exactly key_size
  // bytes of each key.
  for (auto& e : entries) e.key.resize(key_size, ' ');
  std::vector<std::size_t> order(entries.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int c = std::memcmp(entries[a].key.data(), entries[b].key.data(), key_size);
    return c < 0 || (c == 0 && entries[a].recno < entries[b].recno);
  });
  x.keys_.reserve(entries.size() * key_size);
  x.recnos_.reserve(entries.size());
  for (const std::size_t i : order) {
    if (entries[i].recno == 0) {
      error = "Datensatznummer 0 in einem Index";
      return std::nullopt;
    }
    // Equal keys are neighbours after the sort, lowest record number first, so comparing with the
    // last kept key is enough. Keys that differed only beyond key_size count as equal, having been
    // cut.
    if (unique && !x.recnos_.empty() && x.key(x.size() - 1) == entries[i].key) continue;
    x.keys_ += entries[i].key;
    x.recnos_.push_back(entries[i].recno);
  }
  x.finish();
  return x;
}

HeldOptional<NtxIndex> NtxIndex::open(const FileAt& file, std::string& error) {
  std::string bytes;
  if (!file.read(bytes, error)) return std::nullopt;
  return parse(bytes, file.path().filename().string(), error);
}

HeldOptional<NtxIndex> NtxIndex::parse(std::string_view file, std::string_view name, std::string& error) {
  auto fail = [&](std::string_view why) {
    error = std::string(name) + ": " + std::string(why);
    return std::nullopt;
  };
  if (file.size() < kPageSize) return fail("Dateikopf zu kurz");
  const char* h = file.data();
  const std::uint16_t signature = u16(h);
  if (signature != 6 && signature != 7) return fail("kein NTX-Index");
  const std::uint32_t root = u32(h + 4);
  const std::size_t item_size = u16(h + 12);
  const std::size_t key_size = u16(h + 14);
  const std::size_t max_item = u16(h + 18);
  if (key_size == 0) return fail("Schlüssellänge 0"_cp);
  if (key_size > kMaxKeySize || item_size != key_size + kItemHead) return fail("ungültige Schlüssellänge"_cp);
  if (!page_fits(max_item, item_size)) return fail("ungültige Seitenkapazität"_cp);

  NtxIndex x;
  x.key_size_ = key_size;
  x.decimals_ = u16(h + 16);
  x.unique_ = h[kUniqueOffset] != 0;
  const char* text = h + kKeyTextOffset;
  x.key_text_.assign(text, strnlen(text, kKeyTextSize));
  if (std::string_view(h + kStampOffset, kStampMarker.size()) == kStampMarker)
    x.table_ = TableStamp{u64(h + kStampOffset + 4), u32(h + kStampOffset + 12), u64(h + kStampOffset + 16)};

  const std::size_t pages = file.size() / kPageSize;
  auto valid_page = [&](std::uint32_t offset) {
    // Page 0 is the header, so a root of 0 is refused here; a child of 0 does not get this far,
    // because the walk takes it as no child.
    return offset % kPageSize == 0 && offset / kPageSize >= 1 && offset / kPageSize < pages;
  };
  std::vector<bool> visited(pages, false);
  // Checks a page on its first visit; a second visit means the page links form a cycle.
  auto enter = [&](std::uint32_t offset, std::string& why) {
    if (!valid_page(offset)) {
      why = "Seitenadresse außerhalb der Datei"_cp;
      return false;
    }
    if (visited[offset / kPageSize]) {
      why = "Seitenverweise im Kreis";
      return false;
    }
    // Marked before its children are entered, so a link back to the page itself or to one above it
    // is caught and the walk must end.
    visited[offset / kPageSize] = true;
    const char* p = file.data() + offset;
    const std::size_t count = u16(p);
    if (count > max_item) {
      why = std::string("Seite mit zu vielen Schlüsseln"_cp);
      return false;
    }
    // Runs up to and including count, as the last item has no key but its child offset is read
    // too. item_of() and the key reads rely on these checks.
    for (std::size_t i = 0; i <= count; ++i) {
      const std::size_t item = u16(p + 2 + 2 * i);
      if (item < 2 || item + item_size > kPageSize) {
        why = "Eintrag außerhalb seiner Seite"_cp;
        return false;
      }
    }
    return true;
  };
  auto item_of = [&](std::uint32_t page, std::size_t i) { return file.data() + page + u16(file.data() + page + 2 + 2 * i); };

  struct Frame {
    std::uint32_t page;
    std::size_t i;
    bool descended;
  };
  std::string why;
  if (!enter(root, why)) return fail(why);
  std::vector<Frame> stack{{root, 0, false}};
  // An in-order walk with its own stack: an item is met first to go down into its child, then to
  // take its key. A page with keys A and B thus yields child 0, A, child 1, B, child 2.
  while (!stack.empty()) {
    Frame& f = stack.back();
    const std::size_t count = u16(file.data() + f.page);
    if (f.i > count) {
      stack.pop_back();
      continue;
    }
    const char* item = item_of(f.page, f.i);
    if (!f.descended) {
      // Set before the push, because push_back may reallocate the stack and leave f dangling.
      f.descended = true;
      const std::uint32_t child = u32(item);
      if (child != 0) {
        if (!enter(child, why)) return fail(why);
        stack.push_back({child, 0, false});
      }
      continue;
    }
    if (f.i < count) {
      const std::uint32_t recno = u32(item + 4);
      if (recno == 0) return fail("Datensatznummer 0");
      const std::string_view key(item + kItemHead, key_size);
      // Equal neighbours pass; a descending pair is refused, since the binary search in
      // lower_bound() relies on the order.
      if (!x.recnos_.empty() && std::memcmp(x.key(x.size() - 1).data(), key.data(), key_size) > 0)
        return fail("Schlüssel nicht in Reihenfolge"_cp);
      x.keys_.append(key);
      x.recnos_.push_back(recno);
    }
    ++f.i;
    f.descended = false;
  }
  // A well-formed file whose bytes changed after it was written (record numbers exchanged, a
  // key altered in place) would answer wrongly without a word.
  if (std::string_view(h + kSumOffset, kSumMarker.size()) == kSumMarker) {
    // Compared after the walk, so broken structure is reported with its own reason first. A file
    // without the marker skips this and leaves checksummed_ false.
    if (u64(h + kSumAt) != file_sum(file)) return fail(std::string("Prüfsumme passt nicht zum Inhalt"_cp));
    x.checksummed_ = true;
  }
  x.finish();
  return x;
}

std::string NtxIndex::serialize() const {
  const std::size_t item_size = key_size_ + kItemHead;
  const std::size_t max_item = page_capacity(key_size_);
  const std::size_t items_start = 2 + 2 * (max_item + 1);
  // The header page is reserved now and filled in last, because the root offset is known only once
  // the tree is complete.
  std::string out(kPageSize, '\0');

  // Writes one page of the given key positions and child page offsets (children.size() ==
  // positions.size() + 1) and returns its file offset.
  auto write_page = [&](const std::size_t* positions, std::size_t count, const std::uint32_t* children) {
    const std::size_t offset = out.size();
    out.resize(offset + kPageSize, '\0');
    char* p = out.data() + offset;
    put16(p, count);
    for (std::size_t i = 0; i <= max_item; ++i) put16(p + 2 + 2 * i, items_start + i * item_size);
    for (std::size_t i = 0; i <= count; ++i) {
      char* item = p + items_start + i * item_size;
      put32(item, children[i]);
      if (i < count) {
        put32(item + 4, recnos_[positions[i]]);
        std::memcpy(item + kItemHead, keys_.data() + positions[i] * key_size_, key_size_);
      }
    }
    return static_cast<std::uint32_t>(offset);
  };

  // Bottom-up: a level of n keys and n+1 children is cut into pages of at most max_item keys;
  // the key between two pages moves up into the next level, until one page holds the rest.
  std::vector<std::size_t> entries(size());
  std::iota(entries.begin(), entries.end(), std::size_t{0});
  std::vector<std::uint32_t> children(entries.size() + 1, 0);
  std::uint32_t root = 0;
  for (;;) {
    const std::size_t n = entries.size();
    // An empty index ends here at once, as one page with count 0 and a zero child, which parse()
    // accepts.
    if (n <= max_item) {
      root = write_page(entries.data(), n, children.data());
      break;
    }
    // Rounds (n + 1) / (max_item + 1) up, as each page but the last also uses up one key that
    // moves to the next level. With 10-byte keys and n = 120, 171 / 51 gives 3 pages; 118 keys
    // stay in them as 40, 39 and 39, and 2 move up.
    const std::size_t pages = (n + 1 + max_item) / (max_item + 1);
    const std::size_t in_pages = n - (pages - 1);
    std::vector<std::size_t> up;
    std::vector<std::uint32_t> up_children;
    std::size_t at = 0;
    for (std::size_t j = 0; j < pages; ++j) {
      const std::size_t m = in_pages / pages + (j < in_pages % pages ? 1 : 0);
      up_children.push_back(write_page(entries.data() + at, m, children.data() + at));
      at += m;
      // A page uses m keys but m + 1 children; stepping over the separator key makes up the
      // difference, so at stays right for both arrays.
      if (j + 1 < pages) up.push_back(entries[at++]);
    }
    entries = std::move(up);
    children = std::move(up_children);
  }

  char* h = out.data();
  put16(h, kSignature);
  put16(h + 2, 1);
  put32(h + 4, root);
  put32(h + 8, 0);
  put16(h + 12, item_size);
  put16(h + 14, key_size_);
  put16(h + 16, decimals_);
  put16(h + 18, max_item);
  put16(h + 20, max_item / 2);
  std::memcpy(h + kKeyTextOffset, key_text_.data(), key_text_.size());
  h[kUniqueOffset] = unique_ ? 1 : 0;
  if (table_) {
    std::memcpy(h + kStampOffset, kStampMarker.data(), kStampMarker.size());
    put64(h + kStampOffset + 4, table_->size);
    put32(h + kStampOffset + 12, table_->record_count);
    put64(h + kStampOffset + 16, table_->checksum);
  }
  std::memcpy(h + kSumOffset, kSumMarker.data(), kSumMarker.size());
  // Comes last, since the sum covers the header fields, the stamp and its own marker.
  put64(h + kSumAt, file_sum(out));
  return out;
}

bool NtxIndex::save(const FileAt& file, std::string& error) const {
  // Index files are the program's own derived data: any user of a shared installation renews
  // them, also those that another user made.
  const auto status = file.write(serialize(), Replace::AnyInItsFolder);
  if (!status) error = status.error();
  return status.ok();
}

std::size_t NtxIndex::lower_bound(std::string_view key) const {
  if (key.size() > key_size_) key = key.substr(0, key_size_);
  if (key.empty()) return 0;
  // Keys before lo are less than key, those from hi on are not. For the keys AA, AB, AB, B and a
  // search for AB, mid 2 sets hi to 2, mid 1 sets hi to 1, mid 0 sets lo to 1, and 1 is the
  // answer.
  std::size_t lo = 0, hi = size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (std::memcmp(keys_.data() + mid * key_size_, key.data(), key.size()) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

bool NtxIndex::matches(std::size_t pos, std::string_view key) const {
  if (key.size() > key_size_) key = key.substr(0, key_size_);
  // The position is tested first, so the size() that lower_bound() returns for no hit, or kNpos,
  // gives false without a read. An empty key matches at any held position.
  return pos < size() && (key.empty() || std::memcmp(keys_.data() + pos * key_size_, key.data(), key.size()) == 0);
}

std::size_t NtxIndex::position_of(std::uint32_t recno) const {
  if (recno >= by_recno_.size() || by_recno_[recno] == 0) return kNpos;
  return by_recno_[recno] - 1;
}

}  // namespace bx::platform
