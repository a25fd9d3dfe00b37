// A diary event and its line in a month file, and the writer that appends an event to the month file
// of its date.
//
// Line format: ID, DateEvent, Reference, TimeEvent, length, Action, ContactID, URL, JobToDoID,
// DateRemind, TimeRemind, Priority, status, ActionToPerform, details; every field, the last one
// included, is followed by character 31; the line ends with CR LF. No quoting: a value must hold no
// character 31 and no CR (details may hold LF). A line ends at a CR, and an LF right after it belongs
// to that line end.
#pragma once

#include <QString>
#include <QStringList>

namespace tovik {

// Number of fields in a month-file line.
inline constexpr int kDiaryFieldCount = 15;

// One diary event. Unset fields are empty. Note that details, fifth here, is the last field of a line.
struct DiaryRecord {
    QString ID;        // "D" + yyyymmdd + 4-digit number within the date; set by AddDiaryRecord
    QString DateEvent; // yyyymmdd
    QString Reference; // "Phone" from this program
    QString TimeEvent; // hhmm, 24-hour clock
    QString details;
    QString length;    // minutes
    QString Action;    // "Contacts" from this program
    QString ContactID; // the contact's KnownAs
    QString URL;
    QString JobToDoID;
    QString DateRemind;
    QString TimeRemind;
    QString Priority;
    QString status; // "Private" marks a private event
    QString ActionToPerform;
};

// What became of an event handed to AddDiaryRecord.
enum class DiaryWrite {
    Written,      // its line is in the month file
    AlreadyThere, // an equal event was: nothing written
    Blank,        // a blank line: nothing written, logged
    Failed        // the month file could not take it: logged, and the user told why
};

// Appends the event's line to the month file of its DateEvent and sets event.ID to the next ID of that
// date in that file. Nothing is written when the current month file (gDiaryFile) already holds an
// event with the same date, time and details, or when the line would be blank. Initialises the diary
// paths on first use.
DiaryWrite AddDiaryRecord(DiaryRecord& event);

// The 15 fields in line order, each followed by separator, then terminator. "" (and a level-3 log
// line) when ID, Reference, TimeEvent and details are all blank. Values are not trimmed.
QString FormatDiaryRecordToText(const DiaryRecord& event, const QString& separator,
                                const QString& terminator = QString());

// True when a non-blank line of gDiaryFile holds date, time and details each as a whole field (the
// value between two characters 31), in any field, searched from the 5th, 9th and 12th character on.
// False when gDiaryFile is empty or cannot be read.
bool DiaryRecordExists(const QString& date, const QString& time, const QString& details);

// Reads a month file by the diary's line rule: a line ends at CR, an LF right after a CR belongs to
// the line end, any other LF is text; each line is decoded as UTF-8, else Windows-1252. Empty lines
// are kept. False when the file cannot be read.
bool ReadDiaryFileLines(const QString& path, QStringList& lines);

} // namespace tovik
