-- The QL4080's reference circuit: its bill of materials and the rules that
-- size it.
--
-- A half-bridge ballast with the boost PFC controller on the chip (no U2,
-- no separate PFC divider: the IC senses the bus through RBUS and RVDC as
-- the QL4030 does). The QL4010's RT and RPH formulas; the preheat timer
-- CPH charges through the fixed 1 MOhm RCPH; CVCO sets the ignition ramp
-- through RPH; the over-current resistor ROC follows the PFC peak current
-- (every input of this IC has a PFC stage); the start-up resistor RSUPPLY
-- and the line-sense resistor RAR come from the controller's own tables of
-- exactly the five (min line, max line, bus) triples the catalogue offers it
-- with; the snubber CSNUB follows the bus.
--
-- Stages: "IN<input key>", "ICQL4080", "CF<configuration code>". Input keys:
-- UNIV500, UNIV400, LV400, LV300, HV400. Configurations: SLCM, SLVM,
-- DLSCM, DLSVM, DLPCM, DLPVM, DLPVMB.
--
-- Kinds as in 71_ql4010.sql; dep = CCOutputDependancy. Out: at most 11 per
-- design (CT, RT, RPH, CPH, CVCO, RCS, LPFC and two or four tank parts).
--
-- | designator        | stage                  | what it is                      | kind   | member (arguments)                                   | unit | out |
-- |-------------------|------------------------|---------------------------------|--------|------------------------------------------------------|------|-----|
-- | F1, RV1, L1, C1, L2 | PFC inputs           | line input and EMI filter       | as QL4010                                                  | |     |
-- | RSUPPLY           | PFC inputs             | start-up resistor               | member | component_RSUPPLY (src min line, src max line, src bus): table | Ohm | |
-- | BR1, CIN, LPFC, MPFC, DPFC, RS | PFC inputs | boost stage, no U2, no divider  | as QL4010                                                 | | LPFC |
-- | CBUS, CBUS1, CBUS2 | PFC inputs            | bus capacitors                  | as QL4010                                                 | |     |
-- | U1                | ICQL4080               | the controller                  | fixed  | - (text "QL4080")                                    | -    |     |
-- | CT                | ICQL4080               | timing capacitor                | copy   | src cc_ct                                            | F    | yes |
-- | RT                | ICQL4080               | run frequency resistor          | member | component_RT (CT, src ignition f, src run f, zero)   | Ohm  | yes |
-- | RPH               | ICQL4080               | preheat frequency resistor      | member | component_RPH (RT, CT, src preheat f, zero)          | Ohm  | yes |
-- | RCPH              | ICQL4080               | preheat timer resistor 1 MOhm   | fixed  | - (dep)                                              | Ohm  |     |
-- | CPH               | ICQL4080               | preheat timer capacitor         | member | component_CPH (src preheat time, RCPH)               | F    | yes |
-- | CVCO              | ICQL4080               | ignition ramp capacitor         | member | component_CVCO (src ignition ramp time, RPH)         | F    | yes |
-- | RCS               | ICQL4080               | half-bridge current sense       | member | component_RCS (ignition_current_total)               | Ohm  | yes |
-- | ROC               | ICQL4080               | PFC over-current resistor       | member | component_ROC (src PFC peak current)                 | Ohm  |     |
-- | RAR               | ICQL4080               | line-sense resistor, RSUPPLY's foot to LSN | member | component_RARxRated (src min line, src max line, src bus): table | Ohm |  |
-- | RBUS              | ICQL4080               | bus divider, high side 2 MOhm   | fixed  | -                                                    | Ohm  |     |
-- | RVDC              | ICQL4080               | bus divider, low side           | member | component_RVDC (RBUS, src bus)                       | Ohm  |     |
-- | CSNUB             | ICQL4080               | half-bridge snubber             | member | component_CSNUB (src bus): 1.2 nF or 1 nF, 630 V     | F    |     |
-- | MHS, MLS, RGH, RGL, CVCC, CBOOT, DBOOT | ICQL4080 | half-bridge and supply         | as QL4010                                                 | |     |
-- | LRES.., CRES.., CDC.., CP, CH1..CH4, T2, RDC | CF*  | tanks and cathode paths  | as QL4010                                                 | | LRES, CRES |
--
-- The PFC peak current comes from the advanced screen's PFC result, read
-- only here where every input has a PFC stage.

