#pragma once
// The fields of an IC's [Target:Info] row that the windows ask for by
// number: the catalogue answers targetInfo(field), and the toolbar, the bill
// of materials and the schematic viewers pass the number on through their
// hooks. One definition, so no caller writes 0 for the IC's name.
namespace orv {

enum TargetInfo : int { InfoTarget = 0, InfoFullName = 1, InfoGroupName = 2, InfoUrl = 3 };

}  // namespace orv
