-- The controller ICs in target-index order (TargetNo 0..9 = the ID of the
-- IC's row in "DATA:IC" = its calculation model). No datasheet is shipped
-- yet, so URL is empty. Stage names: input rows "IN<key>", IC rows
-- "IC<name>", configuration rows "CF<code>" of each IC's own BOM table.
INSERT INTO "Target:Info" ("TargetNo", "target", "FullName", "GroupName", "URL", "BOMTable", "Input", "IC", "Config") VALUES
  (0, 'QL4020', 'QL4020 Half-Bridge Ballast Controller', 'QL4020 ballast controller', '', 'BOM:QL4020', 'IN', 'IC', 'CF'),
  (1, 'QL4010', 'QL4010 Ballast Controller with Preheat Timer', 'QL4010 ballast controller', '', 'BOM:QL4010', 'IN', 'IC', 'CF'),
  (2, 'QL4050', 'QL4050 Dimming Ballast Controller', 'QL4050 dimming controller', '', 'BOM:QL4050', 'IN', 'IC', 'CF'),
  (3, 'QL4030', 'QL4030 Ballast Controller with PFC', 'QL4030 ballast and PFC controller', '', 'BOM:QL4030', 'IN', 'IC', 'CF'),
  (4, 'QL4040', 'QL4040 Ballast Controller with PFC', 'QL4040 ballast and PFC controller', '', 'BOM:QL4040', 'IN', 'IC', 'CF'),
  (5, 'QL4060', 'QL4060 Compact Lamp Ballast Controller', 'QL4060 ballast controller', '', 'BOM:QL4060', 'IN', 'IC', 'CF'),
  (6, 'QL4070', 'QL4070 Electronic Transformer Controller', 'QL4070 transformer controller', '', 'BOM:QL4070', 'IN', 'IC', 'CF'),
  (7, 'QL4080', 'QL4080 Ballast Controller with PFC', 'QL4080 ballast and PFC controller', '', 'BOM:QL4080', 'IN', 'IC', 'CF'),
  (8, 'QL4090', 'QL4090 Dimming Ballast Controller with PFC', 'QL4090 dimming and PFC controller', '', 'BOM:QL4090', 'IN', 'IC', 'CF'),
  (9, 'QL4100', 'QL4100 Compact Dimming Ballast Controller', 'QL4100 dimming controller', '', 'BOM:QL4100', 'IN', 'IC', 'CF');
