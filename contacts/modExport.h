// Writing contacts to files for use outside the contact manager: a CSV export of all contacts or of
// the search results, and the e-mail list files that the email program reads.
#pragma once

#include <QString>

namespace tovik {

// Asks for a file name and writes every contact (or only those whose IsSearchResult is "Y") as a
// CSV file: a heading line, one line per contact with every value quoted (a quote inside a value is
// doubled) and the trailer lines. The open contacts file is never written over.
void ExportContactsToCSV(bool searchResultsOnly);

// Writes the search results that have an e-mail address to "email-list-<yyyy-mm-dd>.emailList" in
// the folder, one "KnownAs,address" line each. The folder gets a trailing "/" when it has none.
// Returns the path written, or "" after a failure.
QString SaveContactListForEmail(QString& folder);

// Writes one "<group>.emailList" file per group into the program folder, listing the members (group
// list holds the name, same case) that have an e-mail address. Unless silent, asks first and offers
// to start the email program afterwards; its summary names each group whose list could not be made
// (a name that cannot be a file name, a file that could not be written) and why.
void CreateGroupEmailLists(bool silent);

// The "KnownAs,address" line of an e-mail list. Commas and line breaks in the name, and line breaks
// in the address, become blanks, so that a reader splitting at the first comma gets the address.
QString EmailListLine(const QString& knownAs, const QString& address);

// Starts the email program of the program folder, with the list file as its one argument when one
// is given. False, after telling the user, when it cannot be started.
bool LaunchEmailProgram(const QString& listPath = QString());

} // namespace tovik
