#pragma once

#include <QtGlobal>

// Gives back what an idle process holds without needing it: the heap's free pages, and the
// pages of the program's and its libraries' files that start-up touched once (relocation,
// initialisation, the first window). Those stay in the system's page cache and come back with a
// minor fault when used again, so the process keeps only the working set of its idle work.
namespace IdleMemory {

// Returns the number of file mappings the system was asked to page out (0 where it cannot).
int GiveBack();

} // namespace IdleMemory
