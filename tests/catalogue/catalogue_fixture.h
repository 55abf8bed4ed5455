#pragma once
// A catalogue on a fixture database: the shipped schema plus inline rows,
// a stand-in advanced screen, the selection state and the browser control.
// Every group picture names "pic.svg", which the fixture creates.
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

#include "advanced_fixture.h"
#include "catalogue/browser_control.h"
#include "catalogue/selection_state.h"
#include "core/db/database.h"
#include "fixture_db.h"
#include "scripted_messenger.h"

namespace orv::test {

struct CatalogueFixture {
  explicit CatalogueFixture(const QString& rows) : fx(rows) {
    QFile pic(fx.dir() + "/pic.svg");
    EXPECT_TRUE(pic.open(QIODevice::WriteOnly));
    pic.write("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'/>");
    pic.close();
    db.setMessenger(&m);
    EXPECT_TRUE(db.open(fx.path()));
    browser.setHooks({});
  }

  ScriptedMessenger m;
  FixtureDb fx;
  Database db;
  AdvancedFixture adv{&m};
  catalogue::SelectionState selection{&db, &adv.registry, &m};
  catalogue::BrowserControl browser{&db, &selection, &m, fx.dir()};
};

// Builds a groups row.
inline QString groupRow(const char* kind, int sequence, const QString& title, bool include = true,
                        const QString& rule = {}) {
  return QString("INSERT INTO \"groups\" VALUES ('%1', %2, '%3', %4, 'pic.svg', %5);\n")
      .arg(kind)
      .arg(sequence)
      .arg(title)
      .arg(include ? 1 : 0)
      .arg(rule.isNull() ? QString("NULL") : "'" + QString(rule).replace("'", "''") + "'");
}

}  // namespace orv::test
