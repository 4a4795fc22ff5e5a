/*
 * Reads dBASE III tables from bytes into memory, edits them there and writes them back whole.
 * Parsing fills the field list and one string holding the records end to end, and setup_layout
 * derives from the fields the offsets and record length by which records are found. Edits change
 * that string and mark the table modified; the file changes only when commit or save_as serializes
 * the table and writes it. Once a write succeeds, written brings the modified mark and the stamp
 * in line with the file. The functions at the end copy records between tables, matching fields by
 * name.
 */
#include "platform/table/dbf.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/sys/atomic_file.h"
#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::platform {

using namespace literals;

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr char kTerminator = 0x0D;
constexpr char kEndMarker = 0x1A;

// Numbers in the file are little-endian: bytes 41 01 (hex) give 0x0141 = 321. The cast to unsigned
// char comes first because a signed char from 0x80 up would spread its sign over the high byte.
std::uint16_t u16(std::string_view s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                    (static_cast<unsigned char>(s[at + 1]) << 8));
}
std::uint32_t u32(std::string_view s, std::size_t at) {
  return static_cast<std::uint32_t>(u16(s, at)) | (static_cast<std::uint32_t>(u16(s, at + 2)) << 16);
}
void put16(std::string& s, std::size_t at, std::uint32_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, std::size_t at, std::uint32_t v) {
  put16(s, at, v & 0xFFFF);
  put16(s, at + 2, v >> 16);
}

// Blank or unreadable text counts as 0, as does a value beyond the range of a double. The plus
// sign goes first because from_chars accepts only a minus. Whatever follows the number is ignored:
// "12abc" gives 12.
double parse_number(std::string_view text) {
  text = trim_view(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double v = 0.0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  return res.ec == std::errc() ? v : 0.0;
}

// Ten characters are the most a name may have because its place in the descriptor is 11 bytes, the
// last a zero byte.
bool valid_field(const DbfField& f, std::string& error) {
  if (f.name.empty() || f.name.size() > 10) {
    error = std::string("Feldname „"_cp) + f.name + std::string("“ muss 1 bis 10 Zeichen haben"_cp);
    return false;
  }
  if (f.length == 0) {
    error = "Feld " + f.name + std::string(" hat die Länge 0"_cp);
    return false;
  }
  // Decimals need room for the point and one digit before it: length 4 with 2 decimals holds
  // "1.25", while length 3 with 2 decimals is refused.
  if (f.type == 'N' && (f.length > 20 || (f.decimals > 0 && f.decimals + 2 > f.length))) {
    error = "Zahlenfeld " + f.name + std::string(" hat eine ungültige Länge oder Nachkommastellenzahl"_cp);
    return false;
  }
  return true;
}

}  // namespace

std::string_view RecordView::get(std::size_t field) const {
  if (table_ == nullptr || field >= table_->field_count() || bytes_.empty()) return {};
  // The 1 skips the deletion mark that starts each record; the field offsets count from the byte
  // after it.
  return bytes_.substr(1 + table_->field_offset(field), table_->fields()[field].length);
}

std::string_view RecordView::get(std::string_view name) const {
  const auto f = table_ ? table_->field_index(name) : std::nullopt;
  return f ? get(*f) : std::string_view{};
}

double RecordView::number(std::size_t field) const { return parse_number(get(field)); }
double RecordView::number(std::string_view name) const { return parse_number(get(name)); }

// Checks the fields and derives what all record access relies on, so it must run after the fields
// are set and before any record is touched. Fields of lengths 10 and 5 get offsets 0 and 10 and a
// record length of 16, the deletion mark included.
bool DbfTable::setup_layout(std::string& error) {
  if (fields_.empty()) {
    error = "eine Tabelle braucht mindestens ein Feld";
    return false;
  }
  offsets_.clear();
  std::size_t offset = 0;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (!valid_field(fields_[i], error)) return false;
    // Names that differ only in case count as the same, since field_index ignores case and would
    // never reach the second.
    for (std::size_t j = 0; j < i; ++j)
      if (cp1252_iequal(fields_[j].name, fields_[i].name)) {
        error = "Feld " + fields_[i].name + " kommt zweimal vor";
        return false;
      }
    offsets_.push_back(offset);
    offset += fields_[i].length;
  }
  record_length_ = 1 + offset;
  // The file header stores the record length in 16 bits.
  if (record_length_ > 0xFFFF) {
    error = std::string("Datensätze länger als 65535 Bytes"_cp);
    return false;
  }
  // The blank record also has a blank as its deletion mark, which means not deleted.
  blank_.assign(record_length_, ' ');
  return true;
}

