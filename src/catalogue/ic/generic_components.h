#pragma once
// The generic model's component members: the parts most reference circuits
// share. Each is named after the reference designator it sizes.
#include "catalogue/ic/ic_model.h"

namespace orv::ic::generic {

ModelResult rt(const Args& a, const ModelEnv&);  // also component_RSTART
ModelResult rph(const Args& a, const ModelEnv&);
ModelResult rdt(const Args& a, const ModelEnv&);
ModelResult rrun(const Args& a, const ModelEnv&);
ModelResult rfmin(const Args& a, const ModelEnv&);
ModelResult riph(const Args& a, const ModelEnv&);
ModelResult rmin(const Args& a, const ModelEnv&);
ModelResult rmax(const Args& a, const ModelEnv&);
ModelResult roc(const Args& a, const ModelEnv&);
ModelResult cramp(const Args& a, const ModelEnv&);
ModelResult l1(const Args& a, const ModelEnv& env);
ModelResult c1(const Args& a, const ModelEnv&);
ModelResult cbusActivePfc(const Args& a, const ModelEnv&);
ModelResult cbus12ActivePfc(const Args& a, const ModelEnv&);
ModelResult cbus12VoltageDoubler(const Args& a, const ModelEnv&);
ModelResult cbusFullBridgeRectifier(const Args& a, const ModelEnv&);
ModelResult cbusDc(const Args& a, const ModelEnv&);
ModelResult cbusx(const Args& a, const ModelEnv&);
ModelResult l2(const Args& a, const ModelEnv&);
ModelResult rvdc(const Args& a, const ModelEnv&);
ModelResult rdc(const Args& a, const ModelEnv& env);
ModelResult mls(const Args& a, const ModelEnv&);
ModelResult r9OrRbus(const Args& a, const ModelEnv&);
ModelResult mpfc(const Args& a, const ModelEnv&);
ModelResult rs(const Args& a, const ModelEnv&);
ModelResult rsDcInput(const Args& a, const ModelEnv&);  // also ROCxDCInput of the PFC ICs
ModelResult cbusAtLeast(const Args& a, const ModelEnv&);
ModelResult rbal(const Args& a, const ModelEnv&);
ModelResult f1(const Args& a, const ModelEnv&);
ModelResult lpfcAtLimit(const Args& a, const ModelEnv&);
ModelResult lpfcWound(const Args& a, const ModelEnv&);
ModelResult rsPfc(const Args& a, const ModelEnv&);
ModelResult lresAtStartup(const Args& a, const ModelEnv&);
ModelResult rzcd(const Args& a, const ModelEnv&);
ModelResult f1Dc(const Args& a, const ModelEnv&);
ModelResult lres(const Args& a, const ModelEnv&);
ModelResult cres(const Args& a, const ModelEnv&);
ModelResult mhsOrMls(const Args& a, const ModelEnv&);
ModelResult rvbus(const Args& a, const ModelEnv&);
ModelResult lpfc(const Args& a, const ModelEnv&);
ModelResult rsupply(const Args& a, const ModelEnv&);
ModelResult dpfc(const Args& a, const ModelEnv&);
ModelResult t1Halogen(const Args& a, const ModelEnv&);
ModelResult t2(const Args& a, const ModelEnv&);

// The members in the generic model's order, with their names and numbers
// of arguments. component_CBUSx has no trap: its failure reaches the caller.
inline constexpr Member kRT{"component_RT", 4, &rt};
inline constexpr Member kRSTART{"component_RSTART", 4, &rt};
inline constexpr Member kRPH{"component_RPH", 4, &rph};
inline constexpr Member kRDT{"component_RDT", 2, &rdt};
inline constexpr Member kRRUN{"component_RRUN", 5, &rrun};
inline constexpr Member kRFMIN{"component_RFMIN", 2, &rfmin};
inline constexpr Member kRIPH{"component_RIPH", 3, &riph};
inline constexpr Member kRMIN{"component_RMIN", 2, &rmin};
inline constexpr Member kRMAX{"component_RMAX", 3, &rmax};
inline constexpr Member kROC{"component_ROC", 2, &roc};
inline constexpr Member kCRAMP{"component_CRAMP", 2, &cramp};
inline constexpr Member kL1{"component_L1", 2, &l1};
inline constexpr Member kC1{"component_C1", 1, &c1};
inline constexpr Member kCBUSxActivePFC{"component_CBUSxActivePFC", 2, &cbusActivePfc};
inline constexpr Member kCBUS12xActivePFC{"component_CBUS12xActivePFC", 2, &cbus12ActivePfc};
inline constexpr Member kCBUS12xVoltageDoubler{"component_CBUS12xVoltageDoubler", 2, &cbus12VoltageDoubler};
inline constexpr Member kCBUSxFullBridgeRectifier{"component_CBUSxFullBridgeRectifier", 2, &cbusFullBridgeRectifier};
inline constexpr Member kCBUSxDC{"component_CBUSxDC", 1, &cbusDc};
inline constexpr Member kCBUSx{"component_CBUSx", 1, &cbusx, false};
inline constexpr Member kL2{"component_L2", 2, &l2};
inline constexpr Member kRVDC{"component_RVDC", 1, &rvdc};
inline constexpr Member kRDC{"component_RDC", 0, &rdc};
inline constexpr Member kMLS{"component_MLS", 2, &mls};
inline constexpr Member kR9orRBUS{"component_R9orRBUS", 1, &r9OrRbus};
inline constexpr Member kMPFC{"component_MPFC", 2, &mpfc};
inline constexpr Member kRS{"component_RS", 1, &rs};
inline constexpr Member kRSxDCInput{"component_RSxDCInput", 1, &rsDcInput};
inline constexpr Member kLRESs{"component_LRESs", 2, &lres};
inline constexpr Member kCRESs{"component_CRESs", 1, &cres};
inline constexpr Member kMHSorMLS{"component_MHSorMLS", 2, &mhsOrMls};
inline constexpr Member kRVBUS{"component_RVBUS", 1, &rvbus};
inline constexpr Member kLPFC{"component_LPFC", 2, &lpfc};
inline constexpr Member kRSUPPLY{"component_RSUPPLY", 1, &rsupply};
// The ICs with a DC input sense their over-current the same way.
inline constexpr Member kROCxDCInput{"component_ROCxDCInput", 1, &rsDcInput};
// A bus capacitor that a rule sizes as the least that will do, at the E6
// value at or above it (the push-pull converter's members are in
// push_pull.h).
inline constexpr Member kCBUSAtLeast{"component_CBUSAtLeast", 1, &cbusAtLeast};
// The balancing resistors across two bus capacitors in series, from the
// capacitance and the bus (value and power rating).
inline constexpr Member kRBAL{"component_RBAL", 2, &rbal};
// The input fuse from the input's volt-amperes and its lowest line
// (the input current at full load): the smallest IEC 60127 rating that
// carries the current at 75 % or less, on the mains not below 2 A, from the
// battery not below 10 A.
inline constexpr Member kF1{"component_F1", 2, &f1};
inline constexpr Member kF1xDC{"component_F1xDC", 2, &f1Dc};
// The PFC choke from its inductance and the switch's current sense
// RS, rated for the most the current limit lets through (value and rating).
inline constexpr Member kLPFCAtLimit{"component_LPFCAtLimit", 2, &lpfcAtLimit};
// The same with the winding the inductor designer wound (its text: turns,
// strands, auxiliary winding, core and gap), which the rating goes on to
// name.
inline constexpr Member kLPFCWound{"component_LPFCWound", 3, &lpfcWound};
// The PFC switch's current sense RS from the choke's design peak, the
// E24 value the inductor designer takes the current limit from.
inline constexpr Member kRSxPFC{"component_RSxPFC", 1, &rsPfc};
// The PFC boost diode's forward current rating from the choke's peak at the
// lowest line, that line and the bus.
inline constexpr Member kDPFC{"component_DPFC", 3, &dpfc};
// The halogen converter's output transformer from the line's range, the
// lamp's running voltage (peak) and power and the controller's frequency:
// the turns ratio as built, and what its maker winds it for.
inline constexpr Member kT1xHalogen{"component_T1xHalogen", 5, &t1Halogen};
// The balance transformer of two lamps in parallel from the lamps' power
// (both), one lamp's running and ignition voltages (peak) and the run
// frequency: its windings, and what its maker winds them for.
inline constexpr Member kT2{"component_T2", 4, &t2};
// The resonant choke from its inductance and the highest current it carries
// in the simulated start-up, which the inductor designer winds it for
// (value and rating).
inline constexpr Member kLRESAtStartup{"component_LRESAtStartup", 2, &lresAtStartup};
// The resistor from the PFC choke's auxiliary winding into the controller's
// zero-current detector, from the choke's main turns as the inductor
// designer winds them, the bus and the highest line: the auxiliary turns of
// the same rule the designer winds, the E24 value that holds the pin's
// current to its clamps' at the winding's highest swing, and its film
// resistor's rating (pfc_zero_current.h). No trap: a bus no boost stage
// makes behind the highest line reaches the user with its figures.
inline constexpr Member kRZCD{"component_RZCD", 3, &rzcd, false};

}  // namespace orv::ic::generic
