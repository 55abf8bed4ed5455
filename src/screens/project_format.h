#pragma once
// The project file (*.orv): little-endian, fixed-width records.
//
//   offset        size      field
//   0             1         version (2; 1 is read too)
//   1             4         number of windows loaded when written (not read)
//   5, 9, 13, 17  4 each    IDs of the IC, line input, lamp, configuration
//   21            7         visible flags of the seven project windows
//   28            4         n, value-field records follow (102 bytes each):
//                             window byte, name String32, index Long,
//                             fixed Boolean, value String64
//   32 + 102n     4         m, list records follow (41 bytes each):
//                             window byte, name String32, index Long,
//                             selected entry Long
//
// decodeProject() checks the whole file before anything is used: version,
// record counts against the length, window numbers and control names.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <variant>
#include <vector>

namespace orv::project {

inline constexpr int kVersion = 2;
inline constexpr int kWindowCount = 7;
inline constexpr int kHeaderSize = 28;
inline constexpr int kFieldRecordSize = 102;
inline constexpr int kComboRecordSize = 41;
// Far above any real project; a larger file is not read into memory.
inline constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

// The windows in file order; a record's window number is the position here.
const QStringList& windowNames();

struct FieldRecord {
  int window = 0;
  QString name;
  int32_t index = -1;
  bool fixed = false;
  QString value;  // number text with "." or the field's text
  bool operator==(const FieldRecord&) const = default;
};

struct ComboRecord {
  int window = 0;
  QString name;
  int32_t index = -1;
  int32_t selected = -1;
  bool operator==(const ComboRecord&) const = default;
};

struct ProjectData {
  int version = kVersion;
  int32_t windowCount = 0;
  std::array<int32_t, 4> ids{};
  std::array<bool, kWindowCount> visible{};
  std::vector<FieldRecord> fields;
  std::vector<ComboRecord> combos;
};

struct Encoded {
  QByteArray bytes;
  int replacedCharacters = 0;  // written as '?' (outside the code page)
  int truncatedTexts = 0;      // names or values longer than their field
};
Encoded encodeProject(const ProjectData& data);

// Why a file was refused, for the user.
struct DecodeError {
  QString reason;
};
std::variant<ProjectData, DecodeError> decodeProject(const QByteArray& bytes);

// A control name as the program writes it: a letter or "_", then letters,
// digits and "_".
bool isControlName(const QString& name);

}  // namespace orv::project
