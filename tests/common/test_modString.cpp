/*
 * Checks the text helpers used for records and lists: duration and time-of-day conversions, and
 * splitting a stored line into a fixed array of fields. It also covers word splitting and matching
 * for searches, line-break encoding for stored fields, and small path, padding and counting
 * helpers. The fixture starts the logger so tests can read notes on bad input from the program
 * log. US and RS are the ASCII unit and record separator characters, used here as the field
 * separator and as the stored form of a line break.
 */
#include "LoggedTest.h"
#include "TestPlatform.h"
#include "cLog.h"
#include "modLog.h"
#include "modString.h"

using namespace tovik;

namespace {

class TextRoutines : public tovik::test::LoggedTest {
protected:
    // Starts the logger after the base setup, so that lines the routines write can be read back
    // through programLog.
    void SetUp() override {
        LoggedTest::SetUp();
        startLogger();
    }
    QString programLog() const { return QString::fromUtf8(readFile("TOVIK.log")); }
};

const QChar US(31);
const QChar RS(30);

} // namespace

TEST_F(TextRoutines, DurationTexts) {
    const struct {
        int minutes;
        const char* text;
    } cases[] = {
        {0, "0 min  "},        {60, "60 min  "}, {61, "1 hr 1 min  "},     {120, "2 hr 0 min  "},
        {125, "2 hr 5 min  "}, {-5, "-5 min  "}, {1439, "23 hr 59 min  "},
    };
    // Up to 60 minutes the text is minutes only; above that it gives hours and the minutes left
    // over, so 125 gives 2 hr 5 min. Negative values stay in minutes, and every text ends with two
    // blanks.
    for (const auto& c : cases)
        EXPECT_EQ(FormatMinutesAsDuration(c.minutes), QString::fromLatin1(c.text)) << c.minutes;
}

TEST_F(TextRoutines, TimeTextToMinutes) {
    const struct {
        const char* text;
        int minutes;
    } cases[] = {
        {"00:05:29", 5},
        {"00:05:30", 6},
        {"01:00:00", 60},
        {"02:10:45", 131},
        {"01:30:00 PM", 810},
        {"01:30:00 pm", 810},
        {"12:00:00 PM", 1440},
        {"01:30:00 AM", 90},
        {" 1:05:00", 65},
        {"00:00:59", 1},
        {"", 0},
        {"00:05", 5},
        {"00:05:3", 6},   // "3" compares greater than "29" as text
        {"00:05:100", 5}, // seconds are characters 7 and 8 only
    };
    // The result is hours times 60 plus minutes, plus one when the seconds text compares greater
    // than "29": 02:10:45 gives 120 + 10 + 1 = 131. PM adds 12 hours, even to 12, so 12:00:00 PM
    // gives 24 * 60 = 1440 and 01:30:00 PM gives 13 * 60 + 30 = 810.
    for (const auto& c : cases)
        EXPECT_EQ(ConvertTimeTextToMinutes(QString::fromLatin1(c.text)), c.minutes) << c.text;
    EXPECT_TRUE(prompts.records.empty());
}

TEST_F(TextRoutines, TimeTextWithUnreadableHourAndPmIsReportedAndGoesOn) {
    prompts.answer(MsgAnswer::OK);
    // An unreadable hour counts as 0, leaving 10 minutes plus one for the 40 seconds, so 11. One
    // OK message appears under the program's title, and the same text is logged after the user
    // name.
    EXPECT_EQ(ConvertTimeTextToMinutes(QStringLiteral("xx:10:40 PM")), 11);
    const QString msg = QStringLiteral("Cant convert xx:10:40 PM into a single digit for the diary record. ");
    ASSERT_EQ(prompts.messageTexts(), QStringList{msg});
    EXPECT_EQ(prompts.records[0].buttons, MsgButtons::OK);
    EXPECT_EQ(prompts.records[0].title, QStringLiteral("TOVIK"));
    EXPECT_TRUE(programLog().contains(QStringLiteral("tester, ") + msg + QStringLiteral("\r\n")));
}

TEST_F(TextRoutines, SplitTextIntoFields) {
    const struct {
        const char* text;
        int lastIndex;
        QStringList expected;
    } cases[] = {
        {"a,b,c", 1, {"a", "b", "", "", "", ""}}, {"a,b,c", 5, {"a", "b", "c", "", "", ""}},
        {"a,b,c", 0, {"a", "b", "", "", "", ""}}, {"a,b,c,", 0, {"a", "b", "c", "", "", ""}},
        {"abc", 3, {"abc", "", "", "", "", ""}},  {",,x", 2, {"", "", "x", "", "", ""}},
        {"", 0, {"", "", "", "", "", ""}},
    };
    // Each array starts filled with "old" to show that every entry not filled is cleared. In these
    // cases a piece ended by the separator is stored even when lastIndex is 0. An unterminated
    // last piece such as "c" is kept only when lastIndex reaches its index, 2.
    for (const auto& c : cases) {
        QStringList fields(6, QStringLiteral("old"));
        splitTextIntoFields(fields, QString::fromLatin1(c.text), c.lastIndex, QStringLiteral(","));
        EXPECT_EQ(fields, c.expected) << c.text << " last " << c.lastIndex;
    }
}

