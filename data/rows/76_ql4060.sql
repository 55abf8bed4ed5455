-- The QL4060's reference circuit: its bill of materials and the rules that
-- size it.
--
-- A compact-lamp half-bridge ballast: RT on the generic timing formula, the
-- preheat timer CPH, the VCO capacitor CVCO timed by the preheat, the
-- current sense RCS; the controller senses the bus through R3 + R4 (fixed
-- 1 MOhm each) over RBUS, and that divider also feeds the external PFC
-- controller U2 of the PFC inputs, so those carry no RBUS/RFB divider of
-- their own. Its own members size the switches MHS and MLS, the tank's
-- CRES (rated for its start-up peak, which the lamp's ignition voltage
-- bounds) and the start-up resistor RSUPPLY (1.5 MOhm) on the shared rows;
-- LRES is rated, as on every IC, for the start-up peak current that the
-- inductor designer winds it for.
--
-- Stages: "IN<input key>", "ICQL4060", "CF<configuration code>". Input keys:
-- UNIV500, UNIV400, LV400, LV300, HV400, DBL120, FBR230, DC24.
-- Configurations: SLCM, SLVM, DLSCM, DLSVM, DLPCM, DLPVM, DLPVMB.
--
-- Kinds as in 71_ql4010.sql; dep = CCOutputDependancy. Out: at most 11 per
-- design (CT, RT, CPH, CVCO, RCS, RBUS, LPFC and two or four tank parts).
--
-- | designator        | stage                  | what it is                      | kind   | member (arguments)                                   | unit | out |
-- |-------------------|------------------------|---------------------------------|--------|------------------------------------------------------|------|-----|
-- | inputs, PFC (no RBUS, RFB1, RFB2), bus, DC24 parts | IN* | as QL4010               | as QL4010                                                  | | LPFC |
-- | U1                | ICQL4060               | the controller                  | fixed  | - (text "QL4060")                                    | -    |     |
-- | CT                | ICQL4060               | timing capacitor                | copy   | src cc_ct                                            | F    | yes |
-- | RT                | ICQL4060               | frequency resistor              | member | component_RT (CT, src ignition f, src run f, zero)   | Ohm  | yes |
-- | CPH               | ICQL4060               | preheat timer capacitor         | member | component_CPH (src preheat time)                     | F    | yes |
-- | CVCO              | ICQL4060               | VCO capacitor                   | member | component_CVCO (src preheat time)                    | F    | yes |
-- | RCS               | ICQL4060               | half-bridge current sense       | member | component_RCS (ignition_current_total)               | Ohm  | yes |
-- | R3, R4            | ICQL4060               | bus divider, high side 2x1 MOhm | fixed  | - (dep)                                              | Ohm  |     |
-- | RBUS              | ICQL4060               | bus divider, low side           | member | component_RBUS (src bus, R3, R4)                     | Ohm  | yes |
-- | MHS               | ICQL4060               | high-side switch                | member | component_MHSorMLS (power_total, bus_highest): text  | -    |     |
-- | MLS               | ICQL4060               | low-side switch                 | member | component_MLS (bus_highest, power_total): text       | -    |     |
-- | RGH, RGL, CVCC, CBOOT, DBOOT, CSNUB | ICQL4060 | gate drive, supply, snubber     | as QL4010                                                 | |     |
-- | LRES, LRES1, LRES2 | CF*                   | resonant inductor(s)            | as QL4010                                                 | H    | yes |
-- | CRES, CRES1, CRES2 | CF*                   | resonant capacitor(s)           | member | component_CRESs (src C, cres_rated_for)              | F    | yes |
-- | cres_rated_for    | helper                 | CRES's least rating             | interp | src max ignition voltage on Resonant:StartupRating   | V    |     |
-- | CDC.., CP, CH1..CH4, T2, RDC | CF*         | DC blocking and cathode paths   | as QL4010                                                 | |     |

