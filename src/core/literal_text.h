#pragma once
// A name the code spells as a literal ("LValue", window::Advanced), as the
// QString that forms and tables are looked up by.
//
// QString::fromLatin1(name) puts a copy of the name on the heap at every
// call, and the check over the catalogue looks fields up by literal names
// millions of times: about half the texts it made were such copies. Here
// each literal is made once per thread and kept, found again by its
// address and checked against its text (so an address that comes to hold
// another text is made again: a literal's never does, and what was
// answered for it stays as it is for as long as the thread runs).
#include <QString>

namespace orv {

const QString& literalText(const char* latin1);

}  // namespace orv
