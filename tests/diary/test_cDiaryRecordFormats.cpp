/*
 * Tests how cDiaryRecord writes itself as CSV, network, HTML and text lines, and how it reads CSV
 * headings and rows back through a heading table. ParseCSVHeader fills the table from index 1 with
 * upper-case names, and ParseCSVRecord uses that table to place each column, so each row test
 * parses a header into the table first. Records whose fields hold their own two-letter tags make
 * field order visible in the expected strings, and prompts records each message box the parser
 * raises.
 */
#include "DiaryReadTest.h"
#include "cDiaryRecord.h"

namespace tovik::test {

namespace {

const QString US = QString(kFieldEnd);

class DiaryRecordFormats : public DiaryReadTest {
protected:
    // A full event: every line field set to its own name.
    static cDiaryRecord fullEvent() {
        cDiaryRecord e;
        e.setID("ID");
        e.setDateEvent("DE");
        e.setReference("RE");
        e.setTimeEvent("TE");
        e.setlength("LE");
        e.setAction("AC");
        e.setContactID("CI");
        e.seturl("UR");
        e.setJobToDoID("JO");
        e.setDateRemind("DR");
        e.setTimeRemind("TR");
        e.setPriority("PR");
        e.setstatus("ST");
        e.setActionToPerform("AP");
        e.setdetails("DT");
        return e;
    }
    // A heading table of 100 empty entries, room for every header used here; index 0 stays empty.
    static QStringList heads() { return QStringList(100); }
};

} // namespace

TEST_F(DiaryRecordFormats, CsvHeaderReadsBackWithOneBoxForTheIdHeading) {
    const cDiaryRecord e;
    // Each heading is followed by the separator, so the text ends in a comma before the line end.
    QString header = e.FormatDiaryHeaderAsCSV(",", "\r\n");
    EXPECT_EQ(header, "ID,DateEvent,Reference,TimeEvent,length,Action,ContactID,URL,JobToDoID,DateRemind,"
                      "TimeRemind,Priority,status,ActionToPerform,details,\r\n");

    // Dropping the CR LF leaves the trailing comma, which yields the empty entry after DETAILS.
    header.chop(2);
    prompts.answer(MsgAnswer::OK);
    QStringList h = heads();
    cDiaryRecord reader;
    // ID is not a known heading: it is reported once as critical, yet it is still stored in the
    // table.
    reader.ParseCSVHeader(header, h);
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].title, "Dont know how to Parse this Field Heading");
    EXPECT_EQ(
        prompts.records[0].text,
        "Unknown Field in ParseCSVHeader :\r\n\r\nID\r\n\r\nThis import will continue, but will ignore this "
        "field - you can edit this file with a text editor and retry the import");
    EXPECT_EQ(prompts.records[0].icon, MsgIcon::Critical);
    EXPECT_EQ(h.mid(0, 17), (QStringList{"", "ID", "DATEEVENT", "REFERENCE", "TIMEEVENT", "LENGTH", "ACTION",
                                         "CONTACTID", "URL", "JOBTODOID", "DATEREMIND", "TIMEREMIND",
                                         "PRIORITY", "STATUS", "ACTIONTOPERFORM", "DETAILS", ""}));

    // A record written the same way reads back; the ID column is ignored.
    cDiaryRecord full = fullEvent();
    QString row = full.FormatDiaryRecordAsCSV(",", QString());
    // The line end passed is empty, so chop(1) drops only the final separator.
    row.chop(1);
    cDiaryRecord back;
    back.ParseCSVRecord(row, h);
    // The ID column is ignored, and the ID is built from D, the clock's date and counter 0000.
    EXPECT_EQ(back.ID(), "D202603150000");
    // section(US, 1) skips the ID, so the remaining fields are compared.
    EXPECT_EQ(back.FormatAsText(US, true).section(US, 1), full.FormatAsText(US, true).section(US, 1));
}

