/*
 * Loads manufacturer and homepage pairs from the database into memory, then hands them out through
 * a cursor that command 0 rewinds, 1 reads and 2 advances.
 */
#include "frame/web_links.h"

#include "core/db/database.h"
#include "core/services/messenger.h"

namespace orv {

void WebLinks::load(Database& db, Messenger* messenger) {
  // Cleared before the query, so a failed read leaves no old links behind.
  links_.clear();
  auto rows = db.selectQuiet(SqlStatement(QStringLiteral(
      "SELECT \"manufacturer\", \"homepage\" FROM \"web\" ORDER BY rowid")));
  if (!rows) {
    if (messenger) messenger->msg(QString(), QStringLiteral("Could not read web table"), msg::Ok, 0);
    return;
  }
  for (const auto& row : rows->rows())
    links_.push_back({row[0].toString(), row[1].toString()});
}

QString WebLinks::getWebLink(int command, int field) {
  switch (command) {
    case 0:
      position_ = 0;
      return {};
    case 1:
      // Reading leaves the cursor in place, so both fields can be fetched before stepping; with
      // two links, position 2 answers "end".
      if (position_ < 0 || position_ >= static_cast<int>(links_.size())) return QStringLiteral("end");
      if (field == 0) return links_[position_].manufacturer;
      if (field == 1) return links_[position_].homepage;
      return {};
    case 2:
      ++position_;
      return {};
    default:
      return {};
  }
}

}  // namespace orv
