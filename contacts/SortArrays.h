// Sorting of contact records in place.
#pragma once

#include "ContactTable.h"

#include <QVector>

namespace tovik {

// Sort the elements low to high of the table in place, by KnownAs or by ID. Keys compare as texts by
// character code, case-sensitive and untrimmed (an empty key first, "Zeta" before "alpha"). Contacts
// with equal keys keep their order. Indexes outside the table are clamped to it.
void SortContactsByName(ContactTable& table, int low, int high);
void SortContactsByID(ContactTable& table, int low, int high);

} // namespace tovik
