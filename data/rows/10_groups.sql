-- Catalogue groups of the four item kinds.
--
-- Group numbers are the positions of a kind's rows sorted by "sequence",
-- counted from 0, whether the group is listed or not; the "Group" column of
-- the item tables holds them. Rules ("SelectionAllowed") name only kinds that
-- start-up chooses earlier (IC, then INPUT, then LAMP, then CONFIG), so no
-- rule ever meets a kind without a current item.
--
-- Availability, as the circuits allow it:
--  * QL4070 (the electronic transformer controller) goes with the halogen
--    inputs, the halogen lamps and the "Electronic Transformer"
--    configuration only, and none of those with any other IC.
--  * QL4080 takes exactly the five line ranges and buses its internal
--    tables know (90-265 V/500 V, 90-265 V/400 V, 80-140 V/400 V,
--    185-265 V/400 V, 80-140 V/300 V).
--  * The ICs with an on-chip PFC stage (QL4030, QL4040, QL4080, QL4090) are
--    not offered the rectifier inputs without PFC.
--  * The high-power lamps (T5 80W HO, TC-L 55W) need a 400 V bus or more;
--    lamps of 50 W and more are not run two in series; the
--    balance-transformer configuration needs a 400 V bus and is not offered
--    for T5 39W HO and the lamps of 50 W and more. (Each of these limits was
--    found with the operating-point search over L 1..10 mH and the eight tank
--    capacitors, for every IC.)

INSERT INTO "groups" ("Group Type", "sequence", "Group Title", "Include", "Group Picture", "SelectionAllowed") VALUES
  ('IC', 10, 'Ballast/controllers',         1, 'graphics/groups/ic_ballast.svg', NULL),
  ('IC', 20, 'Ballast controllers/with PFC', 1, 'graphics/groups/ic_ballast_pfc.svg', NULL),
  ('IC', 30, 'Dimming/controllers',         1, 'graphics/groups/ic_dimming.svg', NULL),
  ('IC', 40, 'Halogen/transformer',         1, 'graphics/groups/ic_halogen.svg', NULL);

INSERT INTO "groups" ("Group Type", "sequence", "Group Title", "Include", "Group Picture", "SelectionAllowed") VALUES
  ('INPUT', 10, 'Universal mains/with PFC',  1, 'graphics/groups/input_universal_pfc.svg', '!IC#QL4070'),
  ('INPUT', 20, '120 V mains/with PFC',      1, 'graphics/groups/input_120_pfc.svg', '!IC#QL4070'),
  ('INPUT', 30, '230 V mains/with PFC',      1, 'graphics/groups/input_230_pfc.svg', '!IC#QL4070'),
  ('INPUT', 40, 'Mains/without PFC',         1, 'graphics/groups/input_rectifier.svg',
           '!IC#QL4070, !IC#QL4080, !IC#QL4030, !IC#QL4040, !IC#QL4090'),
  ('INPUT', 50, 'Low voltage/DC supply',     1, 'graphics/groups/input_dc.svg',
           '!IC#QL4070, !IC#QL4080, !IC#QL4030, !IC#QL4040'),
  ('INPUT', 60, 'Halogen/mains supply',      1, 'graphics/groups/input_halogen.svg', 'IC#QL4070');

-- Lamp groups 0..9; group 9 holds the user's own lamps and stays last,
-- listed and without a rule. Groups 7 and 8 are kept free.
INSERT INTO "groups" ("Group Type", "sequence", "Group Title", "Include", "Group Picture", "SelectionAllowed") VALUES
  ('LAMP', 10, 'T5/high efficiency',    1, 'graphics/groups/lamp_t5_he.svg', '!IC#QL4070'),
  ('LAMP', 20, 'T5/high output',        1, 'graphics/groups/lamp_t5_ho.svg', '!IC#QL4070'),
  ('LAMP', 30, 'T8/high frequency',     1, 'graphics/groups/lamp_t8.svg', '!IC#QL4070'),
  ('LAMP', 40, 'TC-L/compact 4-pin',    1, 'graphics/groups/lamp_tcl.svg', '!IC#QL4070'),
  ('LAMP', 50, 'TC-DEL TC-TEL/compact 4-pin', 1, 'graphics/groups/lamp_tcd.svg', '!IC#QL4070'),
  ('LAMP', 60, 'High power/400 V bus',  1, 'graphics/groups/lamp_high_power.svg',
           '!IC#QL4070, !INPUT#120VAC/300VDC, !INPUT#120VAC voltage doubler, !INPUT#230VAC full-bridge rectifier'),
  ('LAMP', 70, 'Halogen/12 V',          1, 'graphics/groups/lamp_halogen.svg', 'IC#QL4070'),
  ('LAMP', 80, 'Reserved',              0, 'graphics/groups/lamp_reserved.svg', NULL),
  ('LAMP', 90, 'Reserved',              0, 'graphics/groups/lamp_reserved.svg', NULL),
  ('LAMP', 100, 'User lamps/your own',  1, 'graphics/groups/lamp_user.svg', NULL);

INSERT INTO "groups" ("Group Type", "sequence", "Group Title", "Include", "Group Picture", "SelectionAllowed") VALUES
  ('CONFIG', 10, 'Single lamp',          1, 'graphics/groups/config_single.svg', '!IC#QL4070'),
  ('CONFIG', 20, 'Dual lamp/series',     1, 'graphics/groups/config_dual_series.svg',
           '!IC#QL4070, !INPUT#120VAC/300VDC, !LAMP#T5 54W HO, !LAMP#T5 80W HO, !LAMP#T8 58W, !LAMP#TC-L 55W'),
  ('CONFIG', 30, 'Dual lamp/parallel',   1, 'graphics/groups/config_dual_parallel.svg', '!IC#QL4070'),
  ('CONFIG', 40, 'Dual lamp/balance transformer', 1, 'graphics/groups/config_balance.svg',
           '!IC#QL4070, !INPUT#120VAC/300VDC, !INPUT#120VAC voltage doubler, !INPUT#230VAC full-bridge rectifier, '
           || '!LAMP#T5 39W HO, !LAMP#T5 54W HO, !LAMP#T5 80W HO, !LAMP#T8 58W, !LAMP#TC-L 55W'),
  ('CONFIG', 50, 'Electronic/transformer', 1, 'graphics/groups/config_et.svg', 'IC#QL4070');
