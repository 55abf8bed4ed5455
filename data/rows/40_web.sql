-- Web links of the toolbar's menu, in this order. Addresses under the
-- reserved example domain until the maker's site is published.
INSERT INTO "web" ("manufacturer", "homepage") VALUES
  ('Quellor', 'https://www.quellor.example/'),
  ('Quellor lighting ICs', 'https://www.quellor.example/lighting/'),
  ('Quellor design support', 'https://www.quellor.example/support/');
