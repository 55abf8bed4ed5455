#include "core/binary_record.h"

#include <QList>
#include <array>

namespace orv::bin {

namespace {

// Windows-1252 0x80..0x9F; 0 marks the five undefined bytes, which read
// back as the C1 control of the same number (as the platform's converter does).
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int encodeChar(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh[static_cast<size_t>(i)] != 0 && kHigh[static_cast<size_t>(i)] == c) return 0x80 + i;
  return -1;
}

}  // namespace

QByteArray encodeText(const QString& text, int* replaced) {
  QByteArray out;
  out.reserve(text.size());
  for (char32_t c : text.toUcs4()) {
    const int b = encodeChar(c);
    if (b < 0) {
      out.append('?');
      if (replaced) ++*replaced;
    } else {
      out.append(static_cast<char>(b));
    }
  }
  return out;
}

QString decodeText(const QByteArray& bytes) {
  QString out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0)
      out.append(QChar(kHigh[b - 0x80]));
    else
      out.append(QChar(b));
  }
  return out;
}

ReadPastEnd::ReadPastEnd(qsizetype offset, qsizetype wanted, qsizetype size)
    : std::runtime_error("read past the end of the file at offset " + std::to_string(offset) + " (" +
                         std::to_string(wanted) + " bytes wanted, file holds " + std::to_string(size) + ")"),
      offset_(offset),
      wanted_(wanted) {}

// ---------------------------------------------------------------- writer

void RecordWriter::putLong(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) buf_.append(static_cast<char>((u >> (8 * i)) & 0xFF));
}

void RecordWriter::putByte(uint8_t v) { buf_.append(static_cast<char>(v)); }

void RecordWriter::putBoolean(bool v) { buf_.append(v ? '\1' : '\0'); }

void RecordWriter::putFixedText(const QString& text, int width) {
  QByteArray b = encodeText(text, &replaced_);
  if (b.size() > width) {
    b.truncate(width);
    ++truncated_;
  }
  buf_.append(b);
  buf_.append(QByteArray(width - b.size(), ' '));
}

// ---------------------------------------------------------------- reader

const char* RecordReader::take(qsizetype n) {
  if (n > remaining()) throw ReadPastEnd(pos_, n, data_.size());
  const char* p = data_.constData() + pos_;
  pos_ += n;
  return p;
}

void RecordReader::seek(qsizetype p) {
  if (p < 0 || p > data_.size()) throw ReadPastEnd(p, 0, data_.size());
  pos_ = p;
}

int32_t RecordReader::getLong() {
  const auto* p = reinterpret_cast<const unsigned char*>(take(4));
  const uint32_t u = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
  return static_cast<int32_t>(u);
}

uint8_t RecordReader::getByte() { return static_cast<uint8_t>(*take(1)); }

bool RecordReader::getBoolean() { return *take(1) == '\1'; }

QString RecordReader::getFixedText(int width) {
  const char* p = take(width);
  qsizetype b = 0, e = width;
  while (b < e && p[b] == ' ') ++b;
  while (e > b && p[e - 1] == ' ') --e;
  return decodeText(QByteArray(p + b, e - b));
}

}  // namespace orv::bin
