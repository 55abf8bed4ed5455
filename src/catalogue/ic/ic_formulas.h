#pragma once
// Formulas particular to the controller ICs. Several ICs share a formula:
// each is written once, named after the first IC that has it, and the
// models of the others list it too.
#include "catalogue/ic/ic_model.h"

namespace orv::ic::formulas {

// component_CPH, the preheat timing capacitor.
ModelResult cphQl4020(const Args& a, const ModelEnv&);  // also ql4040
ModelResult cphQl4010(const Args& a, const ModelEnv&);  // also ql4060
ModelResult cphQl4030(const Args& a, const ModelEnv&);
ModelResult cphQl4050(const Args& a, const ModelEnv&);
ModelResult cphQl4080(const Args& a, const ModelEnv&);  // also ql4090
ModelResult cphQl4100(const Args& a, const ModelEnv&);

// component_RCS, the current-sense resistor.
ModelResult rcsQl4020(const Args& a, const ModelEnv&);  // also ql4040
ModelResult rcsQl4010(const Args& a, const ModelEnv&);  // also ql4030, ql4060, ql4080
ModelResult rcsQl4050(const Args& a, const ModelEnv&);
ModelResult rcsQl4070(const Args& a, const ModelEnv&);
ModelResult rcsQl4090(const Args& a, const ModelEnv&);  // also ql4100

// The oscillator of the ICs whose frequency is 1 / (1.02·CT·R), and the
// bus sense of those with an RBUS divider.
ModelResult rtQl4010(const Args& a, const ModelEnv&);    // also ql4030, ql4080, ql4090
ModelResult rphQl4010(const Args& a, const ModelEnv&);   // also ql4030, ql4080
ModelResult rphQl4090(const Args& a, const ModelEnv&);
ModelResult rvdcQl4030(const Args& a, const ModelEnv&);  // also ql4080

// Dimming resistors of the ql4050.
ModelResult rminQl4050(const Args& a, const ModelEnv&);
ModelResult rmaxQl4050(const Args& a, const ModelEnv&);

// component_CVCO.
ModelResult cvcoQl4060(const Args& a, const ModelEnv&);
ModelResult cvcoQl4080(const Args& a, const ModelEnv&);  // also ql4090

// Parts of the ql4060 and ql4100 circuits.
ModelResult mlsQl4060(const Args& a, const ModelEnv&);
ModelResult mhsOrMlsQl4060(const Args& a, const ModelEnv&);
ModelResult lresQl4060(const Args& a, const ModelEnv&);
ModelResult cresQl4060(const Args& a, const ModelEnv&);
ModelResult rsupplyQl4060(const Args& a, const ModelEnv&);
ModelResult rbusQl4060(const Args& a, const ModelEnv&);

// ql4070: the current ratings ("5A") of the bridge diodes and the switches.
ModelResult d1234Ql4070(const Args& a, const ModelEnv&);
ModelResult qQl4070(const Args& a, const ModelEnv&);

// ql4080.
ModelResult rocQl4080(const Args& a, const ModelEnv&);
ModelResult rsupplyQl4080(const Args& a, const ModelEnv&);
ModelResult rarxQl4080(const Args& a, const ModelEnv&);
ModelResult rarxRatedQl4080(const Args& a, const ModelEnv&);
ModelResult csnubQl4080(const Args& a, const ModelEnv&);  // also ql4090

// ql4090 (and ql4100 where noted).
ModelResult rocQl4090(const Args& a, const ModelEnv&);  // also ql4100
ModelResult ctQl4090(const Args& a, const ModelEnv&);
ModelResult rlsQl4090(const Args& a, const ModelEnv&);
ModelResult rfminQl4090(const Args& a, const ModelEnv&);
ModelResult rlsQl4100(const Args& a, const ModelEnv&);

// The members, with their names and numbers of arguments.
inline constexpr Member kCphQl4020{"component_CPH", 1, &cphQl4020};
inline constexpr Member kCphQl4010{"component_CPH", 1, &cphQl4010};
inline constexpr Member kCphQl4030{"component_CPH", 1, &cphQl4030};
inline constexpr Member kCphQl4050{"component_CPH", 1, &cphQl4050};
inline constexpr Member kCphQl4080{"component_CPH", 2, &cphQl4080};
inline constexpr Member kCphQl4100{"component_CPH", 1, &cphQl4100};
inline constexpr Member kRcsQl4020{"component_RCS", 2, &rcsQl4020};
inline constexpr Member kRcsQl4010{"component_RCS", 1, &rcsQl4010};
inline constexpr Member kRcsQl4050{"component_RCS", 1, &rcsQl4050};
inline constexpr Member kRcsQl4070{"component_RCS", 2, &rcsQl4070};
inline constexpr Member kRcsQl4090{"component_RCS", 1, &rcsQl4090};
inline constexpr Member kRtQl4010{"component_RT", 4, &rtQl4010};
inline constexpr Member kRphQl4010{"component_RPH", 4, &rphQl4010};
inline constexpr Member kRphQl4090{"component_RPH", 3, &rphQl4090};
inline constexpr Member kRvdcQl4030{"component_RVDC", 2, &rvdcQl4030};
inline constexpr Member kRminQl4050{"component_RMIN", 2, &rminQl4050};
inline constexpr Member kRmaxQl4050{"component_RMAX", 3, &rmaxQl4050};
inline constexpr Member kCvcoQl4060{"component_CVCO", 1, &cvcoQl4060};
inline constexpr Member kCvcoQl4080{"component_CVCO", 2, &cvcoQl4080};
inline constexpr Member kMlsQl4060{"component_MLS", 2, &mlsQl4060};
inline constexpr Member kMhsOrMlsQl4060{"component_MHSorMLS", 2, &mhsOrMlsQl4060};
inline constexpr Member kLresQl4060{"component_LRESs", 2, &lresQl4060};
inline constexpr Member kCresQl4060{"component_CRESs", 2, &cresQl4060};
inline constexpr Member kRsupplyQl4060{"component_RSUPPLY", 1, &rsupplyQl4060};
inline constexpr Member kRbusQl4060{"component_RBUS", 3, &rbusQl4060};
inline constexpr Member kD1234Ql4070{"component_D1234", 2, &d1234Ql4070};
inline constexpr Member kQQl4070{"component_Q", 2, &qQl4070};
inline constexpr Member kRocQl4080{"component_ROC", 1, &rocQl4080};
inline constexpr Member kRsupplyQl4080{"component_RSUPPLY", 3, &rsupplyQl4080};
inline constexpr Member kRarxQl4080{"component_RARx", 3, &rarxQl4080};
// The line-sense resistor of the board's table, rated for its share of the
// start-up chain at 80 % of its working voltage.
inline constexpr Member kRarxRatedQl4080{"component_RARxRated", 3, &rarxRatedQl4080};
inline constexpr Member kCsnubQl4080{"component_CSNUB", 1, &csnubQl4080};
inline constexpr Member kRocQl4090{"component_ROC", 1, &rocQl4090};
inline constexpr Member kCtQl4090{"component_CT", 1, &ctQl4090};
inline constexpr Member kRlsQl4090{"component_RLS", 2, &rlsQl4090};
inline constexpr Member kRfminQl4090{"component_RFMIN", 2, &rfminQl4090};
inline constexpr Member kRlsQl4100{"component_RLS", 2, &rlsQl4100};

}  // namespace orv::ic::formulas
