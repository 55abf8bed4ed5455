-- The QL4040's reference circuit: its bill of materials.
--
-- The QL4020's timing and over-current parts (RDT, RT, RPH, RRUN, CPH, RCS
-- sized from the user's ROC) with the boost PFC controller on the chip: the
-- PFC inputs have no separate controller U2, the QL4040 drives MPFC and
-- regulates the bus through RFB1, RFB2 and RBUS. Offered with the boost PFC
-- inputs only.
--
-- Stages: "IN<input key>", "ICQL4040", "CF<configuration code>". Input keys:
-- UNIV500, UNIV400, LV400, LV300, HV400. Configurations: SLCM, SLVM,
-- DLSCM, DLSVM, DLPCM, DLPVM, DLPVMB.
--
-- Kinds as in 71_ql4010.sql. Out = calculator output (at most 11 per design:
-- CT, RDT, RT, RPH, CPH, RCS, LPFC and two or four tank parts).
--
-- | designator        | stage                  | what it is                      | kind   | member (arguments)                                   | unit | out |
-- |-------------------|------------------------|---------------------------------|--------|------------------------------------------------------|------|-----|
-- | F1, RV1, L1, C1, L2, RSUPPLY | PFC inputs  | line input and EMI filter        | as QL4010                                                  | |     |
-- | BR1, CIN, LPFC, MPFC, DPFC, RS, RBUS, RFB1, RFB2 | PFC inputs | boost stage, no U2 | as QL4010                                         | | LPFC |
-- | CBUS, CBUS1, CBUS2 | PFC inputs            | bus capacitors                  | as QL4010                                                 | |     |
-- | U1                | ICQL4040               | the controller                  | fixed  | - (text "QL4040")                                    | -    |     |
-- | CT                | ICQL4040               | timing capacitor                | copy   | src cc_ct                                            | F    | yes |
-- | RDT               | ICQL4040               | dead-time resistor              | member | component_RDT (CT, src dead time)                    | Ohm  | yes |
-- | RT                | ICQL4040               | ignition/run frequency resistor | member | component_RT (CT, src ignition f, src run f, RDT)    | Ohm  | yes |
-- | RPH               | ICQL4040               | preheat frequency resistor      | member | component_RPH (RT, CT, src preheat f, RDT)           | Ohm  | yes |
-- | RRUN              | ICQL4040               | run frequency resistor          | member | component_RRUN (RT, CT, src run f, src dead time, src ignition f): value or "N/C" | Ohm | |
-- | CPH               | ICQL4040               | preheat timer capacitor         | member | component_CPH (src preheat time)                     | F    | yes |
-- | RCS               | ICQL4040               | half-bridge current sense       | member | component_RCS (src cc_ROC, ignition_current_total)   | Ohm  | yes |
-- | ROC               | ICQL4040               | over-current threshold resistor | copy   | src cc_ROC                                           | Ohm  |     |
-- | MHS, MLS, RGH, RGL, CVCC, CBOOT, DBOOT, CSNUB | ICQL4040 | half-bridge and supply  | as QL4010                                                 | |     |
-- | LRES.., CRES.., CDC.., CP, CH1..CH4, T2, RDC | CF*  | tanks and cathode paths  | as QL4010                                                 | | LRES, CRES |
--
-- The PFC peak current is read only by the PFC stage's rows (every input of
-- this IC has one), never through the calculator's cc_max_pfc_current.

INSERT INTO "BOM:QL4040" ("Stage", "CCOutput", "CCOutputDependancy", "Disallow", "RefDes", "ValueUnit", "Fixed",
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
  -- the controller, its timing parts and the half-bridge
  ('ICQL4040', 0, 0, NULL, 'U1', NULL, 1,
   NULL, 0, 0, 0, 'QL4040', NULL, NULL, NULL),
  ('ICQL4040', 1, 0, NULL, 'CT', 'F', 0,
   NULL, 0, 0, 0, NULL, '50V C0G', '5%', NULL),
  ('ICQL4040', 1, 0, NULL, 'RDT', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  ('ICQL4040', 1, 0, NULL, 'RT', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  ('ICQL4040', 1, 0, NULL, 'RPH', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  ('ICQL4040', 0, 0, NULL, 'RRUN', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  ('ICQL4040', 1, 0, NULL, 'CPH', 'F', 0,
   NULL, 0, 0, 0, NULL, '25V', '10%', NULL),
  ('ICQL4040', 1, 0, NULL, 'RCS', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '2W', '1%', NULL),
  ('ICQL4040', 0, 0, NULL, 'ROC', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, NULL, '1%', NULL),
  -- the switches' class follows the bus at the highest line (bus_highest,
  -- 71_ql4010.sql) as component_MHSorMLS picks it
  ('ICQL4040', 0, 0, NULL, 'MHS,MLS', NULL, 0,
   NULL, 0, 0, 0, NULL, NULL, NULL,
   'bus = CSng(#("Advanced","running_dc_bus_voltage")); kind = #("Advanced","line_input_schematic"); If kind = "FBR230" Then bus = CSng(#("Advanced","max_input_voltage") * CSng(1.4142135)); If kind = "DBL120" Then bus = CSng(#("Advanced","max_input_voltage") * CSng(2.828427)); If bus <= 350 Then $"rating", "400V" Else If bus <= 450 Then $"rating", "500V" Else $"rating", "650V"'),
  ('ICQL4040', 0, 0, NULL, 'RGH,RGL', 'Ohm', 1,
   NULL, 0, 0, 0, '22', '0.25W', '5%', NULL),
  ('ICQL4040', 0, 0, NULL, 'CVCC', 'uF/F', 1,
   NULL, 0, 0, 0, '10', '25V', '20%', NULL),
  ('ICQL4040', 0, 0, NULL, 'CBOOT', 'nF/F', 1,
   NULL, 0, 0, 0, '100', '25V', '10%', NULL),
  ('ICQL4040', 0, 0, NULL, 'DBOOT', 'A', 1,
   NULL, 0, 0, 0, '1', '1000V', 'trr 75ns', NULL),
  ('ICQL4040', 0, 0, NULL, 'CSNUB', 'nF/F', 1,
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

-- No rows of its own: the timing and over-current rows are the QL4020's
-- (72_ql4020.sql, conditioned on both ICs), the rest the shared ones.
