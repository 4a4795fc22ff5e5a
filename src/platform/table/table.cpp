/*
 * Keeps a cursor over one DBF table and moves, searches, indexes and edits through it. The cursor
 * is held in step by three values: recno_ is the stored record, pos_ its place in the current
 * order, and eof_ says that there is no current record. Moves find a visible position with
 * next_visible or previous_visible and hand it to place, which gets the record number through
 * recno_at. Records change only in an exclusive table without open indexes, so edits come before
 * open_index. Failures leave a CP1252 message in error_.
 */
#include "platform/table/table.h"

#include "platform/text/blanks.h"
#include "platform/text/cp1252.h"

namespace bx::platform {

using namespace literals;

namespace {

// A value inside a message, in German quotation marks.
std::string in_quotes(std::string_view value) { return std::string("„"_cp) + std::string(value) + std::string("“"_cp); }

}  // namespace

// Returns false so that a caller can store the reason and leave in one statement.
bool Table::fail(std::string why) {
  error_ = std::move(why);
  return false;
}

const std::filesystem::path& Table::path() const& {
  // The empty path is static because a reference is returned even when no table is open.
  static const std::filesystem::path none;
  return dbf_ ? dbf_->path() : none;
}

bool Table::open(const FileAt& dbf, OpenMode mode) {
  // Closing comes first, so a failed open leaves no table open. A failed write of the previous
  // table also ends the call, with that table already closed.
  if (!close()) return false;
  auto t = DbfTable::open(dbf, error_);
  if (!t) return false;
  dbf_ = std::move(t);
  mode_ = mode;
  go_top();
  return true;
}

bool Table::create(const FileAt& dbf, std::vector<DbfField> fields) {
  if (!close()) return false;
  auto t = DbfTable::make(std::move(fields), error_);
  if (!t) return false;
  // The file is written before the table is adopted; if that fails, this object stays closed.
  if (!t->save_as(dbf, error_)) return false;
  dbf_ = std::move(t);
  mode_ = OpenMode::Exclusive;
  go_top();
  return true;
}

bool Table::close() {
  // The tests short-circuit: commit runs only for an open, exclusive and modified table, and any
  // other case counts as written. This must precede the reset, which drops the changes.
  const bool written = !dbf_ || mode_ != OpenMode::Exclusive || !dbf_->modified() || dbf_->commit(error_);
  dbf_.reset();
  indexes_.clear();
  order_ = 0;
  filter_ = nullptr;
  filter_text_.clear();
  place_at_eof();
  bof_ = false;
  return written;
}

bool Table::commit() {
  if (!dbf_) return fail(std::string("keine Tabelle geöffnet"_cp));
  if (mode_ != OpenMode::Exclusive) return fail(path().filename().string() + std::string(": nur zum Lesen geöffnet"_cp));
  // An unmodified table succeeds without its file being written.
  if (!dbf_->modified()) return true;
  return dbf_->commit(error_);
}

std::size_t Table::field_pos(std::string_view name) const {
  if (!dbf_) return 0;
  const auto f = dbf_->field_index(name);
  return f ? *f + 1 : 0;
}

std::optional<NtxIndex> Table::build_index(const FileAt& ntx, std::string key_text,
                                           const KeyFunction& key, bool unique) {
  if (!dbf_) {
    fail(std::string("keine Tabelle geöffnet"_cp));
    return std::nullopt;
  }
  const std::uint32_t count = dbf_->record_count();
  // Taken before key_text is moved away below.
  const std::size_t key_size = index_shape(key_text, key).key_size;
  std::vector<NtxIndex::Entry> entries;
  entries.reserve(count);
  // Reads the table directly, so deleted and filtered records are indexed too; hiding them is left
  // to the moves. Record numbers start at 1.
  for (std::uint32_t r = 1; r <= count; ++r) entries.push_back({key(dbf_->record(r)), r});
  auto index = NtxIndex::build(std::move(key_text), key_size, std::move(entries), unique, error_);
  if (!index) {
    fail(ntx.path().filename().string() + ": " + error_);
    return std::nullopt;
  }
  // The stamp describes the file as it stands. With uncommitted changes the keys would not belong
  // to that file, so the index stays without a stamp.
  if (!dbf_->modified()) index->bind(dbf_->stamp());
  if (!index->save(ntx, error_)) return std::nullopt;
  return index;
}

bool Table::create_index(const FileAt& ntx, std::string key_text, const KeyFunction& key,
                         bool unique) {
  // The old indexes are closed only after the new file is written, so a failed build leaves them
  // and the current order in place.
  auto index = build_index(ntx, std::move(key_text), key, unique);
  if (!index) return false;
  index->fit(dbf_->record_count(), error_);
  close_indexes();
  indexes_.push_back(std::move(*index));
  order_ = 1;
  go_top();
  return true;
}

bool Table::write_index(const FileAt& ntx, std::string key_text, const KeyFunction& key,
                        bool unique) {
  return build_index(ntx, std::move(key_text), key, unique).has_value();
}

// The key is computed for one sample record, so the key function must give the same length for
// each record. The result leaves bound false.
IndexShape Table::index_shape(std::string_view key_text, const KeyFunction& key, bool unique) const {
  if (!dbf_) return {std::string(key_text), 0, unique};
  // The key size is that of the first record's key (of a blank record in an empty table).
  return {std::string(key_text), key(dbf_->record_count() > 0 ? dbf_->record(1) : dbf_->blank_record()).size(),
          unique};
}

bool Table::open_index(const FileAt& ntx) { return add_index(ntx, nullptr); }

bool Table::open_index(const FileAt& ntx, const IndexShape& shape) { return add_index(ntx, &shape); }

bool Table::add_index(const FileAt& ntx, const IndexShape* shape) {
  if (!dbf_) return fail(std::string("keine Tabelle geöffnet"_cp));
  auto index = NtxIndex::open(ntx, error_);
  if (!index) return false;
  const std::string name = ntx.path().filename().string();
  // These checks compare what the index file declares with the caller's shape; a null shape skips
  // them, but the stamp and fit checks below still apply.
  if (shape != nullptr) {
    if (!cp1252_iequal(all_trim(index->key_text()), all_trim(shape->key_text)))
      return fail(name + std::string(": Schlüsselausdruck "_cp) + in_quotes(index->key_text()) + " statt " +
                  in_quotes(shape->key_text));
    if (index->key_size() != shape->key_size)
      return fail(name + std::string(": Schlüssellänge "_cp) + std::to_string(index->key_size()) + " statt " +
                  std::to_string(shape->key_size));
    if (index->unique() != shape->unique) return fail(name + std::string(": Eindeutigkeit weicht von der Indexbeschreibung ab"_cp));
    if (shape->bound && !index->table_stamp()) return fail(name + std::string(": der Index nennt keine Tabelle, über der er erstellt wurde"_cp));
    if (shape->bound && !index->has_checksum()) return fail(name + std::string(": der Index trägt keine Prüfsumme"_cp));
  }
  // An index without a stamp passes here and is held only to the fit check.
  if (index->table_stamp() && *index->table_stamp() != dbf_->stamp())
    return fail(name + std::string(": der Index wurde über einer anderen Tabelle oder einem anderen Stand von "_cp) +
                path().filename().string() + " erstellt");
  if (!index->fit(dbf_->record_count(), error_)) return fail(name + ": " + error_);
  indexes_.push_back(std::move(*index));
  // Only the first index changes the order. set_order keeps the current record if the index holds
  // it, otherwise the table goes to end of file.
  if (indexes_.size() == 1) set_order(1);
  return true;
}

void Table::close_indexes() {
  // Must precede the clear: it recomputes pos_ for stored order, and current_index would otherwise
  // refer to a removed element.
  set_order(0);
  indexes_.clear();
}

bool Table::set_order(std::size_t order) {
  if (order > indexes_.size()) return fail("kein Index mit der Nummer " + std::to_string(order));
  // Set before pos_ is recomputed, because order_size and current_index read it.
  order_ = order;
  if (eof_) {
    pos_ = order_size();
  } else if (order_ == 0) {
    // In stored order, record 5 stands at position 4.
    pos_ = recno_ - 1;
  } else {
    pos_ = current_index()->position_of(recno_);
    // An index need not hold the current record, and then there is no position to keep.
    if (pos_ == NtxIndex::kNpos) place_at_eof();
  }
  return true;
}

std::string Table::key_text(std::size_t order) const {
  return order >= 1 && order <= indexes_.size() ? indexes_[order - 1].key_text() : std::string();
}

// The pointer refers into indexes_, so opening or closing an index can invalidate it.
const NtxIndex* Table::index(std::size_t order) const {
  return order >= 1 && order <= indexes_.size() ? &indexes_[order - 1] : nullptr;
}

std::size_t Table::order_size() const {
  if (const NtxIndex* x = current_index()) return x->size();
  return record_count();
}

std::uint32_t Table::recno_at(std::size_t pos) const {
  if (const NtxIndex* x = current_index()) return x->recno(pos);
  return static_cast<std::uint32_t>(pos + 1);
}

std::size_t Table::position() const { return eof_ ? order_size() : pos_; }

bool Table::visible(std::uint32_t recno) const {
  // Needs an open table and a valid record number. The filter is not called for deleted records.
  const RecordView r = dbf_->record(recno);
  return !r.deleted() && (!filter_ || filter_(r));
}

std::size_t Table::next_visible(std::size_t pos) const {
  const std::size_t n = order_size();
  while (pos < n && !visible(recno_at(pos))) ++pos;
  return pos;
}

std::optional<std::size_t> Table::previous_visible(std::size_t pos) const {
  // Tests the position, then steps down: from 3 it tries 2, 1 and 0, and from 0 it ends at once.
  while (pos-- > 0)
    if (visible(recno_at(pos))) return pos;
  return std::nullopt;
}

void Table::place_at_eof() {
  eof_ = true;
  recno_ = 0;
  pos_ = dbf_ ? order_size() : 0;
}

void Table::place(std::size_t pos) {
  // A position at or past the end means end of file, so callers can pass on the result of
  // next_visible unchecked.
  if (!dbf_ || pos >= order_size()) {
    place_at_eof();
    return;
  }
  eof_ = false;
  pos_ = pos;
  recno_ = recno_at(pos);
}

void Table::go_top() {
  place(dbf_ ? next_visible(0) : 0);
  // Without a visible record both flags are set.
  bof_ = eof_;
}

void Table::go_bottom() {
  bof_ = false;
  const auto last = dbf_ ? previous_visible(order_size()) : std::nullopt;
  if (last)
    place(*last);
  else
    place_at_eof();
}

void Table::go_to(std::uint32_t recno) {
  bof_ = false;
  // Refusing 0 here also keeps recno - 1 below from wrapping around. Visibility is not tested.
  if (!dbf_ || recno == 0 || recno > dbf_->record_count()) {
    place_at_eof();
    return;
  }
  const std::size_t pos = order_ == 0 ? recno - 1 : current_index()->position_of(recno);
  if (pos == NtxIndex::kNpos) {
    place_at_eof();
    return;
  }
  eof_ = false;
  pos_ = pos;
  recno_ = recno;
}

void Table::skip(long n) {
  if (!dbf_ || n == 0) return;
  bof_ = false;
  // Steps left over at end of file are dropped: skip(5) with two visible records ahead ends there.
  for (; n > 0 && !eof_; --n) place(next_visible(pos_ + 1));
  for (; n < 0; ++n) {
    // At end of file position() is order_size(), so the first step back lands on the last visible
    // record.
    const auto prev = previous_visible(position());
    if (!prev) {
      // go_top clears bof_ when it finds a record, so the flag is set after it.
      go_top();
      bof_ = true;
      return;
    }
    place(*prev);
  }
}

bool Table::seek(std::string_view key, bool soft) {
  bof_ = false;
  const NtxIndex* x = current_index();
  if (!x) {
    place_at_eof();
    return fail("kein Index in Gebrauch");
  }
  // Hidden records are passed over before the comparison. If each record with this key is hidden,
  // the position reaches a greater key or the end, and the seek counts as a miss. Such a miss
  // leaves error_ as it was.
  const std::size_t pos = next_visible(x->lower_bound(key));
  if (x->matches(pos, key)) {
    place(pos);
    return true;
  }
  if (soft)
    place(pos);
  else
    place_at_eof();
  return false;
}

RecordView Table::record() const& {
  if (!dbf_) return {};
  return eof_ ? dbf_->blank_record() : dbf_->record(recno_);
}

bool Table::writable() {
  if (!dbf_) return fail(std::string("keine Tabelle geöffnet"_cp));
  if (mode_ != OpenMode::Exclusive) return fail(path().filename().string() + std::string(": nur zum Lesen geöffnet"_cp));
  // Index keys are computed when the index is built and are not updated by the changes below, so
  // an open index would fall out of step.
  if (!indexes_.empty()) return fail(path().filename().string() + std::string(": Datensätze ändern sich nur ohne geöffnete Indexe"_cp));
  return true;
}

bool Table::put(std::size_t pos, std::string_view value) {
  if (!writable()) return false;
  if (eof_) return fail("kein aktueller Datensatz");
  // Field positions are 1-based here and 0-based in DbfTable.
  if (!dbf_->put(recno_, pos - 1, value))
    return fail(in_quotes(value) + " passt nicht in Feld " + std::to_string(pos));
  return true;
}

bool Table::put(std::string_view field, std::string_view value) {
  const std::size_t pos = field_pos(field);
  if (pos == 0) return fail("kein Feld " + std::string(field));
  return put(pos, value);
}

bool Table::put_number(std::string_view field, double value) {
  if (!writable()) return false;
  const std::size_t pos = field_pos(field);
  if (pos == 0) return fail("kein Feld " + std::string(field));
  if (eof_) return fail("kein aktueller Datensatz");
  if (!dbf_->put_number(recno_, pos - 1, value)) return fail("die Zahl passt nicht in Feld " + std::string(field));
  return true;
}

bool Table::append_blank() {
  if (!writable()) return false;
  // writable has ensured stored order, so go_to finds the new record by number, even if the filter
  // would hide it.
  go_to(dbf_->append_blank());
  return true;
}

void Table::set_filter(RecordFilter filter, std::string text) {
  // The cursor does not move; the current record may be hidden until the next move.
  filter_ = std::move(filter);
  filter_text_ = std::move(text);
}

void Table::clear_filter() { set_filter(nullptr, {}); }

bool Table::copy_to(const FileAt& dbf, const std::vector<std::string>& fields) {
  if (!dbf_) return fail(std::string("keine Tabelle geöffnet"_cp));
  std::vector<std::uint32_t> records;
  // Walks positions without calling place, which is why the current record stays.
  for (std::size_t p = next_visible(0); p < order_size(); p = next_visible(p + 1)) records.push_back(recno_at(p));
  return copy_table(*dbf_, records, fields, dbf, error_);
}

bool Table::append_from(const FileAt& dbf, const std::vector<std::string>& fields) {
  if (!writable()) return false;
  auto src = DbfTable::open(dbf, error_);
  if (!src) return false;
  if (!append_table(*dbf_, *src, fields, error_)) return false;
  // Ends on the last visible record, which the filter may make another than the last one appended.
  go_bottom();
  return true;
}

}  // namespace bx::platform
