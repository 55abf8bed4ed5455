-- The QL4070's reference circuit: its bill of materials and the rules that
-- size it.
--
-- An electronic transformer for low-voltage halogen lamps: the rectified
-- mains (no bus capacitor, so the lamp's power follows the line envelope)
-- feeds a half-bridge Q1/Q2 with its capacitors CHB1/CHB2 and the
-- step-down output transformer T1. No operating point and no resonant
-- tank: the controller's member gives the current sense RCS, and the rows
-- the currents of the bridge diodes and the switches by the controller's
-- formulas, from the line voltage and the lamp power; the bridge diodes
-- block the line's peak (600 V parts), the switches and the half-bridge
-- capacitors the rectified line, 358 V at 253 V (500 V and 630 V parts, at
-- most 80 % of their rating), and T1 steps the nominal line down to the
-- lamp's voltage for the lamp's power. Offered with the
-- halogen inputs and the "Electronic Transformer" configuration only; the
-- calculator has no inputs for it.
--
-- Stages: "IN<input key>", "ICQL4070", "CFET". Input keys: ET120, ET230.
--
-- Kinds as in 71_ql4010.sql; script = the row's generator code writes the
-- value from the advanced screen. The bridge diodes and the switches list
-- the current they carry as their value (in A) and the voltage they block
-- as their rating: their rows write the currents of component_D1234 and
-- component_Q (the whole part of P/V, and of 22 P/V, plus 1, at the lowest
-- line), which those members give as a rating text ("5A"). Out: RCS.
--
-- | designator        | stage                  | what it is                      | kind   | member (arguments)                                   | unit | out |
-- |-------------------|------------------------|---------------------------------|--------|------------------------------------------------------|------|-----|
-- | F1                | ET inputs              | input fuse                      | member | component_F1 (line_va, src min line), as QL4010      | A    |     |
-- | RV1               | ET inputs              | line varistor                   | fixed  | - (text)                                             | -    |     |
-- | C1                | ET inputs              | X2 capacitor                    | member | component_C1 (power_total)                           | F    |     |
-- | D1..D4            | ET inputs              | bridge rectifier                | script | - (lamp power / min line, as component_D1234)        | A    |     |
-- | RSUPPLY           | ET inputs              | start-up resistor               | member | component_RSUPPLY (src min line)                     | Ohm  |     |
-- | U1                | ICQL4070               | the controller                  | fixed  | - (text "QL4070")                                    | -    |     |
-- | RCS               | ICQL4070               | half-bridge current sense       | member | component_RCS (src min line, power_total)            | Ohm  | yes |
-- | Q1, Q2            | ICQL4070               | half-bridge switches            | script | - (22 lamp power / min line, as component_Q)         | A    |     |
-- | CVCC, CBOOT, DBOOT | ICQL4070              | supply and bootstrap            | fixed  | -                                                    |      |     |
-- | CHB1, CHB2        | CFET                   | half-bridge capacitors          | fixed  | -                                                    | F    |     |
-- | T1                | CFET                   | halogen output transformer      | member | component_T1xHalogen (src min line, src max line, src lamp V, src lamp W, src ballast f): text | - | |

INSERT INTO "BOM:QL4070" ("Stage", "CCOutput", "CCOutputDependancy", "Disallow", "RefDes", "ValueUnit", "Fixed",
    "Desc", "RemoveIfNoMatch", "ForceMNR", "ForceMNC", "value", "Rating", "Tolerance", "GeneratorCode") VALUES
  -- mains input: fuse, varistor, X2 capacitor, bridge rectifier without smoothing
  ('INET120,INET230', 0, 0, NULL, 'F1', 'A', 0,
   NULL, 0, 0, 0, NULL, '250VAC', NULL, NULL),
  -- the varistor's class by the highest line (71_ql4010.sql)
  ('INET230', 0, 0, NULL, 'RV1', NULL, 1,
   NULL, 0, 0, 0, '275VAC', '10mm disc', NULL, NULL),
  ('INET120', 0, 0, NULL, 'RV1', NULL, 1,
   NULL, 0, 0, 0, '150VAC', '10mm disc', NULL, NULL),
  ('INET120,INET230', 0, 0, NULL, 'C1', 'F', 0,
   NULL, 0, 0, 0, NULL, '275VAC', '20%', NULL),
  ('INET120,INET230', 0, 0, NULL, 'D1,D2,D3,D4', 'A', 1,
   NULL, 0, 0, 0, NULL, '600V', NULL,
   '$"value", Int(#("Advanced","running_lamp_power") / #("Advanced","min_input_voltage")) + 1'),
  -- the start-up resistor holds the rectified line, 358 V at its peak on the
  -- highest 230 V line, above the 350 V a 0.5 W film resistor works to; a
  -- high-voltage (metal-glaze) resistor of 0.5 W works to 1 kV and more in
  -- makers' data sheets
  ('INET120,INET230', 0, 0, NULL, 'RSUPPLY', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '0.5W, 1000V', '5%', NULL),
  -- the controller, the half-bridge and its current sense
  ('ICQL4070', 0, 0, NULL, 'U1', NULL, 1,
   NULL, 0, 0, 0, 'QL4070', NULL, NULL, NULL),
  ('ICQL4070', 1, 0, NULL, 'RCS', 'Ohm', 0,
   NULL, 0, 0, 0, NULL, '1W', '1%', NULL),
  ('ICQL4070', 0, 0, NULL, 'Q1,Q2', 'A', 1,
   NULL, 0, 0, 0, NULL, '500V', NULL,
   '$"value", Int(22 * #("Advanced","running_lamp_power") / #("Advanced","min_input_voltage")) + 1'),
  ('ICQL4070', 0, 0, NULL, 'CVCC', 'uF/F', 1,
   NULL, 0, 0, 0, '10', '25V', '20%', NULL),
  ('ICQL4070', 0, 0, NULL, 'CBOOT', 'nF/F', 1,
   NULL, 0, 0, 0, '100', '25V', '10%', NULL),
  ('ICQL4070', 0, 0, NULL, 'DBOOT', 'A', 1,
   NULL, 0, 0, 0, '1', '1000V', 'trr 75ns', NULL),
  -- the halogen output: half-bridge capacitors and the step-down transformer,
  -- wound from half the nominal line (the mean of its limits), which the
  -- half-bridge puts on its primary, to the lamp's rms voltage (its running
  -- voltage is the peak) for the lamp's power (component_T1xHalogen)
  ('CFET', 0, 0, NULL, 'CHB1,CHB2', 'nF/F', 1,
   NULL, 0, 0, 0, '100', '630V', '10%', NULL),
  ('CFET', 0, 0, NULL, 'T1', NULL, 0,
   'Halogen Output Transformer', 0, 0, 0, NULL, NULL, NULL, NULL);

INSERT INTO "CC:Calculations" ("Calculate", "Multiple", "Input", "Target", "Config", "Function",
    "SetValueDirectly", "functionisvar", "V0", "V1", "V2", "V3", "V4") VALUES
  -- Voltage is the minimum line voltage and Power the lamp power
  -- (power_total: one lamp): the half-bridge, the rectifier and the sense
  -- resistor carry the line current P/V, highest at the lowest line
  ('RCS', 0, NULL, 'QL4070', NULL, 'component_RCS', 0, 0,
   'input_minimum_line_voltage', 'power_total', NULL, NULL, NULL),
  -- T1 as its maker winds it: the turns ratio that gives the lamp its
  -- voltage from half the nominal line (9.6:1 for 12 V on 230 V, where the
  -- line's "230:12" would give it a quarter of its power), the lamp's power,
  -- the controller's frequency, the primary's peak and both currents at the
  -- highest line
  ('T1', 0, NULL, 'QL4070', NULL, 'component_T1xHalogen', 0, 0,
   'input_minimum_line_voltage', 'input_maximum_line_voltage', 'input_running_lamp_voltage',
   'input_running_lamp_power', 'input_ballast_run_frequency');