TEST_F(DiaryRecordFormats, HeaderAliasesAndOnlyTheFirstUnknownHeadingIsReported) {
    // Headings are trimmed and upper-cased, and Date, Location and Title map to DATEEVENT, URL and
    // DETAILS.
    QString line = QStringLiteral("Date, time ,Location,Title,Category,Sender,Colour,Size");
    prompts.answer(MsgAnswer::OK);
    QStringList h = heads();
    // Only CATEGORY, the first unknown heading, is reported; SENDER, COLOUR and SIZE are stored
    // without a message.
    cDiaryRecord().ParseCSVHeader(line, h);
    EXPECT_EQ(prompts.records.size(), 1u);
    EXPECT_TRUE(prompts.records[0].text.contains("\r\nCATEGORY\r\n"));
    EXPECT_EQ(h.mid(1, 8), (QStringList{"DATEEVENT", "TIMEEVENT", "URL", "DETAILS", "CATEGORY", "SENDER",
                                        "COLOUR", "SIZE"}));
    // The header line is rewritten in place, with each comma turned into kFieldEnd.
    EXPECT_EQ(line,
              QString("Date, time ,Location,Title,Category,Sender,Colour,Size").replace(',', kFieldEnd));

    QString row = QStringLiteral("20260101,0930,www,\"Lunch, with Bob\",Visit,Bob,red,9");
    cDiaryRecord e;
    e.setgroup("kept");
    // The record parser still fills Reference from CATEGORY and ContactID from SENDER, and it sets
    // length to 1. The unknown columns are skipped, and quotes are stripped from the row in place.
    e.ParseCSVRecord(row, h);
    EXPECT_EQ(e.DateEvent(), "20260101");
    EXPECT_EQ(e.TimeEvent(), "0930");
    EXPECT_EQ(e.url(), "www");
    EXPECT_EQ(e.details(), "Lunch, with Bob"); // quoted comma kept, quotes gone
    EXPECT_EQ(e.Reference(), "Visit");
    EXPECT_EQ(e.ContactID(), "Bob");
    EXPECT_EQ(e.length(), "1");
    EXPECT_EQ(e.group(), "kept");
    EXPECT_FALSE(row.contains('"'));
}

TEST_F(DiaryRecordFormats, UnquotedSeparatorSplitsAndMarkedBreaksStayMarked) {
    cDiaryRecord e = fullEvent();
    e.setdetails("one\r\ntwo");
    e.setContactID("Smith, Jo");
    // CR LF in details is written as kLineBreakMark, and the comma inside the contact is written
    // unquoted.
    QString row = e.FormatDiaryRecordAsCSV(",", QString());
    EXPECT_TRUE(row.contains(QStringLiteral("one") + kLineBreakMark + "two,"));
    prompts.answer(MsgAnswer::OK);
    QString header = e.FormatDiaryHeaderAsCSV(",", QString());
    QStringList h = heads();
    cDiaryRecord().ParseCSVHeader(header, h);
    cDiaryRecord back;
    back.ParseCSVRecord(row, h);
    EXPECT_EQ(back.ContactID(), "Smith");
    EXPECT_EQ(back.url(), " Jo"); // every later column moved by one
}

TEST_F(DiaryRecordFormats, TooSmallHeadingTableIsReported) {
    QString line = QStringLiteral("Date,Time");
    // Three slots hold index 0 and the two headings, yet the parser reports an error quoting the
    // whole line with kFieldEnd separators; both headings are still stored.
    QStringList h(3);
    prompts.answer(MsgAnswer::OK);
    cDiaryRecord().ParseCSVHeader(line, h);
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].title, "Error parsing text");
    EXPECT_EQ(prompts.records[0].text,
              QStringLiteral("An error occurred parsing the text \r\nDate") + kFieldEnd + "Time\r\n");
    EXPECT_EQ(h, (QStringList{"", "DATEEVENT", "TIMEEVENT"}));
}

