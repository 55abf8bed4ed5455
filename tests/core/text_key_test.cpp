// Text keys: a table keyed by them finds a text by the text alone, keeps
// texts that differ in any code unit apart, and hashing one leaves the
// vector registers as it found them.
#include "core/text_key.h"

#include <gtest/gtest.h>

#include "core/vector_state.h"

namespace {

using orv::TextHash;
using orv::TextKey;

TEST(TextKey, ATableFindsEachTextAndKeepsTextsThatDifferApart) {
  // Neighbours that differ in case, a blank, one code unit, length or
  // script: each is a key of its own.
  const QString texts[] = {QStringLiteral("R1"),  QStringLiteral("r1"),  QStringLiteral("R1 "),
                           QStringLiteral("R10"), QStringLiteral("R2"),  QString(),
                           QStringLiteral(" "),   QStringLiteral("CPH"), QStringLiteral("preheat_frequency"),
                           QStringLiteral("\u00b5F"), QStringLiteral("\u03a9")};
  TextHash<int> table;
  for (int i = 0; i < int(std::size(texts)); ++i) table.insert(texts[i], i);
  EXPECT_EQ(table.size(), qsizetype(std::size(texts)));
  for (int i = 0; i < int(std::size(texts)); ++i) {
    // Looked up by a copy made on its own, not the text inserted.
    const QString copy = QString(texts[i].constData(), texts[i].size());
    EXPECT_EQ(table.value(copy, -1), i) << texts[i].toStdString();
    EXPECT_EQ(qHash(TextKey(copy), 7), qHash(TextKey(texts[i]), 7));
  }
  EXPECT_EQ(table.value(QStringLiteral("R3"), -1), -1);
  // The empty and the null text are the same text, as QString has them.
  EXPECT_EQ(table.value(QStringLiteral(""), -1), table.value(QString(), -2));
}

#if defined(__x86_64__)
TEST(TextKey, HashingAShortTextLeavesTheUpperVectorHalvesUnused) {
  if (!orv::upperVectorStateKnown()) GTEST_SKIP() << "the processor does not report its registers in use";
  TextHash<int> table{{QStringLiteral("RT"), 1}, {QStringLiteral("CPH"), 2}};
  orv::clearUpperVectorState();
  const int found = table.value(QStringLiteral("RT"), 0) + table.value(QStringLiteral("R12"), 0);
  EXPECT_FALSE(orv::upperVectorStateInUse());
  EXPECT_EQ(found, 1);
}
#endif

}  // namespace
