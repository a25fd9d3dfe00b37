// Generator of large, realistic data sets for the benchmarks: a contacts file, a CSV file in a common
// address-book layout and the same contacts in the native file format of the peer address book.
// Everything is derived from the contact's number, so a smaller data set is the head of a larger one
// and two runs give the same bytes.
#pragma once

#include "ContactRecord.h"

#include <QString>

namespace tovik::bench {

// Contact number i (1-based): about twenty filled fields, some multi-line, with groups, dates and
// flags. KnownAs is "FirstName LastName" and differs between any two contacts.
ContactRecord makeContact(int i);

// The "First Last" name of name number k (0-based); names 0 to n-1 belong to contacts 1 to n, names
// from n on are new to a contacts file of n contacts.
QString personName(int k, QString* first = nullptr, QString* last = nullptr);

// The file line of a record: every field in file order followed by character 31, line breaks inside
// fields encoded as in the contacts file. No line end.
QByteArray contactsFileLine(const ContactRecord& record);

// Contacts file of contacts 1 to n with its header line; CR LF line ends.
bool writeContactsFile(const QString& path, int n, QString* error = nullptr);

// The same contacts as the peer's native address-book file.
bool writeAbookFile(const QString& path, int n, QString* error = nullptr);

// A CSV export of another address book: a heading line and `rows` data lines. About matchShare of the
// rows carry the first and last name of an existing contact of a file of `existing` contacts (so the
// merge finds them by KnownAs); the rest are people the file does not hold, each once. newPeople, when
// given, receives the number of rows the merge adds: those people, and each further row of an existing
// contact's name, as a contact takes at most one row of a file.
bool writeCsvFile(const QString& path, int rows, int existing, double matchShare, QString* error = nullptr,
                  int* newPeople = nullptr);

// Words that the benchmarks search for: a last name that occurs among the first contacts, and two
// more words that occur together with it in some contacts.
QString searchWord();
QString searchThreeWords();
// A word that every generated contact holds (in lower case, as a user types it).
QString everyContactWord();

} // namespace tovik::bench
