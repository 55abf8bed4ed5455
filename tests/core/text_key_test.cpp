// Text keys: a table keyed by them finds a text by the text alone, keeps
// texts that differ in any code unit apart, and hashing one leaves the
// vector registers as it found them. Literal texts as the tables are
// looked up by.
#include "core/text_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/literal_text.h"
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

// Names as the calculation makes them, thousands of a kind, spread over a
// table's buckets (chosen by the hash's low bits) with none crowded: a hash
// that left the low bits to a few units would put them in a few buckets.
TEST(TextKey, NamesOfOneKindSpreadOverTheBuckets) {
  constexpr int kBuckets = 1024;
  int load[kBuckets] = {};
  int names = 0;
  for (const char* kind : {"R", "C", "RPH", "preheat_frequency_"})
    for (int i = 0; i < 2048; ++i, ++names)
      ++load[orv::textHash(QString::fromLatin1(kind) + QString::number(i)) % kBuckets];
  // 8 names a bucket on average; a fair hash puts at most about 20 in any.
  EXPECT_LE(*std::max_element(std::begin(load), std::end(load)), 24) << names << " names";
  EXPECT_EQ(std::count(std::begin(load), std::end(load), 0), 0);
}

// Ordered by code unit as QString orders them case-sensitively: capitals
// before small letters, a prefix before the longer text, units past the
// surrogates above those below them.
TEST(TextKey, TextsAreOrderedByCodeUnitAsQtOrdersThem) {
  const QString texts[] = {QString(),
                           QStringLiteral("R"),
                           QStringLiteral("R1"),
                           QStringLiteral("R10"),
                           QStringLiteral("R2"),
                           QStringLiteral("r1"),
                           QStringLiteral("CPH"),
                           QStringLiteral("Cph"),
                           QStringLiteral("\u00b5F"),
                           QStringLiteral("\U0001D70F"),
                           QStringLiteral("\uFF21")};
  const auto sign = [](int c) { return (c > 0) - (c < 0); };
  for (const QString& a : texts)
    for (const QString& b : texts)
      EXPECT_EQ(sign(orv::compareUnits(a, b)), sign(QString::compare(a, b, Qt::CaseSensitive)))
          << a.toStdString() << " against " << b.toStdString();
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

// A literal's text is made once and answered again by its address; an
// address that comes to hold another text answers that text.
TEST(LiteralText, IsTheLiteralsTextMadeOnceAndFollowsWhatTheAddressHolds) {
  const QString& first = orv::literalText("LValue");
  EXPECT_EQ(first, QStringLiteral("LValue"));
  const char* const cvalue = "CValue";
  EXPECT_EQ(orv::literalText(cvalue), QStringLiteral("CValue"));
  EXPECT_EQ(&orv::literalText(cvalue), &orv::literalText(cvalue));
  EXPECT_EQ(first, QStringLiteral("LValue"));  // still, after other texts were made
  EXPECT_TRUE(orv::literalText("").isEmpty());
  char buffer[8] = "abc";
  EXPECT_EQ(orv::literalText(buffer), QStringLiteral("abc"));
  std::strcpy(buffer, "xyz");
  EXPECT_EQ(orv::literalText(buffer), QStringLiteral("xyz"));
}