HeldOptional<DbfTable> DbfTable::make(std::vector<DbfField> fields, std::string& error) {
  DbfTable t;
  for (auto& f : fields) f.name = cp1252_upper(f.name);
  t.fields_ = std::move(fields);
  if (!t.setup_layout(error)) return std::nullopt;
  // A new table exists only in memory, so it counts as modified until it is first written.
  t.modified_ = true;
  return t;
}

HeldOptional<DbfTable> DbfTable::open(const FileAt& file, std::string& error) {
  std::string bytes;
  if (!file.read(bytes, error)) return std::nullopt;
  auto t = parse(bytes, file.path().filename().string(), error);
  // Only a table that knows its file can be committed; one parsed from bytes alone needs save_as
  // first.
  if (t) t->file_ = file;
  return t;
}

const std::filesystem::path& DbfTable::path() const& {
  static const std::filesystem::path none;
  return file_ ? file_->path() : none;
}

HeldOptional<DbfTable> DbfTable::parse(std::string_view file, std::string_view name, std::string& error) {
  // `why` may be a view of `error` itself, as when setup_layout failed: the new message is built
  // completely before it replaces the old one.
  auto fail = [&](std::string_view why) {
    error = std::string(name) + ": " + std::string(why);
    return std::nullopt;
  };
  if (file.size() < kHeaderSize) return fail("Dateikopf zu kurz");
  const auto version = static_cast<unsigned char>(file[0]);
  if (version != 0x03 && version != 0x83) return fail("keine dBASE-III-Tabelle");
  const std::uint32_t count = u32(file, 4);
  const std::size_t header_len = u16(file, 8);
  const std::size_t record_len = u16(file, 10);
  // The smallest header is the 32 bytes plus the terminator. Because it may not reach past the end
  // of the file either, the loop below can read any position under header_len.
  if (header_len > file.size() || header_len < kHeaderSize + 1) return fail("Dateikopf zu kurz");

  DbfTable t;
  std::size_t pos = kHeaderSize;
  for (;;) {
    if (pos >= header_len) return fail("Feldbeschreibungen ohne Abschluss");
    if (file[pos] == kTerminator) break;
    if (pos + kDescriptorSize > header_len) return fail("Feldbeschreibungen ohne Abschluss");
    std::string_view d(file.data() + pos, kDescriptorSize);
    DbfField f;
    const std::string_view name_bytes = d.substr(0, 10);  // byte 11 is the name's terminator
    // The name ends at the first zero byte; what stands after it within the ten bytes is not part
    // of it.
    f.name = std::string(trim_view(name_bytes.substr(0, name_bytes.find('\0'))));
    f.type = d[11];
    f.length = static_cast<std::uint8_t>(d[16]);
    f.decimals = static_cast<std::uint8_t>(d[17]);
    if (f.type == 'N' && f.length > 20) return fail("Zahlenfeld " + f.name + " breiter als 20");
    t.fields_.push_back(std::move(f));
    pos += kDescriptorSize;
  }
  if (!t.setup_layout(error)) return fail(error);
  // If the two lengths differed, the records after the first would be cut at the wrong places.
  if (t.record_length_ != record_len) return fail("Satzlänge passt nicht zu den Feldern"_cp);
  // Reckoned in 64 bits, as a 32-bit count times a record length can exceed 32 bits.
  const std::uint64_t needed = static_cast<std::uint64_t>(count) * record_len + header_len;
  if (needed > file.size())
    return fail("die Datei endet vor dem letzten der " + std::to_string(count) + std::string(" Datensätze des Dateikopfs"_cp));
  t.count_ = count;
  // Bytes after the last counted record are not kept; size_fits_header_ records whether there were
  // any besides a single end marker.
  t.data_ = std::string(file.substr(header_len, static_cast<std::size_t>(count) * record_len));
  t.stamp_ = stamp_of(file, count);
  t.size_fits_header_ = file.size() == needed || (file.size() == needed + 1 && file.back() == kEndMarker);
  return t;
}

