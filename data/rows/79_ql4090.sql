-- The QL4090's reference circuit: its bill of materials and the rules that
-- size it.
--
-- A dimming ballast with the boost PFC controller on the chip (no U2 in the
-- PFC inputs; the chip regulates the bus through RFB1, RFB2 and RBUS). The
-- timing capacitor CT follows the dead time; RT and the minimum-frequency
-- resistor RFMIN (in Ohm, from CT) set the full-brightness frequency; RPH
-- the preheat frequency from CT and RFMIN; the preheat timer CPH charges
-- through the fixed 1 MOhm RCPH; CVCO sets the ignition ramp through RPH;
-- RLS senses the lamp at full power; CSNUB follows the bus; ROC senses the
-- PFC stage's or the DC converter's current.
--
-- Stages: "IN<input key>", "ICQL4090", "CF<configuration code>". Input keys:
-- UNIV500, UNIV400, LV400, LV300, HV400 (boost PFC), DC24.
-- Configurations: SLCM, SLVM, DLSCM, DLSVM, DLPCM, DLPVM, DLPVMB.
--
-- Kinds as in 71_ql4010.sql; dep = CCOutputDependancy. Out: at most 11 per
-- design (CT, RT, RFMIN, RPH, CPH, RCS, LPFC and two or four tank parts).
-- Rows shared with other ICs: CPH, CVCO, CSNUB (78_ql4080.sql), RCS
-- (75_ql4050.sql), ROC (80_ql4100.sql).
--
-- | designator        | stage                  | what it is                      | kind   | member (arguments)                                   | unit | out |
-- |-------------------|------------------------|---------------------------------|--------|------------------------------------------------------|------|-----|
-- | F1, RV1, L1, C1, L2, RSUPPLY | PFC inputs  | line input and EMI filter        | as QL4010                                                  | |     |
-- | BR1, CIN, LPFC, MPFC, DPFC, RS, RBUS, RFB1, RFB2 | PFC inputs | boost stage, no U2 | as QL4010                                         | | LPFC |
-- | CBUS, CBUS1, CBUS2 | PFC inputs            | bus capacitors                  | as QL4010                                                 | |     |
-- | F1, CIN, U2, CT2, RT2, CSS, RFB1..3, RCOMP, CCOMP, T1, Q1, Q2, TVS1, TVS2, RS, D1..D4, LOUT, CBUS, RSUPPLY | DC24 | push-pull converter | as QL4010                                                 | |     |
-- | ROC               | PFC inputs             | PFC over-current resistor       | member | component_ROC (src PFC peak current)                 | Ohm  |     |
-- | ROC               | DC24                   | converter over-current resistor | member | component_ROCxDCInput (src min line)                 | Ohm  |     |
-- | U1                | ICQL4090               | the controller                  | fixed  | - (text "QL4090")                                    | -    |     |
-- | CT                | ICQL4090               | timing capacitor                | member | component_CT (src dead time)                         | F    | yes |
-- | RT                | ICQL4090               | frequency resistor              | member | component_RT (CT, src ignition f, src max f, zero)   | Ohm  | yes |
-- | RFMIN             | ICQL4090               | minimum-frequency resistor      | member | component_RFMIN (src max f, CT)                      | Ohm  | yes |
-- | RPH               | ICQL4090               | preheat frequency resistor      | member | component_RPH (CT, RFMIN, src preheat f)             | Ohm  | yes |
-- | RCPH              | ICQL4090               | preheat timer resistor 1 MOhm   | fixed  | - (dep)                                              | Ohm  |     |
-- | CPH               | ICQL4090               | preheat timer capacitor         | member | component_CPH (src preheat time, RCPH)               | F    | yes |
-- | CVCO              | ICQL4090               | ignition ramp capacitor         | member | component_CVCO (src ignition ramp time, RPH)         | F    |     |
-- | RCS               | ICQL4090               | half-bridge current sense       | member | component_RCS (ignition_current_total)               | Ohm  | yes |
-- | RLS               | ICQL4090               | lamp-sense resistor             | member | component_RLS (src lamp power, src lamp voltage)     | Ohm  |     |
-- | CSNUB             | ICQL4090               | half-bridge snubber             | member | component_CSNUB (src bus)                            | F    |     |
-- | MHS, MLS, RGH, RGL, CVCC, CBOOT, DBOOT | ICQL4090 | half-bridge and supply         | as QL4010                                                 | |     |
-- | LRES.., CRES.., CDC.., CP, CH1..CH4, T2, RDC | CF*  | tanks and cathode paths  | as QL4010                                                 | | LRES, CRES |

