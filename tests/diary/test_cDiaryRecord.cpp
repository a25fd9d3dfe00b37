/*
 * Tests cDiaryRecord against a fixed clock of 2026-03-15 10:30 and a program folder from
 * DiaryReadTest. The tests cover reading a month-file line built by noteLine, correcting bad
 * lengths with a log entry, reminder state, init defaults, validation messages, and copying and
 * classifying events. Each test builds its own records, so the log file is the only thing that
 * carries over between checks; the length test removes it before each case.
 */
#include "DiaryReadTest.h"
#include "cDiaryRecord.h"

namespace tovik::test {

namespace {

// US holds the field end mark alone, used to build raw lines by hand and to cut formatted text
// into fields.
const QString US = QString(kFieldEnd);

class DiaryRecordClass : public DiaryReadTest {};

// Builds a record with a fixed ID plus the given reference and action, the two fields the
// classification cases vary.
cDiaryRecord eventWith(const QString& reference, const QString& action) {
    cDiaryRecord e;
    e.setID(QStringLiteral("D202603150001"));
    e.setReference(reference);
    e.setAction(action);
    return e;
}

} // namespace

TEST_F(DiaryRecordClass, ReadsAMonthFileLineIntoTheLineFields) {
    cDiaryRecord e;
    e.setgroup(QStringLiteral("kept")); // fields a line does not carry keep their values
    // The line carries counter 2, which becomes the ID's last digits after D and the date. The
    // line also yields Reference Phone and Action Contacts, while URL and status stay empty. The
    // text appended after the line does not reach details.
    e.GetDiaryRecordFromText(noteLine("20050714", "1432", "5", "ACME", "called about the quote", 2) +
                             QStringLiteral("trailing text"));
    EXPECT_EQ(e.ID(), "D200507140002");
    EXPECT_EQ(e.DateEvent(), "20050714");
    EXPECT_EQ(e.Reference(), "Phone");
    EXPECT_EQ(e.TimeEvent(), "1432");
    EXPECT_EQ(e.length(), "5");
    EXPECT_EQ(e.Action(), "Contacts");
    EXPECT_EQ(e.ContactID(), "ACME");
    EXPECT_EQ(e.url(), "");
    EXPECT_EQ(e.status(), "");
    EXPECT_EQ(e.details(), "called about the quote");
    EXPECT_EQ(e.group(), "kept");
}

TEST_F(DiaryRecordClass, MissingSeparatorsRepeatTheFieldBeforeAndStartOver) {
    cDiaryRecord none;
    // With no separator at all, every field read stays empty.
    none.GetDiaryRecordFromText(QStringLiteral("no separators at all"));
    EXPECT_EQ(none.ID(), "");
    EXPECT_EQ(none.details(), "");
    EXPECT_EQ(none.length(), "");

    cDiaryRecord two;
    // Two fields, each closed by US, give the cycle a, b, b, a, b across the first five fields, so
    // the pattern repeats once the separators run out.
    two.GetDiaryRecordFromText(QStringLiteral("a") + US + QStringLiteral("b") + US);
    EXPECT_EQ(two.ID(), "a");
    EXPECT_EQ(two.DateEvent(), "b");
    EXPECT_EQ(two.Reference(), "b"); // no third separator: the field before, then from the start
    EXPECT_EQ(two.TimeEvent(), "a");
    EXPECT_EQ(two.length(), "b");
}

TEST_F(DiaryRecordClass, CorrectsLengthsThatAreNegativeOrTooLong) {
    // Of these cases, -5 becomes 30 with no log entry. The four-character values 1234 and abcd
    // become 30 and are logged with date, time and details. The values abc, empty and 120 are read
    // unchanged.
    const struct {
        const char* stored;
        const char* read;
        bool logged;
    } cases[] = {
        {"-5", "30", false}, {"1234", "30", true},  {"abc", "abc", false},
        {"", "", false},     {"120", "120", false}, {"abcd", "30", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Removing the log first keeps an earlier case's entry from satisfying a later case's
        // check.
        QFile::remove(path("TOVIK.log"));
        cDiaryRecord e;
        e.GetDiaryRecordFromText(
            noteLine("20260301", "0915", QString::fromLatin1(c.stored), "ACME", "the details"));
        EXPECT_EQ(e.length(), c.read);
        EXPECT_EQ(
            logText().contains("Event on 20260301 at 0915 has an invalid length - changing to 30 minute "
                               "default"),
            c.logged);
        if (c.logged) {
            EXPECT_TRUE(logText().contains("the details"));
        }
    }
}

TEST_F(DiaryRecordClass, DetailsTurnMarkedLineBreaksIntoCrLfAndDropLineFeeds) {
    cDiaryRecord e;
    // A marked line break in the stored details reads back as CR LF, while a bare LF is dropped,
    // joining a and b.
    e.GetDiaryRecordFromText(
        noteLine("20260301", "0915", "5", "ACME", QStringLiteral("a") + kLineBreakMark + "b"));
    EXPECT_EQ(e.details(), "a\r\nb");
    e.GetDiaryRecordFromText(noteLine("20260301", "0915", "5", "ACME", "a\nb"));
    EXPECT_EQ(e.details(), "ab");
}

TEST_F(DiaryRecordClass, ReminderStateFollowsTheClock) {
    // The fixed clock reads 2026-03-15 10:30.
    const struct {
        const char* date;
        const char* time;
        int state;
    } cases[] = {
        {"20260315", "1100", 1}, {"20260315", "1030", 1}, {"20260315", "1000", 3}, {"20260316", "0900", 2},
        {"20260314", "2300", 3}, {"20260315", "0000", 0}, {"20260315", "", 0},     {"", "1100", 0},
    };
    for (const auto& c : cases) {
        cDiaryRecord e;
        e.setDateEvent(QString::fromLatin1(c.date));
        e.setTimeEvent(QString::fromLatin1(c.time));
        EXPECT_EQ(e.IsThisEventIsReminder(), c.state) << c.date << " " << c.time;
    }
}

TEST_F(DiaryRecordClass, InitFillsDateTimeAndLengthAndSplitsTheAmountBySign) {
    cDiaryRecord e;
    // Length 45 and debit 7 are set first to show which fields init overwrites and which it keeps.
    e.setlength(QStringLiteral("45"));
    e.setAmountDebit(7);
    // Empty date and time are filled from the fixed clock, length becomes 1, and an amount of 0 is
    // written to credit only.
    e.init(QStringLiteral("note"), QString(), QString(), QStringLiteral("Phone"), 0, QStringLiteral("n"));
    EXPECT_EQ(e.DateEvent(), "20260315");
    EXPECT_EQ(e.TimeEvent(), "1030");
    EXPECT_EQ(e.length(), "1");
    EXPECT_EQ(e.details(), "note");
    EXPECT_EQ(e.AmountCredit(), 0);
    EXPECT_EQ(e.AmountDebit(), 7); // the other amount keeps its value

    // A negative amount is stored as a positive debit, so -25000 gives 25000; a given date and
    // time are kept as passed.
    e.init(QString(), QStringLiteral("20250101"), QStringLiteral("0800"), QString(), -25000, QString());
    EXPECT_EQ(e.DateEvent(), "20250101");
    EXPECT_EQ(e.TimeEvent(), "0800");
    EXPECT_EQ(e.AmountDebit(), 25000);
    // A positive amount goes to credit unchanged.
    e.init(QString(), QString(), QString(), QString(), 30000, QString());
    EXPECT_EQ(e.AmountCredit(), 30000);
}

TEST_F(DiaryRecordClass, ValidationNamesEveryMissingPart) {
    cDiaryRecord e;
    // An empty record lacks all three parts, listed in the order details, date, time, each ending
    // in CR LF.
    EXPECT_EQ(e.Validation(), "- no details have been entered\r\n- no date has been entered\r\n"
                              "- no time has been entered\r\n");
    // A single space counts as entered details.
    e.setdetails(QStringLiteral(" "));
    e.setDateEvent(QStringLiteral("20260315"));
    EXPECT_EQ(e.Validation(), "- no time has been entered\r\n");
}

TEST_F(DiaryRecordClass, AssignRecordCopiesEveryPropertyOrClearsThemAll) {
    cDiaryRecord a;
    a.GetDiaryRecordFromText(noteLine("20260301", "0915", "5", "ACME", "details"));
    a.setDateCreated(QStringLiteral("20260301"));
    a.setUserOwnedBy(QStringLiteral("tester"));
    a.setAmountCredit(125000);
    a.setIsPrivate(true);
    a.setIsSavedOnServer(true);
    a.setgroup(QStringLiteral("G"));

    cDiaryRecord b;
    // Comparing the text form with amounts checks every line field and both amounts at once; the
    // checks after it cover properties outside that text.
    b.AssignRecord(&a);
    EXPECT_EQ(b.FormatAsText(US, false), a.FormatAsText(US, false));
    EXPECT_EQ(b.DateCreated(), "20260301");
    EXPECT_EQ(b.UserOwnedBy(), "tester");
    EXPECT_TRUE(b.IsPrivate());
    EXPECT_TRUE(b.IsSavedOnServer());
    EXPECT_EQ(b.group(), "G");

    // A null source clears every property rather than leaving the previous values.
    b.AssignRecord(nullptr);
    EXPECT_EQ(b.ID(), "");
    EXPECT_EQ(b.details(), "");
    EXPECT_EQ(b.AmountCredit(), 0);
    EXPECT_FALSE(b.IsPrivate());
    EXPECT_FALSE(b.IsSavedOnServer());
    EXPECT_EQ(b.group(), "");
}

TEST_F(DiaryRecordClass, ClassifiesDiaryProgramEvents) {
    // Matching is case-exact. A View, Savrel or Edit reference with action PCFile is file access.
    // Reference PCFile with action Usage or PCUsage is PC use. A Meeting room reference or a
    // Meetings action is a meeting.
    const struct {
        const char* reference;
        const char* action;
        bool fileAccess, pcUsage, meeting;
    } cases[] = {
        {"View", "PCFile", true, false, false},    {"Savrel", "PCFile", true, false, false},
        {"Edit", "PCFile", true, false, false},    {"edit", "PCFile", false, false, false},
        {"PCFile", "Usage", false, true, false},   {"PCFile", "PCUsage", false, true, false},
        {"PCFile", "usage", false, false, false},  {"Meeting room", "Contacts", false, false, true},
        {"Phone", "Meetings", false, false, true}, {"Phone", "Contacts", false, false, false},
    };
    for (const auto& c : cases) {
        const cDiaryRecord e = eventWith(QString::fromLatin1(c.reference), QString::fromLatin1(c.action));
        SCOPED_TRACE(std::string(c.reference) + "/" + c.action);
        EXPECT_EQ(e.IsDiaryEventAfileAccess(), c.fileAccess);
        EXPECT_EQ(e.IsDiaryEventPCUsage(), c.pcUsage);
        EXPECT_EQ(e.isDiaryRecordMeeting(), c.meeting);
    }
    cDiaryRecord p;
    // The Private status is matched with exact case too.
    p.setstatus(QStringLiteral("Private"));
    EXPECT_TRUE(p.IsDiaryEventPrivate());
    p.setstatus(QStringLiteral("private"));
    EXPECT_FALSE(p.IsDiaryEventPrivate());
}

TEST_F(DiaryRecordClass, DeleteOnlySaysItIsNotDone) {
    // Queues OK for the message box that Delete raises, whose text is then checked.
    prompts.answer(MsgAnswer::OK);
    cDiaryRecord().Delete();
    EXPECT_EQ(prompts.messageTexts(), QStringList{"TODO - delete the old event from the diary"});
}

} // namespace tovik::test
