// Merging components into bill-of-materials lines.
#include <gtest/gtest.h>

#include "components/bom_list.h"

using namespace orv::components;

namespace {
struct Add { const char* type; const char* value; const char* rating; const char* tolerance; const char* ref; };
struct Line { int qty; const char* type; const char* rating; const char* refs; };

void check(std::initializer_list<Add> adds, std::initializer_list<Line> expected, int references) {
  BomList list;
  for (const Add& a : adds) {
    QString rating = QString::fromLatin1(a.rating);
    list.add(a.type, a.value, rating, a.tolerance, a.ref);
  }
  ASSERT_EQ(list.lines().size(), expected.size());
  size_t i = 0;
  for (const Line& l : expected) {
    const BOMLine& got = list.lines()[i++];
    EXPECT_EQ(got.qty, l.qty) << l.refs;
    EXPECT_EQ(got.type, QString::fromLatin1(l.type));
    EXPECT_EQ(got.rating, QString::fromLatin1(l.rating));
    EXPECT_EQ(got.reference, QString::fromLatin1(l.refs));
  }
  EXPECT_EQ(list.references().size(), references);
}
}  // namespace

TEST(BomList, MergeRules) {
  check({{"Capacitor", "4.7 nF", "630V", "5%", "C1"}, {"Capacitor", "4.7 nF", "630V", "5%", "C2"},
         {"Capacitor", "4.7 nF", "630V", "10%", "C3"}},
        {{2, "Capacitor", "630V", "C1,C2"}, {1, "Capacitor", "630V", "C3"}}, 3);
  // Resistors lose their rating, so they merge; capacitors keep it.
  check({{"Resistor", "1 K", "1W", "", "R1"}, {" resistor ", "1 K", "2W", "", "R2"}},
        {{1, "Resistor", "", "R1"}, {1, " resistor ", "", "R2"}}, 2);
  check({{"Resistor", "1 K", "1W", "", "R1"}, {"Resistor", "1 K", "2W", "", "R2"}},
        {{2, "Resistor", "", "R1,R2"}}, 2);
  check({{"Capacitor", "1 nF", "1kV", "", "C1"}, {"Capacitor", "1 nF", "2kV", "", "C2"}},
        {{1, "Capacitor", "1kV", "C1"}, {1, "Capacitor", "2kV", "C2"}}, 2);
  // A reference added again adds nothing, also after it was merged.
  check({{"Diode", "1N4007", "", "", "D1"}, {"Diode", "1N4007", "", "", "D1"}}, {{1, "Diode", "", "D1"}}, 2);
  check({{"Diode", "1N4007", "", "", "D1"}, {"Diode", "1N4007", "", "", "D2"}, {"Diode", "1N4007", "", "", "D2"}},
        {{2, "Diode", "", "D1,D2"}}, 3);
  // The first line that lists a reference ends the search; a line of the
  // same part before it still takes it.
  check({{"Diode", "A", "", "", "D1"}, {"Diode", "B", "", "", "D2"}, {"Diode", "A", "", "", "D2"},
         {"Diode", "B", "", "", "D2"}, {"Diode", "A", "", "", "D2"}},
        {{2, "Diode", "", "D1,D2"}, {1, "Diode", "", "D2"}}, 5);
  // A reference given as a list is listed by each of its entries.
  check({{"Diode", "A", "", "", "D3,D4"}, {"Diode", "A", "", "", "D4"}, {"Diode", "B", "", "", "D3"}},
        {{1, "Diode", "", "D3,D4"}}, 3);
  // Only a whole entry of the merged list is the same reference.
  check({{"Diode", "1N4007", "", "", "D10"}, {"Diode", "1N4007", "", "", "D11"}, {"Diode", "1N4007", "", "", "D1"}},
        {{3, "Diode", "", "D10,D11,D1"}}, 3);
}

TEST(BomList, ResetEmptiesBoth) {
  BomList list;
  QString rating = "x";
  list.add("Resistor", "1", rating, "", "R1");
  EXPECT_EQ(rating, "");  // the caller's rating is cleared too
  list.reset();
  EXPECT_TRUE(list.isEmpty());
  EXPECT_TRUE(list.references().isEmpty());
  list.add("Resistor", "1", rating, "", "R1");  // a new line: nothing listed it since
  EXPECT_EQ(list.lines().size(), 1u);
}

// A value reads on its line as its maker writes it: two decimals in its
// prefix, three significant figures below 1, where two decimals read the
// 1 % resistors of 0.1 to 1 Ohm off their value (0.115 as "0.12").
TEST(BomList, AValueReadsToThreeSignificantFigures) {
  struct Case {
    orv::Value value;
    const char* unit;
    const char* text;
  } cases[] = {
      {orv::Value(static_cast<float>(0.115)), "Ohm", "0.115 Ohm"},  // read "0.12 Ohm", +4.3 %
      {orv::Value(static_cast<float>(0.324)), "Ohm", "0.324 Ohm"},
      {orv::Value(0.715), "Ohm", "0.715 Ohm"},
      {orv::Value(0.1239), "H", "0.124 H"},
      {orv::Value(static_cast<float>(0.82)), "Ohm", "0.82 Ohm"},  // an E24 value as it was
      {orv::Value(0.1), "Ohm", "0.1 Ohm"},
      {orv::Value(1.15), "Ohm", "1.15 Ohm"},
      {orv::Value(11500.0), "Ohm", "11.5 KOhm"},
      {orv::Value(1.18e6), "Ohm", "1.18 M Ohm"},
      {orv::Value(4.2345e-3), "H", "4.23 mH"},
      {orv::Value(static_cast<float>(1e-6)), "F", "1000 nF"},  // the prefix as before
      {orv::Value(0.0), "Ohm", "0 Ohm"},
  };
  // Twice: the second time the texts come from those kept for the values.
  for (int round = 0; round < 2; ++round)
    for (const Case& c : cases)
      EXPECT_EQ(billValueText(c.value, QString::fromLatin1(c.unit)), QString::fromLatin1(c.text)) << c.text;
  // A value met before with another unit is written with its own.
  EXPECT_EQ(billValueText(orv::Value(0.715), QStringLiteral("H")), QStringLiteral("0.715 H"));
  EXPECT_EQ(billValueText(orv::Value(0.715), QStringLiteral("Ohm")), QStringLiteral("0.715 Ohm"));
}
