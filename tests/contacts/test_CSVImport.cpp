#include "ExchangeTestSupport.h"

#include "modCSVImport.h"

using namespace tovik;
using namespace tovik::exchangetest;

namespace {

class CSVImportTest : public ExchangeTest {
protected:
    // Converts the CSV text written to import.csv and returns the converted records.
    QVector<ContactRecord> convert(const QByteArray& csv) {
        writeFile("import.csv", csv);
        EXPECT_TRUE(ConvertCSVToContactsFile(path("import.csv"), path("import.csv.converted")));
        QVector<ContactRecord> records;
        const QByteArray bytes = readFile("import.csv.converted");
        for (const QByteArray& line : bytes.split('\n')) {
            if (line.isEmpty()) continue;
            EXPECT_TRUE(line.endsWith('\r')) << "lines end with CR LF";
            ContactRecord r;
            ParseContactRecord(r, QString::fromUtf8(line.chopped(1)), kSep);
            records.append(r);
        }
        return records;
    }
    QString importNote() const {
        return QStringLiteral("This email contact was imported on Sun,15-Mar-2026 10:30:00 from ") +
               path("import.csv");
    }
};

TEST(CSVLineSplit, ValuesAreSplitAtCommasOutsideQuotes) {
    struct Case {
        QString line;
        QStringList values;
    };
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"\"Smith, John\",x", {"Smith, John", "x"}},
        {"\"say \"\"hi\"\"\",b", {"say \"hi\"", "b"}},
        {"\"\",\"\"\"\"", {"", "\""}},
        {" Email , x", {" Email ", " x"}}, // nothing is trimmed
        {"a,", {"a", ""}},
        {"ab\"c,d\"e", {"abc,de"}}, // a quote outside a quoted value still switches
        // Every line break in a value becomes CR LF, the contacts file's line break.
        {"\"one\r\ntwo\",\"three\nfour\",five\rsix", {"one\r\ntwo", "three\r\nfour", "five\r\nsix"}},
    };
    for (const Case& c : cases) {
        CsvValues values;
        const QString separated = SplitCSVLine(c.line, values);
        EXPECT_EQ(values[0], "") << c.line.toStdString();
        for (int k = 0; k < c.values.size(); ++k)
            EXPECT_EQ(values[k + 1], c.values[k]) << c.line.toStdString();
        EXPECT_EQ(values[c.values.size() + 1], "") << c.line.toStdString();
        EXPECT_EQ(separated, c.values.join(QChar(31))) << c.line.toStdString();
    }
}

TEST(CSVLineSplit, TabSeparatedTextSplitsAtTabs) {
    EXPECT_EQ(CsvDelimiter("First Name\tLast Name\tE-mail Address"), QLatin1Char('\t'));
    EXPECT_EQ(CsvDelimiter("Name,Notes\twith a tab"), QLatin1Char(','));
    EXPECT_EQ(CsvDelimiter("Name"), QLatin1Char(','));
    EXPECT_EQ(CsvDelimiter("Name;E-mail Address;Notes"), QLatin1Char(';'));
    EXPECT_EQ(CsvDelimiter("Name;Notes,more"), QLatin1Char(','));
    EXPECT_EQ(CsvDelimiter("Name;Notes\tmore"), QLatin1Char('\t'));
    CsvValues values;
    EXPECT_EQ(SplitCSVLine("Fay\t\"Ng, Fay\"\tfay@x.com", values, QLatin1Char('\t')),
              QStringList({"Fay", "Ng, Fay", "fay@x.com"}).join(QChar(31)));
}

TEST(CSVLineSplit, ColumnsPastTheArrayAreDropped) {
    QStringList cells;
    for (int i = 1; i <= 500; ++i)
        cells << QString::number(i);
    CsvValues values;
    SplitCSVLine(cells.join(','), values);
    EXPECT_EQ(values[1], "1");
    EXPECT_EQ(values[kCsvValueSize - 1], QString::number(kCsvValueSize - 1));
}

