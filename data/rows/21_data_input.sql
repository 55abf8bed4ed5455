-- Line inputs (item kind 1). The Schematic column is the input's key: one
-- token, used in stage names, rules and drawing file names.
--
-- Line ranges: the universal range 90..265 V; the 120 V and 230 V ranges
-- 80..140 V and 185..265 V as the QL4080's internal tables know them (the
-- five (min, max, bus) triples of the PFC rows below); the rectifier inputs
-- without PFC use the nominal mains voltages of IEC 60038 with their
-- +/-10 % tolerance (108..132 V, 207..253 V). The DC input's limits average
-- exactly 24 V (a 24 V battery supply, 20..28 V).
-- Bus voltages are design values: a boost PFC regulates its bus above the
-- highest line peak (265 V x 1.414 = 375 V < 400 V); a voltage doubler gives
-- about 2 x 1.414 x 120 V less 20 V ripple = 320 V, a full-bridge rectifier
-- 1.414 x 230 V less 15 V ripple = 310 V; the DC input's push-pull
-- converter makes a 400 V bus. Preheat, ignition and dimming buses equal the
-- run bus (the supply is regulated or stiff).
INSERT INTO "DATA:INPUT" VALUES
  (0, 100000, 0, 0, 0, NULL, NULL,
   'min_input_voltage', 'max_input_voltage', 'running_dc_bus_voltage', 'preheat_dc_bus_voltage',
   'ignition_dc_bus_voltage', 'max_dc_bus_voltage', 'min_dc_bus_voltage',
   'line_input_pfc', 'line_input_schematic', 'allow_transformer');

INSERT INTO "DATA:INPUT" ("RecordType", "ID", "Group", "Include", "UserData", "Name", "PullDownName",
    "Min Input Voltage (VAC)", "Max Input Voltage (VAC)", "Run DC Bus Voltage (VDC)",
    "Preheat DC Bus Voltage (VDC)", "Ignition DC Bus Voltage (VDC)", "MAX% DC Bus Voltage (VDC)",
    "MIN% DC Bus Voltage (VDC)", "PFC", "Schematic", "Allow Transformer") VALUES
  (2, 0, 0, 1, 0, '90 to 265VAC/500VDC',          NULL, '90',  '265', '500', '500', '500', '500', '500', 'yes', 'UNIV500', 'no'),
  (2, 1, 0, 1, 0, '90 to 265VAC/400VDC',          NULL, '90',  '265', '400', '400', '400', '400', '400', 'yes', 'UNIV400', 'no'),
  (2, 2, 1, 1, 0, '120VAC/400VDC',                NULL, '80',  '140', '400', '400', '400', '400', '400', 'yes', 'LV400',   'no'),
  (2, 4, 1, 1, 0, '120VAC/300VDC',                NULL, '80',  '140', '300', '300', '300', '300', '300', 'yes', 'LV300',   'no'),
  (2, 3, 2, 1, 0, '220 to 240VAC/400VDC',         NULL, '185', '265', '400', '400', '400', '400', '400', 'yes', 'HV400',   'no'),
  (2, 5, 3, 1, 0, '120VAC voltage doubler',       NULL, '108', '132', '320', '320', '320', '320', '320', 'no',  'DBL120',  'no'),
  (2, 6, 3, 1, 0, '230VAC full-bridge rectifier', NULL, '207', '253', '310', '310', '310', '310', '310', 'no',  'FBR230',  'no'),
  (2, 7, 4, 1, 0, '24VDC',                        NULL, '20',  '28',  '400', '400', '400', '400', '400', 'no',  'DC24',    'yes'),
  -- Halogen inputs: the QL4070's half-bridge runs from the rectified mains
  -- without smoothing; the bus figure is the line peak at nominal voltage.
  (2, 8, 5, 1, 0, '230VAC halogen transformer',   NULL, '207', '253', '325', '325', '325', '325', '325', 'no',  'ET230',   'no'),
  (2, 9, 5, 1, 0, '120VAC halogen transformer',   NULL, '108', '132', '170', '170', '170', '170', '170', 'no',  'ET120',   'no');
