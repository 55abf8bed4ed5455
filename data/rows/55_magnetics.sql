-- Magnetics: the ferrite cores the inductor and transformer designers choose
-- from, and the load sets that fill the designers' inputs.
--
-- Cores. Sizes are the IEC 63093-8 (formerly IEC 62317-8) E, EFD and ETD
-- designations. The designers assume a MnZn power ferrite of initial
-- permeability 2000, so a row is a core size, not a grade.
--
-- "Le Value" (l_e, mm), "Ae Value" (A_e, mm^2) and "Core Factor" (C1 = sum
-- l/A, 1/mm) are the IEC 60205 effective parameters of the full core set:
--   E and EFD sizes: computed by the IEC 60205 five-segment method from the
--   mid-tolerance IEC 63093-8 dimensions, and checked against the makers'
--   data sheets: Ferroxcube E13/7/4 (2008-09-01): C1 2.39, l_e 29.7, A_e 12.4;
--   EPCOS/TDK B66305 E 13/7/4 (2013-06): sum l/A 2.39, l_e 29.6, A_e 12.4;
--   Ferroxcube EFD20/10/7 (2008-09-01): C1 1.52, l_e 47.0, A_e 31.0; TDK data
--   sheets: E16/8/5 A_e 20.1, l_e 37.6; E20/10/6 32.1 / 46.3; E25/13/7
--   52.5 / 57.5. The computed rows agree with those sheets within 1.5 %.
--   ETD sizes: the Ferroxcube ETD data sheets (ETD29/16/10, ETD34/17/11,
--   ETD39/20/13, ETD44/22/15, ETD49/25/16, 2008-09-01), whose l_e x A_e
--   equals their V_e (ETD44/22/15: l_e 103, A_e 173, V_e 17800; its printed
--   C1 0.60 is l_e / A_e = 0.595 to two figures, which the row keeps;
--   ETD49/25/16: l_e 114, A_e 211, V_e 24000, C1 0.54).
--
-- "Winding Area" (mm^2) is the winding cross-section of the coil former, not
-- the bare core window:
--   ETD sizes: the Ferroxcube coil-former data sheets (CPH-ETD29 97 mm^2,
--   CPH-ETD34 123 mm^2, CPH-ETD39 177 mm^2, CPH-ETD44 214 mm^2, CPH-ETD49
--   273 mm^2).
--   E and EFD sizes: 55 % of one bare winding window D x (E - F) of the IEC
--   mid-tolerance dimensions. The former's flanges, tube and the clearance
--   to the core take about 0.7 mm on each side of these small windows, which
--   leaves 50..60 % of them (the ETD formers above keep 72..76 % of their
--   larger windows); 55 % errs towards the smaller former.
--
-- "Maximum Allowable Gap" (mm, centre-leg gap of the automatic search): a
-- quarter of the narrower side of the centre leg (its diameter for the round
-- ETD legs), to 0.1 mm. Beyond that the fringing field around the gap
-- reaches well into the winding and its eddy losses grow quickly; the
-- makers' own gapped ranges stay inside it (Ferroxcube EFD20/10/7 A63:
-- 0.96 mm against 1.1 mm here). ETD39's, ETD44's and ETD49's quarters
-- (3.2, 3.8 and 4.2 mm) are held to 3 mm, the largest gap the designer accepts when the
-- user fixes one.
-- Centre legs (IEC 63093-8 nominal, F x C): E13 3.7 x 3.7, E16 4.7 x 4.7,
-- E19 4.75 x 4.85, E20 5.9 x 5.9, E25 7.5 x 7.5, E30 7.2 x 7.3,
-- E32 9.5 x 9.5, EFD15 5.3 x 2.4, EFD20 8.9 x 4.5, EFD25 11.4 x 5.2,
-- EFD30 14.6 x 4.9; ETD29 9.8, ETD34 11.1, ETD39 12.8, ETD44 15.2, ETD49
-- 16.7 round.
--
-- "Number of Pins on Former": the pin count of a common horizontal
-- through-hole former of the size (the makers' coil-former ranges).
INSERT INTO "INDUCTOR:Core Types"
  ("Core Size", "Le Value", "Ae Value", "Core Factor", "Winding Area", "Maximum Allowable Gap",
   "Number of Pins on Former") VALUES
  --  name             l_e    A_e     C1    former   gap  pins     bare window / source
  ('E 13/7/4',       29.7,   12.4,  2.394,   14.5,  0.9,   8),  -- window 26.3
  ('EFD 15/8/5',     34.3,   15.1,  2.263,   17.3,  0.6,   8),  -- window 31.4
  ('E 16/8/5',       37.6,   20.1,  1.872,   22.9,  1.2,   8),  -- window 41.6
  ('EFD 20/10/7',    47.2,   30.7,  1.537,   27.6,  1.1,  10),  -- window 50.1
  ('E 19/8/5',       39.7,   23.0,  1.726,   30.8,  1.2,   8),  -- window 56.0
  ('E 20/10/6',      46.4,   32.0,  1.447,   34.4,  1.5,  10),  -- window 62.6
  ('EFD 25/13/9',    57.3,   57.5,  0.995,   37.3,  1.3,  10),  -- window 67.9
  ('EFD 30/15/9',    68.0,   69.3,  0.981,   48.1,  1.2,  12),  -- window 87.4
  ('E 25/13/7',      57.8,   51.8,  1.114,   52.4,  1.9,  10),  -- window 95.3
  ('E 30/15/7',      65.6,   60.1,  1.092,   71.0,  1.8,  12),  -- window 129.0
  ('E 32/16/9',      74.3,   83.2,  0.894,   88.6,  2.4,  12),  -- window 161.0
  ('ETD 29/16/10',   72.0,   76.0,  0.947,   97.0,  2.4,  14),  -- former sheet
  ('ETD 34/17/11',   78.6,   97.1,  0.809,  123.0,  2.8,  20),  -- former sheet
  ('ETD 39/20/13',   92.2,  125.0,  0.737,  177.0,  3.0,  20),  -- former sheet
  -- the PFC choke of a 160 W ballast wound at 5 A/mm^2 fits no smaller core
  ('ETD 44/22/15',  103.0,  173.0,  0.595,  214.0,  3.0,  18),  -- former sheet
  -- the PFC choke of a 160 W ballast held below 0.3 T up to the highest
  -- trip of its switch's current limit (1.28 times its peak) fits no
  -- smaller core
  ('ETD 49/25/16',  114.0,  211.0,  0.540,  273.0,  3.0,  20);  -- former sheet

-- Load sets of the designers (every IC: a designer runs only where the
-- design allows it).
-- Inductor designer, tab 0 (resonant) and tab 1 (PFC): the advanced screen's
-- tank inductor and ignition current, and its PFC inductor and peak current.
INSERT INTO "LoadInputs" ("LoadID", "Destination", "DestinationField", "target", "ValueUnit",
    "DefaultValue", "Source") VALUES
  ('InductorLRES', 'Inductor', 'ind_inductance,0',          '*', 'mH',  NULL, 'Advanced,LValue'),
  ('InductorLRES', 'Inductor', 'ind_peakignitioncurrent,0', '*', 'Apk', NULL, 'Advanced,ignition_current'),
  ('InductorLPFC', 'Inductor', 'ind_inductance,1',          '*', 'mH',  NULL, 'Advanced,pfc_inductor'),
  ('InductorLPFC', 'Inductor', 'ind_peakignitioncurrent,1', '*', 'Apk', NULL, 'Advanced,max_pfc_current');

-- Transformer designer (the DC input's push-pull converter): the lowest
-- supply voltage, the ballast's input power and the bus it makes. The run
-- frequency is the run point's, or for the dimming ICs the MAX % point's.
-- Both voltages are DC on this input, shown in plain volts as the window's
-- fields are; the advanced screen's AC or DC mark does not carry over.
-- The peak flux density is in mT, as its field shows: 200 mT keeps a MnZn
-- power ferrite well below its saturation at 100 C (TDK N87: 390 mT).
-- The magnetising current is computed by the window; its row gives the unit.
INSERT INTO "LoadInputs" ("LoadID", "Destination", "DestinationField", "target", "ValueUnit",
    "DefaultValue", "Source") VALUES
  ('Transformer', 'Transformer', 'tfr_inputvoltage',      '*', 'V',   NULL, 'Advanced,min_input_voltage'),
  ('Transformer', 'Transformer', 'tfr_totalballastpower', '*', 'W',   NULL, 'Advanced,pfc_input_power'),
  ('Transformer', 'Transformer', 'tfr_outputvoltage',     '*', 'V',   NULL, 'Advanced,running_dc_bus_voltage'),
  ('Transformer', 'Transformer', 'tfr_runfrequency',
     'QL4010,QL4020,QL4030,QL4040,QL4060,QL4070,QL4080', 'KHz', NULL, 'Advanced,run_frequency'),
  ('Transformer', 'Transformer', 'tfr_runfrequency',
     'QL4050,QL4090,QL4100',                             'KHz', NULL, 'Advanced,max_frequency'),
  ('Transformer', 'Transformer', 'tfr_peakfluxdensity',   '*', 'mT',  '200', NULL),
  ('Transformer', 'Transformer', 'tfr_imag',              '*', 'A',   NULL, NULL);