TEST(CSVHeadingAliases, TitlesMapToInternalNames) {
    const std::pair<QString, QString> cases[] = {
        {"First Name", "FIRSTNAME"},
        {"nickname", "KNOWNAS"},
        {"Name", "KNOWNAS"},
        {"E-mail Address", "WORKEMAIL"},
        {"NOTES", "COMMENTS"},
        {"Business Web Page", "WORKWEBSITE"},
        {"Company", "COMPANYNAME"},
        {"Work Name", ""}, // fills no field, so it is reported like any unknown title
        {"Business Name", ""},
        {"Personal URL", "HOMEWEBSITE"},
        {"Office Location", "COMPANYSECT"},
        {"first payment", "FIRSTPAYMENT"},
        {"Home Postal Code", "HOMEPOSTCODE"},
        {" Email", ""},
        {"ID", ""},
        {"", ""},
    };
    for (const auto& [title, internal] : cases)
        EXPECT_EQ(CsvHeadingAlias(title), internal) << title.toStdString();

    EXPECT_EQ(CsvInternalFieldIndex("WORKNAME"), -1);
    EXPECT_EQ(CsvInternalFieldIndex("COMPANYNOTES"), -1);
    EXPECT_EQ(CsvInternalFieldIndex("NOTES"), cfComments);
    EXPECT_EQ(CsvInternalFieldIndex("FIRST PAYMENT"), cfFirstPayment);
    EXPECT_EQ(CsvInternalFieldIndex("HAS1BEENCONTACTED"), cfHas1BeenContacted);
    EXPECT_EQ(CsvInternalFieldIndex("BALANCE"), cfBalance);
}

TEST_F(CSVImportTest, WorkedExampleBecomesAnImportedEmailContact) {
    const auto records = convert("First Name,Last Name,E-mail Address\r\nJohn,Smith,jsmith@example.com\r\n");
    ASSERT_EQ(records.size(), 1);
    ContactRecord expected;
    expected.ID = "C202603150000";
    expected.FirstName = "John";
    expected.LastName = "Smith";
    expected.workEmail = "jsmith@example.com";
    expected.KnownAs = "John Smith";
    expected.workWebsite = "http://www.example.com";
    expected.cyberNick = "jsmith";
    expected.IsCustomer = "All Email addresses";
    expected.type = "Person";
    expected.ReferredBy = "Imported from Email";
    expected.Has1BeenContacted = "1";
    expected.FastestMethod = "Email";
    expected.FirstDate = "2026-03-15";
    expected.LastDate = "2026-03-15";
    expected.FirstProductID = path("import.csv");
    expected.homeNotes = importNote();
    EXPECT_EQ(records[0], expected);
    EXPECT_TRUE(prompts.records.empty());
    EXPECT_FALSE(fileExists("merge_error.txt"));
}

// Only titles that fill no field are reported as ignored; titles that name a field fill it.
TEST_F(CSVImportTest, UnknownAndDuplicateHeadingsAreReportedAndStillFill) {
    prompts.answer(MsgAnswer::OK);
    const auto records =
        convert("ID,Name, Email,BALANCE,EMAIL,Work Email,FirstProductID,Notes,Left Over\r\n"
                "X1,\"Smith, Ann\",skipped@x.com,12.50,first@x.com,second@x.com,met,kept,gone\r\n"
                "\r\n"
                "   \r\n");
    ASSERT_EQ(records.size(), 1); // blank lines give no record

    ASSERT_EQ(prompts.records.size(), 1u); // one box, for the first title that fills no field
    EXPECT_EQ(prompts.records[0].title, "Dont know how to Parse this Field Heading");
    EXPECT_EQ(prompts.records[0].icon, MsgIcon::Critical);
    EXPECT_EQ(prompts.records[0].text,
              "Unknown Field in ParseCSVHeader :\r\n\r\n EMAIL\r\n\r\nThis import will continue, but will "
              "ignore this field - you can edit this file with a text editor and retry the import");
    // ID and BALANCE are no aliases but name their fields; NOTES and FirstProductID are aliases.
    EXPECT_EQ(logLines("merge_error.txt"),
              (QStringList{auditPrefix() + "Unknown Field in ParseCSVHeader : EMAIL",
                           auditPrefix() + "Unknown Field in ParseCSVHeader :LEFT OVER"}));

    const ContactRecord& r = records[0];
    EXPECT_EQ(r.ID, "X1");                  // a column titled ID replaces the date-based ID
    EXPECT_EQ(r.KnownAs, "Smith, Ann");     // a quoted comma stays inside its value
    EXPECT_EQ(r.Balance, "12.50");          // an unknown title that is an internal name fills its field
    EXPECT_EQ(r.workEmail, "second@x.com"); // the later of two columns for one field wins
    EXPECT_EQ(r.FirstProductID, "met");     // a first-meeting note from the file is kept ...
    EXPECT_EQ(r.Comments, "kept");          // ... and so are its notes: the import note names the source
    EXPECT_EQ(r.homeNotes, importNote());
}

