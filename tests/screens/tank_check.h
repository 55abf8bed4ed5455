#pragma once
// Checks a designed resonant tank against the physics: the series L feeding
// C in parallel with the lamp (a resistance V^2 / 2P), driven by the
// fundamental of the half-bridge, 2 Vbus / pi. The same operating points are
// solved in process (the tank's transfer function) and, when it is
// installed, by ngspice in batch mode.
#include <QString>
#include <optional>

#include "core/forms/form_model.h"
#include "headless/ngspice_run.h"

namespace orv {
class OperatingPointSearch;
}

namespace orv::test {

// What the advanced screen says the tank is and what it must do.
struct TankDesign {
  QString label;
  double l = 0, c = 0;          // H, F (from LValue, CValue)
  double rRun = 0;              // ohm
  double busRun = 0, busPreheat = 0;
  double fRun = 0, fPreheat = 0, fIgnition = 0;  // Hz
  double vRun = 0;              // Vpk the lamp must get at fRun
  double vPreheat = 0;          // Vpk across C at fPreheat (unloaded)
  double iPreheat = 0;          // Arms in the tank at fPreheat
  double vIgnition = 0;         // Vpk across C at fIgnition (unloaded)
  double iIgnition = 0;         // Apk in the tank at fIgnition (the computed ignition current)
  double rRunWritten = 0;       // ohm, the lamp resistance as written
  double fResonance = 0;        // Hz, as written
  double phiRun = 0;            // degrees, tank current against the source at fRun
  // Dimming ICs: the minimum-dimming point.
  bool dimming = false;
  double rMin = 0, busMin = 0, fMin = 0, vMin = 0, phiMin = 0;
};

// Reads the design from the advanced screen after a calculation.
TankDesign tankFromAdvanced(FormModel& advanced, const OperatingPointSearch& search, int target);

// The solved circuit at the design's frequencies.
struct TankSolution {
  double vRun = 0, phiRun = 0;
  double vPreheat = 0, iPreheat = 0;
  double vIgnition = 0, iIgnition = 0;
  double vMin = 0, phiMin = 0;
};

TankSolution solveInProcess(const TankDesign& d);

// The ngspice netlist for the design (all four operating points).
QString tankNetlist(const TankDesign& d);
// Runs ngspice -b on the netlist in a temporary folder; nullopt with a reason
// in *error when it cannot be run or its output cannot be read.
std::optional<TankSolution> solveWithNgspice(const TankDesign& d, QString* error);
// Expects the solved circuit to meet the design: run, ignition and the
// minimum dimming point within 0.1 %, preheat within 0.3 %, phases within
// 0.1 deg; and the written lamp resistance (P = V^2 / 2R) and resonance
// frequency to be those of the lamp and the tank.
void expectTankMeetsDesign(const TankDesign& d, const TankSolution& s);

}  // namespace orv::test
