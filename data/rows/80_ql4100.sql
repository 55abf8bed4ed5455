-- The QL4100's reference circuit: its bill of materials and the rules that
-- size it.
--
-- A dimming compact-lamp ballast on the QL4060's power stage: the bus
-- divider R3 + R4 over RBUS (also the external PFC controller's feedback),
-- the switches MHS and MLS, the tank's CRES and RSUPPLY on the QL4060's
-- members and rows (LRES on every IC's). Its oscillator runs on CT and the frequency resistor RT
-- (the generic timing formula, as the QL4060's RT), which sets the
-- full-brightness (maximum) frequency the lamp-sense loop dims down from.
-- Its own: the lamp-sense resistor RLS at the bottom of the dimming range
-- (minimum power and lamp voltage), the current sense RCS, the preheat timer
-- CPH, and the over-current resistor ROC of the PFC stage (from the PFC peak
-- current) or of the DC converter (from the minimum input voltage); the
-- rectifier inputs without PFC have no ROC.
--
-- Stages: "IN<input key>", "ICQL4100", "CF<configuration code>". Input keys:
-- UNIV500, UNIV400, LV400, LV300, HV400, DBL120, FBR230, DC24.
-- Configurations: SLCM, SLVM, DLSCM, DLSVM, DLPCM, DLPVM, DLPVMB.
--
-- Kinds as in 71_ql4010.sql; dep = CCOutputDependancy. Out: at most 11 per
-- design (CT, RT, RLS, CPH, RCS, RBUS, LPFC and two or four tank parts).
--
-- | designator        | stage                  | what it is                      | kind   | member (arguments)                                   | unit | out |
-- |-------------------|------------------------|---------------------------------|--------|------------------------------------------------------|------|-----|
-- | inputs, PFC (no RBUS, RFB1, RFB2), bus, DC24 parts | IN* | as QL4010               | as QL4010                                                  | | LPFC |
-- | ROC               | PFC inputs             | PFC over-current resistor       | member | component_ROC (src PFC peak current)                 | Ohm  |     |
-- | ROC               | DC24                   | converter over-current resistor | member | component_ROCxDCInput (src min line)                 | Ohm  |     |
-- | U1                | ICQL4100               | the controller                  | fixed  | - (text "QL4100")                                    | -    |     |
-- | CT                | ICQL4100               | timing capacitor                | copy   | src cc_ct                                            | F    | yes |
-- | RT                | ICQL4100               | frequency resistor              | member | component_RT (CT, src ignition f, src max f, zero)   | Ohm  | yes |
-- | RLS               | ICQL4100               | lamp-sense resistor             | member | component_RLS (src min power, src min lamp voltage)  | Ohm  | yes |
-- | CPH               | ICQL4100               | preheat timer capacitor         | member | component_CPH (src preheat time)                     | F    | yes |
-- | RCS               | ICQL4100               | half-bridge current sense       | member | component_RCS (ignition_current_total)               | Ohm  | yes |
-- | R3, R4, RBUS      | ICQL4100               | bus divider                     | as QL4060                                                 | | RBUS |
-- | MHS, MLS, RGH, RGL, CVCC, CBOOT, DBOOT, CSNUB | ICQL4100 | half-bridge and supply  | as QL4060                                                 | |     |
-- | LRES.., CRES.., CDC.., CP, CH1..CH4, T2, RDC | CF*  | tanks and cathode paths  | as QL4060                                                 | | LRES, CRES |

INSERT INTO "BOM:QL4100" ("Stage", "CCOutput", "CCOutputDependancy", "Disallow", "RefDes", "ValueUnit", "Fixed",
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
  -- the over-current sense of the PFC stage or the DC converter
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400,INDC24', 0, 0, NULL, 'ROC', 'Ohm', 0,
   NULL, 0, 1, 0, NULL, '0.25W', '1%', NULL),
  -- the controller, its lamp-sense and timing parts, the bus divider and the half-bridge
  ('ICQL4100', 0, 0, NULL, 'U1', NULL, 1,
   NULL, 0, 0, 0, 'QL4100', NULL, NULL, NULL),
  ('ICQL4100', 1, 0, NULL, 'CT', 'F', 0,
   NULL, 0, 0, 0, NULL, '50V C0G', '5%', NULL),
  ('ICQL4100', 1, 0, NULL, 'RT', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  ('ICQL4100', 1, 0, NULL, 'RLS', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  ('ICQL4100', 1, 0, NULL, 'CPH', 'F', 0,
   NULL, 0, 0, 0, NULL, '25V', '10%', NULL),
  ('ICQL4100', 1, 0, NULL, 'RCS', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '2W', '1%', NULL),
  -- the bus divider's top, R3 + R4 over RBUS: each holds about half the
  -- bus, 250 V on the 500 V bus, a 0.5 W film part's 350 V; named so, for a
  -- plain "Resistor" line of the bill shows no rating and a smaller part
  -- (a 0.1 W chip resistor works to 50 to 75 V) would be ordered by it
  ('ICQL4100', 0, 1, NULL, 'R3,R4', 'MOhm/Ohm', 1,
   'High-Voltage Resistor', 0, 0, 0, '1', '0.5W, 350V', '1%', NULL),
  ('ICQL4100', 1, 0, NULL, 'RBUS', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '0.25W', '1%', NULL),
  -- the switches' class follows the bus at the highest line (bus_highest,
  -- 71_ql4010.sql) as component_MHSorMLS and component_MLS pick it
  ('ICQL4100', 0, 0, NULL, 'MHS', NULL, 0,
   NULL, 0, 0, 0, NULL, NULL, NULL,
   'bus = CSng(#("Advanced","running_dc_bus_voltage")); kind = #("Advanced","line_input_schematic"); If kind = "FBR230" Then bus = CSng(#("Advanced","max_input_voltage") * CSng(1.4142135)); If kind = "DBL120" Then bus = CSng(#("Advanced","max_input_voltage") * CSng(2.828427)); If bus <= 350 Then $"rating", "400V" Else If bus <= 450 Then $"rating", "500V" Else $"rating", "650V"'),
  ('ICQL4100', 0, 0, NULL, 'MLS', NULL, 0,
   NULL, 0, 0, 0, NULL, NULL, NULL,
   'bus = CSng(#("Advanced","running_dc_bus_voltage")); kind = #("Advanced","line_input_schematic"); If kind = "FBR230" Then bus = CSng(#("Advanced","max_input_voltage") * CSng(1.4142135)); If kind = "DBL120" Then bus = CSng(#("Advanced","max_input_voltage") * CSng(2.828427)); If bus <= 350 Then $"rating", "400V" Else If bus <= 450 Then $"rating", "500V" Else $"rating", "650V"'),
  ('ICQL4100', 0, 0, NULL, 'RGH,RGL', 'Ohm', 1,
   NULL, 0, 0, 0, '22', '0.25W', '5%', NULL),
  ('ICQL4100', 0, 0, NULL, 'CVCC', 'uF/F', 1,
   NULL, 0, 0, 0, '10', '25V', '20%', NULL),
  ('ICQL4100', 0, 0, NULL, 'CBOOT', 'nF/F', 1,
   NULL, 0, 0, 0, '100', '25V', '10%', NULL),
  ('ICQL4100', 0, 0, NULL, 'DBOOT', 'A', 1,
   NULL, 0, 0, 0, '1', '1000V', 'trr 75ns', NULL),
  ('ICQL4100', 0, 0, NULL, 'CSNUB', 'nF/F', 1,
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
  -- the full-brightness frequency: CT and RT at the maximum frequency
  ('RT', 0, NULL, 'QL4100', NULL, 'component_RT', 0, 0,
   'CT', 'input_ignition_frequency', 'input_max_frequency', 'zero', NULL),
  -- the lamp-sense resistor at the bottom of the dimming range
  ('RLS', 0, NULL, 'QL4100', NULL, 'component_RLS', 0, 0,
   'input_pmin', 'input_vmin', NULL, NULL, NULL),
  -- over-current: the PFC peak current, or the DC input's own rule
  ('ROC', 0, 'UNIV500,UNIV400,LV400,LV300,HV400', 'QL4090,QL4100', NULL, 'component_ROC', 0, 0,
   'input_pfc_inductorcurrent_apk', NULL, NULL, NULL, NULL),
  ('ROC', 0, 'DC24', 'QL4090,QL4100', NULL, 'component_ROCxDCInput', 0, 0,
   'input_minimum_line_voltage', NULL, NULL, NULL, NULL);
