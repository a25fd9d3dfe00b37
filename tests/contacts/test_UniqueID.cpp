// IDs of contacts and diary events: prefix, date and running number.
#include "TestPlatform.h"
#include "modContacts.h"

#include <gtest/gtest.h>

using namespace tovik;

namespace {

// Character 31, the same separator that each GetUniqueID call below is given as QChar(31).
const QByteArray kSep("\x1f");

// A contacts-file line that begins with the ID.
QByteArray idLine(const QByteArray& id) {
    // Only the leading ID field matters to the cases; the name and trailing separator make it a
    // full line.
    return id + kSep + "name" + kSep + "\r\n";
}

// Clears the contact table so that no records left by earlier tests reach the ID search.
class UniqueID : public test::TovikTest {
protected:
    void SetUp() override {
        TovikTest::SetUp();
        ResetContactTable();
    }
};

// Each case writes its file, then asks GetUniqueID for the next ID on the case's date. The number
// after the eight date digits is one above the greatest number found for that prefix and day,
// wherever its line sits. For example, 0007 followed by 0003 gives 0008. Cases on the same file
// name overwrite it, so no case sees another's lines.
TEST_F(UniqueID, NextIDFromTheFile) {
    const QDate day(2005, 7, 14);
    const QByteArray header = "ID" + kSep + "KnownAs" + kSep + "\r\n";
    struct Case {
        const char* what;
        QString fileName;
        QByteArray content;
        QDate date;
        QString expected;
    } cases[] = {
        {"one above the day's highest", "c.lis", header + idLine("C200507140001") + idLine("C200507140002"),
         day, "C200507140003"},
        {"another day starts at 0001", "c.lis", header + idLine("C200507140001") + idLine("C200507140002"),
         QDate(2005, 7, 15), "C200507150001"},
        {"the greatest decides, not the last line", "c.lis",
         header + idLine("C200507140007") + idLine("C200507140003"), day, "C200507140008"},
        {"header only", "c.lis", header, day, "C200507140001"},
        {"prefix from the first character", "x.lis", "X-list\r\n" + idLine("X200507140004"), day,
         "X200507140005"},
        {"new diary file: prefix from the file name", "D200507.dat", "\r\n", day, "D200507140001"},
        {"diary file with events", "D200507.dat", "\r\n" + idLine("D200507140002"), day, "D200507140003"},
        {"no match in a .DAT file gives D", "EVENTS.DAT", header, day, "D200507140001"},
        {"no match in another file gives C", "notes.txt", "\r\n", day, "C200507140001"},
        {"past 9999 the number grows a digit", "c.lis", header + idLine("C200507149999"), day,
         "C2005071410000"},
        {"and keeps counting", "c.lis", header + idLine("C200507149999") + idLine("C2005071410000"), day,
         "C2005071410001"},
        // A first line that begins with a blank gives no search prefix; the IDs that the fallback
        // prefix would repeat are still counted.
        {"blank first character", "c.lis", " odd\r\n" + idLine("C200507140002"), day, "C200507140003"},
        {"fallback prefix counts its own IDs", "c.lis", "X-list\r\n" + idLine("C200507140006"), day,
         "C200507140007"},
        // Contacts a Linux tool appended (echo >>) end in LF alone; their IDs count too.
        {"IDs on lines ended by LF", "c.lis",
         header + idLine("C200507140001") + idLine("C200507140003").replace("\r\n", "\n") +
             idLine("C200507140004").replace("\r\n", "\n"),
         day, "C200507140005"},
    };
    // SCOPED_TRACE names the failing case, because the expectation line is shared by all of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(c.fileName, c.content);
        EXPECT_EQ(GetUniqueID(path(c.fileName), c.date, QString(QChar(31))), c.expected);
    }
    // None of these files may raise a message box, since no answers were queued.
    EXPECT_TRUE(prompts.records.empty());
}

// Both a missing file and an empty one give an empty ID and a "Cant open filename" box. One OK is
// queued in each pass because each call raises exactly one box.
TEST_F(UniqueID, UnreadableFileGivesNoID) {
    writeFile(QStringLiteral("empty.lis"), "");
    for (const QString& name : {QStringLiteral("missing.lis"), QStringLiteral("empty.lis")}) {
        prompts.answer(MsgAnswer::OK);
        EXPECT_EQ(GetUniqueID(path(name), QDateTime(QDate(2005, 7, 14), QTime(9, 0)), QString(QChar(31))),
                  "");
        EXPECT_EQ(prompts.records.back().text, QStringLiteral("Cant open filename '") + path(name) + "'");
    }
}

// createNextID keeps counting on the same day and widens the number only when needed (0099 becomes
// 0100, 9999 becomes 10000). A new day, or a tail that is not a number, restarts at 0001. An empty
// old ID gives an empty ID.
TEST_F(UniqueID, CreateNextID) {
    const QDate day(2005, 7, 14);
    struct Case {
        QString oldID;
        QDate date;
        QString expected;
    } cases[] = {
        {"C200507140009", day, "C200507140010"},
        {"D200507140099", day, "D200507140100"},
        {"C200507140009", QDate(2005, 7, 15), "C200507150001"},
        {"C2005071410000", day, "C2005071410001"},
        {"C20050714abcd", day, "C200507140001"},
        {"", day, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(createNextID(c.date, c.oldID), c.expected) << c.oldID.toStdString();

    // Year 999 formats to three digits, so the ID is one character short: C, 999, 0102, 0001. An
    // error box is also raised, and the OK queued here answers it.
    prompts.answer(MsgAnswer::OK);
    EXPECT_EQ(createNextID(QDate(999, 1, 2), QStringLiteral("C099901020001")), "C99901020001");
    EXPECT_EQ(prompts.records.back().text,
              "ERROR - txtYear in getUniqueID is less than 4 digits - what the hell is going on here ?");
}

} // namespace