std::optional<std::size_t> DbfTable::field_index(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (cp1252_iequal(fields_[i].name, name)) return i;
  return std::nullopt;
}

// Record numbers start at 1, so record 3 of length 16 begins at byte 32. Number 0 or one past the
// end yields the blank record instead of an error.
RecordView DbfTable::record(std::uint32_t recno) const& {
  if (recno == 0 || recno > count_) return blank_record();
  return RecordView(*this, std::string_view(data_).substr((recno - 1) * record_length_, record_length_));
}

bool DbfTable::put(std::uint32_t recno, std::size_t field, std::string_view value) {
  if (recno == 0 || recno > count_ || field >= fields_.size()) return false;
  const DbfField& f = fields_[field];
  char* dst = record_bytes(recno) + 1 + offsets_[field];
  if (f.type == 'N') value = trim_view(value);
  // Checked before the field is blanked, so a number that is too wide leaves the old contents.
  // Other types are cut to the field's length instead.
  if (f.type == 'N' && value.size() > f.length) return false;
  std::memset(dst, ' ', f.length);
  // An empty text (also one with no characters behind it at all) leaves the field blank.
  if (!value.empty()) {
    const std::size_t n = std::min<std::size_t>(value.size(), f.length);
    // Numbers stand at the right, other values at the left: "42" in a numeric field of length 5
    // becomes three blanks and 42.
    std::memcpy(f.type == 'N' ? dst + (f.length - n) : dst, value.data(), n);
  }
  modified_ = true;
  return true;
}

bool DbfTable::put_number(std::uint32_t recno, std::size_t field, double value) {
  if (field >= fields_.size()) return false;
  const DbfField& f = fields_[field];
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%*.*f", static_cast<int>(f.length), static_cast<int>(f.decimals), value);
  if (n < 0 || static_cast<std::size_t>(n) > f.length) return false;
  return put(recno, field, std::string_view(buf, static_cast<std::size_t>(n)));
}

// Only the mark changes: the record keeps its place and number, and is still written to the file.
bool DbfTable::set_deleted(std::uint32_t recno, bool deleted) {
  if (recno == 0 || recno > count_) return false;
  record_bytes(recno)[0] = deleted ? '*' : ' ';
  modified_ = true;
  return true;
}

std::uint32_t DbfTable::append_blank() {
  data_ += blank_;
  ++count_;
  modified_ = true;
  return count_;
}

// Fields without a namesake in the source stay blank, and so does a number too wide for its new
// field. The deletion mark is not taken over.
std::uint32_t DbfTable::append_from(const RecordView& src) {
  const std::uint32_t recno = append_blank();
  if (src.table() == nullptr) return recno;
  const DbfTable& from = *src.table();
  for (std::size_t f = 0; f < fields_.size(); ++f) {
    const auto s = from.field_index(fields_[f].name);
    if (!s) continue;
    // With different decimals the text cannot be copied as it stands: "12.5" must become "12.50"
    // in a field with 2 decimals.
    if (fields_[f].type == 'N' && from.fields()[*s].type == 'N' &&
        fields_[f].decimals != from.fields()[*s].decimals)
      put_number(recno, f, src.number(*s));
    else
      put(recno, f, src.get(*s));
  }
  return recno;
}

