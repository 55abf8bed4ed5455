#pragma once
// What a pure function of a double gave for it, kept for when the same
// double comes again.
//
// A calculation stores and writes the same few thousand numbers over and
// over (a lamp's figures, a row's limits, the same tank values in many
// designs): the check over the catalogue stores some 600 thousand numbers,
// fewer than 12 thousand of them different, and finding each one's digits
// anew was most of the cost of storing it. The memo is a table of a fixed
// number of slots, each holding one key (the double's bits and a small tag,
// such as the count of digits asked for) and what the function gave for
// it; a key finds only its own slot, and a new key takes the slot from the
// one before, so the table never grows past its slots. A key is found
// only where both its bits and its tag are those kept: 0 and -0, and
// every NaN, are keys of their own.
//
// The table is made on first use; one memo serves one thread (declare it
// thread_local where more threads may call).
#include <bit>
#include <cstdint>
#include <memory>

namespace orv {

template <class Result, unsigned SlotBits>
class NumberMemo {
  static_assert(SlotBits >= 1 && SlotBits <= 20, "a table of 2 to a million slots");

 public:
  static constexpr std::size_t kSlots = std::size_t{1} << SlotBits;

  // What was kept for (x, tag), or null.
  const Result* find(double x, std::uint32_t tag) const {
    if (!slots_) return nullptr;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const Slot& s = slots_[slotOf(bits, tag)];
    return s.used && s.bits == bits && s.tag == tag ? &s.result : nullptr;
  }

  // Keeps what the function gave for (x, tag), in place of what the slot
  // held; returns the kept result.
  const Result& keep(double x, std::uint32_t tag, Result result) {
    if (!slots_) slots_ = std::make_unique<Slot[]>(kSlots);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    Slot& s = slots_[slotOf(bits, tag)];
    s.bits = bits;
    s.tag = tag;
    s.used = true;
    s.result = std::move(result);
    return s.result;
  }

 private:
  struct Slot {
    std::uint64_t bits = 0;
    std::uint32_t tag = 0;
    bool used = false;
    Result result{};
  };

  // The high bits of a multiplicative hash: the low bits of a double's
  // mantissa, where numbers close to each other differ, reach every slot.
  static std::size_t slotOf(std::uint64_t bits, std::uint32_t tag) {
    const std::uint64_t h = (bits ^ (std::uint64_t{tag} << 52 | tag)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> (64 - SlotBits));
  }

  std::unique_ptr<Slot[]> slots_;
};

}  // namespace orv
