// Sorting of contact records in place.
#pragma once

#include "ContactRecord.h"

#include <QVector>

namespace tovik {

// Sort the elements low to high of the table in place, by KnownAs or by ID. Keys compare as texts by
// character code, case-sensitive and untrimmed (an empty key first, "Zeta" before "alpha"). Contacts
// with equal keys keep their order. Indexes outside the table are clamped to it.
void SortContactsByName(QVector<ContactRecord>& table, int low, int high);
void SortContactsByID(QVector<ContactRecord>& table, int low, int high);

} // namespace tovik
