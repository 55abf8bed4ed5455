#pragma once
// The four kinds of item a design is made of, in the order of the selector
// bar. The number is the selector's index, the `groups` rows' kind and the
// position in every per-kind table (names, browser captions, current items).
namespace orv {

enum ItemKind : int { KindTarget = 0, KindInput = 1, KindLamp = 2, KindConfiguration = 3 };
inline constexpr int kItemKindCount = 4;

// Which selectors of a design screen's toolbar may be used, and whether it
// offers the way to the advanced screen. Named members in place of the
// argument list (allowInput, allowLamp, allowIC, allowConfig, allowAdvanced).
struct SelectorAvailability {
  bool input = true;
  bool lamp = true;
  bool ic = true;
  bool config = true;
  bool advanced = true;
};

}  // namespace orv
