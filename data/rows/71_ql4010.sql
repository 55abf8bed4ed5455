-- The QL4010's reference circuit: its bill of materials and the rules that
-- size it.
--
-- A half-bridge ballast: line input with fuse, varistor and EMI filter; a
-- rectifier (bridge and boost PFC stage with an external transition-mode
-- PFC controller, a voltage doubler, a full-bridge rectifier, or a 24 V
-- push-pull converter); the bus capacitors; the QL4010 with its timing
-- parts and supply; the two half-bridge MOSFETs; and per lamp configuration
-- the resonant tank (LRES, CRES equal to the operating point's L and C), the
-- DC-blocking capacitor and the cathode heating path.
--
-- Stages: "IN<input key>", "ICQL4010", "CF<configuration code>". Input keys
-- the catalogue offers with the QL4010: UNIV500, UNIV400, LV400, LV300,
-- HV400 (boost PFC), DBL120 (voltage doubler), FBR230 (full-bridge
-- rectifier), DC24 (24 V battery, push-pull converter regulating a 400 V bus).
-- Configurations: SLCM, SLVM, DLSCM, DLSVM, DLPCM, DLPVM, DLPVMB.
--
-- Kinds: fixed = value in the row; copy = copies a variable or source;
-- member = a formula member of the IC models (base units: Ohm, F, H);
-- helper = a variable without designator. "src" names a CC:SourceVariables
-- row (70_components.sql). Out = shown as a calculator output (at most 10
-- per design: CT, RT, RPH, CPH, RCS, LPFC and two or four tank parts).
--
-- | designator        | stage                  | what it is                      | kind   | member (arguments)                                   | unit | out |
-- |-------------------|------------------------|---------------------------------|--------|------------------------------------------------------|------|-----|
-- | F1                | mains inputs, DC24     | input fuse                      | member | component_F1, DC24 component_F1xDC (line_va, src min line) | A |  |
-- | RV1               | mains inputs           | line varistor                   | fixed  | - (text)                                             | -    |     |
-- | L1                | mains inputs           | common-mode choke               | member | component_L1 (line_va, src min line)                 | text |     |
-- | C1                | mains inputs           | X2 capacitor                    | member | component_C1 (power_total)                           | F    |     |
-- | L2                | mains inputs           | differential-mode inductor 1 mH | member | component_L2 (line_va, src min line): rating         | H    |     |
-- | BR1               | PFC inputs, FBR230     | bridge rectifier                | fixed  | -                                                    | A    |     |
-- | CIN               | PFC inputs             | rectified-line film capacitor   | fixed  | -                                                    | F    |     |
-- | U2                | PFC inputs, DC24       | PFC / push-pull controller      | fixed  | - (text)                                             | -    |     |
-- | LPFC              | PFC inputs             | boost inductor                  | member | component_LPFCWound (src PFC inductor, RS, winding)  | H    | yes |
-- | MPFC              | PFC inputs             | boost switch                    | member | component_MPFC (src PFC peak current, src bus): text | -    |     |
-- | DPFC              | PFC inputs             | boost diode                     | member | component_DPFC (src PFC peak current, src min line, src bus) | A |  |
-- | RS                | PFC inputs             | PFC current sense               | member | component_RSxPFC (src PFC peak current)              | Ohm  |     |
-- | RZCD              | PFC inputs             | ZCD pin's series resistor       | member | component_RZCD (src PFC choke's turns, src bus, src max line) | Ohm | |
-- | RS                | DC24                   | converter current sense         | member | component_RSxPushPull (src Ip, lout_inductance, src min line, bus, f) | Ohm | |
-- | RCSF, CCSF        | DC24                   | U2's current-sense filter       | fixed  | -                                                    | Ohm, F |   |
-- | RSLOPE            | DC24                   | U2's slope compensation         | member | component_RSLOPExPushPull (RS, lout_inductance, src min line, bus, RT2, CT2) | Ohm | |
-- | RBUS              | PFC inputs             | bus divider, low side           | member | component_R9orRBUS (src bus)                         | Ohm  |     |
-- | RFB1, RFB2        | PFC inputs             | bus divider, high side 2x820k   | fixed  | -                                                    | Ohm  |     |
-- | CBUS1, CBUS2      | UNIV500                | two bus capacitors in series    | copy   | cbus_rule: component_CBUS12xActivePFC (src bus, power_total) | F |  |
-- | RBAL1, RBAL2      | UNIV500                | their balancing resistors       | member | component_RBAL (CBUS1, src bus)                      | Ohm  |     |
-- | CBUS              | 400 V and 300 V PFC    | bus capacitor                   | copy   | cbus_rule: component_CBUSxActivePFC (src bus, power_total) | F |   |
-- | D1, D2            | DBL120                 | doubler diodes                  | fixed  | -                                                    | A    |     |
-- | CBUS1, CBUS2      | DBL120                 | doubler capacitors              | member | component_CBUSAtLeast (cbus_rule: component_CBUS12xVoltageDoubler (src bus, power_total)) | F | |
-- | CBUS              | FBR230                 | bus capacitor                   | member | component_CBUSAtLeast (cbus_rule: component_CBUSxFullBridgeRectifier (src bus, power_total)) | F | |
-- | RSUPPLY           | mains inputs           | start-up resistor, 2 W          | member | component_RSUPPLY (src min line)                     | Ohm  |     |
-- | RSUPPLY           | DC24                   | supply resistor from 24 V       | fixed  | -                                                    | Ohm  |     |
-- | CVCC2             | DC24                   | U2's supply capacitor at its pin | fixed | -                                                    | F    |     |
-- | CIN1..CIN3        | DC24                   | input capacitors, battery side  | member | component_CIN1..3xPushPull (src Ip, min/max line, src f) | F |     |
-- | CT2, RT2          | DC24                   | U2's oscillator                 | fixed, member | component_RT2xPushPull (CT2, src f)           | F, Ohm |   |
-- | CSS               | DC24                   | U2's soft start                 | fixed  | -                                                    | F    |     |
-- | RFB1, RFB2        | DC24                   | bus divider into U2, 2x1.2M     | fixed  | -                                                    | Ohm  |     |
-- | RFB3              | DC24                   | bus divider, low side           | member | component_RFB3xPushPull (src bus, RFB1, RFB2)        | Ohm  |     |
-- | RCOMP, CCOMP      | DC24                   | U2's loop compensation          | fixed  | -                                                    | Ohm, F |   |
-- | T1                | DC24                   | push-pull transformer           | copy   | src transformer part text                            | text |     |
-- | Q1, Q2            | DC24                   | push-pull switches              | member | component_QxPushPull (RS)                            | A    |     |
-- | TVS1, TVS2        | DC24                   | drain suppressors               | member | component_TVSxPushPull (src Ip, lines, bus, f, Ns): text | - |  |
-- | D1..D4            | DC24                   | secondary rectifier, 1200 V     | fixed  | -                                                    | A    |     |
-- | DCL, CCL          | DC24                   | the secondary's clamp           | fixed  | -                                                    | A, F |     |
-- | RCL1, RCL2        | DC24                   | the clamp's return to the bus   | member | component_RCLxPushPull (src lines, bus, RT2, CT2)    | Ohm  |     |
-- | RSN, CSN          | DC24                   | the secondary's damper          | member, fixed | component_RSNxPushPull (src Ns, lines, bus, RT2, CT2) | Ohm, F | |
-- | LOUT              | DC24                   | output choke                    | member | component_LOUTAtLimit (lout_inductance, RS, src min line, bus, src LOUT winding) | H | |
-- | CBUS              | DC24                   | bus capacitor                   | member | component_CBUSxDC (power_total)                      | F    |     |
-- | U1                | ICQL4010               | the controller                  | fixed  | - (text "QL4010")                                    | -    |     |
-- | CT                | ICQL4010               | timing capacitor                | copy   | src cc_ct                                            | F    | yes |
-- | RT                | ICQL4010               | run frequency resistor          | member | component_RT (CT, src ignition f, src run f, zero)   | Ohm  | yes |
-- | RPH               | ICQL4010               | preheat frequency resistor      | member | component_RPH (RT, CT, src preheat f, zero)          | Ohm  | yes |
-- | CPH               | ICQL4010               | preheat timer capacitor         | member | component_CPH (src preheat time)                     | F    | yes |
-- | RCS               | ICQL4010               | half-bridge current sense, 2 W  | member | component_RCS (ignition_current_total)               | Ohm  | yes |
-- | MHS, MLS          | ICQL4010               | half-bridge MOSFETs             | member | component_MHSorMLS (power_total, bus_highest): text  | -    |     |
-- | RGH, RGL          | ICQL4010               | gate resistors                  | fixed  | -                                                    | Ohm  |     |
-- | CVCC, CBOOT       | ICQL4010               | supply and bootstrap capacitors | fixed  | -                                                    | F    |     |
-- | DBOOT             | ICQL4010               | bootstrap diode                 | fixed  | -                                                    | A    |     |
-- | CSNUB             | ICQL4010               | half-bridge snubber             | fixed  | -                                                    | F    |     |
-- | LRES              | CF S*, DLS*, DLPVMB    | resonant inductor               | member | component_LRESAtStartup (src L, src start-up current) | H   | yes |
-- | LRES1, LRES2      | CFDLPCM, CFDLPVM       | one resonant inductor per lamp  | member | component_LRESAtStartup (src L, src start-up current) | H   | yes |
-- | CRES              | CF S*, DLS*, DLPVMB    | resonant capacitor              | member | component_CRESs (src C)                              | F    | yes |
-- | CRES1, CRES2      | CFDLPCM, CFDLPVM       | one resonant capacitor per lamp | member | component_CRESs (src C)                              | F    | yes |
-- | CDC (CDC1, CDC2)  | every configuration    | DC-blocking capacitor(s)        | fixed  | -                                                    | F    |     |
-- | CP                | CFDLSCM                | middle cathodes' heating cap    | fixed  | -                                                    | F    |     |
-- | CH1..CH4          | voltage-mode configs   | heater winding capacitors       | fixed  | -                                                    | F    |     |
-- | T2                | CFDLPVMB               | balance transformer             | member | component_T2 (src lamp power, src lamp V, src ignition V, src run f or, dimming, max f): text | - | |
-- | RDC               | every configuration    | end-of-life sense resistor, 2 W | member | component_RDC (): 100 kOhm or "Do Not Place"         | Ohm  |     |
-- | power_total       | helper                 | ballast power, both lamps       | interp | src lamp power x 2 for DLPCM/DLPVM, else x 1         | W    |     |
-- | line_va           | helper                 | the input's volt-amperes        | interp | power_total / (efficiency x power factor), by input  | VA   |     |
-- | zero              | helper                 | the members' unused Rdt         | interp | src lamp power x 0                                   | -    |     |
-- | ignition_current_total | helper            | the low side's ignition current | interp | src ignition current x 2 for DLPCM/DLPVM, else x 1   | A    |     |
-- | bus_highest       | helper                 | the bus at the highest line     | interp | src bus; src max line x 1.414 (FBR230), x 2.828 (DBL120) | V |     |
-- | cbus_rule         | helper                 | the bus capacitors' rule        | member | as in the CBUS rows above                            | F    |     |
--
-- Mains inputs: every input but DC24. The power helper: the catalogue
-- doubles the lamp power for the series and balance-transformer
-- configurations; the two tanks of DLPCM and DLPVM each carry one lamp's
-- power, so the ballast total is twice the lamp power there.
--
-- The line input carries the input current at the lowest line and full
-- load, I = line_va / Vmin, line_va = power_total / (efficiency x power
-- factor): the efficiency is 0.9 (line to lamps; the transformer designer's
-- for the DC input's converter), the power factor 0.99 behind a boost PFC
-- stage, 0.6 behind the rectifier and the doubler (a capacitor-input
-- rectifier draws its current in peaks: 0.55 to 0.65), 0.95 behind the
-- halogen transformer's unsmoothed bridge (its current follows the line)
-- and 1 from the battery. F1, a time-lag fuse, is the smallest IEC 60127
-- rating (R10: 2, 2.5, 3.15, 4, 5, 6.3, 8, 10, 12.5, 16, 20 A) that
-- carries it at 75 % or less (above that it ages and opens at a 40 C
-- ambient), and no smaller than the 2 A (mains) and 10 A (battery) fuses
-- these inputs always had, which take the switch-on surge into the bus
-- capacitors; L1 and L2 are rated for the current, rounded up to 0.1 A.
--
-- Ratings: every semiconductor and capacitor carries at most 80 % of its
-- voltage rating at its highest stress, the bus at the highest line (the
-- line's peak behind the full-bridge rectifier, 358 V at 253 V; twice it
-- behind the doubler, 373 V at 132 V; the PFC bus; the converter's bus): CIN
-- and CSNUB above the 375 V line peak and the 500 V bus, CDC above the half
-- bus, the bus capacitors as their rows say; CRES and CP above the highest
-- peak of the start-up simulation of the catalogue's designs on these ICs,
-- 1126 V (1600 V parts); the gate-drive parts at the 15 V supply. The
-- switch members give a part number for the bus at the highest line; its
-- class's voltage (400, 500 or 650 V parts) is the rating that the
-- switches' rows write from that bus, by the bounds at which the members
-- change class. A BOM
-- line of type exactly "Resistor" drops its rating, so resistors whose
-- power rating matters carry their own type (sense and start-up resistors).
-- Those resistors are rated for twice what they dissipate in the
-- catalogue's designs: RCS 2 W (the low side carries the tanks' running
-- current for half of each period: 0.55 W at most, two TC-L 55W tanks on
-- a 500 V bus), RSUPPLY 2 W (0.71 W, 485 V across 330 kOhm; 3 W on the 500 V
-- bus), RDC 2 W (half the bus across 100 kOhm: 0.63 W on a 500 V bus), RS
-- 1 W (the PFC switch's rms current, at most 0.33 W). A resistor that holds
-- the bus, or a share or half of it, names the working voltage of its part
-- on its line and carries at most 80 % of it: 2 W film resistors work to
-- 500 V, 3 W ones to 750 V, 0.5 W ones to 350 V (makers' limiting element
-- voltages).

INSERT INTO "BOM:QL4010" ("Stage", "CCOutput", "CCOutputDependancy", "Disallow", "RefDes", "ValueUnit", "Fixed",
    "Desc", "RemoveIfNoMatch", "ForceMNR", "ForceMNC", "value", "Rating", "Tolerance", "GeneratorCode") VALUES
  -- line input and EMI filter: every mains input
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400,INDBL120,INFBR230', 0, 0, NULL, 'F1', 'A', 0,
   NULL, 0, 0, 0, NULL, '250VAC', NULL, NULL),
  -- the varistor is of the smallest class whose maximum continuous voltage
  -- holds the highest line, so that it clamps a surge as low as the line
  -- allows: 275 VAC for 253 and 265 V, 150 VAC for the 120 V inputs' 132
  -- and 140 V (a 10 mm disc clamps 25 A at about 710 V and 395 V in
  -- makers' data sheets; the 275 VAC part let a surge reach the doubler's
  -- 250 V capacitors and the 500 V switches at 710 V)
  ('INUNIV500,INUNIV400,INHV400,INFBR230', 0, 0, NULL, 'RV1', NULL, 1,
   NULL, 0, 0, 0, '275VAC', '10mm disc', NULL, NULL),
  ('INLV400,INLV300,INDBL120', 0, 0, NULL, 'RV1', NULL, 1,
   NULL, 0, 0, 0, '150VAC', '10mm disc', NULL, NULL),
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400,INDBL120,INFBR230', 0, 0, NULL, 'L1', NULL, 0,
   NULL, 0, 0, 0, NULL, NULL, NULL, NULL),
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400,INDBL120,INFBR230', 0, 0, NULL, 'C1', 'F', 0,
   NULL, 0, 0, 0, NULL, '275VAC', '20%', NULL),
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400,INDBL120,INFBR230', 0, 0, NULL, 'L2', 'mH/H', 0,
   NULL, 0, 0, 0, '1', NULL, '20%', NULL),
  -- the start-up resistor holds the highest bus less the controller's 15 V
  -- supply, at most 80 % of the working voltage its line names: 485 V on the
  -- 500 V bus, 65 % of a 3 W film resistor's 750 V (0.71 W in 330 kOhm, 24 %
  -- of its rating), where the 2 W part's 500 V took 97 %; 385 V on the 400 V
  -- buses (77 %), 358 V behind the doubler, 343 V behind the full-bridge
  -- rectifier, 285 V on the 300 V bus, within a 2 W part's 500 V
  ('INUNIV500', 0, 0, NULL, 'RSUPPLY', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '3W, 750V', '5%', NULL),
  ('INUNIV400,INLV400,INLV300,INHV400,INDBL120,INFBR230', 0, 0, NULL, 'RSUPPLY', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '2W, 500V', '5%', NULL),
  -- boost PFC inputs
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400,INFBR230', 0, 0, NULL, 'BR1', 'A', 1,
   NULL, 0, 0, 0, '4', '600V', NULL, NULL),
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400', 0, 0, NULL, 'CIN', 'nF/F', 1,
   NULL, 0, 0, 0, '100', '630V', '10%', NULL),
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400', 0, 0, NULL, 'U2', NULL, 1,
   NULL, 0, 0, 0, 'QP101', NULL, NULL, NULL),
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400', 1, 0, NULL, 'LPFC', 'H', 0,
   NULL, 0, 0, 0, NULL, NULL, NULL, NULL),
  -- the switch's class follows the bus as component_MPFC picks it: 400,
  -- 500 or 650 V parts (the bus as the rules read it, in single precision)
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400', 0, 0, NULL, 'MPFC', NULL, 0,
   NULL, 0, 0, 0, NULL, NULL, NULL,
   'If CSng(#("Advanced","running_dc_bus_voltage")) <= 360 Then $"rating", "400V" Else If CSng(#("Advanced","running_dc_bus_voltage")) <= 460 Then $"rating", "500V" Else $"rating", "650V"'),
  -- the boost diode blocks the bus, at most 80 % of its rating: 600 V parts
  -- on the 300 and 400 V buses, 800 V parts on the 500 V bus; its forward
  -- current rating is component_DPFC's
  ('INUNIV400,INLV400,INLV300,INHV400', 0, 0, NULL, 'DPFC', 'A', 0,
   NULL, 0, 0, 0, NULL, '600V', 'trr 75ns', NULL),
  ('INUNIV500', 0, 0, NULL, 'DPFC', 'A', 0,
   NULL, 0, 0, 0, NULL, '800V', 'trr 75ns', NULL),
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400', 0, 0, NULL, 'RS', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '1W', '1%', NULL),
  -- the auxiliary winding's resistor into the PFC controller's ZCD pin:
  -- the E24 value that holds the pin to its clamps' 3 mA at the winding's
  -- highest swing with the part 5 % low, rated by component_RZCD
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400', 0, 0, NULL, 'RZCD', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '5%', NULL),
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400', 0, 0, NULL, 'RBUS', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '0.25W', '1%', NULL),
  -- U2's divider holds the bus in RFB1 + RFB2 over RBUS: 249 V each on the
  -- 500 V bus, above the 200 V a 0.25 W film resistor works to (the
  -- limiting element voltage of general-purpose 0207 metal-film parts in
  -- makers' data sheets). 0.5 W parts work to 350 V; 75 mW each.
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400', 0, 0, NULL, 'RFB1,RFB2', 'KOhm/Ohm', 1,
   'High-Voltage Resistor', 0, 0, 0, '820', '0.5W, 350V', '1%', NULL),
  -- two electrolytics in series on the 500 V bus, each holding half of it:
  -- 400 V parts, and a balancing resistor across each (component_RBAL:
  -- R C = 20 s keeps the midpoint within 10 % of their rating against their
  -- leakage). Each resistor carries 250 V, inside the 350 V of a 0.5 W film
  -- resistor, and dissipates 250 V^2 / R: 0.03 to 0.5 W over the
  -- catalogue's 10 to 150 uF, rated for twice that and at least 0.5 W.
  ('INUNIV500', 0, 0, NULL, 'CBUS1,CBUS2', 'F', 0,
   NULL, 0, 0, 0, NULL, '400V', '20%', NULL),
  ('INUNIV500', 0, 0, NULL, 'RBAL1,RBAL2', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  -- the bus capacitor at most 80 % of its rating: 500 V parts on the 400 V
  -- buses, 400 V parts on the 300 V bus
  ('INUNIV400,INLV400,INHV400', 0, 0, NULL, 'CBUS', 'F', 0,
   NULL, 0, 0, 0, NULL, '500V', '20%', NULL),
  ('INLV300', 0, 0, NULL, 'CBUS', 'F', 0,
   NULL, 0, 0, 0, NULL, '400V', '20%', NULL),
  -- voltage doubler
  ('INDBL120', 0, 0, NULL, 'D1,D2', 'A', 1,
   NULL, 0, 0, 0, '3', '1000V', NULL, NULL),
  -- each doubler capacitor charges to the line's peak, 187 V at 132 V:
  -- 250 V parts (75 %)
  ('INDBL120', 0, 0, NULL, 'CBUS1,CBUS2', 'F', 0,
   NULL, 0, 0, 0, NULL, '250V', '20%', NULL),
  -- full-bridge rectifier
  -- the bus reaches the line's peak, 358 V at 253 V: 450 V parts (80 %)
  ('INFBR230', 0, 0, NULL, 'CBUS', 'F', 0,
   NULL, 0, 0, 0, NULL, '450V', '20%', NULL),
  -- 24 V battery: the push-pull converter holding the 400 V bus (its
  -- controller and sizing rules: catalogue/ic/push_pull.h)
  ('INDC24', 0, 0, NULL, 'F1', 'A', 0,
   NULL, 0, 0, 0, NULL, '32VDC', NULL, NULL),
  -- the input capacitors give the primary's pulses, Ip / 0.8 at the duty of
  -- the input range nearest 0.5: their ripple current decides how many of
  -- CIN1..CIN3 share it, each within the ripple its rating names; together
  -- they hold 1 % ripple voltage over the dead time. Each member gives its
  -- own E6 value (or "Do Not Place"), so none is matched here
  ('INDC24', 0, 0, NULL, 'CIN1,CIN2,CIN3', 'F', 0,
   'Electrolytic Capacitor, Low ESR', 0, 0, 0, NULL, NULL, '20%', NULL),
  ('INDC24', 0, 0, NULL, 'U2', NULL, 1,
   'Push-Pull Controller IC', 0, 0, 0, 'QP201', NULL, NULL, NULL),
  -- U2's supply capacitor at its VCC pin: the battery line it takes its
  -- supply from carries the primary's pulses of several amperes (50 V parts
  -- on the 28 V line, 56 %)
  ('INDC24', 0, 0, NULL, 'CVCC2', 'nF/F', 1,
   NULL, 0, 0, 0, '100', '50V X7R', '10%', NULL),
  -- U2's oscillator: each switch at 1 / (2 RT2 CT2), RT2 the E24 value at or
  -- below the one for the frequency T1 was wound for
  ('INDC24', 0, 0, NULL, 'CT2', 'nF/F', 1,
   NULL, 0, 0, 0, '1', '50V C0G', '5%', NULL),
  ('INDC24', 0, 0, NULL, 'RT2', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  -- soft start: U2's 10 uA charges CSS to 2.5 V in 0.25 s, about the time
  -- the current limit takes to charge the bus capacitor
  -- (1 uF written in farads: through "uF/F" it is stored in single
  -- precision, a hair below 1e-6, and the bill would read "1000 nF")
  ('INDC24', 0, 0, NULL, 'CSS', 'F', 1,
   NULL, 0, 0, 0, '1E-6', '25V', '10%', NULL),
  -- the feedback: RFB1 + RFB2 over RFB3 to U2's 2.5 V. The top is split in
  -- two so that each holds 198 V of the bus (57 % of a 0.5 W film resistor's
  -- 350 V), 33 mW each; RFB3 is computed and matched: 15 kOhm under 2 x 1.18
  -- MOhm (E96, as 1 % parts are sold) hold 395.8 V, 1 % under the design's
  -- 400 V rather than 0.6 % over it as 1.2 MOhm would (its switches then
  -- stay within 80 % of their 500 V)
  ('INDC24', 0, 0, NULL, 'RFB1,RFB2', 'MOhm/Ohm', 1,
   'High-Voltage Resistor', 0, 0, 0, '1.18', '0.5W, 350V', '1%', NULL),
  ('INDC24', 0, 0, NULL, 'RFB3', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '0.25W', '1%', NULL),
  -- the compensation from COMP to FB: the current-mode loop (1 / (n RS CBUS),
  -- the same at every power, RS ~ 1/P and CBUS ~ P) crosses over near
  -- 100 Hz, its zero at 25 Hz
  ('INDC24', 0, 0, NULL, 'RCOMP', 'KOhm/Ohm', 1,
   NULL, 0, 0, 0, '820', '0.25W', '5%', NULL),
  ('INDC24', 0, 0, NULL, 'CCOMP', 'nF/F', 1,
   NULL, 0, 0, 0, '8.2', '50V', '10%', NULL),
  -- T1's insulation, for the winder (catalogue/ic/push_pull.h): the room
  -- its copper fill leaves
  ('INDC24', 0, 0, NULL, 'T1', NULL, 0,
   NULL, 0, 0, 0, NULL, 'polyester tape 0.05mm: 1 layer per secondary layer, 3 between windings, 2mm margins',
   NULL, NULL),
  -- each switch holds twice the highest input (56 V) and the leakage spike
  -- up to its suppressor's 103 V clamp: a 150 V part (69 %); its current
  -- class carries the most the current limit lets through
  -- (component_QxPushPull)
  ('INDC24', 0, 0, NULL, 'Q1,Q2', 'A', 0,
   NULL, 0, 0, 0, NULL, '150V', NULL, NULL),
  ('INDC24', 0, 0, NULL, 'TVS1,TVS2', NULL, 0,
   NULL, 0, 0, 0, NULL, NULL, NULL, NULL),
  ('INDC24', 0, 0, NULL, 'RS', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  -- the slope compensation: CS takes RS's voltage through RCSF, which with
  -- CCSF (0.47 us) keeps the turn-on spike of the secondary's capacitance
  -- off the comparator, and U2's buffered oscillator ramp from RAMP
  -- through RSLOPE (component_RSLOPExPushPull); RAMP's 3 V over RSLOPE +
  -- RCSF is at most 0.3 mA of its 1 mA
  ('INDC24', 0, 0, NULL, 'RCSF', 'KOhm/Ohm', 1,
   NULL, 0, 0, 0, '1', '0.25W', '1%', NULL),
  ('INDC24', 0, 0, NULL, 'CCSF', 'F', 1,
   NULL, 0, 0, 0, '4.7E-10', '50V C0G', '5%', NULL),
  ('INDC24', 0, 0, NULL, 'RSLOPE', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '0.25W', '1%', NULL),
  -- the rectifier blocks the secondary's swing, 25:1 x 28 V = 700 V, and
  -- the ring of T1's leakage with the secondary's capacitance above it at
  -- every turn-on, undamped to twice it: the clamp DCL into CCL holds its
  -- crest at 840 V at the highest input (component_RCLxPushPull: RCL1 +
  -- RCL2 return the energy it takes into the bus), 70 % of these 1200 V
  -- parts, and the damper RSN + CSN across the secondary damps the ring
  -- below it (RSN the ring's impedance, component_RSNxPushPull). CCL holds
  -- the crest, 53 % of 1600 V; CSN the secondary's swing to it, 42 % of
  -- 2 kV; RSN passes CSN's charge each turn-on and turn-off, 10 pF x (700
  -- V)^2 at U2's oscillator frequency (0.41 W at 83 kHz), on a part rated
  -- for twice that that works to 1 kV, as the step across it asks
  ('INDC24', 0, 0, NULL, 'D1,D2,D3,D4', 'A', 1,
   'Ultrafast Diode', 0, 0, 0, '1', '1200V', NULL, NULL),
  ('INDC24', 0, 0, NULL, 'DCL', 'A', 1,
   'Ultrafast Diode', 0, 0, 0, '1', '1200V', NULL, NULL),
  ('INDC24', 0, 0, NULL, 'CCL', 'F', 1,
   NULL, 0, 0, 0, '2.2E-09', '1600V', '10%', NULL),
  ('INDC24', 0, 0, NULL, 'RCL1,RCL2', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '5%', NULL),
  ('INDC24', 0, 0, NULL, 'RSN', 'Ohm', 0,
   'High-Voltage Resistor', 0, 0, 0, NULL, NULL, '5%', NULL),
  ('INDC24', 0, 0, NULL, 'CSN', 'F', 1,
   NULL, 0, 0, 0, '1E-11', '2kV', '10%', NULL),
  ('INDC24', 0, 0, NULL, 'LOUT', 'H', 0,
   NULL, 0, 0, 0, NULL, NULL, '10%', NULL),
  ('INDC24', 0, 0, NULL, 'CBUS', 'F', 0,
   NULL, 0, 0, 0, NULL, '500V', '20%', NULL),
  ('INDC24', 0, 0, NULL, 'RSUPPLY', 'KOhm/Ohm', 1,
   NULL, 0, 0, 0, '1', '0.5W', '5%', NULL),
  -- the controller, its timing parts and the half-bridge
  ('ICQL4010', 0, 0, NULL, 'U1', NULL, 1,
   NULL, 0, 0, 0, 'QL4010', NULL, NULL, NULL),
  ('ICQL4010', 1, 0, NULL, 'CT', 'F', 0,
   NULL, 0, 0, 0, NULL, '50V C0G', '5%', NULL),
  ('ICQL4010', 1, 0, NULL, 'RT', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  ('ICQL4010', 1, 0, NULL, 'RPH', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  ('ICQL4010', 1, 0, NULL, 'CPH', 'F', 0,
   NULL, 0, 0, 0, NULL, '25V', '10%', NULL),
  ('ICQL4010', 1, 0, NULL, 'RCS', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '2W', '1%', NULL),
  -- the switches' class follows the bus at the highest line (bus_highest,
  -- 71_ql4010.sql) as component_MHSorMLS picks it
  ('ICQL4010', 0, 0, NULL, 'MHS,MLS', NULL, 0,
   NULL, 0, 0, 0, NULL, NULL, NULL,
   'bus = CSng(#("Advanced","running_dc_bus_voltage")); kind = #("Advanced","line_input_schematic"); If kind = "FBR230" Then bus = CSng(#("Advanced","max_input_voltage") * CSng(1.4142135)); If kind = "DBL120" Then bus = CSng(#("Advanced","max_input_voltage") * CSng(2.828427)); If bus <= 350 Then $"rating", "400V" Else If bus <= 450 Then $"rating", "500V" Else $"rating", "650V"'),
  ('ICQL4010', 0, 0, NULL, 'RGH,RGL', 'Ohm', 1,
   NULL, 0, 0, 0, '22', '0.25W', '5%', NULL),
  ('ICQL4010', 0, 0, NULL, 'CVCC', 'uF/F', 1,
   NULL, 0, 0, 0, '10', '25V', '20%', NULL),
  ('ICQL4010', 0, 0, NULL, 'CBOOT', 'nF/F', 1,
   NULL, 0, 0, 0, '100', '25V', '10%', NULL),
  ('ICQL4010', 0, 0, NULL, 'DBOOT', 'A', 1,
   NULL, 0, 0, 0, '1', '1000V', 'trr 75ns', NULL),
  ('ICQL4010', 0, 0, NULL, 'CSNUB', 'nF/F', 1,
   NULL, 0, 0, 0, '1', '1000V', '10%', NULL),
  -- resonant tank, DC blocking and cathode path per configuration
  ('CFSLCM,CFSLVM,CFDLSCM,CFDLSVM,CFDLPVMB', 1, 0, NULL, 'LRES', 'H', 0,
   NULL, 0, 0, 0, NULL, NULL, '10%', NULL),
  ('CFSLCM,CFSLVM,CFDLSCM,CFDLSVM,CFDLPVMB', 1, 0, NULL, 'CRES', 'F', 0,
   NULL, 0, 0, 0, NULL, '1600V', '5%', NULL),
  ('CFSLCM,CFSLVM,CFDLSCM,CFDLSVM,CFDLPVMB', 0, 0, NULL, 'CDC', 'nF/F', 1,
   NULL, 0, 0, 0, '100', '630V', '10%', NULL),
  ('CFDLPCM,CFDLPVM', 1, 0, NULL, 'LRES1,LRES2', 'H', 0,
   NULL, 0, 0, 0, NULL, NULL, '10%', NULL),
  ('CFDLPCM,CFDLPVM', 1, 0, NULL, 'CRES1,CRES2', 'F', 0,
   NULL, 0, 0, 0, NULL, '1600V', '5%', NULL),
  ('CFDLPCM,CFDLPVM', 0, 0, NULL, 'CDC1,CDC2', 'nF/F', 1,
   NULL, 0, 0, 0, '100', '630V', '10%', NULL),
  ('CFDLSCM', 0, 0, NULL, 'CP', 'nF/F', 1,
   NULL, 0, 0, 0, '10', '1600V', '10%', NULL),
  ('CFSLVM', 0, 0, NULL, 'CH1,CH2', 'nF/F', 1,
   NULL, 0, 0, 0, '470', '63V', '10%', NULL),
  ('CFDLSVM', 0, 0, NULL, 'CH1,CH2,CH3', 'nF/F', 1,
   NULL, 0, 0, 0, '470', '63V', '10%', NULL),
  ('CFDLPVM,CFDLPVMB', 0, 0, NULL, 'CH1,CH2,CH3,CH4', 'nF/F', 1,
   NULL, 0, 0, 0, '470', '63V', '10%', NULL),
  ('CFDLPVMB', 0, 0, NULL, 'T2', NULL, 0,
   NULL, 0, 0, 0, NULL, NULL, NULL, NULL),
  ('CFSLCM,CFSLVM,CFDLSCM,CFDLSVM,CFDLPCM,CFDLPVM,CFDLPVMB', 0, 0, NULL, 'RDC', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '2W, 500V', '5%', NULL);

-- The rules. A row without a Target condition serves every IC whose
-- circuit has the designator and whose model answers the member with these
-- arguments; the QL4010's own formulas (RT, RPH, CPH, RCS) are conditioned
-- on it. Per designator one pattern of conditions, so that exactly one row
-- scores best for every design: RS and the bus capacitors by Input (disjoint
-- lists), power_total by Config over an unconditioned row.
INSERT INTO "CC:Calculations" ("Calculate", "Multiple", "Input", "Target", "Config", "Function",
    "SetValueDirectly", "functionisvar", "V0", "V1", "V2", "V3", "V4") VALUES
  -- helpers
  ('power_total', 0, NULL, NULL, NULL, 'interpolatevalue', 0, 0,
   'input_running_lamp_power', 'Scale', 'Identity', '1', '1'),
  ('power_total', 0, NULL, NULL, 'DLPCM,DLPVM', 'interpolatevalue', 0, 0,
   'input_running_lamp_power', 'Scale', 'Identity', '2', '1'),
  ('zero', 0, NULL, NULL, NULL, 'interpolatevalue', 0, 0,
   'input_running_lamp_power', 'Scale', 'Identity', '0', '1'),
  -- the ignition current the low-side switch and its current sense carry:
  -- both tanks' in the configurations with a tank per lamp
  ('ignition_current_total', 0, NULL, NULL, NULL, 'input_ignition_current', 0, 1,
   NULL, NULL, NULL, NULL, NULL),
  ('ignition_current_total', 0, NULL, NULL, 'DLPCM,DLPVM', 'interpolatevalue', 0, 0,
   'input_ignition_current', 'Scale', 'Identity', '2', '1'),
  -- the bus at the highest line, which the half-bridge switches block: the
  -- PFC or converter bus as designed, the line's peak behind the
  -- full-bridge rectifier, twice it behind the doubler
  ('bus_highest', 0, NULL, NULL, NULL, 'interpolatevalue', 0, 0,
   'input_run_vdc_bus', 'Scale', 'Identity', '1', '1'),
  ('bus_highest', 0, 'FBR230', NULL, NULL, 'interpolatevalue', 0, 0,
   'input_maximum_line_voltage', 'Scale', 'Identity', '1.4142135', '1'),
  ('bus_highest', 0, 'DBL120', NULL, NULL, 'interpolatevalue', 0, 0,
   'input_maximum_line_voltage', 'Scale', 'Identity', '2.828427', '1'),
  -- the input's volt-amperes, power_total / (efficiency x power factor):
  -- 0.9 x 0.99 behind a boost PFC stage, 0.9 x 0.6 behind a rectifier or a
  -- doubler, 0.9 x 0.95 behind the halogen transformer's bridge, 0.9 x 1
  -- from the battery
  ('line_va', 0, 'UNIV500,UNIV400,LV400,LV300,HV400', NULL, NULL, 'interpolatevalue', 0, 0,
   'power_total', 'Scale', 'Identity', '1000', '891'),
  ('line_va', 0, 'DBL120,FBR230', NULL, NULL, 'interpolatevalue', 0, 0,
   'power_total', 'Scale', 'Identity', '100', '54'),
  ('line_va', 0, 'ET120,ET230', NULL, NULL, 'interpolatevalue', 0, 0,
   'power_total', 'Scale', 'Identity', '1000', '855'),
  ('line_va', 0, 'DC24', NULL, NULL, 'interpolatevalue', 0, 0,
   'power_total', 'Scale', 'Identity', '10', '9'),
  -- line input and filter: the fuse and the chokes carry the input current
  -- at the lowest line
  ('F1', 0, 'UNIV500,UNIV400,LV400,LV300,HV400,DBL120,FBR230,ET120,ET230', NULL, NULL, 'component_F1', 0, 0,
   'line_va', 'input_minimum_line_voltage', NULL, NULL, NULL),
  ('F1', 0, 'DC24', NULL, NULL, 'component_F1xDC', 0, 0,
   'line_va', 'input_minimum_line_voltage', NULL, NULL, NULL),
  ('L1', 0, NULL, NULL, NULL, 'component_L1', 0, 0,
   'line_va', 'input_minimum_line_voltage', NULL, NULL, NULL),
  ('C1', 0, NULL, NULL, NULL, 'component_C1', 0, 0,
   'power_total', NULL, NULL, NULL, NULL),
  ('L2', 0, NULL, NULL, NULL, 'component_L2', 0, 0,
   'line_va', 'input_minimum_line_voltage', NULL, NULL, NULL),
  ('RSUPPLY', 0, NULL, NULL, NULL, 'component_RSUPPLY', 0, 0,
   'input_minimum_line_voltage', NULL, NULL, NULL, NULL),
  -- PFC stage
  -- the choke is rated for the most the switch's current limit lets
  -- through, 0.55 V / (0.99 RS) with the controllers' threshold 10 % high and
  -- RS 1 % low: 1.28 to 1.42 times the peak at the lowest line, which
  -- component_LPFC's 1.15 times the peak falls short of (the choke would
  -- saturate before the limit trips); the line goes on with the winding
  -- the inductor designer wound (main turns in strands, the auxiliary
  -- winding into the ZCD pin, core and gap), which a winder needs
  ('LPFC', 0, NULL, NULL, NULL, 'component_LPFCWound', 0, 0,
   'input_pfc_inductor', 'RS', 'input_pfc_winding', NULL, NULL),
  ('MPFC', 0, NULL, NULL, NULL, 'component_MPFC', 0, 0,
   'input_pfc_inductorcurrent_apk', 'input_run_vdc_bus', NULL, NULL, NULL),
  -- the boost diode carries the choke's current while the switch is off:
  -- 0.21 times the choke's peak at 90 V into 400 V, rms, so 1.19 A for the
  -- 5.6 A of a 160 W ballast, which the 1 A part every design had carried
  -- at 119 % of its rating; rated for it at 80 % (component_DPFC)
  ('DPFC', 0, NULL, NULL, NULL, 'component_DPFC', 0, 0,
   'input_pfc_inductorcurrent_apk', 'input_minimum_line_voltage', 'input_run_vdc_bus', NULL, NULL),
  -- RS sets the current limit of the PFC switch at 0.5 V over RS: the E24
  -- value nearest 0.5 V over 1.2 times the choke's peak puts it at 1.14 to
  -- 1.26 times the peak, and still above the peak with the controller's
  -- threshold 10 % low and RS 1 % high (the limit would otherwise sit at
  -- the peak itself, and below it for half the designs). The inductor
  -- designer winds the choke for the highest trip of the same RS, so the
  -- member holds the rule for both
  ('RS', 0, 'UNIV500,UNIV400,LV400,LV300,HV400', NULL, NULL, 'component_RSxPFC', 0, 0,
   'input_pfc_inductorcurrent_apk', NULL, NULL, NULL, NULL),
  -- LPFC's auxiliary winding takes the choke's voltage to the PFC
  -- controller's zero-current detector (U2's, or the IC's own) through
  -- RZCD: the winding has the turns that keep it at 1.5 times the
  -- detector's 2.1 V arming threshold at the highest line's crest, from the
  -- main turns the inductor designer wound (1 to 30 turns), and swings to
  -- the bus over the turns ratio at the line's zero (6.3 to 61 V over the
  -- catalogue's designs); RZCD is the E24 value that holds the pin to its
  -- clamps' 3 mA there with the part 5 % low (2.2 to 22 kOhm, 2.7 to 3.0
  -- mA), rated for twice what it dissipates (42 mW at most) and the swing
  -- within 80 % of its working voltage: "0.25W, 200V" throughout
  ('RZCD', 0, 'UNIV500,UNIV400,LV400,LV300,HV400', NULL, NULL, 'component_RZCD', 0, 0,
   'input_pfc_main_turns', 'input_run_vdc_bus', 'input_maximum_line_voltage', NULL, NULL),
  -- the push-pull converter (its members: catalogue/ic/push_pull.h), from
  -- the primary current and the frequency the transformer designer wound
  -- the transformer for: the switches' common source resistor at the
  -- current limit, which sits above the full-load peak with U2's
  -- slope-compensation ramp at its longest conduction (component_RSxDCInput
  -- is a supply dropper's value), the input capacitor, the output choke,
  -- U2's oscillator and the bus divider's low side
  ('RS', 0, 'DC24', NULL, NULL, 'component_RSxPushPull', 0, 0,
   'input_transformer_current', 'lout_inductance', 'input_minimum_line_voltage', 'input_run_vdc_bus',
   'input_transformer_frequency'),
  -- the switches' current class from the most RS's limit lets through
  ('Q1,Q2', 1, 'DC24', NULL, NULL, 'component_QxPushPull', 0, 0,
   'RS', NULL, NULL, NULL, NULL),
  ('CIN1', 0, 'DC24', NULL, NULL, 'component_CIN1xPushPull', 0, 0,
   'input_transformer_current', 'input_minimum_line_voltage', 'input_maximum_line_voltage',
   'input_transformer_frequency', NULL),
  ('CIN2', 0, 'DC24', NULL, NULL, 'component_CIN2xPushPull', 0, 0,
   'input_transformer_current', 'input_minimum_line_voltage', 'input_maximum_line_voltage',
   'input_transformer_frequency', NULL),
  ('CIN3', 0, 'DC24', NULL, NULL, 'component_CIN3xPushPull', 0, 0,
   'input_transformer_current', 'input_minimum_line_voltage', 'input_maximum_line_voltage',
   'input_transformer_frequency', NULL),
  -- LOUT's inductance from the ripple; its rating the most RS's current
  -- limit lets through T1 at start-up, 0.55 V / (0.99 RS) (U2's threshold
  -- 10 % high, RS 1 % low), which the limit at the nominal 0.5 V falls 4 to
  -- 14 % short of, and the winding the transformer designer held below
  -- 0.3 T at that current: core, turns, wire and gap
  ('lout_inductance', 0, 'DC24', NULL, NULL, 'component_LOUTxPushPull', 0, 0,
   'input_transformer_current', 'input_minimum_line_voltage', 'input_maximum_line_voltage',
   'input_run_vdc_bus', 'input_transformer_frequency'),
  ('LOUT', 0, 'DC24', NULL, NULL, 'component_LOUTAtLimit', 0, 0,
   'lout_inductance', 'RS', 'input_minimum_line_voltage', 'input_run_vdc_bus', 'input_lout_winding'),
  ('RT2', 0, 'DC24', NULL, NULL, 'component_RT2xPushPull', 0, 0,
   'CT2', 'input_transformer_frequency', NULL, NULL, NULL),
  ('RFB3', 0, 'DC24', NULL, NULL, 'component_RFB3xPushPull', 0, 0,
   'input_run_vdc_bus', 'RFB1', 'RFB2', NULL, NULL),
  ('RBUS', 0, NULL, NULL, NULL, 'component_R9orRBUS', 0, 0,
   'input_run_vdc_bus', NULL, NULL, NULL, NULL),
  -- bus capacitors: the members' capacitance (cbus_rule), at its nearest E6
  -- value behind a PFC stage and at the E6 value at or above it behind the
  -- rectifier and the doubler, where the rule gives the least that holds
  -- the bus up between the line's peaks; their ratings are the BOM rows'
  ('cbus_rule', 0, 'UNIV500', NULL, NULL, 'component_CBUS12xActivePFC', 0, 0,
   'input_run_vdc_bus', 'power_total', NULL, NULL, NULL),
  ('cbus_rule', 0, 'DBL120', NULL, NULL, 'component_CBUS12xVoltageDoubler', 0, 0,
   'input_run_vdc_bus', 'power_total', NULL, NULL, NULL),
  ('cbus_rule', 0, 'UNIV400,LV400,LV300,HV400', NULL, NULL, 'component_CBUSxActivePFC', 0, 0,
   'input_run_vdc_bus', 'power_total', NULL, NULL, NULL),
  ('cbus_rule', 0, 'FBR230', NULL, NULL, 'component_CBUSxFullBridgeRectifier', 0, 0,
   'input_run_vdc_bus', 'power_total', NULL, NULL, NULL),
  ('CBUS1,CBUS2', 1, 'UNIV500', NULL, NULL, 'cbus_rule', 0, 1,
   NULL, NULL, NULL, NULL, NULL),
  ('CBUS1,CBUS2', 1, 'DBL120', NULL, NULL, 'component_CBUSAtLeast', 0, 0,
   'cbus_rule', NULL, NULL, NULL, NULL),
  ('CBUS', 0, 'UNIV400,LV400,LV300,HV400', NULL, NULL, 'cbus_rule', 0, 1,
   NULL, NULL, NULL, NULL, NULL),
  ('CBUS', 0, 'FBR230', NULL, NULL, 'component_CBUSAtLeast', 0, 0,
   'cbus_rule', NULL, NULL, NULL, NULL),
  -- the series capacitors' balancing resistors, from their capacitance
  ('RBAL1,RBAL2', 1, 'UNIV500', NULL, NULL, 'component_RBAL', 0, 0,
   'CBUS1', 'input_run_vdc_bus', NULL, NULL, NULL),
  ('CBUS', 0, 'DC24', NULL, NULL, 'component_CBUSxDC', 0, 0,
   'power_total', NULL, NULL, NULL, NULL),
  -- DC input converter
  ('T1', 0, NULL, NULL, NULL, 'input_transformer_bom', 0, 1,
   NULL, NULL, NULL, NULL, NULL),
  -- controller and half-bridge
  ('CT', 0, NULL, NULL, NULL, 'input_ct', 0, 1,
   NULL, NULL, NULL, NULL, NULL),
  ('RT', 0, NULL, 'QL4010', NULL, 'component_RT', 0, 0,
   'CT', 'input_ignition_frequency', 'input_run_frequency', 'zero', NULL),
  ('RPH', 0, NULL, 'QL4010', NULL, 'component_RPH', 0, 0,
   'RT', 'CT', 'input_preheat_frequency', 'zero', NULL),
  ('CPH', 0, NULL, 'QL4010', NULL, 'component_CPH', 0, 0,
   'input_preheat_time', NULL, NULL, NULL, NULL),
  ('RCS', 0, NULL, 'QL4010', NULL, 'component_RCS', 0, 0,
   'ignition_current_total', NULL, NULL, NULL, NULL),
  ('MHS,MLS', 1, NULL, NULL, NULL, 'component_MHSorMLS', 0, 0,
   'power_total', 'bus_highest', NULL, NULL, NULL),
  -- resonant tank and lamp: the choke rated for the highest current it
  -- carries in the start-up the program simulates, which the inductor
  -- designer winds it for (1.01 to 2.8 times the ignition current, which
  -- component_LRESs rates for with 15 % to spare)
  ('LRES', 0, NULL, NULL, NULL, 'component_LRESAtStartup', 0, 0,
   'input_l', 'input_lres_startup_current', NULL, NULL, NULL),
  ('LRES1,LRES2', 1, NULL, NULL, NULL, 'component_LRESAtStartup', 0, 0,
   'input_l', 'input_lres_startup_current', NULL, NULL, NULL),
  ('CRES', 0, NULL, NULL, NULL, 'component_CRESs', 0, 0,
   'input_c', NULL, NULL, NULL, NULL),
  ('CRES1,CRES2', 1, NULL, NULL, NULL, 'component_CRESs', 0, 0,
   'input_c', NULL, NULL, NULL, NULL),
  ('RDC', 0, NULL, NULL, NULL, 'component_RDC', 0, 0,
   NULL, NULL, NULL, NULL, NULL),
  -- the balance transformer as its maker winds it: 1:1, 5 mH a winding,
  -- each carrying one lamp's running current at the run frequency (the
  -- dimming ICs' at full light), and the voltage between its windings while
  -- one lamp has struck and the other has not, sqrt(Vign^2 - Vrun^2)
  ('T2', 0, NULL, 'QL4010,QL4020,QL4030,QL4040,QL4060,QL4080', NULL, 'component_T2', 0, 0,
   'input_running_lamp_power', 'input_running_lamp_voltage', 'input_max_ignition_voltage', 'input_run_frequency',
   NULL),
  ('T2', 0, NULL, 'QL4050,QL4090,QL4100', NULL, 'component_T2', 0, 0,
   'input_running_lamp_power', 'input_running_lamp_voltage', 'input_max_ignition_voltage', 'input_max_frequency',
   NULL);

-- The push-pull converter's members of six arguments: the suppressors, from
-- the primary current, the input range, the bus, the frequency and the
-- secondary's turns (one primary half's are those over T1's ratio); the
-- slope compensation's RSLOPE, from RS, the choke, T1's ratio (the bus over
-- the lowest input at the design duty) and U2's oscillator.
INSERT INTO "CC:Calculations" ("Calculate", "Multiple", "Input", "Target", "Config", "Function",
    "SetValueDirectly", "functionisvar", "V0", "V1", "V2", "V3", "V4", "V5") VALUES
  ('TVS1,TVS2', 1, 'DC24', NULL, NULL, 'component_TVSxPushPull', 0, 0,
   'input_transformer_current', 'input_minimum_line_voltage', 'input_maximum_line_voltage',
   'input_run_vdc_bus', 'input_transformer_frequency', 'input_transformer_secondary_turns'),
  -- the secondary's clamp resistors, from T1's ratio (the bus over the
  -- lowest input at the design duty), the highest input and U2's oscillator
  ('RCL1,RCL2', 1, 'DC24', NULL, NULL, 'component_RCLxPushPull', 0, 0,
   'input_minimum_line_voltage', 'input_maximum_line_voltage', 'input_run_vdc_bus', 'RT2', 'CT2', NULL),
  ('RSN', 0, 'DC24', NULL, NULL, 'component_RSNxPushPull', 0, 0,
   'input_transformer_secondary_turns', 'input_minimum_line_voltage', 'input_maximum_line_voltage',
   'input_run_vdc_bus', 'RT2', 'CT2'),
  ('RSLOPE', 0, 'DC24', NULL, NULL, 'component_RSLOPExPushPull', 0, 0,
   'RS', 'lout_inductance', 'input_minimum_line_voltage', 'input_run_vdc_bus', 'RT2', 'CT2');
