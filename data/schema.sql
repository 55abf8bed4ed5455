-- Orvane design database schema. Rows live in rows/*.sql.
-- Yes/no columns are INTEGER 0/1; lookup keys compare without case.

CREATE TABLE "web" (
  "ID" INTEGER PRIMARY KEY,
  "Caption" TEXT NOT NULL DEFAULT '',
  "URL" TEXT NOT NULL DEFAULT ''
);
