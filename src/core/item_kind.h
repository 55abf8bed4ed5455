#pragma once
// The four kinds of item a design is made of, in the order of the selector
// bar. The number is the selector's index, the `groups` rows' kind and the
// position in every per-kind table (names, browser captions, current items).
namespace orv {

enum ItemKind : int { KindTarget = 0, KindInput = 1, KindLamp = 2, KindConfiguration = 3 };
inline constexpr int kItemKindCount = 4;

}  // namespace orv
