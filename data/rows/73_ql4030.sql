-- The QL4030's reference circuit: its bill of materials and the rules that
-- size it.
--
-- The QL4010's half-bridge timing (RT, RPH, CPH, RCS on the QL4010's
-- formulas, with the QL4030's preheat timer) and the boost PFC controller
-- on the chip, which runs its PFC above the 40 kHz ballast frequency. The
-- controller senses the bus itself: RBUS, a fixed 2 MOhm high side, and
-- RVDC, the low side sized for the IC's 4 V reference at the design's bus.
-- So the PFC inputs carry neither a separate controller U2 nor the QL4010's
-- RBUS/RFB1/RFB2 divider. Offered with the boost PFC inputs only.
--
-- Stages: "IN<input key>", "ICQL4030", "CF<configuration code>". Input keys:
-- UNIV500, UNIV400, LV400, LV300, HV400. Configurations: SLCM, SLVM,
-- DLSCM, DLSVM, DLPCM, DLPVM, DLPVMB.
--
-- Kinds as in 71_ql4010.sql; dep = CCOutputDependancy (assembled for Find
-- Components because an output's rule reads it). Out: at most 11 per design
-- (CT, RT, RPH, CPH, RCS, RVDC, LPFC and two or four tank parts).
--
-- | designator        | stage                  | what it is                      | kind   | member (arguments)                                   | unit | out |
-- |-------------------|------------------------|---------------------------------|--------|------------------------------------------------------|------|-----|
-- | F1, RV1, L1, C1, L2, RSUPPLY | PFC inputs  | line input and EMI filter        | as QL4010                                                  | |     |
-- | BR1, CIN, LPFC, MPFC, DPFC, RS | PFC inputs | boost stage, no U2, no divider  | as QL4010                                                 | | LPFC |
-- | CBUS, CBUS1, CBUS2 | PFC inputs            | bus capacitors                  | as QL4010                                                 | |     |
-- | U1                | ICQL4030               | the controller                  | fixed  | - (text "QL4030")                                    | -    |     |
-- | CT                | ICQL4030               | timing capacitor                | copy   | src cc_ct                                            | F    | yes |
-- | RT                | ICQL4030               | run frequency resistor          | member | component_RT (CT, src ignition f, src run f, zero)   | Ohm  | yes |
-- | RPH               | ICQL4030               | preheat frequency resistor      | member | component_RPH (RT, CT, src preheat f, zero)          | Ohm  | yes |
-- | CPH               | ICQL4030               | preheat timer capacitor         | member | component_CPH (src preheat time)                     | F    | yes |
-- | RCS               | ICQL4030               | half-bridge current sense       | member | component_RCS (ignition_current_total)               | Ohm  | yes |
-- | RBUS              | ICQL4030               | bus divider, high side 2 MOhm   | fixed  | - (dep)                                              | Ohm  |     |
-- | RVDC              | ICQL4030               | bus divider, low side           | member | component_RVDC (RBUS, src bus)                       | Ohm  | yes |
-- | MHS, MLS, RGH, RGL, CVCC, CBOOT, DBOOT, CSNUB | ICQL4030 | half-bridge and supply  | as QL4010                                                 | |     |
-- | LRES.., CRES.., CDC.., CP, CH1..CH4, T2, RDC | CF*  | tanks and cathode paths  | as QL4010                                                 | | LRES, CRES |

INSERT INTO "BOM:QL4030" ("Stage", "CCOutput", "CCOutputDependancy", "Disallow", "RefDes", "ValueUnit", "Fixed",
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
  -- the controller, its timing parts, the bus divider and the half-bridge
  ('ICQL4030', 0, 0, NULL, 'U1', NULL, 1,
   NULL, 0, 0, 0, 'QL4030', NULL, NULL, NULL),
  ('ICQL4030', 1, 0, NULL, 'CT', 'F', 0,
   NULL, 0, 0, 0, NULL, '50V C0G', '5%', NULL),
  ('ICQL4030', 1, 0, NULL, 'RT', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  ('ICQL4030', 1, 0, NULL, 'RPH', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  ('ICQL4030', 1, 0, NULL, 'CPH', 'F', 0,
   NULL, 0, 0, 0, NULL, '25V', '10%', NULL),
  ('ICQL4030', 1, 0, NULL, 'RCS', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '2W', '1%', NULL),
  -- 2 MOhm holds the whole bus less RVDC's 4 V: 496 V on the 500 V bus, 396 V
  -- on 400 V, above the 350 V a 0.5 W film resistor works to. A high-voltage
  -- (metal-glaze) resistor of 0.5 W works to 1 kV and more in makers' data
  -- sheets; 0.12 W.
  ('ICQL4030', 0, 1, NULL, 'RBUS', 'MOhm/Ohm', 1,
   'High-Voltage Resistor', 0, 0, 0, '2', '0.5W, 1000V', '1%', NULL),
  ('ICQL4030', 1, 0, NULL, 'RVDC', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '0.25W', '1%', NULL),
  -- the switches' class follows the bus at the highest line (bus_highest,
  -- 71_ql4010.sql) as component_MHSorMLS picks it
  ('ICQL4030', 0, 0, NULL, 'MHS,MLS', NULL, 0,
   NULL, 0, 0, 0, NULL, NULL, NULL,
   'bus = CSng(#("Advanced","running_dc_bus_voltage")); kind = #("Advanced","line_input_schematic"); If kind = "FBR230" Then bus = CSng(#("Advanced","max_input_voltage") * CSng(1.4142135)); If kind = "DBL120" Then bus = CSng(#("Advanced","max_input_voltage") * CSng(2.828427)); If bus <= 350 Then $"rating", "400V" Else If bus <= 450 Then $"rating", "500V" Else $"rating", "650V"'),
  ('ICQL4030', 0, 0, NULL, 'RGH,RGL', 'Ohm', 1,
   NULL, 0, 0, 0, '22', '0.25W', '5%', NULL),
  ('ICQL4030', 0, 0, NULL, 'CVCC', 'uF/F', 1,
   NULL, 0, 0, 0, '10', '25V', '20%', NULL),
  ('ICQL4030', 0, 0, NULL, 'CBOOT', 'nF/F', 1,
   NULL, 0, 0, 0, '100', '25V', '10%', NULL),
  ('ICQL4030', 0, 0, NULL, 'DBOOT', 'A', 1,
   NULL, 0, 0, 0, '1', '1000V', 'trr 75ns', NULL),
  ('ICQL4030', 0, 0, NULL, 'CSNUB', 'nF/F', 1,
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

INSERT INTO "CC:Calculations" ("Calculate", "Multiple", "Input", "Target", "Config", "Function",
    "SetValueDirectly", "functionisvar", "V0", "V1", "V2", "V3", "V4") VALUES
  -- the QL4030 and QL4080 share the QL4010's timing formulas and the bus
  -- divider member (the QL4080's preheat timer has a row of its own)
  ('RT', 0, NULL, 'QL4030,QL4080', NULL, 'component_RT', 0, 0,
   'CT', 'input_ignition_frequency', 'input_run_frequency', 'zero', NULL),
  ('RPH', 0, NULL, 'QL4030,QL4080', NULL, 'component_RPH', 0, 0,
   'RT', 'CT', 'input_preheat_frequency', 'zero', NULL),
  ('RCS', 0, NULL, 'QL4030,QL4080', NULL, 'component_RCS', 0, 0,
   'ignition_current_total', NULL, NULL, NULL, NULL),
  ('RVDC', 0, NULL, 'QL4030,QL4080', NULL, 'component_RVDC', 0, 0,
   'RBUS', 'input_run_vdc_bus', NULL, NULL, NULL),
  ('CPH', 0, NULL, 'QL4030', NULL, 'component_CPH', 0, 0,
   'input_preheat_time', NULL, NULL, NULL, NULL);