TEST_F(CSVImportTest, TheConversionsOwnValuesOnlyFillEmptyFields) {
    writeFile("import.csv", "Name,FirstProductID,Notes,Home Notes,FirstDate\r\n"
                            "Bare,,,,\r\n"
                            "Met,at the expo,,,2024-05-01\r\n"
                            "Full,at the expo,pays late,likes tea,\r\n");
    CsvConversion conversion;
    ASSERT_TRUE(ConvertCSVToContactsFile(path("import.csv"), path("import.csv.converted"), &conversion));
    EXPECT_EQ(conversion.lines.join("\r\n") + "\r\n", QString::fromUtf8(readFile("import.csv.converted")));
    ASSERT_EQ(conversion.lines.size(), 3);
    ASSERT_EQ(conversion.generated.size(), 3u);
    const QString csv = path("import.csv");
    const struct {
        QString firstProductID, comments, homeNotes, firstDate;
        std::vector<ContactField> generated;
    } expected[] = {
        {csv, "", importNote(), "2026-03-15", {cfFirstProductID, cfHomeNotes, cfFirstDate}},
        {"at the expo", csv, importNote(), "2024-05-01", {cfComments, cfHomeNotes}},
        {"at the expo", "pays late", "likes tea", "2026-03-15", {cfFirstDate}},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ContactRecord r;
        ParseContactRecord(r, conversion.lines[i], kSep);
        EXPECT_EQ(r.FirstProductID, expected[i].firstProductID);
        EXPECT_EQ(r.Comments, expected[i].comments);
        EXPECT_EQ(r.homeNotes, expected[i].homeNotes);
        EXPECT_EQ(r.FirstDate, expected[i].firstDate);
        ContactFieldSet generated;
        for (ContactField f : expected[i].generated)
            generated.set(f);
        // Every row also gets the defaults of an imported e-mail contact.
        for (ContactField f :
             {cfLastDate, cfIsCustomer, cfType, cfReferredBy, cfHas1BeenContacted, cfFastestMethod})
            generated.set(f);
        EXPECT_EQ(conversion.generated[size_t(i)], generated);
    }
}

