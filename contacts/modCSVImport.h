// Conversion of a comma-separated contacts file into contacts-file lines: the heading line is mapped
// to internal field names through a table of common column titles, each data line becomes a record
// stamped as an imported e-mail contact.
#pragma once

#include "ContactRecord.h"

#include <QString>
#include <array>

namespace tovik {

// Element k describes CSV column k (counted from 1); element 0 stays empty and columns past the
// 99th are not mapped. An element holds an internal field name, an upper-cased unrecognised title
// or the empty text.
constexpr int kCsvMapSize = 100;
using CsvColumnMap = std::array<QString, kCsvMapSize>;

// Values of one data line: element k is the value of column k, element 0 is empty.
constexpr int kCsvValueSize = 200;
using CsvValues = std::array<QString, kCsvValueSize>;

// Splits one physical CSV line into values from element 1 on. A double quote switches between
// inside and outside a quoted stretch and is dropped; inside a quoted stretch a doubled quote stands
// for one quote. A comma outside quotes ends a value. Nothing is trimmed; values past the array's
// end are dropped. Returns the separated text: the values joined by character 31.
QString SplitCSVLine(const QString& line, CsvValues& values);

// The internal field name for a column title (compared upper-cased, untrimmed), or the empty text
// when the title is not in the alias table.
QString CsvHeadingAlias(const QString& title);

// The field number that an internal field name fills, or -1 (names compare exactly; callers
// upper-case first).
int CsvInternalFieldIndex(const QString& internalName);

// Fills the map from the heading line. Unrecognised titles are reported once per call in a message
// box and each one in "merge_error.txt". The heading is left holding the separated text.
void ParseCSVHeader(QString& heading, CsvColumnMap& map);

// One data line as a record: values through the map, a date-based ID, the display name as KnownAs
// when none was given, the web site and nickname derived from the work e-mail address, and the
// defaults of an imported e-mail contact. The line is left holding the separated text.
ContactRecord ParseCSVContactRecord(QString& line, const CsvColumnMap& map);

// Converts a whole CSV file into contacts-file lines (no header line) written to outputPath.
// False, after telling the user, when the CSV file cannot be read or the output cannot be written;
// the output file is then left as it was.
bool ConvertCSVToContactsFile(const QString& csvPath, const QString& outputPath);

} // namespace tovik