TEST_F(TextRoutines, SplitReadsAStoredLineCompletelyWhateverItsLength) {
    QString line;
    QStringList expected;
    // 82 fields, one of them 40000 characters long and each ended by US, must all come back
    // unchanged with lastIndex 81.
    for (int i = 0; i < 82; ++i) {
        const QString field = i == 40 ? QString(40000, QLatin1Char('x')) : QStringLiteral("f%1").arg(i);
        expected << field;
        line += field + US;
    }
    QStringList fields(82);
    splitTextIntoFields(fields, line, 81, QString(US));
    EXPECT_EQ(fields, expected);
}

TEST_F(TextRoutines, SplitKeepsWhatFitsWhenTheArrayIsTooSmall) {
    gLogLevel = 3; // the overflow note is a level-3 line
    QStringList fields(2);
    // Four pieces go into two entries: the first two are kept and a level-3 error line is logged.
    splitTextIntoFields(fields, QStringLiteral("a,b,c,d,"), 0, QStringLiteral(","));
    EXPECT_EQ(fields, (QStringList{"a", "b"}));
    EXPECT_TRUE(programLog().contains(QStringLiteral("Error in splitTextIntoFields")));
}

TEST_F(TextRoutines, SplitWordsUpperCasesAndSkipsEmptyWords) {
    const struct {
        const char* query;
        QStringList words;
    } cases[] = {
        {"tom jones", {"TOM", "JONES"}},
        {"tom  jones", {"TOM", "JONES"}},
        {" tom", {"TOM"}},
        {"  ", {}},
        {"", {}},
        {"Ann-Marie o'neil ", {"ANN-MARIE", "O'NEIL"}},
    };
    // SplitWords returns the number of words, upper-cased and with runs of blanks skipped. It
    // keeps the array's size and clears every entry after the last word.
    for (const auto& c : cases) {
        QStringList words(10, QStringLiteral("stale"));
        const int n = SplitWords(QString::fromLatin1(c.query), words);
        EXPECT_EQ(n, c.words.size()) << c.query;
        EXPECT_EQ(words.size(), 10);
        EXPECT_EQ(words.mid(0, n), c.words) << c.query;
        for (int i = n; i < words.size(); ++i)
            EXPECT_TRUE(words[i].isEmpty()) << c.query;
    }
}