// The conversion reads, stamps and writes its records itself; each line must be what the record
// parser makes of its row, with the source stamp and import note, written by the contacts-file
// formatter.
TEST_F(CSVImportTest, EachConvertedLineIsTheFormattedRecordOfItsRow) {
    const QString heading = "Name,First Name,Last Name,E-mail Address,Home Email,Personal URL,Company,Notes,"
                            "Home Street,ID,Email,FirstProductID,Home Notes";
    struct Row {
        QString text;
        bool record = true;
    };
    const Row rows[] = {
        {",Ann,Lee,,,,,,,,ann@x.com,,"},
        {",,,,home@y.org,,,,,,,,"},
        {",,,,,http://me.example,,,,,,,"},
        {",,,,,,Acme Ltd,,,,,,"},
        {",Bo,,,,,Solo Co,,,,,,"}, // a first name alone makes no name
        {"\"Lee, Ann\",,,,,,,\"say \"\"hi\"\"\",,X1,\"  spaced@x.com\",met,likes tea"},
        // A quoted value over physical lines; a lone LF inside a line.
        {"Cara Moss,,,,,,,\"line one\r\nline two\nthree\",\"1 High St\r\n\r\nFlat 2\",,,,"},
        // A quote opened inside a value ends with its line: the next row is a row of its own.
        {"Tom,,,,,,,5'11\" tall,x,,,,"},
        {"Dan Reed,,,,,,,\ttabbed\x1f"
         "cut,Z\u00fcrich \u4e2d \U0001F600,,,,"},
        {"Eve,,,eve@x.com"}, // the later Email column, past the row's end, is empty: the address stays
        {" , ,", false},
        {"   ", false},
        {"\"Gil\"\"s\",,,,,,,\"\"\"quoted\"\"\",,\"C1\r\n2\",,,"}, // an ID loses its line break
        // The heading again, as where two files are joined: each title trimmed and in any case, a column
        // past the heading's end empty. It is no row, not even an empty one.
        {"\" name \",FIRST NAME,last name, E-mail Address ,Home Email,Personal URL,Company,Notes,"
         "Home Street,ID,Email,FirstProductID,HOME NOTES,",
         false},
        // Rows that hold one value more, or one title less, are rows.
        {"Name,First Name,Last Name,E-mail Address,Home Email,Personal URL,Company,Notes,"
         "Home Street,ID,Email,FirstProductID,Home Notes,more"},
        {"Name,First Name,Last Name,E-mail Address,Home Email,Personal URL,Company,Notes,"
         "Home Street,ID,Email,FirstProductID"},
    };
    QString csv = heading + "\r\n";
    for (const Row& row : rows)
        csv += row.text + "\r\n";
    writeFile("import.csv", csv.toUtf8());
    CsvConversion conversion;
    ASSERT_TRUE(ConvertCSVToContactsFile(path("import.csv"), path("import.csv.converted"), &conversion));
    EXPECT_EQ(conversion.emptyRows, 1);

    CsvColumnMap map;
    QString mapped = heading;
    ParseCSVHeader(mapped, map);
    QStringList expected;
    std::vector<ContactFieldSet> generated;
    for (const Row& row : rows) {
        if (!row.record) continue;
        QString text = row.text;
        ContactFieldSet filled;
        ContactRecord r = ParseCSVContactRecord(text, map, &filled);
        if (text.section(QChar(31), 0, 0).isEmpty()) {
            ContactRecord unnamed = r;
            unnamed.KnownAs.clear();
            EXPECT_EQ(r.KnownAs, GetContactDisplayName(unnamed)) << row.text.toStdString();
        }
        if (r.FirstProductID.isEmpty()) {
            r.FirstProductID = path("import.csv");
            filled.set(cfFirstProductID);
        } else if (r.Comments.isEmpty()) {
            r.Comments = path("import.csv");
            filled.set(cfComments);
        }
        if (r.homeNotes.isEmpty()) {
            r.homeNotes = importNote();
            filled.set(cfHomeNotes);
        }
        // The ID is never decoded, so it keeps no line break that would end the line.
        r.ID.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        expected.append(FormatContactRecordToText(r, kSep));
        generated.push_back(filled);
    }
    ASSERT_EQ(conversion.lines.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(conversion.lines[i], expected[i]) << i;
        EXPECT_EQ(conversion.generated[size_t(i)], generated[size_t(i)]) << i;
    }
    EXPECT_EQ(conversion.lines.join("\r\n") + "\r\n", QString::fromUtf8(readFile("import.csv.converted")));

    // A few values spelled out, so that a rule changed in both places still shows.
    ContactRecord r;
    ParseContactRecord(r, conversion.lines[0], kSep);
    EXPECT_EQ(r.KnownAs, "Ann Lee");
    EXPECT_EQ(r.workWebsite, "http://www.x.com");
    ParseContactRecord(r, conversion.lines[4], kSep);
    EXPECT_EQ(r.KnownAs, "Solo Co");
    ParseContactRecord(r, conversion.lines[5], kSep);
    EXPECT_EQ(r.cyberNick, "  spaced");
    EXPECT_EQ(r.Comments, "say \"hi\"");
    ParseContactRecord(r, conversion.lines[6], kSep);
    EXPECT_EQ(r.Comments, "line one\r\nline two\r\nthree");
    EXPECT_EQ(r.homeStreet, "1 High St\r\n\r\nFlat 2");
    ParseContactRecord(r, conversion.lines[7], kSep);
    EXPECT_EQ(r.Comments, "5'11 tall,x,,,,");
    ParseContactRecord(r, conversion.lines[8], kSep);
    EXPECT_EQ(r.KnownAs, "Dan Reed");
    EXPECT_EQ(r.Comments, "\ttabbedcut"); // character 31 is the field end, so it cannot stay
    EXPECT_EQ(r.homeStreet, "Z\u00fcrich \u4e2d \U0001F600");
    ParseContactRecord(r, conversion.lines[9], kSep);
    EXPECT_EQ(r.workEmail, "eve@x.com");
    ParseContactRecord(r, conversion.lines[10], kSep);
    EXPECT_EQ(r.ID, "C12");
    EXPECT_EQ(r.KnownAs, "Gil\"s");
}

