#pragma once
// Readable gtest output for Qt text: failures show the text, not bytes.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
