/*
 * Exercises the diary search. DiaryLineMatches decides whether a line matches, ParseDiaryLine cuts
 * a line into a record, ExtractDiaryEventsToListView fills a tree and status panels, and
 * ExtractDiaryEventsToFile writes a text report while a frmWait window shows progress. Month files
 * come from the fixture's writers and are passed as a list shaped like CreateDiaryDataFileList's,
 * with empty entries around the file names. Cancelling and deleting windows is done from
 * zero-interval timers that fire during an extraction, which shows the extraction processes events
 * as it reads.
 */
#include "DiaryReadTest.h"
#include "frmWait.h"
#include "modDiarySearch.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>

namespace tovik::test {

namespace {

// Counts the open wait windows; tests use it to check that no extraction leaves one behind.
int waitWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmWait*>(w)) ++n;
    return n;
}

class DiarySearch : public DiaryReadTest {
protected:
    // A status bar with the three numbered panels of the history window.
    static void addPanels(QStatusBar& bar) {
        // The panels are found again by object name, so these names must match the ones panel()
        // looks up.
        bar.setObjectName("status");
        for (int n = 1; n <= 3; ++n) {
            auto* l = new QLabel(&bar);
            l->setObjectName("status_" + QString::number(n));
            bar.addWidget(l);
        }
    }
    static QString panel(QStatusBar& bar, int n) {
        return bar.findChild<QLabel*>("status_" + QString::number(n))->text();
    }
    static QStringList row(const QTreeWidget& list, int r) {
        QStringList texts;
        const QTreeWidgetItem* item = list.topLevelItem(r);
        for (int c = 0; c < list.columnCount(); ++c)
            texts << item->text(c);
        return texts;
    }
    // Two month files of the contact ACME (and one line of someone else), as CreateDiaryDataFileList lists
    // them.
    QStringList twoMonths() {
        // January has a note of the contact, one of someone else whose details mention the
        // contact, and one of another contact. February has two PC-event lines of the contact and
        // a note with a negative length and a marked line break.
        const QString jan = writeMonthFile(
            "D202601.dat", {noteLine("20260105", "0900", "15", "ACME", "first call"),
                            noteLine("20260107", "1400", "7", "Bloggs", "about acme's order", 1),
                            noteLine("20260110", "1030", "120", "Other", "not this one", 2)});
        const QString feb = writeMonthFile(
            "D202602.dat",
            {diaryLine("D202602010001", "20260201", "PCFile", "0800", "60", "Usage", "ACME", "pc usage"),
             diaryLine("D202602010002", "20260201", "View", "0805", "1", "PCFile", "ACME", "file access"),
             noteLine("20260203", "1600", "-4", "ACME", QStringLiteral("two") + kLineBreakMark + "lines",
                      3)});
        // The empty entries at both ends and between the files match the list format; with this
        // list the tests pass a count of 3.
        return {QString(), jan, QString(), feb, QString()};
    }
};

} // namespace

