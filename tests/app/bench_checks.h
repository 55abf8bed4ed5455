#pragma once
// More of what a bench engineer reads in a bill of materials before
// ordering: every capacitor and resistor value reads as makers write it
// ("1 uF", not "1000 nF").
#include <QString>
#include <QStringList>

namespace orv::test {

struct DesignFacts;

void valuesAsMakersWriteThem(const DesignFacts& d, QStringList& out);

}  // namespace orv::test