TEST_F(TextRoutines, SplitWordsStopsAtTheArraySize) {
    QStringList words(10);
    // Twelve words go into ten entries: the count stops at 10, and the tenth word is the last one
    // kept.
    EXPECT_EQ(SplitWords(QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12"), words), 10);
    EXPECT_EQ(words.last(), QStringLiteral("10"));
}

TEST_F(TextRoutines, FindStringNeedsEveryWordInItsCase) {
    const QStringList words{"TOM", "JONES", "unused"};
    const QString text = QStringLiteral("MR TOM JONES, LONDON");
    // Only the first count words are tested, each must occur in the text in the same case, and a
    // count of 0 matches anything. At count 3 the word "unused" is not in the text, so the match
    // fails.
    EXPECT_TRUE(FindString(words, 0, QStringLiteral("anything")));
    EXPECT_TRUE(FindString(words, 2, text));
    EXPECT_FALSE(FindString(words, 2, QStringLiteral("MR TOM SMITH")));
    EXPECT_FALSE(FindString(words, 1, QStringLiteral("mr tom jones")));
    EXPECT_FALSE(FindString(words, 3, text));
}

TEST_F(TextRoutines, FindStringWithACountBeyondTheArrayLogsAndFails) {
    // Asking for 2 words of a one-word list returns false and logs an error line.
    EXPECT_FALSE(FindString(QStringList{"A"}, 2, QStringLiteral("A")));
    EXPECT_TRUE(programLog().contains(QStringLiteral("ErrorFindString - ")));
}

TEST_F(TextRoutines, LineBreakEncoding) {
    const QString crlf = QStringLiteral("line one\r\nline two\r\n");
    const QString encoded = EncodeLineBreaks(crlf);
    // Encoding turns each CRLF into one RS, and decoding turns each RS back into CRLF.
    EXPECT_EQ(encoded, QStringLiteral("line one") + RS + QStringLiteral("line two") + RS);
    EXPECT_EQ(DecodeLineBreaks(encoded), crlf);
    // On encoding a lone LF is dropped, while a lone CR becomes RS and so reads back as CRLF.
    // Decoding drops a bare LF but keeps a bare CR.
    EXPECT_EQ(DecodeLineBreaks(EncodeLineBreaks(QStringLiteral("a\nb"))), QStringLiteral("ab"));
    EXPECT_EQ(DecodeLineBreaks(EncodeLineBreaks(QStringLiteral("a\rb"))), QStringLiteral("a\r\nb"));
    EXPECT_EQ(DecodeLineBreaks(QStringLiteral("a\rb\nc")), QStringLiteral("a\rbc"));
    // A stored field separator or NUL inside a field would shift every later field.
    EXPECT_EQ(
        EncodeLineBreaks(QStringLiteral("a") + US + QStringLiteral("b") + QChar(0) + QStringLiteral("c")),
        QStringLiteral("abc"));
}

TEST_F(TextRoutines, SmallTextRoutines) {
    // Every CR is removed, so CRLF becomes LF and a lone CR disappears; StripNull keeps only the
    // text before the first NUL.
    EXPECT_EQ(RemoveCarriageReturns(QStringLiteral("a\r\nb\rc")), QStringLiteral("a\nbc"));
    EXPECT_EQ(StripNull(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(StripNull(QStringLiteral("name") + QChar(0) + QStringLiteral("junk")), QStringLiteral("name"));
    EXPECT_EQ(StripNull(QString(QChar(0))), QString());
}

TEST_F(TextRoutines, JoinPathAddsOneSeparatorToTheCallersFolder) {
    const struct {
        const char* folder;
        const char* folderAfter;
        const char* joined;
    } cases[] = {
        {"/data", "/data/", "/data/x.txt"},
        {"/data/", "/data/", "/data/x.txt"},
        {"C:\\data\\", "C:\\data\\", "C:\\data\\x.txt"},
        {"", "/", "/x.txt"},
    };
    // JoinPath adds a slash to the caller's folder in place, unless the folder already ends in a
    // slash or backslash; an empty folder becomes "/".
    for (const auto& c : cases) {
        QString folder = QString::fromLatin1(c.folder);
        EXPECT_EQ(JoinPath(folder, QStringLiteral("x.txt")), QString::fromLatin1(c.joined)) << c.folder;
        EXPECT_EQ(folder, QString::fromLatin1(c.folderAfter)) << c.folder;
    }
}

TEST_F(TextRoutines, PadLeftPadsInPlace) {
    const struct {
        const char* text;
        int width;
        const char* padded;
    } cases[] = {
        {"5", 3, "   5"},    {"12", 3, "  12"}, {"123", 3, " 123"},
        {"1234", 3, "1234"}, {"", 2, "   "},    {"ab", -1, "ab"},
    };
    // PadLeft pads in place with blanks to width plus one characters, so "12" at width 3 gets two
    // blanks to reach 4. Longer text and a negative width are left unchanged.
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(PadLeft(text, c.width), QString::fromLatin1(c.padded)) << c.text;
        EXPECT_EQ(text, QString::fromLatin1(c.padded)) << c.text;
    }
}

TEST_F(TextRoutines, CountNonBlankEntries) {
    // Counting stops at the first blank entry: a list that starts with blanks gives 0, and the "c"
    // after the empty entry is not counted.
    EXPECT_EQ(CountNonBlankEntries(QStringList{"  ", "a"}), 0);
    EXPECT_EQ(CountNonBlankEntries(QStringList{"a", "b", "", "c"}), 2);
    EXPECT_EQ(CountNonBlankEntries(QStringList{"a", "b"}), 2);
    EXPECT_EQ(CountNonBlankEntries(QStringList{}), 0);
}

TEST(RecordWidgetText, LineBreaksConvertBothWays) {
    const struct {
        const char* record;
        const char* widget;
        const char* back;
    } cases[] = {
        {"a\r\nb", "a\nb", "a\r\nb"},
        {"a\rb", "a\nb", "a\r\nb"}, // a lone CR is a line break too
        {"a\r\n\r\nb", "a\n\nb", "a\r\n\r\nb"},
        {"plain", "plain", "plain"},
    };
    // Record text uses CRLF and widget text LF; a lone CR in a record also becomes LF, so it comes
    // back as CRLF.
    for (const auto& c : cases) {
        EXPECT_EQ(RecordTextToWidget(QString::fromLatin1(c.record)), QString::fromLatin1(c.widget)) << c.record;
        EXPECT_EQ(WidgetTextToRecord(QString::fromLatin1(c.widget)), QString::fromLatin1(c.back)) << c.widget;
    }
}
