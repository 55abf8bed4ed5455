-- Lamp configurations (item kind 3). ID = configuration index; the names
-- are the fixed configuration table's. Configurations load no values: the
-- FieldTags row tags nothing.
INSERT INTO "DATA:CONFIG" ("RecordType", "ID", "Group", "Include", "UserData", "Name", "PullDownName") VALUES
  (0, 100000, 0, 0, 0, NULL, NULL),
  (2, 0, 0, 1, 0, 'Single lamp/current-mode heating', 'Single, current mode'),
  (2, 1, 0, 1, 0, 'Single lamp/voltage-mode heating', 'Single, voltage mode'),
  (2, 2, 1, 1, 0, 'Dual lamp series/current-mode heating', 'Dual series, current mode'),
  (2, 3, 1, 1, 0, 'Dual lamp series/voltage-mode heating', 'Dual series, voltage mode'),
  (2, 4, 2, 1, 0, 'Dual lamp parallel/current-mode heating', 'Dual parallel, current mode'),
  (2, 5, 2, 1, 0, 'Dual lamp parallel/voltage-mode heating', 'Dual parallel, voltage mode'),
  (2, 6, 3, 1, 0, 'Dual lamp parallel/voltage-mode balance transformer', 'Dual parallel, balance transformer'),
  (2, 7, 4, 1, 0, 'Electronic Transformer', 'Electronic transformer');
