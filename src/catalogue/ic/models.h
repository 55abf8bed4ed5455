#pragma once
// The eleven model tables, one file each.
#include "catalogue/ic/ic_model.h"

namespace orv::ic::models {

extern const IcModel ql4020;
extern const IcModel ql4010;
extern const IcModel ql4050;
extern const IcModel ql4030;
extern const IcModel ql4040;
extern const IcModel ql4060;
extern const IcModel ql4070;
extern const IcModel ql4080;
extern const IcModel ql4090;
extern const IcModel ql4100;
extern const IcModel qlGenericTarget;

}  // namespace orv::ic::models