// A line's first 21 characters hold a 13-character ID, a separator and all but the last date
// digit. So "5" matches the date's last digit while "D2026" and "0105" do not. A line of 21
// characters never matches, not even an empty search.
TEST_F(DiarySearch, MatchesTheNameFromThe22ndCharacterInAnyCase) {
    const QString line = noteLine("20260105", "0900", "15", "Jo", "CALL about details");
    const struct {
        const char* search;
        bool matches;
    } cases[] = {
        {"JO", true},
        {"jo", true},
        {"AL", true},
        {"", true},
        {"D2026", false},
        {"Bob", false},
        {"0105", false}, // only the last date digit is searched: "0105"
                         // begins inside the first 21
        {"5", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiaryLineMatches(line, QString::fromLatin1(c.search).toUpper()), c.matches) << c.search;
    EXPECT_FALSE(DiaryLineMatches(QString(21, 'A'), QString()));
    EXPECT_TRUE(DiaryLineMatches(QString(22, 'A'), QString()));
    EXPECT_TRUE(DiaryLineMatches(QString(22, 'A'), "A"));
}

// Fields are copied as stored: the leading space in the length and the break mark in the details
// stay.
TEST_F(DiarySearch, ParseDiaryLineCutsFieldsWithoutDecoding) {
    DiaryRecord r;
    ParseDiaryLine(diaryLine("D202601050001", "20260105", "Phone", "0900", " 15", "Contacts", "ACME",
                             QStringLiteral("a") + kLineBreakMark + "b", "01 234"),
                   r);
    EXPECT_EQ(r.ID, "D202601050001");
    EXPECT_EQ(r.DateEvent, "20260105");
    EXPECT_EQ(r.length, " 15");
    EXPECT_EQ(r.ContactID, "ACME");
    EXPECT_EQ(r.URL, "01 234");
    EXPECT_EQ(r.details, QStringLiteral("a") + kLineBreakMark + "b");

    DiaryRecord none;
    none.details = "old";
    // A line with no separators clears the record's fields, including details set before the call.
    ParseDiaryLine("no separators", none);
    EXPECT_EQ(none.details, "");
    EXPECT_EQ(none.ID, "");
}

TEST_F(DiarySearch, ListViewGetsTheContactsEventsAndTotals) {
    QTreeWidget list;
    QStatusBar bar;
    addPanels(bar);
    const QStringList files = twoMonths();
    // The lower-case contact still matches. Three rows result: two January notes (one only by its
    // details) and the February note. The other contact's line and both PC events are left out.
    EXPECT_EQ(ExtractDiaryEventsToListView(3, files, "acme", &list, &bar), 3);
    EXPECT_EQ(list.headerItem()->text(0), "Date");
    EXPECT_EQ(list.headerItem()->text(3), "Details");
    ASSERT_EQ(list.topLevelItemCount(), 3);
    EXPECT_EQ(row(list, 0), (QStringList{"20260105", "0900", "  15", "first call"}));
    EXPECT_EQ(row(list, 1), (QStringList{"20260107", "1400", "   7", "about acme's order"}));
    // A negative length reads as 30; the marked break shows as a line break. PC events are left out.
    EXPECT_EQ(row(list, 2), (QStringList{"20260203", "1600", "  30", "two\nlines"}));
    EXPECT_EQ(panel(bar, 1), " Total Records found  =  3  ");
    // The total is 15 + 7 + 30 = 52 minutes, counting the negative length as 30.
    EXPECT_EQ(panel(bar, 2), " Total Time on Events = 52 min    ");
    // The fixture's busy counter shows one begin and an end that brings it back to zero.
    EXPECT_EQ(busy.begins, 1);
    EXPECT_EQ(busy.depth, 0);
}

TEST_F(DiarySearch, ListViewWithoutFilesAndWithLargeTotals) {
    QTreeWidget list;
    list.addTopLevelItem(new QTreeWidgetItem({"stale"}));
    QStatusBar bar;
    addPanels(bar);
    // With no files, stale rows are still cleared and the four columns are still set up.
    EXPECT_EQ(ExtractDiaryEventsToListView(0, QStringList(21), "ACME", &list, &bar), 0);
    EXPECT_EQ(list.topLevelItemCount(), 0);
    EXPECT_EQ(list.columnCount(), 4);
    EXPECT_EQ(panel(bar, 1), " Total Records found  =  0  ");
    EXPECT_EQ(panel(bar, 2), " Total Time on Events = 0 min    ");

    // More than 32767 minutes are still shown.
    QStringList lines;
    // Forty lines of 999 minutes total 39960 minutes, which is exactly 666 hours.
    for (int i = 0; i < 40; ++i)
        lines << noteLine("20260105", "0900", "999", "ACME", "long", i + 1);
    const QString file = writeMonthFile("D202601.dat", lines);
    EXPECT_EQ(ExtractDiaryEventsToListView(1, {QString(), file}, "ACME", &list, &bar), 40);
    EXPECT_EQ(panel(bar, 2), " Total Time on Events = 666 hr 0 min    ");
}

TEST_F(DiarySearch, ListViewStopsWhenItsWindowGoesAway) {
    auto* list = new QTreeWidget;
    QStatusBar bar;
    addPanels(bar);
    const QStringList files = twoMonths();
    // Parented to the list, the timer fires on the first event processing inside the extraction.
    // The extraction then returns 0, and the first panel keeps its progress text.
    QTimer::singleShot(0, list, [list]() { delete list; });
    EXPECT_EQ(ExtractDiaryEventsToListView(3, files, "ACME", list, &bar), 0);
    EXPECT_TRUE(panel(bar, 1).startsWith("Reading Datafile  1 of  3   - "));
}

TEST_F(DiarySearch, ExtractFileHoldsEveryMatchingLineAsStored) {
    const QStringList files = twoMonths();
    // The file report keeps every matching line, PC events included, with lengths and break marks
    // as stored. So the total is 15 + 7 + 60 + 1 - 4 = 79.
    EXPECT_EQ(ExtractDiaryEventsToFile(3, files, "acme", path("tmpExtract001.tmp")), 5);
    const QByteArray expected = "Searching Diary for text : acme\r\n"
                                "Date,     Time, Length,   Details\r\n"
                                "20260105, 0900,  15, first call\r\n"
                                "20260107, 1400,   7, about acme's order\r\n"
                                "20260201, 0800,  60, pc usage\r\n"
                                "20260201, 0805,   1, file access\r\n"
                                "20260203, 1600,  -4, two\x1elines\r\n"
                                "\r\n"
                                "Total Records found  =  5\r\n"
                                "Total Time on Events =  79\r\n"
                                "\r\n"
                                "\r\n";
    EXPECT_EQ(readFile("tmpExtract001.tmp"), expected);
    EXPECT_EQ(waitWindows(), 0);
}

TEST_F(DiarySearch, ExtractFileWithoutFilesShowsNoWaitWindow) {
    bool waitSeen = false;
    QTimer::singleShot(0, [&waitSeen]() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmWait*>(w)) waitSeen = true;
    });
    // With no files there is no wait window, but the header and zero totals are still written.
    EXPECT_EQ(ExtractDiaryEventsToFile(0, QStringList(21), "ACME", path("x.tmp")), 0);
    EXPECT_FALSE(waitSeen);
    EXPECT_EQ(readFile("x.tmp"),
              "Searching Diary for text : ACME\r\nDate,     Time, Length,   Details\r\n\r\n"
              "Total Records found  =  0\r\nTotal Time on Events =  0\r\n\r\n\r\n");
}

