#pragma once
// Fixed-width binary record fields, the building blocks of project files.
//
//   Long      4 bytes  32-bit signed two's complement, little-endian
//   Byte      1 byte   0..255
//   Boolean   1 byte   1 for True, 0 for False; only 1 reads back as True
//   String32 32 bytes  single-byte text (Windows-1252), left-aligned and
//                      padded with blanks (0x20); longer texts are cut
//   String64 64 bytes  as String32
//
// The writer appends to a byte buffer; the reader walks a buffer that holds
// the whole file and throws ReadPastEnd instead of reading beyond it.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <stdexcept>

namespace orv::bin {

inline constexpr int kString32 = 32;
inline constexpr int kString64 = 64;

// Windows-1252 text. Characters the code page cannot hold become '?', and
// `replaced` (when given) is increased by their number.
QByteArray encodeText(const QString& text, int* replaced = nullptr);
QString decodeText(const QByteArray& bytes);

class ReadPastEnd : public std::runtime_error {
 public:
  ReadPastEnd(qsizetype offset, qsizetype wanted, qsizetype size);
  qsizetype offset() const { return offset_; }
  qsizetype wanted() const { return wanted_; }

 private:
  qsizetype offset_, wanted_;
};

class RecordWriter {
 public:
  void putLong(int32_t v);
  void putByte(uint8_t v);
  void putBoolean(bool v);
  void putString32(const QString& text) { putFixedText(text, kString32); }
  void putString64(const QString& text) { putFixedText(text, kString64); }

  const QByteArray& bytes() const { return buf_; }
  qsizetype size() const { return buf_.size(); }
  // Characters written as '?' because the code page has no place for them.
  int replacedCharacters() const { return replaced_; }
  // Text fields whose text was longer than the field and was cut.
  int truncatedFields() const { return truncated_; }

 private:
  void putFixedText(const QString& text, int width);
  QByteArray buf_;
  int replaced_ = 0;
  int truncated_ = 0;
};

class RecordReader {
 public:
  explicit RecordReader(QByteArray data) : data_(std::move(data)) {}

  int32_t getLong();
  uint8_t getByte();
  bool getBoolean();
  // The field's text without leading and trailing blanks.
  QString getString32() { return getFixedText(kString32); }
  QString getString64() { return getFixedText(kString64); }

  qsizetype pos() const { return pos_; }
  void seek(qsizetype p);  // throws ReadPastEnd beyond the end
  qsizetype size() const { return data_.size(); }
  qsizetype remaining() const { return data_.size() - pos_; }
  bool atEnd() const { return pos_ >= data_.size(); }

 private:
  const char* take(qsizetype n);
  QString getFixedText(int width);
  QByteArray data_;
  qsizetype pos_ = 0;
};

}  // namespace orv::bin
