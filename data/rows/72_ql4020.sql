-- The QL4020's reference circuit: its bill of materials and the rules that
-- size it.
--
-- The QL4010's half-bridge ballast with the QL4020's timing: a dead-time
-- resistor RDT sets the non-overlap time and enters RT and RPH; a run
-- resistor RRUN switches in after ignition (not placed when the run
-- frequency lies below the ignition frequency); the over-current threshold
-- is set by ROC (the user's resistor, cc_ROC) and RCS is sized from it.
-- Inputs, PFC stage (external controller U2), bus capacitors, DC input
-- converter, tanks and cathode paths are the QL4010's and share its rules.
--
-- Stages: "IN<input key>", "ICQL4020", "CF<configuration code>". Input keys:
-- UNIV500, UNIV400, LV400, LV300, HV400 (boost PFC), DBL120, FBR230, DC24.
-- Configurations: SLCM, SLVM, DLSCM, DLSVM, DLPCM, DLPVM, DLPVMB.
--
-- Kinds as in 71_ql4010.sql. Out = calculator output (at most 11 per design:
-- CT, RDT, RT, RPH, CPH, RCS, LPFC and two or four tank parts).
--
-- | designator        | stage                  | what it is                      | kind   | member (arguments)                                   | unit | out |
-- |-------------------|------------------------|---------------------------------|--------|------------------------------------------------------|------|-----|
-- | F1, RV1, L1, C1, L2, RSUPPLY | mains inputs | line input and EMI filter        | as QL4010                                                  | |     |
-- | BR1, CIN, U2, LPFC, MPFC, DPFC, RS, RBUS, RFB1, RFB2 | PFC inputs | boost PFC stage | as QL4010                                      | | LPFC |
-- | CBUS, CBUS1, CBUS2, D1, D2 | PFC, DBL120, FBR230 | bus capacitors, doubler     | as QL4010                                                 | |     |
-- | F1, CIN, U2, CT2, RT2, CSS, RFB1..3, RCOMP, CCOMP, T1, Q1, Q2, TVS1, TVS2, RS, D1..D4, LOUT, CBUS, RSUPPLY | DC24 | push-pull converter | as QL4010                                                 | |     |
-- | U1                | ICQL4020               | the controller                  | fixed  | - (text "QL4020")                                    | -    |     |
-- | CT                | ICQL4020               | timing capacitor                | copy   | src cc_ct                                            | F    | yes |
-- | RDT               | ICQL4020               | dead-time resistor              | member | component_RDT (CT, src dead time)                    | Ohm  | yes |
-- | RT                | ICQL4020               | ignition/run frequency resistor | member | component_RT (CT, src ignition f, src run f, RDT)    | Ohm  | yes |
-- | RPH               | ICQL4020               | preheat frequency resistor      | member | component_RPH (RT, CT, src preheat f, RDT)           | Ohm  | yes |
-- | RRUN              | ICQL4020               | run frequency resistor          | member | component_RRUN (RT, CT, src run f, src dead time, src ignition f): value or "N/C" | Ohm | |
-- | CPH               | ICQL4020               | preheat timer capacitor         | member | component_CPH (src preheat time)                     | F    | yes |
-- | RCS               | ICQL4020               | half-bridge current sense       | member | component_RCS (src cc_ROC, ignition_current_total)   | Ohm  | yes |
-- | ROC               | ICQL4020               | over-current threshold resistor | copy   | src cc_ROC                                           | Ohm  |     |
-- | MHS, MLS, RGH, RGL, CVCC, CBOOT, DBOOT, CSNUB | ICQL4020 | half-bridge and supply  | as QL4010                                                 | |     |
-- | LRES.., CRES.., CDC.., CP, CH1..CH4, T2, RDC | CF*  | tanks and cathode paths  | as QL4010                                                 | | LRES, CRES |
--
-- RRUN can be the text "N/C": its description carries no matching flag.

INSERT INTO "BOM:QL4020" ("Stage", "CCOutput", "CCOutputDependancy", "Disallow", "RefDes", "ValueUnit", "Fixed",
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
  -- the start-up resistor within 80 % of its working voltage (71_ql4010.sql)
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
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400', 0, 0, NULL, 'RBUS', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '0.25W', '1%', NULL),
  -- U2's divider holds the bus in RFB1 + RFB2 over RBUS: 249 V each on the
  -- 500 V bus, above the 200 V a 0.25 W film resistor works to (the
  -- limiting element voltage of general-purpose 0207 metal-film parts in
  -- makers' data sheets). 0.5 W parts work to 350 V; 75 mW each.
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400', 0, 0, NULL, 'RFB1,RFB2', 'KOhm/Ohm', 1,
   'High-Voltage Resistor', 0, 0, 0, '820', '0.5W, 350V', '1%', NULL),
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
  -- the controller, its timing parts and the half-bridge
  ('ICQL4020', 0, 0, NULL, 'U1', NULL, 1,
   NULL, 0, 0, 0, 'QL4020', NULL, NULL, NULL),
  ('ICQL4020', 1, 0, NULL, 'CT', 'F', 0,
   NULL, 0, 0, 0, NULL, '50V C0G', '5%', NULL),
  ('ICQL4020', 1, 0, NULL, 'RDT', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  ('ICQL4020', 1, 0, NULL, 'RT', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  ('ICQL4020', 1, 0, NULL, 'RPH', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  ('ICQL4020', 0, 0, NULL, 'RRUN', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  ('ICQL4020', 1, 0, NULL, 'CPH', 'F', 0,
   NULL, 0, 0, 0, NULL, '25V', '10%', NULL),
  ('ICQL4020', 1, 0, NULL, 'RCS', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '2W', '1%', NULL),
  ('ICQL4020', 0, 0, NULL, 'ROC', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  -- the switches' class follows the bus at the highest line (bus_highest,
  -- 71_ql4010.sql) as component_MHSorMLS picks it
  ('ICQL4020', 0, 0, NULL, 'MHS,MLS', NULL, 0,
   NULL, 0, 0, 0, NULL, NULL, NULL,
   'bus = CSng(#("Advanced","running_dc_bus_voltage")); kind = #("Advanced","line_input_schematic"); If kind = "FBR230" Then bus = CSng(#("Advanced","max_input_voltage") * CSng(1.4142135)); If kind = "DBL120" Then bus = CSng(#("Advanced","max_input_voltage") * CSng(2.828427)); If bus <= 350 Then $"rating", "400V" Else If bus <= 450 Then $"rating", "500V" Else $"rating", "650V"'),
  ('ICQL4020', 0, 0, NULL, 'RGH,RGL', 'Ohm', 1,
   NULL, 0, 0, 0, '22', '0.25W', '5%', NULL),
  ('ICQL4020', 0, 0, NULL, 'CVCC', 'uF/F', 1,
   NULL, 0, 0, 0, '10', '25V', '20%', NULL),
  ('ICQL4020', 0, 0, NULL, 'CBOOT', 'nF/F', 1,
   NULL, 0, 0, 0, '100', '25V', '10%', NULL),
  ('ICQL4020', 0, 0, NULL, 'DBOOT', 'A', 1,
   NULL, 0, 0, 0, '1', '1000V', 'trr 75ns', NULL),
  ('ICQL4020', 0, 0, NULL, 'CSNUB', 'nF/F', 1,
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

-- The QL4020's own rows; the QL4040 has the same timing and over-current
-- members and shares them. Everything else is served by the unconditioned
-- rows of 71_ql4010.sql (power_total, zero, line input, PFC, bus, tank).
INSERT INTO "CC:Calculations" ("Calculate", "Multiple", "Input", "Target", "Config", "Function",
    "SetValueDirectly", "functionisvar", "V0", "V1", "V2", "V3", "V4") VALUES
  -- the QL4020's timing: the dead-time resistor enters RT and RPH
  ('RDT', 0, NULL, 'QL4020,QL4040', NULL, 'component_RDT', 0, 0,
   'CT', 'input_deadtime', NULL, NULL, NULL),
  ('RT', 0, NULL, 'QL4020,QL4040', NULL, 'component_RT', 0, 0,
   'CT', 'input_ignition_frequency', 'input_run_frequency', 'RDT', NULL),
  ('RPH', 0, NULL, 'QL4020,QL4040', NULL, 'component_RPH', 0, 0,
   'RT', 'CT', 'input_preheat_frequency', 'RDT', NULL),
  ('RRUN', 0, NULL, 'QL4020,QL4040', NULL, 'component_RRUN', 0, 0,
   'RT', 'CT', 'input_run_frequency', 'input_deadtime', 'input_ignition_frequency'),
  ('CPH', 0, NULL, 'QL4020,QL4040', NULL, 'component_CPH', 0, 0,
   'input_preheat_time', NULL, NULL, NULL, NULL),
  -- over-current: ROC is the user's resistor, RCS scales with it
  ('ROC', 0, NULL, 'QL4020,QL4040', NULL, 'input_ROC', 0, 1,
   NULL, NULL, NULL, NULL, NULL),
  ('RCS', 0, NULL, 'QL4020,QL4040', NULL, 'component_RCS', 0, 0,
   'input_ROC', 'ignition_current_total', NULL, NULL, NULL);
