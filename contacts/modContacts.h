// The contact table and its file: loading, saving, sorting, unique IDs, the display name, finds and
// the word search.
#pragma once

#include "ContactRecord.h"
#include "ContactTable.h"
#include "SortArrays.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class QComboBox;

namespace tovik {

// Element 0 is the header record: the file's first line when that is a header line, else the field
// names. The contacts are elements 1 to gNumContacts. Elements past gNumContacts, when there are any,
// are spare room and not contacts.
extern ContactTable gContacts;
extern int gNumContacts;
// 1-based index of the current contact, 0 when there is none.
extern int gCurrentIndex;
// Working copy of the current contact that the windows show and edit.
extern ContactRecord gCurrentContact;
// Full path of the open contacts file.
extern QString gDataFile;
// Full path of the name list; a save sets it to names.txt in the program folder when it is empty.
extern QString gNamesFile;
// Unsaved changes in the table.
extern bool gContactsChanged;

// Re-entry flags shared by the windows.
extern bool gLoadingContact; // a window is being filled from a record
extern bool gShowingContact; // a contact is being copied from the table, chosen or open on the card
extern bool gUpdatingList;   // the contact list is being changed by code
extern bool gStartingUp;     // from before the splash until the main window is shown

// Clears every global above: an empty table (only an empty element 0), no current contact, no file
// names, no changes, all flags false. Also forgets which file last failed to load.
void ResetContactTable();

// Replaces the table by the contents of gDataFile. The new table replaces the old one only after the
// whole file has been read; on failure the user is told ("Cant load the contacts file '...'"), the
// table, count, current index and gDataFile stay as they were, and false is returned. The last contact
// becomes current. A first line whose ID is not the text ID is a contact, not the header.
bool LoadContactsData();
// The same, leaving room behind the contacts for spareContacts more, so that a caller about to add
// that many grows the table without moving it.
bool LoadContactsData(int spareContacts);
// Writes the table to gDataFile through QSaveFile and rewrites the name list. A contact without an ID
// but with a name (KnownAs, FirstName, LastName or CompanyName) gets a new ID first; one without
// either is left out. A file whose last load failed is not overwritten, unless it held no contact (0
// bytes, or blanks and line ends only). Clears gContactsChanged after the contacts file is written.
// True when both files were written.
bool SaveContactsData();
// Mode 0 sorts contacts 1 to gNumContacts by ID, mode 1 by KnownAs, then saves; other modes only show
// the warning box. The current index is left alone.
void SortContacts(int mode);

// The record text that find and word search look in: the record formatted with a blank as separator,
// upper-cased.
QString GetContactRecordText(const ContactRecord& record);

// How the lines of a data file end. A contacts file is read as the programs' own text files: each of
// CR LF, LF and CR ends a line, as no field holds a raw LF. A diary month file keeps its own rule
// (SplitMonthFileLines): lines end at CR only, and a lone LF is text within its line.
enum class DataFileLines { Text, MonthFile };

// The next free ID for the data file and date: the prefix, the date as yyyymmdd and a running number
// of at least four digits. "" when the file cannot be read (after the "Cant open filename" box).
QString GetUniqueID(const QString& file, const QDate& date, const QString& separator,
                    DataFileLines lines = DataFileLines::Text);
inline QString GetUniqueID(const QString& file, const QDateTime& date, const QString& separator,
                           DataFileLines lines = DataFileLines::Text) {
    return GetUniqueID(file, date.date(), separator, lines);
}
// The ID after oldID for the date: the same prefix, the date, and the running number one above
// oldID's when oldID is of that date, else 0001. "" when oldID is empty.
QString createNextID(const QDate& date, const QString& oldID);
inline QString createNextID(const QDateTime& date, const QString& oldID) {
    return createNextID(date.date(), oldID);
}

// KnownAs; else FirstName, a blank and LastName when both are set; else the first non-empty of
// workEmail, homeEmail, workWebsite, homeWebsite and CompanyName; else "". Nothing is trimmed.
QString GetContactDisplayName(const ContactRecord& record);
// The name the word search lists: KnownAs; else CompanyName; else FirstName, a blank and LastName.
QString GetSearchResultName(const ContactRecord& record);
// The work value when it is not empty, else the home value.
QString GetContactPhone(const ContactRecord& record);
QString GetContactEmail(const ContactRecord& record);
QString GetContactWebsite(const ContactRecord& record);

// The first contact whose display name equals the name exactly becomes current and its index is
// returned; 0 when none matches (the current index is then left alone).
int FindContactByDisplayName(const QString& name);
// The index of the first contact with exactly that ID; 0 when the table holds none. Changes nothing.
int ContactIndexOfID(const QString& ID);
// With an ID: the first contact with exactly that ID. Without: the first contact from start to end
// (end to start when backward) whose record text holds the text in any case; a negative start counts
// as 1 and an end past gNumContacts as gNumContacts. The found contact becomes current; 0 and a beep
// when none is found.
int FindContact(const QString& ID, int start, int end, bool backward, const QString& text);
// The n-th contact whose record text holds the text (upper-cased in place) becomes current and its
// index is returned; 0 and a beep when fewer than n contacts match.
int FindNthMatchingContact(QString& text, int n);

// Where the word search puts the names of its matches.
class SearchResultList {
public:
    virtual ~SearchResultList() = default;
    // Appends one entry at the end of the list.
    virtual void addResult(const QString& name) = 0;
    // Selects the entry at a 0-based position.
    virtual void selectEntry(int position) = 0;
};

// Collects the names in memory.
class SearchResultNames : public SearchResultList {
public:
    QStringList names;
    int selected = -1;
    void addResult(const QString& name) override { names.append(name); }
    void selectEntry(int position) override { selected = position; }
};

// Upper-cases the query in place and marks every contact 1 to gNumContacts "Y" when its record text
// holds every word of the query (all contacts when there is none) and "N" otherwise; the result name
// of each match is appended to the list, in table order. With selectLast the last added entry is
// selected. The list is not emptied first. Returns the number of matches.
int SearchContacts(QString& query, SearchResultList& resultList, bool selectLast);
// The same into a combo box: each match becomes a new last entry of its SearchResultsModel (which
// the box gets if it has another model), with the table index and ID of its contact.
int SearchContacts(QString& query, QComboBox* resultList, bool selectLast);

} // namespace tovik
