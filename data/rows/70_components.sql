-- What the component calculation of every IC shares: the design values the
-- rules read (CC:SourceVariables), the description and matching flags of
-- every designator (ComponentDescriptions), the calculator's input fields
-- per IC ("Calculator" rows of LoadInputs) and the identity curve that lets
-- a rule scale a value by a constant.
--
-- Conventions the rows of every IC follow:
--  * Source variables are lower case "input_..." names, so they can never
--    collide with a designator (designators are upper case).
--  * A source is named only by rules chosen for designs in which its field
--    is always filled: the PFC fields (pfc_inductor, max_pfc_current) only
--    by rules of PFC input stages; the Calculator fields only for ICs whose
--    "Calculator" rows below give the field a default or a source.
--  * Rules store base units (Ohm, F, H, A, V, W, s, Hz), so every source
--    converts its field into a base unit.

-- ------------------------------------------------------------- source values

INSERT INTO "CC:SourceVariables" ("Variable", "Source", "SourceUnits") VALUES
  -- The calculator's own inputs (units set by the "Calculator" rows below).
  ('input_ct',                   'Calculator,cc_ct',                 'F'),
  ('input_deadtime',             'Calculator,cc_deadtime',           'Sec'),
  ('input_ignition_ramp_time',   'Calculator,cc_ignition_ramp_time', 'Sec'),
  ('input_ROC',                  'Calculator,cc_ROC',                'Ohm'),
  ('input_ignition_time',        'Calculator,cc_ignition_time',      'Sec'),
  ('input_max_pfc_current',      'Calculator,cc_max_pfc_current',    'A'),
  ('input_preheat_time',         'Calculator,cc_preheat_time',       'Sec'),
  ('input_preheat_current',      'Calculator,cc_preheat_current',    'A'),
  ('input_start_frequency',      'Calculator,cc_start_frequency',    'Hz'),
  ('input_ignition_frequency',   'Calculator,cc_ignition_frequency', 'Hz'),
  ('input_preheat_frequency',    'Calculator,cc_preheat_frequency',  'Hz'),
  ('input_ignition_current',     'Calculator,cc_ignition_current',   'A'),
  ('input_max_frequency',        'Calculator,cc_max_frequency',      'Hz'),
  ('input_min_frequency',        'Calculator,cc_min_frequency',      'Hz'),
  ('input_run_frequency',        'Calculator,cc_run_frequency',      'Hz'),
  ('input_phimax',               'Calculator,cc_phimax',             'Deg'),
  ('input_phimin',               'Calculator,cc_phimin',             'Deg'),
  -- The design on the advanced screen.
  ('input_running_lamp_power',   'Advanced,running_lamp_power',      'W'),
  ('input_running_lamp_voltage', 'Advanced,running_lamp_voltage',    'V'),
  ('input_max_ignition_voltage', 'Advanced,max_ignition_voltage',    'V'),
  ('input_run_vdc_bus',          'Advanced,running_dc_bus_voltage',  'V'),
  ('input_minimum_line_voltage', 'Advanced,min_input_voltage',       'V'),
  ('input_maximum_line_voltage', 'Advanced,max_input_voltage',       'V'),
  ('input_pfc_inductor',         'Advanced,pfc_inductor',            'H'),
  ('input_pfc_inductorcurrent_apk', 'Advanced,max_pfc_current',      'A'),
  ('input_l',                    'Advanced,LValue',                  'H'),
  ('input_c',                    'Advanced,CValue',                  'F'),
  ('input_pmin',                 'Advanced,pmin',                    'W'),
  ('input_vmin',                 'Advanced,vmin',                    'V'),
  -- The fixed-frequency controller's run frequency (the halogen converter's).
  ('input_ballast_run_frequency', 'Advanced,ballast_run_frequency',  'Hz'),
  -- The transformer designer's part text (DC inputs); a text field, so no unit.
  ('input_transformer_bom',      'Transformer,tfr_BOMValue',         ''),
  -- The primary current it wound the transformer for: the converter's input
  -- current at the lowest battery voltage.
  ('input_transformer_current',  'Transformer,tfr_primarycurrent',   'A'),
  -- The frequency it wound the transformer for, and the secondary's turns
  -- (the converter's oscillator, choke and suppressors are sized from them).
  ('input_transformer_frequency', 'Transformer,tfr_runfrequency',    'Hz'),
  ('input_transformer_secondary_turns', 'Transformer,tfr_secondaryturns', ''),
  -- The output choke it winds for that converter: core, turns, wire and gap
  -- as the bill's LOUT line names them (a text field, so no unit).
  ('input_lout_winding',         'Transformer,tfr_loutBOMValue',     ''),
  -- The inductor designer's resonant choke: the highest current it carries
  -- in the start-up the program simulates, which it is wound for.
  ('input_lres_startup_current', 'Inductor,ind_startuppeakcurrent', 'A'),
  -- Its PFC choke: the main winding's turns, on the PFC tab (element 1 of
  -- the tab's controls), which the auxiliary winding's turns follow.
  ('input_pfc_main_turns',       'Inductor,ind_numberofturns,1',     ''),
  -- Its PFC choke's winding as a winder reads it (a text field, so no unit).
  ('input_pfc_winding',          'Inductor,ind_pfcwinding',          '');

-- A straight line through (0, 0) and (10000, 10000): an interpolation row
-- over it yields "variable x multiplier / divisor". The second point lies
-- above every power, voltage or frequency in kHz a rule scales, so no
-- lookup runs off the table's end.
INSERT INTO "Lookup:Scale:Identity" ("Index", "value") VALUES (0, 0), (10000, 10000);

-- ------------------------------------------------------------- descriptions
--
-- One row per designator of every BOM table. MNR/MNC snap a calculated
-- resistor/capacitor to the E12/E24 series the user chose, or to the
-- coarser series its BOM line's tolerance implies (E6 at 20 %, E12 at
-- 10 %); under E24 a resistor of 1 % comes in E96 steps (2 %: E48), which
-- the timing resistors need to give their frequencies within 2 %. Never on a
-- designator whose value can be a text (part numbers, "2x10mH",
-- "Do Not Place"): L1, MPFC, MHS, MLS, RDC, T1, T2, U1, U2, CIN1..CIN3; nor on the
-- inductors, whose values are the designed ones. CT is the user's timing
-- capacitor and CRES the tank capacitor the operating point was found for:
-- both are already series values and keep them as they are. RS is matched
-- in E24 whatever series the user chose: the PFC current limit it sets is
-- sized with the E24 step in its margin (71_ql4010.sql).
INSERT INTO "ComponentDescriptions" ("RefDes", "description", "DecPlaces", "MNR", "MNC", "OverrideSeries") VALUES
  -- line input and EMI filter
  ('F1',      'Fuse, Time-Lag',                      NULL, 0, 0, NULL),
  ('RV1',     'Varistor',                            NULL, 0, 0, NULL),
  ('L1',      'Common-Mode Choke',                   NULL, 0, 0, NULL),
  ('C1',      'X2 Capacitor',                        NULL, 0, 1, NULL),
  ('L2',      'Differential-Mode Inductor',          NULL, 0, 0, NULL),
  ('BR1',     'Bridge Rectifier',                    NULL, 0, 0, NULL),
  ('D1',      'Rectifier Diode',                     NULL, 0, 0, NULL),
  ('D2',      'Rectifier Diode',                     NULL, 0, 0, NULL),
  ('D3',      'Rectifier Diode',                     NULL, 0, 0, NULL),
  ('D4',      'Rectifier Diode',                     NULL, 0, 0, NULL),
  ('CIN',     'Film Capacitor',                      NULL, 0, 0, NULL),
  -- PFC stage and bus
  ('U2',      'PFC Controller IC',                   NULL, 0, 0, NULL),
  ('LPFC',    'PFC Boost Inductor',                  NULL, 0, 0, NULL),
  ('MPFC',    'N-Channel MOSFET',                    NULL, 0, 0, NULL),
  ('DPFC',    'Ultrafast Diode',                     NULL, 0, 0, NULL),
  ('RS',      'Current Sense Resistor',              NULL, 1, 0, 'E24'),
  ('RZCD',    'ZCD Series Resistor',                 NULL, 0, 0, NULL),
  ('RBUS',    'Resistor',                            NULL, 1, 0, NULL),
  ('RFB1',    'Resistor',                            NULL, 0, 0, NULL),
  ('RFB2',    'Resistor',                            NULL, 0, 0, NULL),
  ('CBUS',    'Electrolytic Capacitor',              NULL, 0, 1, NULL),
  ('CBUS1',   'Electrolytic Capacitor',              NULL, 0, 1, NULL),
  ('CBUS2',   'Electrolytic Capacitor',              NULL, 0, 1, NULL),
  ('RBAL1',   'Balancing Resistor',                  NULL, 1, 0, NULL),
  ('RBAL2',   'Balancing Resistor',                  NULL, 1, 0, NULL),
  ('RSUPPLY', 'Start-up Resistor',                   NULL, 1, 0, NULL),
  -- DC input converter (the suppressors' value is their stand-off text;
  -- RT2 is the E24 value its member picks; the choke is the designed one;
  -- RFB3 stays E24, whose 15 kOhm holds the bus just under 400 V where
  -- E96's nearer 14.7 kOhm would hold it 1 % above)
  ('T1',      'Push-Pull Transformer',               NULL, 0, 0, NULL),
  ('Q1',      'N-Channel MOSFET',                    NULL, 0, 0, NULL),
  ('Q2',      'N-Channel MOSFET',                    NULL, 0, 0, NULL),
  ('TVS1',    'Transient Voltage Suppressor',        NULL, 0, 0, NULL),
  ('TVS2',    'Transient Voltage Suppressor',        NULL, 0, 0, NULL),
  ('LOUT',    'Output Choke',                        NULL, 0, 0, NULL),
  ('RFB3',    'Resistor',                            NULL, 1, 0, 'E24'),
  ('RCOMP',   'Resistor',                            NULL, 0, 0, NULL),
  ('CCOMP',   'Ceramic Capacitor',                   NULL, 0, 0, NULL),
  ('CSS',     'Soft-Start Capacitor',                NULL, 0, 0, NULL),
  ('RT2',     'Timing Resistor',                     NULL, 0, 0, NULL),
  ('CVCC2',   'Ceramic Capacitor',                   NULL, 0, 0, NULL),
  ('RCSF',    'Resistor',                            NULL, 0, 0, NULL),
  ('CCSF',    'Ceramic Capacitor',                   NULL, 0, 0, NULL),
  ('RSLOPE',  'Slope Compensation Resistor',         NULL, 1, 0, NULL),
  ('DCL',     'Ultrafast Diode',                     NULL, 0, 0, NULL),
  ('CCL',     'Film Capacitor',                      NULL, 0, 0, NULL),
  ('RCL1',    'Clamp Resistor',                      NULL, 0, 0, NULL),
  ('RCL2',    'Clamp Resistor',                      NULL, 0, 0, NULL),
  ('RSN',     'High-Voltage Resistor',               NULL, 0, 0, NULL),
  ('CSN',     'Ceramic Capacitor',                   NULL, 0, 0, NULL),
  ('CT2',     'Timing Capacitor',                    NULL, 0, 0, NULL),
  -- the battery side's input capacitors: their members give E6 values or
  -- "Do Not Place", so none is matched
  ('CIN1',    'Electrolytic Capacitor, Low ESR',     NULL, 0, 0, NULL),
  ('CIN2',    'Electrolytic Capacitor, Low ESR',     NULL, 0, 0, NULL),
  ('CIN3',    'Electrolytic Capacitor, Low ESR',     NULL, 0, 0, NULL),
  -- controller and half-bridge
  ('U1',      'Ballast Controller IC',               NULL, 0, 0, NULL),
  ('CT',      'Timing Capacitor',                    NULL, 0, 0, NULL),
  ('RT',      'Timing Resistor',                     NULL, 1, 0, NULL),
  ('RPH',     'Preheat Frequency Resistor',          NULL, 1, 0, NULL),
  ('CPH',     'Preheat Timing Capacitor',            NULL, 0, 1, NULL),
  ('RCS',     'Current Sense Resistor',              NULL, 1, 0, NULL),
  ('MHS',     'N-Channel MOSFET',                    NULL, 0, 0, NULL),
  ('MLS',     'N-Channel MOSFET',                    NULL, 0, 0, NULL),
  ('RGH',     'Resistor',                            NULL, 0, 0, NULL),
  ('RGL',     'Resistor',                            NULL, 0, 0, NULL),
  ('CVCC',    'Electrolytic Capacitor',              NULL, 0, 0, NULL),
  ('CBOOT',   'Ceramic Capacitor',                   NULL, 0, 0, NULL),
  ('DBOOT',   'Ultrafast Diode',                     NULL, 0, 0, NULL),
  ('CSNUB',   'Snubber Capacitor',                   NULL, 0, 0, NULL),
  -- resonant output stage and lamp
  ('LRES',    'Resonant Inductor',                   NULL, 0, 0, NULL),
  ('LRES1',   'Resonant Inductor',                   NULL, 0, 0, NULL),
  ('LRES2',   'Resonant Inductor',                   NULL, 0, 0, NULL),
  ('CRES',    'Resonant Capacitor',                  NULL, 0, 0, NULL),
  ('CRES1',   'Resonant Capacitor',                  NULL, 0, 0, NULL),
  ('CRES2',   'Resonant Capacitor',                  NULL, 0, 0, NULL),
  ('CDC',     'DC Blocking Capacitor',               NULL, 0, 0, NULL),
  ('CDC1',    'DC Blocking Capacitor',               NULL, 0, 0, NULL),
  ('CDC2',    'DC Blocking Capacitor',               NULL, 0, 0, NULL),
  ('CP',      'Cathode Heating Capacitor',           NULL, 0, 0, NULL),
  ('CH1',     'Heater Winding Capacitor',            NULL, 0, 0, NULL),
  ('CH2',     'Heater Winding Capacitor',            NULL, 0, 0, NULL),
  ('CH3',     'Heater Winding Capacitor',            NULL, 0, 0, NULL),
  ('CH4',     'Heater Winding Capacitor',            NULL, 0, 0, NULL),
  ('T2',      'Balance Transformer',                 NULL, 0, 0, NULL),
  ('RDC',     'End-of-Life Sense Resistor',          NULL, 0, 0, NULL);

-- The designators of the other ICs' circuits. RRUN can be "N/C"; ROC is
-- the user's value on the QL4020 and QL4040 and stays as typed (the
-- QL4080, QL4090 and QL4100 match their computed ROC through the BOM's
-- ForceMNR); the fixed RCPH, R3, R4 stay as they are; the computed
-- dividers, timing and dimming resistors are matched, and so is the table
-- value RAR, whose 50 kOhm no maker sells (49.9 kOhm in the E96 of its
-- 1 % line).
INSERT INTO "ComponentDescriptions" ("RefDes", "description", "DecPlaces", "MNR", "MNC", "OverrideSeries") VALUES
  ('RDT',     'Dead-Time Resistor',                  NULL, 1, 0, NULL),
  ('RRUN',    'Run Frequency Resistor',              NULL, 0, 0, NULL),
  ('ROC',     'Over-Current Threshold Resistor',     NULL, 0, 0, NULL),
  ('RVDC',    'Resistor',                            NULL, 1, 0, NULL),
  ('R3',      'Resistor',                            NULL, 0, 0, NULL),
  ('R4',      'Resistor',                            NULL, 0, 0, NULL),
  ('RCPH',    'Preheat Timer Resistor',              NULL, 0, 0, NULL),
  ('CVCO',    'VCO Capacitor',                       NULL, 0, 1, NULL),
  ('RAR',     'Line Sense Resistor',                 NULL, 1, 0, NULL),
  ('RFMIN',   'Minimum Frequency Resistor',          NULL, 1, 0, NULL),
  ('RMIN',    'Minimum Phase Resistor',              NULL, 1, 0, NULL),
  ('RMAX',    'Maximum Phase Resistor',              NULL, 1, 0, NULL),
  ('RIPH',    'Preheat Current Resistor',            NULL, 1, 0, NULL),
  ('RLS',     'Lamp Sense Resistor',                 NULL, 1, 0, NULL),
  ('CHB1',    'Film Capacitor',                      NULL, 0, 0, NULL),
  ('CHB2',    'Film Capacitor',                      NULL, 0, 0, NULL);