TEST_F(DiaryRecordFormats, NetworkLineByLevel) {
    const cDiaryRecord e = fullEvent();
    // self, an empty record, does the writing; e is the record written.
    const cDiaryRecord self;
    // Level 1 sends ID, DateEvent, TimeEvent and length. Level 2 adds reference, action, contact,
    // URL, remind date and time, and the action to perform. Levels 3 and 4 send every field, and
    // the level is trimmed first. Level 5 sends only the line end, while 0 and empty send nothing.
    const struct {
        const char* level;
        const char* expected;
    } cases[] = {
        {"1", "ID|DE||TE|LE|||||||||||!"},
        {"2", "ID|DE|RE|TE|LE|AC|CI|UR||DR|TR|||AP||!"},
        {"3", "ID|DE|RE|TE|LE|AC|CI|UR|JO|DR|TR|PR|ST|AP|DT|!"},
        {" 3 ", "ID|DE|RE|TE|LE|AC|CI|UR|JO|DR|TR|PR|ST|AP|DT|!"},
        {"4", "ID|DE|RE|TE|LE|AC|CI|UR|JO|DR|TR|PR|ST|AP|DT|!"},
        {"5", "!"},
        {"0", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(self.FormatDiaryRecordForNetwork(e, "|", "!", QString::fromLatin1(c.level)), c.expected)
            << "level '" << c.level << "'";
}

TEST_F(DiaryRecordFormats, NetworkHoldsBackPrivateBlankAndPcEvents) {
    cDiaryRecord e = fullEvent();
    cDiaryRecord pc;
    pc.setReference("PCFile");
    pc.setAction("Usage");
    // A writer that is a PC usage event sends the record only for level 4 given exactly, with all
    // 15 fields. The same level with a leading space, and level 3, send nothing.
    EXPECT_EQ(pc.FormatDiaryRecordForNetwork(e, "|", "!", "4").count('|'), 15);
    EXPECT_EQ(pc.FormatDiaryRecordForNetwork(e, "|", "!", " 4"), "");
    EXPECT_EQ(pc.FormatDiaryRecordForNetwork(e, "|", "!", "3"), "");

    e.setstatus("Private");
    // A record with status Private is held back; lower-case private is sent.
    EXPECT_EQ(cDiaryRecord().FormatDiaryRecordForNetwork(e, "|", "!", "3"), "");
    e.setstatus("private");
    EXPECT_NE(cDiaryRecord().FormatDiaryRecordForNetwork(e, "|", "!", "3"), "");

    // Blank for the network means no TimeRemind, while the CSV form looks at TimeEvent.
    cDiaryRecord timed;
    timed.setTimeEvent("0930");
    // With TimeRemind empty, the network form sends nothing. The CSV form writes 0930 in the
    // fourth column, while an empty record writes nothing as CSV.
    EXPECT_EQ(cDiaryRecord().FormatDiaryRecordForNetwork(timed, "|", "!", "3"), "");
    EXPECT_EQ(timed.FormatDiaryRecordAsCSV("|", "!"), "|||0930||||||||||||!");
    EXPECT_EQ(cDiaryRecord().FormatDiaryRecordAsCSV("|", "!"), "");
}

TEST_F(DiaryRecordFormats, HtmlCellsByKindWithEscapedText) {
    cDiaryRecord e;
    e.setTimeEvent("0930");
    e.setdetails("Bob <b>&</b>");
    // A time cell of width 40 and a details cell with <, > and & escaped close the row.
    EXPECT_EQ(e.FormatDiaryRecordAsHTML(),
              "<TD valign=top width=40>0930</td><td valign=top >Bob &lt;b&gt;&amp;&lt;/b&gt;</td></tr>");
    e.setReference("PCFile");
    e.setAction("Usage");
    // PC usage details are wrapped in green, file access in blue, and a private event in italics.
    EXPECT_TRUE(
        e.FormatDiaryRecordAsHTML().endsWith("<td valign=top ><font color=green>Bob &lt;b&gt;&amp;&lt;/b&gt;"
                                             "</font></td></tr>"));
    e.setReference("View");
    e.setAction("PCFile");
    EXPECT_TRUE(e.FormatDiaryRecordAsHTML().contains("<font color=blue>"));
    e.setIsPrivate(true);
    e.setstatus("Private");
    EXPECT_TRUE(e.FormatDiaryRecordAsHTML().endsWith(
        "<td valign=top ><I>Bob &lt;b&gt;&amp;&lt;/b&gt;</I></td></tr>"));
}

TEST_F(DiaryRecordFormats, TextLayoutsWithAndWithoutAmounts) {
    cDiaryRecord e = fullEvent();
    e.setdetails("a\r\nb");
    e.setAmountDebit(125000);
    // With true, each of the 15 fields takes a separator and the CR LF in details is kept.
    EXPECT_EQ(e.FormatAsText("|", true), "ID|DE|RE|TE|LE|AC|CI|UR|JO|DR|TR|PR|ST|AP|a\r\nb|");
    const QStringList f = e.FormatAsText("|", false).split('|');
    // With false, debit then credit are inserted before ActionToPerform, giving 18 pieces counting
    // the empty one after the last separator. Debit 125000 shows as 12.5 and credit 0 as 0.
    ASSERT_EQ(f.size(), 18);
    EXPECT_EQ(f[13], "12.5");
    EXPECT_EQ(f[14], "0");
    EXPECT_EQ(f[15], "AP");
    // An empty record gives an empty string rather than a row of separators.
    EXPECT_EQ(cDiaryRecord().FormatAsText("|", true), "");
}

} // namespace tovik::test
