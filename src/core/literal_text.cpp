#include "core/literal_text.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

namespace orv {

namespace {

// A literal's text and the bytes it was made from, to check an address
// against with a plain byte comparison.
struct Made {
  std::string latin1;
  QString text;
};

}  // namespace

const QString& literalText(const char* latin1) {
  // A node-based table: what it answered stays where it is as it grows.
  thread_local std::unordered_map<const char*, Made> made;
  // The last literal seen at each of a few hundred slots, in front of the
  // table: the same few dozen literals are asked for millions of times.
  thread_local std::array<std::pair<const char*, Made*>, 256> recent{};
  auto& slot = recent[(reinterpret_cast<std::uintptr_t>(latin1) >> 3) % recent.size()];
  Made* m = slot.first == latin1 ? slot.second : nullptr;
  if (!m) {
    m = &made[latin1];
    slot = {latin1, m};
  }
  if (m->text.isNull() || std::strcmp(latin1, m->latin1.c_str()) != 0) {
    m->latin1 = latin1;
    m->text = QString::fromLatin1(latin1);
  }
  return m->text;
}

}  // namespace orv
