/*
 * Checks the date routines: turning the program's own format codes into Qt format strings,
 * formatting with English names, formatting with the active format, and parsing stored, imported
 * and user-chosen forms. gDateFormat and gActiveDateFormat are globals that these routines read.
 * The fixture therefore clears the active format and restores the default codes before and after
 * each test. The last test writes every stored form and reads it back, so the writer and the
 * parser must change in step.
 */
#include "TestPlatform.h"
#include "modDates.h"
#include "modDisplaySettings.h"

namespace tovik {
namespace {

class DatesTest : public test::TovikTest {
protected:
    // Starts each test with no active format, so that FormatDate's filling of an empty one can be
    // observed.
    void SetUp() override {
        TovikTest::SetUp();
        gActiveDateFormat.clear();
        gDateFormat = QStringLiteral("yyyy-mm-dd");
    }
    void TearDown() override {
        gActiveDateFormat.clear();
        gDateFormat = QStringLiteral("yyyy-mm-dd");
        TovikTest::TearDown();
    }
};

TEST_F(DatesTest, TranslatesFormatCodesToQt) {
    const struct {
        const char* codes;
        const char* qt;
    } cases[] = {
        {"yyyy-mm-dd", "yyyy-MM-dd"},
        {"yyyy-mm-dd hh:mm:ss", "yyyy-MM-dd hh:mm:ss"},
        {"yyyy-mm-dd HH:mm:ss", "yyyy-MM-dd hh:mm:ss"},
        {"dd-MMMM-yyyy hh:mm:ss", "dd-MMMM-yyyy hh:mm:ss"},
        {"DDD, d-MMM-yyyy hh:mm:ss", "ddd, d-MMM-yyyy hh:mm:ss"},
        {"DDDD, dd-MMMM-yyyy  hh:mm:ss", "dddd, dd-MMMM-yyyy  hh:mm:ss"},
        {"yyyymmdd", "yyyyMMdd"},
        {"mm/dd/yy", "MM/dd/yy"},
        {"hh:nn", "hh:mm"},
        {"h:mm AM/PM", "h:mm AP"},
        {"h:mm am/pm", "h:mm ap"},
        {"hh mm", "hh mm"},       // minutes: the code before is an hour
        {"hh yy mm", "hh yy MM"}, // a month again once another code came between
        {"mm", "MM"},
        {"\"Week\" d", "'Week' d"}, // quoted text stays literal
        {"\\d\\a\\y d", "'day' d"},
        {"yyyy 'x", "yyyy '''x'"},
        {"ddddd", "yyyy-MM-dd"},
    };
    // The cases show these rules. mm is a month unless the code just before it was an hour, and nn
    // and HH map to Qt minutes and hours. Upper-case day names become lower-case, and AM/PM keeps
    // its case as AP or ap. Quoted or backslash-escaped text becomes one single-quoted literal
    // with any single quote doubled, and ddddd expands to the ISO date.
    for (const auto& c : cases)
        EXPECT_EQ(ToQtDateFormat(QString::fromLatin1(c.codes)), QString::fromLatin1(c.qt)) << c.codes;
}

TEST_F(DatesTest, FormatsWithEnglishNames) {
    const QDateTime when(QDate(2026, 3, 15), QTime(14, 5, 9));
    const struct {
        const char* codes;
        const char* text;
    } cases[] = {
        {"DDD, d-MMM-yyyy hh:mm:ss", "Sun, 15-Mar-2026 14:05:09"},
        {"DDDD, dd-MMMM-yyyy  hh:mm:ss", "Sunday, 15-March-2026  14:05:09"},
        {"dd-MMMM-yyyy hh:mm:ss", "15-March-2026 14:05:09"},
        {"yyyymmdd", "20260315"},
        {"h:mm AM/PM", "2:05 PM"},
        {"\"on\" d/m", "on 15/3"},
    };
    // The moment is 14:05:09, so h:mm AM/PM gives 2:05 PM; day and month names come out in
    // English.
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateCodes(when, QString::fromLatin1(c.codes)), QString::fromLatin1(c.text))
            << c.codes;
}

TEST_F(DatesTest, FormatDateUsesTheActiveFormatAndFillsAnEmptyOne) {
    // With no active format, FormatDate copies gDateFormat into gActiveDateFormat and formats with
    // it.
    EXPECT_EQ(FormatDate(QDate(2006, 3, 5)), "2006-03-05");
    EXPECT_EQ(gActiveDateFormat, "yyyy-mm-dd");
    gActiveDateFormat = QStringLiteral("dd-MMMM-yyyy");
    // An active format that is already set is used as it stands; this format has no time codes, so
    // the 09:00 is not shown.
    EXPECT_EQ(FormatDate(QDateTime(QDate(2006, 3, 5), QTime(9, 0))), "05-March-2006");
}

TEST_F(DatesTest, ParsesTheStoredAndImportedForms) {
    const struct {
        const char* text;
        QDate date;
    } cases[] = {
        {"2026-03-15", QDate(2026, 3, 15)},
        {"2026-03-15 10:30:00", QDate(2026, 3, 15)},
        {"2004-02-30", QDate(2004, 3, 1)},   // rolls forward into March
        {"2026-13-01", QDate(2027, 1, 1)},   // month 13 is January of the next year
        {"2026-00-10", QDate(2025, 12, 10)}, // month 0 is December of the year before
        {"2026-03-00", QDate(2026, 2, 28)},  // day 0 is the last day of the month before
        {"2026-02-45", QDate(2026, 3, 17)},
        {"2026-1x-5y", QDate(2026, 1, 5)}, // each part is the number it starts with
        {"2026-ab-cd", QDate(2025, 11, 30)},
        {"Sun, 15-Mar-2026 10:30:00", QDate(2026, 3, 15)},
        {"Sun,15-Mar-2026 10:30:00", QDate(2026, 3, 15)},
        {"Sun, 2026-03-15", QDate(2026, 3, 15)},
        {"Wed, 5-Aug-2026 7:05:00", QDate(2026, 8, 5)},
        {"15-March-2026 10:30:00", QDate(2026, 3, 15)},
        {"15-Mar-2026 10:30:00", QDate(2026, 3, 15)},
        {"Sunday, 15-March-2026  10:30:00", QDate(2026, 3, 15)},
        {"15 March 2026", QDate(2026, 3, 15)},
        {"20260315", QDate(2026, 3, 15)},
        {"15-Mar-29", QDate(2029, 3, 15)}, // two-digit years fall within 1930-2029
        {"15-Mar-30", QDate(1930, 3, 15)},
        {"", QDate(1899, 12, 30)},
        {"   ", QDate(1899, 12, 30)},
        {"hello", QDate(1899, 12, 30)},
        {"31-Foo-2026", QDate(1899, 12, 30)},
        {"Sun, nothing", QDate(1899, 12, 30)},
        {"-123-45-67", QDate(1899, 12, 30)},
    };
    // Parts out of range roll over as in date arithmetic. In "2026-02-45", day 45 of a 28-day
    // February runs 17 days into March. In "2026-ab-cd" both parts read as 0: month 0 is December
    // of the year before, and day 0 is the last day of November, the 30th. Two-digit years map
    // into 1930-2029, and text that fits no known form gives 1899-12-30.
    for (const auto& c : cases)
        EXPECT_EQ(ParseDate(QString::fromLatin1(c.text)), c.date) << c.text;
}

TEST_F(DatesTest, ReadsTheUsersAndTheActiveFormat) {
    // Before the user's format is set, a month-first date with slashes is not understood and
    // yields ZeroDate().
    EXPECT_EQ(ParseDate(QStringLiteral("03/15/2026")), ZeroDate());
    gDateFormat = QStringLiteral("mm/dd/yyyy");
    // Parsing also tries gDateFormat and the active format, so forms the user chose read back.
    EXPECT_EQ(ParseDate(QStringLiteral("03/15/2026")), QDate(2026, 3, 15));
    gDateFormat = QStringLiteral("yyyy-mm-dd");
    gActiveDateFormat = QStringLiteral("mmmm d. yyyy");
    EXPECT_EQ(ParseDate(QStringLiteral("March 15. 2026")), QDate(2026, 3, 15));
}

TEST_F(DatesTest, EveryWrittenFormReadsBack) {
    const char* forms[] = {
        "yyyy-mm-dd",
        "yyyy-mm-dd hh:mm:ss",
        "dd-MMMM-yyyy hh:mm:ss",
        "dd-MMM-yyyy hh:mm:ss",
        "d-MMM-yyyy hh:mm:ss",
        "DDD, d-MMM-yyyy hh:mm:ss",
        "DDD, dd-MMM-yyyy hh:mm:ss",
        "DDD,dd-MMM-yyyy hh:mm:ss",
        "DDDD, dd-MMMM-yyyy  hh:mm:ss",
        "yyyymmdd",
    };
    const QDateTime moments[] = {
        QDateTime(QDate(2026, 3, 15), QTime(10, 30, 0)),
        QDateTime(QDate(1999, 9, 1), QTime(0, 0, 0)),
        QDateTime(QDate(2004, 2, 29), QTime(23, 59, 59)),
        QDateTime(QDate(1931, 12, 31), QTime(7, 5, 3)),
    };
    // Each form is written for moments that include a leap day and a year in the 1930s, and each
    // must parse back to the same date.
    for (const char* f : forms) {
        for (const QDateTime& m : moments) {
            const QString text = FormatDateCodes(m, QString::fromLatin1(f));
            EXPECT_EQ(ParseDate(text), m.date()) << f << " -> " << text.toStdString();
        }
    }
    // FormatDate in a format the user chose reads back too.
    for (const char* f : {"dd/mm/yyyy", "d MMMM yyyy", "mm-dd-yyyy"}) {
        gActiveDateFormat = QString::fromLatin1(f);
        const QString text = FormatDate(QDate(2026, 11, 4));
        EXPECT_EQ(ParseDate(text), QDate(2026, 11, 4)) << f << " -> " << text.toStdString();
    }
}

} // namespace
} // namespace tovik