INSERT INTO "BOM:QL4080" ("Stage", "CCOutput", "CCOutputDependancy", "Disallow", "RefDes", "ValueUnit", "Fixed",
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
  -- the start-up resistor's member writes the voltage it stands as its
  -- rating; its power is in its type: 3 W, more than twice the 1.07 W that
  -- 220 kOhm would take from a 500 V bus on its own (with RAR below it in the
  -- chain to LSN it takes 0.68 W)
  ('INUNIV500,INUNIV400,INLV400,INLV300,INHV400', 0, 0, NULL, 'RSUPPLY', 'Ohm', 0,
   'Start-up Resistor, 3W', 0, 0, 0, NULL, NULL, '5%', NULL),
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
  ('ICQL4080', 0, 0, NULL, 'U1', NULL, 1,
   NULL, 0, 0, 0, 'QL4080', NULL, NULL, NULL),
  ('ICQL4080', 1, 0, NULL, 'CT', 'F', 0,
   NULL, 0, 0, 0, NULL, '50V C0G', '5%', NULL),
  ('ICQL4080', 1, 0, NULL, 'RT', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  ('ICQL4080', 1, 0, NULL, 'RPH', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  ('ICQL4080', 0, 1, NULL, 'RCPH', 'MOhm/Ohm', 1,
   NULL, 0, 0, 0, '1', '0.25W', '1%', NULL),
  ('ICQL4080', 1, 0, NULL, 'CPH', 'F', 0,
   NULL, 0, 0, 0, NULL, '25V', '10%', NULL),
  ('ICQL4080', 1, 0, NULL, 'CVCO', 'F', 0,
   NULL, 0, 0, 0, NULL, '25V', '10%', NULL),
  ('ICQL4080', 1, 0, NULL, 'RCS', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '2W', '1%', NULL),
  -- ROC is a formula's result: matched to the series (ForceMNR), unlike
  -- the user's own ROC of the QL4020 and QL4040
  ('ICQL4080', 0, 0, NULL, 'ROC', 'Ohm', 0,
   NULL, 0, 1, 0, NULL, '0.5W', '1%', NULL),
  -- RAR is the lower end of the start-up chain: the bus less the supply's
  -- 15 V at LSN across RSUPPLY + RAR, RAR's share 99 V on the 500 V bus
  -- (485 V x 56.2 / 276.2 kOhm), 77 to 84 V on 400 V, 57 V on 300 V, at most
  -- 80 % of the 200 V or 100 V its member component_RARxRated writes as its
  -- rating (the board's table, with 200 V for the 220 to 240 V input's
  -- 84 V). It dissipates at most 0.17 W (1.76 mA in 56.2 kOhm): a 0.5 W
  -- part keeps it at half its rating, which a 0.25 W part would not.
  ('ICQL4080', 0, 0, NULL, 'RAR', 'Ohm', 0,
   'Line Sense Resistor, 0.5W', 0, 0, 0, NULL, NULL, '1%', NULL),
  -- 2 MOhm holds the whole bus less RVDC's 4 V: 496 V on the 500 V bus, 396 V
  -- on 400 V, above the 350 V a 0.5 W film resistor works to. A high-voltage
  -- (metal-glaze) resistor of 0.5 W works to 1 kV and more in makers' data
  -- sheets; 0.12 W.
  ('ICQL4080', 0, 0, NULL, 'RBUS', 'MOhm/Ohm', 1,
   'High-Voltage Resistor', 0, 0, 0, '2', '0.5W, 1000V', '1%', NULL),
  ('ICQL4080', 0, 0, NULL, 'RVDC', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '0.25W', '1%', NULL),
  -- the switches' class follows the bus at the highest line (bus_highest,
  -- 71_ql4010.sql) as component_MHSorMLS picks it
  ('ICQL4080', 0, 0, NULL, 'MHS,MLS', NULL, 0,
   NULL, 0, 0, 0, NULL, NULL, NULL,
   'bus = CSng(#("Advanced","running_dc_bus_voltage")); kind = #("Advanced","line_input_schematic"); If kind = "FBR230" Then bus = CSng(#("Advanced","max_input_voltage") * CSng(1.4142135)); If kind = "DBL120" Then bus = CSng(#("Advanced","max_input_voltage") * CSng(2.828427)); If bus <= 350 Then $"rating", "400V" Else If bus <= 450 Then $"rating", "500V" Else $"rating", "650V"'),
  ('ICQL4080', 0, 0, NULL, 'RGH,RGL', 'Ohm', 1,
   NULL, 0, 0, 0, '22', '0.25W', '5%', NULL),
  ('ICQL4080', 0, 0, NULL, 'CVCC', 'uF/F', 1,
   NULL, 0, 0, 0, '10', '25V', '20%', NULL),
  ('ICQL4080', 0, 0, NULL, 'CBOOT', 'nF/F', 1,
   NULL, 0, 0, 0, '100', '25V', '10%', NULL),
  ('ICQL4080', 0, 0, NULL, 'DBOOT', 'A', 1,
   NULL, 0, 0, 0, '1', '1000V', 'trr 75ns', NULL),
  ('ICQL4080', 0, 0, NULL, 'CSNUB', 'F', 0,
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
  -- the QL4080's own members (RT, RPH, RCS and RVDC: 73_ql4030.sql)
  ('CPH', 0, NULL, 'QL4080,QL4090', NULL, 'component_CPH', 0, 0,
   'input_preheat_time', 'RCPH', NULL, NULL, NULL),
  ('CVCO', 0, NULL, 'QL4080,QL4090', NULL, 'component_CVCO', 0, 0,
   'input_ignition_ramp_time', 'RPH', NULL, NULL, NULL),
  ('CSNUB', 0, NULL, 'QL4080,QL4090', NULL, 'component_CSNUB', 0, 0,
   'input_run_vdc_bus', NULL, NULL, NULL, NULL),
  ('ROC', 0, NULL, 'QL4080', NULL, 'component_ROC', 0, 0,
   'input_pfc_inductorcurrent_apk', NULL, NULL, NULL, NULL),
  ('RSUPPLY', 0, NULL, 'QL4080', NULL, 'component_RSUPPLY', 0, 0,
   'input_minimum_line_voltage', 'input_maximum_line_voltage', 'input_run_vdc_bus', NULL, NULL),
  ('RAR', 0, NULL, 'QL4080', NULL, 'component_RARxRated', 0, 0,
   'input_minimum_line_voltage', 'input_maximum_line_voltage', 'input_run_vdc_bus', NULL, NULL);