TEST_F(DiarySearch, ExtractFileStopsAtTheNextMonthFileWhenCancelled) {
    const QStringList files = twoMonths();
    // The preview window's click arrives while the first month file is read.
    int steps = 0;
    QString status;
    int progress = -1;
    // The lambda captures locals by reference, so the timer is deleted while they are still alive.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [&]() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* wait = qobject_cast<frmWait*>(w)) {
                status = wait->lblStatus->text();
                progress = wait->ProgressBar1->value();
                // The cancel flag is set at the first poll that finds the wait window. Progress
                // then reads 33, which is one of three files.
                if (++steps == 1) gCancelFlag = true;
            }
    });
    poll->start(0);
    EXPECT_EQ(ExtractDiaryEventsToFile(3, files, "ACME", path("tmpExtract001.tmp")), 0);
    delete poll;
    EXPECT_TRUE(status.startsWith("Reading Datafile  1 of  3   - "));
    EXPECT_EQ(progress, 33);
    const QString text = QString::fromUtf8(readFile("tmpExtract001.tmp"));
    EXPECT_TRUE(text.startsWith("Searching Diary for text : ACME\r\n"));
    // A cancelled extraction returns 0 and leaves the header without any totals.
    EXPECT_FALSE(text.contains("Total Records"));
    EXPECT_EQ(waitWindows(), 0);
}

// Cancel stops the search; the program, and any unsaved contacts, stay.
TEST_F(DiarySearch, WaitWindowCancelStopsTheSearchAndKeepsTheProgram) {
    const QStringList files = twoMonths();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll]() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* wait = qobject_cast<frmWait*>(w); wait && wait->isVisible()) {
                // Stopping first means the button is clicked only once.
                poll.stop();
                click(wait, "cmdCancel");
            }
    });
    poll.start(0);
    EXPECT_EQ(ExtractDiaryEventsToFile(3, files, "ACME", path("tmpExtract001.tmp")), 0);
    EXPECT_TRUE(gCancelFlag);
    // A cancel sets gCancelFlag and asks for no program exit.
    EXPECT_TRUE(exitRequests.empty());
    EXPECT_FALSE(QString::fromUtf8(readFile("tmpExtract001.tmp")).contains("Total Records"));
    EXPECT_EQ(waitWindows(), 0);
}

// No title bar, a fixed border: a line all round the edge of a window of fixed size.
TEST_F(DiarySearch, WaitWindowHasNoTitleBarAndAFixedBorder) {
    frmWait wait;
    wait.show();
    EXPECT_TRUE(wait.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(wait.minimumSize(), wait.maximumSize());
    // The contents are fixed at 433 by 183 pixels.
    EXPECT_EQ(wait.contentsRect().size(), QSize(6495 / 15, 2745 / 15));
    const QImage shot = wait.grab().toImage();
    const QRgb background = wait.palette().color(QPalette::Window).rgb();
    int borderPixels = 0, edgePixels = 0;
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y) {
            // Only pixels on the outer one-pixel edge are counted. Each must differ from the
            // background colour, so the border runs all round.
            if (x != 0 && y != 0 && x != shot.width() - 1 && y != shot.height() - 1) continue;
            ++edgePixels;
            if (shot.pixel(x, y) != background) ++borderPixels;
        }
    EXPECT_EQ(borderPixels, edgePixels);
}

TEST_F(DiarySearch, UnwritableOutputKeepsTheOldFile) {
    writeFile("old.tmp", "old content");
    QString error;
    // An output path in a missing folder gives -1 and an error text, and another file in the test
    // folder is left untouched.
    EXPECT_EQ(ExtractDiaryEventsToFile(3, twoMonths(), "ACME", path("missing/folder/x.tmp"), &error), -1);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile("old.tmp"), "old content");
}

TEST_F(DiarySearch, WaitWindowShowsTheProgramVersion) {
    writeFile("TOVIK", "program");
    frmWait wait;
    EXPECT_TRUE(wait.lblTitle->text().startsWith("TOVIK3.1  (build 203) - created "));
    // Only the length of the remaining time part is checked, not its value.
    EXPECT_EQ(wait.lblTitle->text().size(),
              QString("TOVIK3.1  (build 203) - created 2026-01-01 00:00:00").size());
    EXPECT_EQ(wait.Label1->text(), "Extracting Diary Events, Please Wait...");
}

} // namespace tovik::test