-- ------------------------------------------------------- calculator inputs
--
-- The component calculator's input fields per IC. Every Reset clears and
-- hides the four frames; a row that applies fills its field and shows it.
-- Units are the ones the start-up simulation reads (preheat time in s,
-- dead time in us, ramp time in ms, frequencies in kHz). A row with a
-- source names only ICs for which the operating-point calculation always
-- writes that advanced field: run_frequency for the non-dimming ICs,
-- max/min frequency and the phase angles for the dimming ones; the PFC
-- current only for the ICs that are offered with PFC inputs alone. QL4070
-- has no operating point: no row applies to it, so its calculator shows no
-- inputs. Defaults are the controllers' recommended component values.
INSERT INTO "LoadInputs" ("LoadID", "InvisibleIfUnused", "Destination", "DestinationField", "target",
    "CopyRegardlessOfTarget", "ValueUnit", "DefaultValue", "Source", "Locked", "InvisibleIfEmpty") VALUES
  ('Calculator', 1, 'Calculator', 'cc_ct',
   'QL4020,QL4010,QL4050,QL4030,QL4040,QL4060,QL4080,QL4100', 0, 'pF', '1000', NULL, 0, 0),
  ('Calculator', 1, 'Calculator', 'cc_deadtime',
   'QL4020,QL4010,QL4050,QL4030,QL4040,QL4060,QL4080,QL4090,QL4100', 0, 'uSec', '1.2', NULL, 0, 0),
  ('Calculator', 1, 'Calculator', 'cc_ignition_ramp_time',
   'QL4020,QL4010,QL4050,QL4030,QL4040,QL4080,QL4090,QL4100', 0, 'mSec', '10', NULL, 0, 0),
  ('Calculator', 1, 'Calculator', 'cc_ignition_ramp_time',
   'QL4060', 0, 'mSec', '11', NULL, 0, 0),
  ('Calculator', 1, 'Calculator', 'cc_ROC',
   'QL4020,QL4040', 0, 'KOhm', '24', NULL, 0, 0),
  ('Calculator', 1, 'Calculator', 'cc_ignition_time',
   'QL4080,QL4090', 0, 'Sec', NULL, NULL, 0, 0),
  ('Calculator', 1, 'Calculator', 'cc_max_pfc_current',
   'QL4030,QL4040,QL4080', 0, 'Apk', NULL, 'Advanced,max_pfc_current', 0, 0),
  ('Calculator', 1, 'Calculator', 'cc_preheat_time',
   'QL4020,QL4010,QL4050,QL4030,QL4040,QL4060,QL4080,QL4090,QL4100', 0, 'Sec', NULL, 'Advanced,preheat_time', 0, 0),
  ('Calculator', 1, 'Calculator', 'cc_preheat_current',
   'QL4020,QL4010,QL4050,QL4030,QL4040,QL4060,QL4080,QL4090,QL4100', 0, 'Arms', NULL, 'Advanced,preheat_current', 0, 0),
  ('Calculator', 1, 'Calculator', 'cc_start_frequency',
   'QL4020,QL4010,QL4050,QL4030,QL4040,QL4060,QL4080,QL4090,QL4100', 0, 'KHz', NULL, 'Advanced,start_frequency', 0, 0),
  ('Calculator', 1, 'Calculator', 'cc_ignition_frequency',
   'QL4020,QL4010,QL4050,QL4030,QL4040,QL4060,QL4080,QL4090,QL4100', 0, 'KHz', NULL, 'Advanced,ignition_frequency', 0, 0),
  ('Calculator', 1, 'Calculator', 'cc_preheat_frequency',
   'QL4020,QL4010,QL4050,QL4030,QL4040,QL4060,QL4080,QL4090,QL4100', 0, 'KHz', NULL, 'Advanced,preheat_frequency', 0, 0),
  ('Calculator', 1, 'Calculator', 'cc_ignition_current',
   'QL4020,QL4010,QL4050,QL4030,QL4040,QL4060,QL4080,QL4090,QL4100', 0, 'Apk', NULL, 'Advanced,ignition_current', 0, 0),
  ('Calculator', 1, 'Calculator', 'cc_run_frequency',
   'QL4020,QL4010,QL4030,QL4040,QL4060,QL4080', 0, 'KHz', NULL, 'Advanced,run_frequency', 0, 0),
  ('Calculator', 1, 'Calculator', 'cc_max_frequency',
   'QL4050,QL4090,QL4100', 0, 'KHz', NULL, 'Advanced,max_frequency', 0, 0),
  ('Calculator', 1, 'Calculator', 'cc_min_frequency',
   'QL4050,QL4090,QL4100', 0, 'KHz', NULL, 'Advanced,min_frequency', 0, 0),
  ('Calculator', 1, 'Calculator', 'cc_phimax',
   'QL4050,QL4090,QL4100', 0, 'Deg', NULL, 'Advanced,PhiMaxValue', 0, 0),
  ('Calculator', 1, 'Calculator', 'cc_phimin',
   'QL4050,QL4090,QL4100', 0, 'Deg', NULL, 'Advanced,PhiMinValue', 0, 0);
