#pragma once
// The bytes of an output file gathered before they are written. A batch run appends a few
// hundred short pieces per record, so appending is inline: one room check and one copy per piece.
// The room grows when a piece does not fit; positions are kept as offsets, never as pointers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace bx::batch {

class ByteBuffer {
 public:
  explicit ByteBuffer(std::size_t capacity = 256) { reserve(capacity); }
  // A buffer moved from is empty and without room, as a new one of capacity 0.
  ByteBuffer(ByteBuffer&& other) noexcept
      : bytes_(std::move(other.bytes_)),
        capacity_(std::exchange(other.capacity_, 0)),
        used_(std::exchange(other.used_, 0)) {}
  ByteBuffer& operator=(ByteBuffer&& other) noexcept {
    bytes_ = std::move(other.bytes_);
    capacity_ = std::exchange(other.capacity_, 0);
    used_ = std::exchange(other.used_, 0);
    return *this;
  }

  void put(std::string_view text) {
    if (text.empty()) return;
    if (text.size() > room()) grow(text.size());
    copy(bytes_.get() + used_, text.data(), text.size());
    used_ += text.size();
  }
  void put(char c) {
    if (room() == 0) grow(1);
    bytes_[used_++] = c;
  }
  // n copies of c.
  void put(std::size_t n, char c) {
    if (n == 0) return;
    if (n > room()) grow(n);
    std::memset(bytes_.get() + used_, c, n);
    used_ += n;
  }

  std::size_t size() const { return used_; }
  bool empty() const { return used_ == 0; }
  char operator[](std::size_t i) const { return bytes_[i]; }
  std::string_view view(std::size_t from = 0) const { return {bytes_.get() + from, used_ - from}; }

  // Back to the first n bytes (n at most size()).
  void cut(std::size_t n) { used_ = std::min(used_, n); }
  // Removes n bytes from pos on.
  void erase(std::size_t pos, std::size_t n) {
    if (n == 0) return;
    std::memmove(bytes_.get() + pos, bytes_.get() + pos + n, used_ - pos - n);
    used_ -= n;
  }
  void clear() { used_ = 0; }
  // Room for at least capacity bytes in all.
  void reserve(std::size_t capacity) {
    if (capacity > capacity_) grow(capacity - used_);
  }

 private:
  std::size_t room() const { return capacity_ - used_; }
  // Most pieces are a few bytes long: up to 16 bytes are moved by two overlapping fixed-size
  // copies, which the compiler makes into plain loads and stores, instead of a library call.
  static void copy(char* to, const char* from, std::size_t n) {
    if (n > 16) {
      std::memcpy(to, from, n);
    } else if (n >= 8) {
      copy_ends<std::uint64_t>(to, from, n);
    } else if (n >= 4) {
      copy_ends<std::uint32_t>(to, from, n);
    } else {
      for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    }
  }
  // n bytes, sizeof(Word) <= n <= 2 * sizeof(Word), as the first and the last word.
  template <typename Word>
  static void copy_ends(char* to, const char* from, std::size_t n) {
    Word head, tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
  }
  void grow(std::size_t more) {
    const std::size_t capacity = std::max(capacity_ * 2, used_ + more);
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    if (used_ > 0) std::memcpy(bytes.get(), bytes_.get(), used_);
    bytes_ = std::move(bytes);
    capacity_ = capacity;
  }

  std::unique_ptr<char[]> bytes_;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
};

}  // namespace bx::batch
