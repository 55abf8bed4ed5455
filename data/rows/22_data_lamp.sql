-- Lamps (item kind 2). Every figure is per lamp; the program scales the
-- limits to the lamp configuration (two lamps in series double the lamp
-- voltage and power, and so on). Voltages are peak values (the screens show
-- Vpk): the data sheets' rms figures times the square root of 2.
--
-- Where the figures come from:
--  * Run Lamp Power (W), Run Lamp Voltage (VPk): the rated high-frequency
--    lamp power and lamp voltage of the lamp data sheets of IEC 60081
--    (double-capped lamps T5 and T8; the rated values at 25 C ambient, while
--    a T5's nominal power, the one in its name, holds at 35 C) and IEC 60901
--    (single-capped compact lamps TC-L, TC-DEL, TC-TEL), as the lamp makers
--    publish them for operation on high-frequency ballasts. The rms lamp
--    voltage is given in each row's comment.
--  * Max Lamp Ignition Voltage (VPk): design value, not a published figure:
--    the open-circuit voltage the ballast offers for starting a preheated
--    lamp, 1.414 x (1.6 x rms lamp voltage + 130 V), which keeps a margin
--    over the starting voltages of these lamp classes.
--  * Max Lamp Preheat Voltage (VPk): design value: 65 % of that ignition
--    voltage, so that the lamp does not glow or strike during preheating.
--  * Preheat Current (A, rms), Preheat Time (Sec): design values inside the
--    preheat window of IEC 60929/IEC 60081 (preheat of at least 0.4 s; 1.0 s
--    here), the current chosen by cathode size (about 1.2 to 1.5 times the
--    lamp's run current for the low-current T5 HE cathodes, 0.3 to 0.65 A for
--    the larger cathodes).
--  * Dimming (Max/Min %, Pmax/Pmin, Vmax/Vmin): 100 % is the rated point;
--    the 10 % point is a design value: its power is computed from the
--    percentages (the Pmin column is calculated, so its cells stay empty) and
--    its lamp voltage is taken 30 % above the rated voltage, the rise of the
--    lamp's voltage-current characteristic at low current.
--  * Voltage Mode Vph: not read by any field; left empty.
--  * Has RDC Yes/No: circuit choice: "Yes" (end-of-life detection resistor)
--    for the lamps of 16 mm tube diameter and smaller (T5 and the compact
--    4-pin lamps), as IEC 61347-2-3 asks for them; "No" for T8.
--
-- The FieldTags row carries the high ID 100000: user lamps are numbered
-- above it, catalogue lamps stay below it, and no ID ever changes.
INSERT INTO "DATA:LAMP" VALUES
  (0, 100000, 0, 0, 0, NULL, NULL,
   'running_lamp_power,pfc_input_power', 'running_lamp_voltage', 'max_preheat_voltage', 'max_ignition_voltage',
   'preheat_current', 'preheat_time', 'max', 'pmax', 'vmax', 'min', '#pmin', 'vmin', NULL,
   'lamp_description', 'lamp_hasrdc');

-- Columns of the item rows, in table order:
-- RecordType, ID, Group, Include, UserData, Name, PullDownName,
-- Run Lamp Power (W), Run Lamp Voltage (VPk), Max Lamp Preheat Voltage (VPk),
-- Max Lamp Ignition Voltage (VPk), Preheat Current (A), Preheat Time (Sec),
-- Max (%), Pmax% (W), Vmax% (VPk), Min (%), Pmin% (W), Vmin% (VPk),
-- Voltage Mode Vph, Compact Yes/No, Has RDC Yes/No

-- T5 high efficiency, 16 mm, G5 (IEC 60081), rated values at 25 C; lamp current 0.170 A for all four
INSERT INTO "DATA:LAMP" VALUES
  (2, 1, 0, 1, 0, 'T5 14W', NULL, '13.7', '115.97', '240', '369', '0.2', '1.0', '100', '13.7', '115.97', '10', NULL, '150.76', NULL, 'Linear', 'Yes'),  -- 13.7 W, 82 V rms
  (2, 2, 0, 1, 0, 'T5 21W', NULL, '20.7', '173.95', '300', '462', '0.25', '1.0', '100', '20.7', '173.95', '10', NULL, '226.13', NULL, 'Linear', 'Yes'),  -- 20.7 W, 123 V rms
  (2, 3, 0, 1, 0, 'T5 28W', NULL, '27.8', '236.17', '365', '562', '0.25', '1.0', '100', '27.8', '236.17', '10', NULL, '307.03', NULL, 'Linear', 'Yes'),  -- 27.8 W, 167 V rms
  (2, 4, 0, 1, 0, 'T5 35W', NULL, '34.7', '295.57', '427', '657', '0.25', '1.0', '100', '34.7', '295.57', '10', NULL, '384.24', NULL, 'Linear', 'Yes');  -- 34.7 W, 209 V rms

-- T5 high output, 16 mm, G5 (IEC 60081), rated values at 25 C
INSERT INTO "DATA:LAMP" VALUES
  (2, 5, 1, 1, 0, 'T5 24W HO', NULL, '22.5', '106.07', '230', '354', '0.35', '1.0', '100', '22.5', '106.07', '10', NULL, '137.89', NULL, 'Linear', 'Yes'),  -- 22.5 W, 75 V rms
  (2, 6, 1, 1, 0, 'T5 39W HO', NULL, '38', '155.56', '281', '433', '0.45', '1.0', '100', '38', '155.56', '10', NULL, '202.23', NULL, 'Linear', 'Yes'),  -- 38 W, 110 V rms
  (2, 7, 1, 1, 0, 'T5 49W HO', NULL, '49.3', '275.77', '406', '625', '0.3', '1.0', '100', '49.3', '275.77', '10', NULL, '358.5', NULL, 'Linear', 'Yes'),  -- 49.3 W, 195 V rms
  (2, 8, 1, 1, 0, 'T5 54W HO', NULL, '53.8', '166.88', '293', '451', '0.55', '1.0', '100', '53.8', '166.88', '10', NULL, '216.94', NULL, 'Linear', 'Yes');  -- 53.8 W, 118 V rms

-- T8, 26 mm, G13 (IEC 60081), rated high-frequency values at 25 C
INSERT INTO "DATA:LAMP" VALUES
  (2, 10, 2, 1, 0, 'T8 18W', NULL, '16', '80.61', '203', '313', '0.35', '1.0', '100', '16', '80.61', '10', NULL, '104.79', NULL, 'Linear', 'No'),  -- 16 W, 57 V rms
  (2, 11, 2, 1, 0, 'T8 36W', NULL, '32', '145.66', '271', '417', '0.45', '1.0', '100', '32', '145.66', '10', NULL, '189.36', NULL, 'Linear', 'No'),  -- 32 W, 103 V rms
  (2, 12, 2, 1, 0, 'T8 58W', NULL, '50', '155.56', '281', '433', '0.6', '1.0', '100', '50', '155.56', '10', NULL, '202.23', NULL, 'Linear', 'No');  -- 50 W, 110 V rms

-- TC-L, 2G11 (IEC 60901), high-frequency values
INSERT INTO "DATA:LAMP" VALUES
  (2, 13, 3, 1, 0, 'TC-L 18W', NULL, '16', '82.02', '205', '315', '0.35', '1.0', '100', '16', '82.02', '10', NULL, '106.63', NULL, 'CFL', 'Yes'),  -- 16 W, 58 V rms
  (2, 14, 3, 1, 0, 'TC-L 24W', NULL, '22', '123.04', '248', '381', '0.35', '1.0', '100', '22', '123.04', '10', NULL, '159.95', NULL, 'CFL', 'Yes'),  -- 22 W, 87 V rms
  (2, 15, 3, 1, 0, 'TC-L 36W', NULL, '32', '149.91', '276', '424', '0.5', '1.0', '100', '32', '149.91', '10', NULL, '194.88', NULL, 'CFL', 'Yes'),  -- 32 W, 106 V rms
  (2, 16, 3, 1, 0, 'TC-L 40W', NULL, '40', '178.19', '305', '469', '0.45', '1.0', '100', '40', '178.19', '10', NULL, '231.65', NULL, 'CFL', 'Yes');  -- 40 W, 126 V rms

-- TC-DEL (G24q) and TC-TEL (GX24q) 4-pin (IEC 60901), high-frequency values
INSERT INTO "DATA:LAMP" VALUES
  (2, 18, 4, 1, 0, 'TC-DEL 13W', NULL, '12.5', '108.89', '233', '358', '0.25', '1.0', '100', '12.5', '108.89', '10', NULL, '141.56', NULL, 'CFL', 'Yes'),  -- 12.5 W, 77 V rms
  (2, 19, 4, 1, 0, 'TC-DEL 18W', NULL, '16', '113.14', '237', '365', '0.3', '1.0', '100', '16', '113.14', '10', NULL, '147.08', NULL, 'CFL', 'Yes'),  -- 16 W, 80 V rms
  (2, 20, 4, 1, 0, 'TC-DEL 26W', NULL, '24', '113.14', '237', '365', '0.45', '1.0', '100', '24', '113.14', '10', NULL, '147.08', NULL, 'CFL', 'Yes'),  -- 24 W, 80 V rms
  (2, 21, 4, 1, 0, 'TC-TEL 32W', NULL, '32', '141.42', '266', '410', '0.45', '1.0', '100', '32', '141.42', '10', NULL, '183.85', NULL, 'CFL', 'Yes'),  -- 32 W, 100 V rms
  (2, 22, 4, 1, 0, 'TC-TEL 42W', NULL, '43', '190.92', '318', '489', '0.45', '1.0', '100', '43', '190.92', '10', NULL, '248.19', NULL, 'CFL', 'Yes');  -- 43 W, 135 V rms

-- High-power lamps that need a 400 V bus: T5 80W HO (IEC 60081, 25 C), TC-L 55W (IEC 60901, HF only)
INSERT INTO "DATA:LAMP" VALUES
  (2, 9, 5, 1, 0, 'T5 80W HO', NULL, '80', '205.06', '333', '512', '0.6', '1.0', '100', '80', '205.06', '10', NULL, '266.58', NULL, 'Linear', 'Yes'),  -- 80 W, 145 V rms
  (2, 17, 5, 1, 0, 'TC-L 55W', NULL, '55', '142.84', '268', '412', '0.65', '1.0', '100', '55', '142.84', '10', NULL, '185.69', NULL, 'CFL', 'Yes');  -- 55 W, 101 V rms

-- Low-voltage tungsten halogen lamps for the electronic transformer
-- (IEC 60357): rated power at the rated 12 V (16.97 V peak). They need no
-- preheat or ignition and are not dimmed by these ICs: those cells are empty.
INSERT INTO "DATA:LAMP" VALUES
  (2, 23, 6, 1, 0, 'Halogen 12V 20W', NULL, '20', '16.97', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Halogen', 'No'),
  (2, 24, 6, 1, 0, 'Halogen 12V 35W', NULL, '35', '16.97', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Halogen', 'No'),
  (2, 25, 6, 1, 0, 'Halogen 12V 50W', NULL, '50', '16.97', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'Halogen', 'No');
