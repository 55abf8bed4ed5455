#include <gtest/gtest.h>

#include "core/binary_record.h"

using namespace orv::bin;

namespace {
QByteArray hex(const char* h) { return QByteArray::fromHex(h); }
}  // namespace

TEST(BinaryRecord, FieldsHaveTheExactByteLayout) {
  RecordWriter w;
  w.putLong(1);
  w.putLong(-2);
  w.putLong(0x12345678);
  w.putByte(255);
  w.putBoolean(true);
  w.putBoolean(false);
  w.putString32("abc");
  w.putString64(QString());
  QByteArray want = hex("01000000" "feffffff" "78563412" "ff" "01" "00");
  want += "abc" + QByteArray(29, ' ');
  want += QByteArray(64, ' ');
  EXPECT_EQ(w.bytes(), want);

  RecordReader r(w.bytes());
  EXPECT_EQ(r.getLong(), 1);
  EXPECT_EQ(r.getLong(), -2);
  EXPECT_EQ(r.getLong(), 0x12345678);
  EXPECT_EQ(r.getByte(), 255);
  EXPECT_TRUE(r.getBoolean());
  EXPECT_FALSE(r.getBoolean());
  EXPECT_EQ(r.getString32(), "abc");
  EXPECT_EQ(r.getString64(), "");
  EXPECT_TRUE(r.atEnd());
}

TEST(BinaryRecord, BooleanIsTrueOnlyForOne) {
  for (auto [byte, want] : {std::pair{0, false}, {1, true}, {2, false}, {255, false}}) {
    RecordReader r(QByteArray(1, static_cast<char>(byte)));
    EXPECT_EQ(r.getBoolean(), want) << byte;
  }
}

TEST(BinaryRecord, TextIsCutPaddedAndTrimmedOfBlanksOnly) {
  RecordWriter w;
  const QString forty = QStringLiteral("0123456789012345678901234567890123456789");
  w.putString32(forty);
  EXPECT_EQ(w.bytes(), forty.left(32).toLatin1());
  EXPECT_EQ(w.truncatedFields(), 1);

  RecordReader r("  abc" + QByteArray(27, ' ') + "\tx  y\t" + QByteArray(26, ' '));
  EXPECT_EQ(r.getString32(), "abc");
  EXPECT_EQ(r.getString32(), "\tx  y\t");  // only blanks are trimmed
}

TEST(BinaryRecord, TextUsesTheWesternCodePageAndReportsReplacements) {
  RecordWriter w;
  w.putString32(QStringLiteral("50 \u00b5H \u20ac \u03a9"));  // micro sign, euro, capital omega
  EXPECT_EQ(w.replacedCharacters(), 1);                      // omega has no place
  EXPECT_EQ(w.bytes().left(9), hex("3530 20b5 4820 8020 3f"));
  RecordReader r(w.bytes());
  EXPECT_EQ(r.getString32(), QStringLiteral("50 \u00b5H \u20ac ?"));
  EXPECT_EQ(decodeText(hex("81 9f e9")), QStringLiteral("\u0081\u0178\u00e9"));
}

TEST(BinaryRecord, ReadingPastTheEndThrowsAndDoesNotMove) {
  RecordReader r(hex("010203"));
  EXPECT_THROW(r.getLong(), ReadPastEnd);
  EXPECT_EQ(r.pos(), 0);
  EXPECT_EQ(r.getByte(), 1);
  EXPECT_THROW(r.getString32(), ReadPastEnd);
  EXPECT_THROW(r.seek(4), ReadPastEnd);
  try {
    r.getLong();
    FAIL();
  } catch (const ReadPastEnd& e) {
    EXPECT_EQ(e.offset(), 1);
    EXPECT_EQ(e.wanted(), 4);
  }
}
