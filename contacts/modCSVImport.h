// Conversion of a comma-separated contacts file into contacts-file lines: the heading line is mapped
// to internal field names through a table of common column titles, each data line becomes a record
// stamped as an imported e-mail contact.
#pragma once

#include "ContactRecord.h"

#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <vector>

namespace tovik {

// Element k describes CSV column k (counted from 1); element 0 stays empty and columns past the
// 99th are not mapped. An element holds an internal field name, an upper-cased unrecognised title
// or the empty text.
constexpr int kCsvMapSize = 100;
using CsvColumnMap = std::array<QString, kCsvMapSize>;

// Values of one data line: element k is the value of column k, element 0 is empty.
constexpr int kCsvValueSize = 200;
using CsvValues = std::array<QString, kCsvValueSize>;

// A set of fields of a record, by field number.
using ContactFieldSet = std::bitset<kContactFieldCount>;

// Splits one CSV record into values from element 1 on. A double quote switches between inside and
// outside a quoted stretch and is dropped; inside a quoted stretch a doubled quote stands for one
// quote. A delimiter (a comma, or a tab in a tab-separated file) outside quotes ends a value. Every line
// break in a value (CR LF, a lone CR or a lone LF) becomes CR LF, which the contacts file stores as its
// line-break mark. Nothing is trimmed; values past the array's end are dropped. Returns the separated text:
// the values joined by character 31.
QString SplitCSVLine(const QString& line, CsvValues& values, QChar delimiter = QLatin1Char(','));

// The internal field name for a column title (compared upper-cased, untrimmed), or the empty text
// when the title is not in the alias table.
QString CsvHeadingAlias(const QString& title);

// The field number that an internal field name fills, or -1 (names compare exactly; callers
// upper-case first).
int CsvInternalFieldIndex(const QString& internalName);

// Fills the map from the heading line. Titles that fill no field are reported once per call in a
// message box and each one in "merge_error.txt". The heading is left holding the separated text.
void ParseCSVHeader(QString& heading, CsvColumnMap& map, QChar delimiter = QLatin1Char(','));

// The delimiter of a file by its heading line: a comma when the heading holds one; else a tab when it
// holds tabs (the "Unicode text" of spreadsheets), else ";" when it holds one (spreadsheets where the
// decimal mark is a comma); else a comma.
QChar CsvDelimiter(const QString& heading);

// One data line as a record: values through the map (a value that is empty after trimming replaces
// nothing that an earlier column gave, nor the date-based ID, and neither does an ID reading "ID",
// the header line's), the display name as KnownAs when none was given, the web site
// and nickname derived from the work e-mail address, and the defaults of an imported e-mail contact.
// The line is left holding the separated text. generated, when given, receives the fields that hold
// a default rather than a value of the line.
ContactRecord ParseCSVContactRecord(QString& line, const CsvColumnMap& map,
                                    ContactFieldSet* generated = nullptr, QChar delimiter = QLatin1Char(','));

// What a conversion gives the merge besides the converted file.
struct CsvConversion {
    QStringList lines;                      // the converted lines, as written to the file
    std::vector<ContactFieldSet> generated; // per line: the fields the conversion filled itself
    qint64 emptyRows = 0;                   // rows without a value in a mapped column, passed over
};

// Converts a whole CSV file into contacts-file lines (no header line) written to outputPath. The
// file is read as UTF-16 when it starts with a UTF-16 byte-order mark, else line by line as UTF-8 or
// Windows-1252 (a UTF-8 byte-order mark is passed over); its delimiter comes from CsvDelimiter. A
// quoted value that begins a field goes on over line ends until its closing quote. Rows without a
// value in a column that fills a field, the trailer line of the CSV export, and a row that repeats
// the heading's titles column for column (trimmed, letter case ignored: the heading of a second file
// joined to the first) are no records; only the first are counted as empty rows. The
// conversion's own values (the source stamp, the import note and the defaults) only fill fields
// that the row left empty. False, after telling the user, when the CSV file cannot be read, is not
// text, has no heading that fills a field (nothing is converted then), or the output cannot be
// written; the output file is then left as it was.
bool ConvertCSVToContactsFile(const QString& csvPath, const QString& outputPath,
                              CsvConversion* result = nullptr);

} // namespace tovik