INSERT INTO "BOM:QL4090" ("Stage", "CCOutput", "CCOutputDependancy", "Disallow", "RefDes", "ValueUnit", "Fixed",
    "Desc", "RemoveIfNoMatch", "ForceMNR", "ForceMNC", "value", "Rating", "Tolerance", "GeneratorCode") VALUES
  -- line input and EMI filter: every mains input
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400', 0, 0, NULL, 'F1', 'A', 0,
   NULL, 0, 0, 0, NULL, '250VAC', NULL, NULL),
  -- the varistor's class by the highest line (71_ql4010.sql)
  ('INUNIV500,INUNIV400,INHV400', 0, 0, NULL, 'RV1', NULL, 1,
   NULL, 0, 0, 0, '275VAC', '10mm disc', NULL, NULL),
  ('INLV400,INLV300', 0, 0, NULL, 'RV1', NULL, 1,
   NULL, 0, 0, 0, '150VAC', '10mm disc', NULL, NULL),
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400', 0, 0, NULL, 'L1', NULL, 0,
   NULL, 0, 0, 0, NULL, NULL, NULL, NULL),
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400', 0, 0, NULL, 'C1', 'F', 0,
   NULL, 0, 0, 0, NULL, '275VAC', '20%', NULL),
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400', 0, 0, NULL, 'L2', 'mH/H', 0,
   NULL, 0, 0, 0, '1', NULL, '20%', NULL),
  -- the start-up resistor within 80 % of its working voltage (71_ql4010.sql)
  ('INUNIV500', 0, 0, NULL, 'RSUPPLY', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '3W, 750V', '5%', NULL),
  ('INUNIV400,INLV400,INLV300,INHV400', 0, 0, NULL, 'RSUPPLY', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '2W, 500V', '5%', NULL),
  -- boost PFC inputs: the controller drives the boost switch itself
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400', 0, 0, NULL, 'BR1', 'A', 1,
   NULL, 0, 0, 0, '4', '600V', NULL, NULL),
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400', 0, 0, NULL, 'CIN', 'nF/F', 1,
   NULL, 0, 0, 0, '100', '630V', '10%', NULL),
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
  -- the over-current sense of the PFC stage or the DC converter
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400,INDC24', 0, 0, NULL, 'ROC', 'Ohm', 0,
   NULL, 0, 1, 0, NULL, '0.25W', '1%', NULL),
  -- the controller, its timing and dimming parts and the half-bridge
  ('ICQL4090', 0, 0, NULL, 'U1', NULL, 1,
   NULL, 0, 0, 0, 'QL4090', NULL, NULL, NULL),
  -- CT is calculated here (dead time / 1500), so it is snapped to the
  -- capacitor series like any calculated capacitor: 1.2 us alone would
  -- ask for an 800 pF part that nobody stocks; RT, RFMIN and RPH follow
  -- from the CT it gets, each matched on its 1 % line (E96)
  ('ICQL4090', 1, 0, NULL, 'CT', 'F', 0,
   NULL, 0, 0, 1, NULL, '50V C0G', '5%', NULL),
  ('ICQL4090', 1, 0, NULL, 'RT', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  ('ICQL4090', 1, 0, NULL, 'RFMIN', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  ('ICQL4090', 1, 0, NULL, 'RPH', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  ('ICQL4090', 0, 1, NULL, 'RCPH', 'MOhm/Ohm', 1,
   NULL, 0, 0, 0, '1', '0.25W', '1%', NULL),
  ('ICQL4090', 1, 0, NULL, 'CPH', 'F', 0,
   NULL, 0, 0, 0, NULL, '25V', '10%', NULL),
  ('ICQL4090', 0, 0, NULL, 'CVCO', 'F', 0,
   NULL, 0, 0, 0, NULL, '25V', '10%', NULL),
  ('ICQL4090', 1, 0, NULL, 'RCS', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '2W', '1%', NULL),
  ('ICQL4090', 0, 0, NULL, 'RLS', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  -- the switches' class follows the bus at the highest line (bus_highest,
  -- 71_ql4010.sql) as component_MHSorMLS picks it
  ('ICQL4090', 0, 0, NULL, 'MHS,MLS', NULL, 0,
   NULL, 0, 0, 0, NULL, NULL, NULL,
   'bus = CSng(#("Advanced","running_dc_bus_voltage")); kind = #("Advanced","line_input_schematic"); If kind = "FBR230" Then bus = CSng(#("Advanced","max_input_voltage") * CSng(1.4142135)); If kind = "DBL120" Then bus = CSng(#("Advanced","max_input_voltage") * CSng(2.828427)); If bus <= 350 Then $"rating", "400V" Else If bus <= 450 Then $"rating", "500V" Else $"rating", "650V"'),
  ('ICQL4090', 0, 0, NULL, 'RGH,RGL', 'Ohm', 1,
   NULL, 0, 0, 0, '22', '0.25W', '5%', NULL),
  ('ICQL4090', 0, 0, NULL, 'CVCC', 'uF/F', 1,
   NULL, 0, 0, 0, '10', '25V', '20%', NULL),
  ('ICQL4090', 0, 0, NULL, 'CBOOT', 'nF/F', 1,
   NULL, 0, 0, 0, '100', '25V', '10%', NULL),
  ('ICQL4090', 0, 0, NULL, 'DBOOT', 'A', 1,
   NULL, 0, 0, 0, '1', '1000V', 'trr 75ns', NULL),
  ('ICQL4090', 0, 0, NULL, 'CSNUB', 'F', 0,
   NULL, 0, 0, 0, NULL, NULL, '10%', NULL),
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

INSERT INTO "CC:Calculations" ("Calculate", "Multiple", "Input", "Target", "Config", "Function",
    "SetValueDirectly", "functionisvar", "V0", "V1", "V2", "V3", "V4") VALUES
  -- the timing capacitor follows the dead time; the minimum-frequency
  -- resistor is in Ohm here and takes CT (the generic one takes the
  -- ignition frequency in its place), so the QL4090 needs rows of its own;
  -- the full-brightness (maximum) frequency stands in for the run frequency
  ('CT', 0, NULL, 'QL4090', NULL, 'component_CT', 0, 0,
   'input_deadtime', NULL, NULL, NULL, NULL),
  ('RT', 0, NULL, 'QL4090', NULL, 'component_RT', 0, 0,
   'CT', 'input_ignition_frequency', 'input_max_frequency', 'zero', NULL),
  ('RFMIN', 0, NULL, 'QL4090', NULL, 'component_RFMIN', 0, 0,
   'input_max_frequency', 'CT', NULL, NULL, NULL),
  ('RPH', 0, NULL, 'QL4090', NULL, 'component_RPH', 0, 0,
   'CT', 'RFMIN', 'input_preheat_frequency', NULL, NULL),
  -- the lamp-sense resistor at full power (the lamp's running figures)
  ('RLS', 0, NULL, 'QL4090', NULL, 'component_RLS', 0, 0,
   'input_running_lamp_power', 'input_running_lamp_voltage', NULL, NULL, NULL);