std::string DbfTable::serialize() const {
  // Two fields give 32 + 2 * 32 + 1 = 97 bytes. The string starts out as zero bytes, which also
  // end the names and fill the unused places.
  const std::size_t header_len = kHeaderSize + kDescriptorSize * fields_.size() + 1;
  std::string out(header_len, '\0');
  out[0] = 0x03;
  const std::chrono::year_month_day today{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  // The year is stored as a count from 1900 in one byte, so 2025 becomes 125. The day is that of
  // UTC.
  out[1] = static_cast<char>(static_cast<int>(today.year()) - 1900);
  out[2] = static_cast<char>(static_cast<unsigned>(today.month()));
  out[3] = static_cast<char>(static_cast<unsigned>(today.day()));
  put32(out, 4, count_);
  put16(out, 8, static_cast<std::uint32_t>(header_len));
  put16(out, 10, static_cast<std::uint32_t>(record_length_));
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const std::size_t at = kHeaderSize + i * kDescriptorSize;
    const DbfField& f = fields_[i];
    std::memcpy(out.data() + at, f.name.data(), f.name.size());
    out[at + 11] = f.type;
    out[at + 16] = static_cast<char>(f.length);
    out[at + 17] = static_cast<char>(f.decimals);
  }
  out[header_len - 1] = kTerminator;
  out.reserve(header_len + data_.size() + 1);
  out += data_;
  out += kEndMarker;
  return out;
}

void DbfTable::written(std::string_view file) {
  modified_ = false;
  stamp_ = stamp_of(file, count_);
  size_fits_header_ = true;
}

bool DbfTable::commit(std::string& error) {
  if (!file_) {
    error = "die Tabelle hat keine Datei";
    return false;
  }
  const std::string file = serialize();
  // A failed write leaves the modified mark and the stamp alone, so the table still counts as
  // unsaved.
  if (const auto st = file_->write(file); !st) {
    error = st.error();
    return false;
  }
  written(file);
  return true;
}

bool DbfTable::save_as(const FileAt& to, std::string& error) {
  const std::string file = serialize();
  if (const auto st = to.write(file); !st) {
    error = st.error();
    return false;
  }
  // The table moves to the new file only after the write succeeded; later commits go there.
  file_ = to;
  written(file);
  return true;
}

// Records are copied in the order listed, repeats included, and fields follow the order of
// `field_names` (all fields when it is empty). A name listed twice makes the new table's layout
// fail.
bool copy_table(const DbfTable& src, const std::vector<std::uint32_t>& records,
                const std::vector<std::string>& field_names, const FileAt& file, std::string& error) {
  std::vector<DbfField> fields;
  if (field_names.empty()) {
    fields = src.fields();
  } else {
    for (const auto& name : field_names) {
      const auto f = src.field_index(name);
      if (!f) {
        error = src.path().filename().string() + ": kein Feld " + name;
        return false;
      }
      fields.push_back(src.fields()[*f]);
    }
  }
  auto dst = DbfTable::make(std::move(fields), error);
  if (!dst) return false;
  for (const std::uint32_t r : records) dst->append_from(src.record(r));
  return dst->save_as(file, error);
}

bool append_table(DbfTable& dst, const DbfTable& src, const std::vector<std::string>& field_names,
                  std::string& error) {
  // All names are looked up before the first record is appended, so a missing field leaves `dst`
  // unchanged.
  std::vector<std::size_t> taken;
  for (const auto& name : field_names) {
    const auto d = dst.field_index(name);
    if (!src.field_index(name) || !d) {
      error = "Feld " + name + " fehlt in einer der beiden Tabellen";
      return false;
    }
    taken.push_back(*d);
  }
  for (std::uint32_t r = 1; r <= src.record_count(); ++r) {
    const RecordView rec = src.record(r);
    if (rec.deleted()) continue;
    const std::uint32_t n = dst.append_from(rec);
    if (field_names.empty()) continue;
    // Only the listed fields are taken over.
    for (std::size_t f = 0; f < dst.field_count(); ++f)
      if (std::find(taken.begin(), taken.end(), f) == taken.end()) dst.put(n, f, "");
  }
  return true;
}

}  // namespace bx::platform