TEST_F(CSVImportTest, FileThatIsNoTextIsRefused) {
    writeFile("import.csv.converted", "earlier\r\n");
    // A spreadsheet file named .csv, and a UTF-16 byte-order mark before bytes that are no UTF-16.
    for (const QByteArray& bytes :
         {QByteArray("PK\x03\x04\x14\0\x06\0", 8), QByteArray("\xFF\xFEN\0a\0m", 7)}) {
        writeFile("import.csv", bytes);
        prompts.answer(MsgAnswer::OK);
        EXPECT_FALSE(ConvertCSVToContactsFile(path("import.csv"), path("import.csv.converted")));
        EXPECT_EQ(prompts.records.back().title, "Error converting the CSV File");
        EXPECT_EQ(prompts.records.back().text,
                  "There was a problem reading in the CSV file.\r\n" + path("import.csv") +
                      " is not a text file that can be read: save it as CSV (comma separated values) in the "
                      "program that made it and import that file.\r\nNothing was imported.");
    }
    EXPECT_EQ(prompts.records.size(), 2u); // no box about headings before the refusal
    EXPECT_EQ(readFile("import.csv.converted"), "earlier\r\n");
}

TEST_F(CSVImportTest, ColumnsBeyondTheMapAreNotRead) {
    QStringList heading(150);
    heading[0] = "Name";
    heading[98] = "Phone"; // column 99, the last one mapped
    heading[99] = "Email"; // column 100
    QStringList data;
    for (int i = 1; i <= 260; ++i)
        data << QStringLiteral("v%1").arg(i);
    data[99] = "far@example.com";
    const auto records = convert(heading.join(',').toUtf8() + "\r\n" + data.join(',').toUtf8() + "\r\n");
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].KnownAs, "v1");
    EXPECT_EQ(records[0].workPhone, "v99");
    EXPECT_EQ(records[0].workEmail, "");
    EXPECT_EQ(records[0].workWebsite, "");
}

TEST_F(CSVImportTest, WebSiteAndNicknameComeFromTheWorkAddress) {
    struct Case {
        QString email, website, nick;
        QString expectedWebsite, expectedNick;
    };
    const Case cases[] = {
        {"jo@ex.com", "", "chat", "http://www.ex.com", "jo"}, // the nickname read from the file is replaced
        {"@ex.com", "", "chat", "", "chat"},                  // an address starting with @ derives nothing
        {"nobody", "", "", "", ""},
        {"jo@ex.com", "www.mine.org", "", "www.mine.org", ""}, // a given web site stays
        {"a@ b.com ", "", "", "http://www.b.com", "a"},
    };
    CsvColumnMap map;
    QString heading = "Email,Website,CyberNick";
    ParseCSVHeader(heading, map);
    EXPECT_EQ(heading, QStringList({"Email", "Website", "CyberNick"}).join(QChar(31)));
    for (const Case& c : cases) {
        QString line = QStringList{c.email, c.website, c.nick}.join(',');
        const ContactRecord r = ParseCSVContactRecord(line, map);
        EXPECT_EQ(r.workWebsite, c.expectedWebsite) << c.email.toStdString();
        EXPECT_EQ(r.cyberNick, c.expectedNick) << c.email.toStdString();
    }
}

TEST_F(CSVImportTest, UnreadableCsvStopsTheConversion) {
    writeFile("import.csv.converted", "earlier\r\n");
    prompts.answer(MsgAnswer::OK);
    EXPECT_FALSE(ConvertCSVToContactsFile(path("missing.csv"), path("import.csv.converted")));
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].title, "Error converting the CSV File");
    EXPECT_TRUE(prompts.records[0].text.startsWith("There was a problem reading in the CSV file.\r\nErr#"));
    EXPECT_EQ(readFile("import.csv.converted"), "earlier\r\n");
}

} // namespace
