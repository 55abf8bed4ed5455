#pragma once
// The web links offered in every toolbar's "Weblinks" menu, read once at
// start-up from the design database's `web` table in its stored order.
#include <QString>
#include <vector>

namespace orv {

class Database;
class Messenger;

struct WebLink {
  QString manufacturer;  // menu text
  QString homepage;      // address opened in the browser
};

class WebLinks {
 public:
  // Empties the list and reads the table. A failed read says
  // "Could not read web table" and leaves the list empty; an empty table is
  // no failure. The read position is left where it was.
  void load(Database& db, Messenger* messenger);

  // The reader protocol of the toolbar: 0 rewinds, 1 reads field 0 (name)
  // or 1 (address) of the entry at the read position ("end" past the last
  // entry, "" for any other field), 2 advances; anything else does nothing.
  QString getWebLink(int command, int field = 0);

  const std::vector<WebLink>& links() const { return links_; }
  void setLinks(std::vector<WebLink> links) { links_ = std::move(links); }

 private:
  std::vector<WebLink> links_;
  int position_ = 0;
};

}  // namespace orv