INSERT INTO "BOM:QL4060" ("Stage", "CCOutput", "CCOutputDependancy", "Disallow", "RefDes", "ValueUnit", "Fixed",
    "Desc", "RemoveIfNoMatch", "ForceMNR", "ForceMNC", "value", "Rating", "Tolerance", "GeneratorCode") VALUES
  -- line input and EMI filter: every mains input
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400,INDBL120,INFBR230', 0, 0, NULL, 'F1', 'A', 0,
   NULL, 0, 0, 0, NULL, '250VAC', NULL, NULL),
  -- the varistor's class by the highest line (71_ql4010.sql)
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
  -- the 1.5 MOhm start-up resistor holds the bus less the 15 V supply: 485 V
  -- on the 500 V bus, 358 V behind the doubler, above the 350 V a 0.5 W film
  -- resistor works to; a high-voltage (metal-glaze) resistor of 0.5 W works
  -- to 1 kV and more in makers' data sheets. 0.16 W at most.
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400,INDBL120,INFBR230', 0, 0, NULL, 'RSUPPLY', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '0.5W, 1000V', '5%', NULL),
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
  -- the boost diode at most 80 % of its rating (71_ql4010.sql)
  ('INUNIV400,INLV400,INLV300,INHV400', 0, 0, NULL, 'DPFC', 'A', 0,
   NULL, 0, 0, 0, NULL, '600V', 'trr 75ns', NULL),
  ('INUNIV500', 0, 0, NULL, 'DPFC', 'A', 0,
   NULL, 0, 0, 0, NULL, '800V', 'trr 75ns', NULL),
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400', 0, 0, NULL, 'RS', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '1W', '1%', NULL),
  -- the auxiliary winding's resistor into the ZCD pin (71_ql4010.sql)
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400', 0, 0, NULL, 'RZCD', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '5%', NULL),
  -- two electrolytics in series with their balancing resistors (71_ql4010.sql)
  ('INUNIV500', 0, 0, NULL, 'CBUS1,CBUS2', 'F', 0,
   NULL, 0, 0, 0, NULL, '400V', '20%', NULL),
  ('INUNIV500', 0, 0, NULL, 'RBAL1,RBAL2', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  -- the bus capacitor at most 80 % of its rating (71_ql4010.sql)
  ('INUNIV400,INLV400,INHV400', 0, 0, NULL, 'CBUS', 'F', 0,
   NULL, 0, 0, 0, NULL, '500V', '20%', NULL),
  ('INLV300', 0, 0, NULL, 'CBUS', 'F', 0,
   NULL, 0, 0, 0, NULL, '400V', '20%', NULL),
  -- voltage doubler
  ('INDBL120', 0, 0, NULL, 'D1,D2', 'A', 1,
   NULL, 0, 0, 0, '3', '1000V', NULL, NULL),
  -- each doubler capacitor at the line's peak (71_ql4010.sql)
  ('INDBL120', 0, 0, NULL, 'CBUS1,CBUS2', 'F', 0,
   NULL, 0, 0, 0, NULL, '250V', '20%', NULL),
  -- full-bridge rectifier
  -- the bus reaches the line's peak, 358 V at 253 V: 450 V parts (80 %)
  ('INFBR230', 0, 0, NULL, 'CBUS', 'F', 0,
   NULL, 0, 0, 0, NULL, '450V', '20%', NULL),
  -- 24 V battery: the push-pull converter holding the 400 V bus (its
  -- controller and sizing rules as QL4010)
  ('INDC24', 0, 0, NULL, 'F1', 'A', 0,
   NULL, 0, 0, 0, NULL, '32VDC', NULL, NULL),
  ('INDC24', 0, 0, NULL, 'CIN1,CIN2,CIN3', 'F', 0,
   'Electrolytic Capacitor, Low ESR', 0, 0, 0, NULL, NULL, '20%', NULL),
  ('INDC24', 0, 0, NULL, 'U2', NULL, 1,
   'Push-Pull Controller IC', 0, 0, 0, 'QP201', NULL, NULL, NULL),
  ('INDC24', 0, 0, NULL, 'CVCC2', 'nF/F', 1,
   NULL, 0, 0, 0, '100', '50V X7R', '10%', NULL),
  ('INDC24', 0, 0, NULL, 'CT2', 'nF/F', 1,
   NULL, 0, 0, 0, '1', '50V C0G', '5%', NULL),
  ('INDC24', 0, 0, NULL, 'RT2', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  ('INDC24', 0, 0, NULL, 'CSS', 'F', 1,
   NULL, 0, 0, 0, '1E-6', '25V', '10%', NULL),
  ('INDC24', 0, 0, NULL, 'RFB1,RFB2', 'MOhm/Ohm', 1,
   'High-Voltage Resistor', 0, 0, 0, '1.18', '0.5W, 350V', '1%', NULL),
  ('INDC24', 0, 0, NULL, 'RFB3', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '0.25W', '1%', NULL),
  ('INDC24', 0, 0, NULL, 'RCOMP', 'KOhm/Ohm', 1,
   NULL, 0, 0, 0, '820', '0.25W', '5%', NULL),
  ('INDC24', 0, 0, NULL, 'CCOMP', 'nF/F', 1,
   NULL, 0, 0, 0, '8.2', '50V', '10%', NULL),
  -- T1's insulation, for the winder (catalogue/ic/push_pull.h): the room
  -- its copper fill leaves
  ('INDC24', 0, 0, NULL, 'T1', NULL, 0,
   NULL, 0, 0, 0, NULL, 'polyester tape 0.05mm: 1 layer per secondary layer, 3 between windings, 2mm margins',
   NULL, NULL),
  ('INDC24', 0, 0, NULL, 'Q1,Q2', 'A', 0,
   NULL, 0, 0, 0, NULL, '150V', NULL, NULL),
  ('INDC24', 0, 0, NULL, 'TVS1,TVS2', NULL, 0,
   NULL, 0, 0, 0, NULL, NULL, NULL, NULL),
  ('INDC24', 0, 0, NULL, 'RS', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  ('INDC24', 0, 0, NULL, 'RCSF', 'KOhm/Ohm', 1,
   NULL, 0, 0, 0, '1', '0.25W', '1%', NULL),
  ('INDC24', 0, 0, NULL, 'CCSF', 'F', 1,
   NULL, 0, 0, 0, '4.7E-10', '50V C0G', '5%', NULL),
  ('INDC24', 0, 0, NULL, 'RSLOPE', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '0.25W', '1%', NULL),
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
  -- the controller, its timing parts, the bus divider and the half-bridge
  ('ICQL4060', 0, 0, NULL, 'U1', NULL, 1,
   NULL, 0, 0, 0, 'QL4060', NULL, NULL, NULL),
  ('ICQL4060', 1, 0, NULL, 'CT', 'F', 0,
   NULL, 0, 0, 0, NULL, '50V C0G', '5%', NULL),
  ('ICQL4060', 1, 0, NULL, 'RT', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  ('ICQL4060', 1, 0, NULL, 'CPH', 'F', 0,
   NULL, 0, 0, 0, NULL, '25V', '10%', NULL),
  ('ICQL4060', 1, 0, NULL, 'CVCO', 'F', 0,
   NULL, 0, 0, 0, NULL, '25V', '10%', NULL),
  ('ICQL4060', 1, 0, NULL, 'RCS', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '2W', '1%', NULL),
  -- the bus divider's top, R3 + R4 over RBUS: each holds about half the
  -- bus, 250 V on the 500 V bus, a 0.5 W film part's 350 V; named so, for a
  -- plain "Resistor" line of the bill shows no rating and a smaller part
  -- (a 0.1 W chip resistor works to 50 to 75 V) would be ordered by it
  ('ICQL4060', 0, 1, NULL, 'R3,R4', 'MOhm/Ohm', 1,
   'High-Voltage Resistor', 0, 0, 0, '1', '0.5W, 350V', '1%', NULL),
  ('ICQL4060', 1, 0, NULL, 'RBUS', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '0.25W', '1%', NULL),
  -- the switches' class follows the bus at the highest line (bus_highest,
  -- 71_ql4010.sql) as component_MHSorMLS and component_MLS pick it
  ('ICQL4060', 0, 0, NULL, 'MHS', NULL, 0,
   NULL, 0, 0, 0, NULL, NULL, NULL,
   'bus = CSng(#("Advanced","running_dc_bus_voltage")); kind = #("Advanced","line_input_schematic"); If kind = "FBR230" Then bus = CSng(#("Advanced","max_input_voltage") * CSng(1.4142135)); If kind = "DBL120" Then bus = CSng(#("Advanced","max_input_voltage") * CSng(2.828427)); If bus <= 350 Then $"rating", "400V" Else If bus <= 450 Then $"rating", "500V" Else $"rating", "650V"'),
  ('ICQL4060', 0, 0, NULL, 'MLS', NULL, 0,
   NULL, 0, 0, 0, NULL, NULL, NULL,
   'bus = CSng(#("Advanced","running_dc_bus_voltage")); kind = #("Advanced","line_input_schematic"); If kind = "FBR230" Then bus = CSng(#("Advanced","max_input_voltage") * CSng(1.4142135)); If kind = "DBL120" Then bus = CSng(#("Advanced","max_input_voltage") * CSng(2.828427)); If bus <= 350 Then $"rating", "400V" Else If bus <= 450 Then $"rating", "500V" Else $"rating", "650V"'),
  ('ICQL4060', 0, 0, NULL, 'RGH,RGL', 'Ohm', 1,
   NULL, 0, 0, 0, '22', '0.25W', '5%', NULL),
  ('ICQL4060', 0, 0, NULL, 'CVCC', 'uF/F', 1,
   NULL, 0, 0, 0, '10', '25V', '20%', NULL),
  ('ICQL4060', 0, 0, NULL, 'CBOOT', 'nF/F', 1,
   NULL, 0, 0, 0, '100', '25V', '10%', NULL),
  ('ICQL4060', 0, 0, NULL, 'DBOOT', 'A', 1,
   NULL, 0, 0, 0, '1', '1000V', 'trr 75ns', NULL),
  ('ICQL4060', 0, 0, NULL, 'CSNUB', 'nF/F', 1,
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
   NULL, 0, 0, 0, '10', '2000V', '10%', NULL),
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

INSERT INTO "CC:Calculations" ("Calculate", "Multiple", "Input", "Target", "Config", "Function",
    "SetValueDirectly", "functionisvar", "V0", "V1", "V2", "V3", "V4") VALUES
  -- the QL4060's timing (RCS: 71_ql4010.sql's formula on the QL4060's model)
  ('RT', 0, NULL, 'QL4060', NULL, 'component_RT', 0, 0,
   'CT', 'input_ignition_frequency', 'input_run_frequency', 'zero', NULL),
  ('CPH', 0, NULL, 'QL4060,QL4100', NULL, 'component_CPH', 0, 0,
   'input_preheat_time', NULL, NULL, NULL, NULL),
  ('CVCO', 0, NULL, 'QL4060', NULL, 'component_CVCO', 0, 0,
   'input_preheat_time', NULL, NULL, NULL, NULL),
  ('RCS', 0, NULL, 'QL4060', NULL, 'component_RCS', 0, 0,
   'ignition_current_total', NULL, NULL, NULL, NULL),
  -- the bus divider: R3 + R4 over RBUS at the IC's 2.5 V reference
  ('RBUS', 0, NULL, 'QL4060,QL4100', NULL, 'component_RBUS', 0, 0,
   'input_run_vdc_bus', 'R3', 'R4', NULL, NULL),
  -- the two switches have members of their own (bus and power in
  -- opposite orders), given the bus at the highest line (bus_highest,
  -- 71_ql4010.sql) that they block; the tank capacitor's member takes the
  -- voltage it is to be rated for, so a one-argument row would lose it
  ('MHS', 0, NULL, 'QL4060,QL4100', NULL, 'component_MHSorMLS', 0, 0,
   'power_total', 'bus_highest', NULL, NULL, NULL),
  ('MLS', 0, NULL, 'QL4060,QL4100', NULL, 'component_MLS', 0, 0,
   'bus_highest', 'power_total', NULL, NULL, NULL),
  ('CRES', 0, NULL, 'QL4060,QL4100', NULL, 'component_CRESs', 0, 0,
   'input_c', 'cres_rated_for', NULL, NULL, NULL),
  ('CRES1,CRES2', 1, NULL, 'QL4060,QL4100', NULL, 'component_CRESs', 0, 0,
   'input_c', 'cres_rated_for', NULL, NULL, NULL),
  -- the voltage the tank capacitor is rated for: its highest, the start-up
  -- peak, over 80 %. These ICs start without preheat, sweeping down to the
  -- ignition from a start capacitor, and the program's own start-up
  -- simulation of every design the catalogue offers with them peaks above
  -- the lamp's ignition voltage: at 562 V for the 313 V lamps (1.81 times)
  -- up to 1320 V for the 985.5 V ones (1.34 times), always below 1.35 times
  -- the ignition voltage plus 160 V. The rating is then at least
  -- (1.35 Vign + 160 V) / 0.8 = 1.6875 Vign + 200 V, the curve
  -- Lookup:Resonant:StartupRating; component_CRESs picks 1000, 1200, 1500
  -- or 2000 V from it.
  ('cres_rated_for', 0, NULL, 'QL4060,QL4100', NULL, 'interpolatevalue', 0, 0,
   'input_max_ignition_voltage', 'Resonant', 'StartupRating', '1', '1');

-- (Index: the ignition voltage in V; value: the resonant capacitor's least
-- rating in V, as above.)
INSERT INTO "Lookup:Resonant:StartupRating" ("Index", "value") VALUES (0, 200), (10000, 17075);
