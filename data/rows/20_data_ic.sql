-- Controller ICs (item kind 0). ID = target index = the row's position in
-- "Target:Info" ordered by TargetNo. Columns 0..4 are keys; Name and
-- PullDownName (columns 5 and 6) are left untagged.
--
-- The ICs' own figures (ballast run frequency, PFC frequency) are design
-- values for these controllers: 40 kHz is the lowest run frequency the
-- search accepts; the PFC frequency is the external PFC controller's
-- switching frequency at full load. QL4030, QL4040, QL4080 and QL4090 raise
-- their on-chip PFC frequency themselves. QL4070 drives a halogen
-- transformer: no operating point, no resonant inductor, no advanced screen.
INSERT INTO "DATA:IC" VALUES
  (0, 100000, 0, 0, 0, NULL, NULL,
   'allow_input', 'allow_config', 'allow_advanced', 'allow_cc', 'allow_inductor',
   'ballast_run_frequency', 'pfc_frequency', NULL);

INSERT INTO "DATA:IC" ("RecordType", "ID", "Group", "Include", "UserData", "Name", "PullDownName",
    "Allow Input", "Allow Config", "Allow Advanced", "Allow CC", "Allow Inductor",
    "Ballast Run Frequency (KHz)", "PFC Frequency (KHz)", "VM Preheat Frequency (KHz)") VALUES
  (2, 0, 0, 1, 0, 'QL4020', NULL, 'yes', 'yes', 'yes', 'yes', 'yes', '40', '100', NULL),
  (2, 1, 0, 1, 0, 'QL4010', NULL, 'yes', 'yes', 'yes', 'yes', 'yes', '40', '100', NULL),
  (2, 2, 2, 1, 0, 'QL4050', NULL, 'yes', 'yes', 'yes', 'yes', 'yes', '40', '100', NULL),
  (2, 3, 1, 1, 0, 'QL4030', NULL, 'yes', 'yes', 'yes', 'yes', 'yes', '40', '50', NULL),
  (2, 4, 1, 1, 0, 'QL4040', NULL, 'yes', 'yes', 'yes', 'yes', 'yes', '40', '50', NULL),
  (2, 5, 0, 1, 0, 'QL4060', NULL, 'yes', 'yes', 'yes', 'yes', 'yes', '40', '100', NULL),
  (2, 6, 3, 1, 0, 'QL4070', NULL, 'yes', 'no',  'no',  'yes', 'no',  '40', '0',   NULL),
  (2, 7, 1, 1, 0, 'QL4080', NULL, 'yes', 'yes', 'yes', 'yes', 'yes', '40', '50', NULL),
  (2, 8, 2, 1, 0, 'QL4090', NULL, 'yes', 'yes', 'yes', 'yes', 'yes', '40', '50', NULL),
  (2, 9, 2, 1, 0, 'QL4100', NULL, 'yes', 'yes', 'yes', 'yes', 'yes', '40', '100', NULL);
