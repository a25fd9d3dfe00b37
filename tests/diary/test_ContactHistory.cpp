/*
 * Tests the contact history window that ShowContactHistory opens for a contact. ShowContactHistory
 * reads the diary month files while pumping events, then fills lvResults and the numbered status
 * panels. The fixture writes two month files in a diary folder that the settings name. They hold
 * three ACME notes, one note for another contact and one ACME line of another kind, which the list
 * leaves out. Zero-interval timers act inside the running search to clear the list, close the
 * window or change the current contact. Other tests cover sorting, tool tips, saving and closing,
 * and teardown deletes any history window still open.
 */
#include "DiaryReadTest.h"
#include "frmContactHistory.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

namespace tovik::test {

namespace {

// ACME's listed events are 30 and 120 minutes in January and 5 in February. Their 155 minutes are
// shown as 2 hr 35 min; the Other note and the PCFile/Usage line are not listed.
class ContactHistory : public DiaryReadTest {
protected:
    void SetUp() override {
        DiaryReadTest::SetUp();
        gSortDescending = false;
        useDiaryFolder();
        writeMonthFile("D202601.dat",
                       {noteLine("20260105", "0900", "30", "ACME", "first call"),
                        noteLine("20260110", "1030", "120", "ACME", "long meeting", 2),
                        noteLine("20260112", "0800", "5", "Other", "nothing to do with it", 3)});
        writeMonthFile("D202602.dat", {noteLine("20260203", "1600", "5", "ACME", "short note"),
                                       diaryLine("D202602040001", "20260204", "PCFile", "0800", "60", "Usage",
                                                 "ACME", "pc usage")});
        // After SetUp, ACME is entry 1 and the current contact.
        addContact("ACME");
    }
    void TearDown() override {
        // Each QPointer turns null if its window is destroyed while others are deleted, so that
        // window is skipped instead of deleted again.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmContactHistory*>(w)) windows << w;
        qDeleteAll(windows);
        // A test may end with the sort flag set by a held modifier.
        gSortDescending = false;
        DiaryReadTest::TearDown();
    }

    ContactRecord& addContact(const QString& knownAs) {
        ContactRecord c;
        c.KnownAs = knownAs;
        // The size is one past the new count because index 0 stays unused. The returned reference
        // holds only until the table is resized again.
        gContacts.resize(gNumContacts + 2);
        gContacts[++gNumContacts] = c;
        gCurrentIndex = gNumContacts;
        return gContacts[gNumContacts];
    }

    static QStringList column(frmContactHistory* w, int c) {
        QStringList texts;
        for (int r = 0; r < w->lvResults->topLevelItemCount(); ++r)
            texts << w->lvResults->topLevelItem(r)->text(c);
        return texts;
    }

    // The open history window, while its search runs.
    static frmContactHistory* openHistoryWindow() {
        // Only a visible window counts, so one that is closed and waiting for deletion gives null.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* h = qobject_cast<frmContactHistory*>(w); h && h->isVisible()) return h;
        return nullptr;
    }

    // Runs act once, inside the search's pump, when the search has read the first month file and
    // its status line names the second one.
    static void atSecondMonthFile(const std::function<void(frmContactHistory*)>& act) {
        // A zero-interval timer fires on each pass of the event loop that the search pumps. It
        // stops and deletes itself on the first match, so act runs once.
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, act]() {
            frmContactHistory* h = openHistoryWindow();
            // The status text has two spaces before the number and is checked as written.
            if (!h || !h->panelText(1).startsWith(QStringLiteral("Reading Datafile  2 of"))) return;
            poll->stop();
            poll->deleteLater();
            act(h);
        });
        poll->start(0);
    }

    static QList<QByteArray> fileLines(const QByteArray& bytes) {
        // Splitting on LF, dropping the piece after the last LF and requiring CR on every line
        // checks that the saved file uses CR LF.
        QList<QByteArray> lines = bytes.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        for (QByteArray& l : lines) {
            EXPECT_TRUE(l.endsWith('\r'));
            l.chop(1);
        }
        return lines;
    }
};

} // namespace

TEST_F(ContactHistory, ListsTheCurrentContactsEventsWithTotals) {
    frmContactHistory* w = ShowContactHistory(gContacts[gCurrentIndex]);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Contact History - ACME");
    EXPECT_EQ(w->lblContactName->text(), "ACME");
    EXPECT_EQ(column(w, 0), (QStringList{"20260105", "20260110", "20260203"}));
    // Lengths are right-aligned to four characters, so 5 becomes three spaces and 5.
    EXPECT_EQ(column(w, 2), (QStringList{"  30", " 120", "   5"}));
    EXPECT_EQ(w->panelText(1), " Total Records found  =  3  ");
    EXPECT_EQ(w->panelText(2), " Total Time on Events = 2 hr 35 min    ");
    EXPECT_EQ(w->panelText(3), "Contact History");
    // The busy indicator is back to depth 0 once the search has finished.
    EXPECT_EQ(busy.depth, 0);

    // A second opening is a window of its own.
    frmContactHistory* second = ShowContactHistory(gContacts[gCurrentIndex]);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, w);
    // Clearing one window leaves the other window's three rows in place.
    w->mnuResultsClear_Click();
    EXPECT_EQ(w->lvResults->topLevelItemCount(), 0);
    EXPECT_EQ(second->lvResults->topLevelItemCount(), 3);
}

TEST_F(ContactHistory, AContactWithoutNameSearchesNothing) {
    // The current contact has no KnownAs, only a first name. The search uses neither, while the
    // record passed in only supplies the label text.
    ContactRecord& unnamed = addContact(QString());
    unnamed.FirstName = "Jo";
    ContactRecord shown;
    shown.KnownAs = "Given";
    frmContactHistory* w = ShowContactHistory(shown);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Contact History");
    EXPECT_EQ(w->lvResults->topLevelItemCount(), 0);
    EXPECT_EQ(w->panelText(2), "0 found");
    EXPECT_EQ(w->lblContactName->text(), "Given");
    // No busy period began, so no month file was searched.
    EXPECT_EQ(busy.begins, 0);
}

TEST_F(ContactHistory, ColumnClicksSortByTextDescendingWithAModifierHeld) {
    frmContactHistory* w = ShowContactHistory(gContacts[gCurrentIndex]);
    ASSERT_NE(w, nullptr);
    // Holding Shift over the list sets gSortDescending, which a column click reads; releasing it
    // clears the flag again.
    QTest::keyPress(w->lvResults, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(gSortDescending);
    // Column 1 is the time, and sorting 1600, 1030, 0900 descending puts the February row first.
    w->lvResults_ColumnClick(1);
    EXPECT_EQ(column(w, 0), (QStringList{"20260203", "20260110", "20260105"}));
    QTest::keyRelease(w->lvResults, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_FALSE(gSortDescending);

    // A real click on the Length header: padded lengths sort as text, which is numeric order.
    QHeaderView* header = w->lvResults->header();
    const QPoint at(header->sectionViewportPosition(2) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // A space sorts before a digit, so the padded texts "   5" < "  30" < " 120" come out in
    // numeric order.
    EXPECT_EQ(column(w, 2), (QStringList{"   5", "  30", " 120"}));
}

TEST_F(ContactHistory, ClickedRowsDetailsBecomeTheToolTip) {
    frmContactHistory* w = ShowContactHistory(gContacts[gCurrentIndex]);
    ASSERT_NE(w, nullptr);
    // Row 1 is the 120-minute meeting.
    w->lvResults->setCurrentItem(w->lvResults->topLevelItem(1));
    w->lvResults_Click();
    EXPECT_EQ(w->lvResults->toolTip(), "long meeting");

    // Details that look like markup are shown as written.
    w->lvResults->topLevelItem(1)->setText(w->lvResults->columnCount() - 1, "<b>bold</b> plans");
    w->lvResults_Click();
    EXPECT_EQ(w->lvResults->toolTip(), "&lt;b&gt;bold&lt;/b&gt; plans");
}

TEST_F(ContactHistory, SavesTheListInTextAndCsvFormat) {
    frmContactHistory* w = ShowContactHistory(gContacts[gCurrentIndex]);
    ASSERT_NE(w, nullptr);
    // The queued answer goes to the next input prompt. The default it replaces is search.txt in
    // the program folder.
    prompts.answerInput(path("history.txt"));
    click(w, "mnuResultsSaveAs_1");
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].text, "Enter the filename to save this list to");
    EXPECT_EQ(prompts.records[0].title, "Saving List");
    EXPECT_EQ(prompts.records[0].defaultText, path("search.txt"));
    const QList<QByteArray> text = fileLines(readFile("history.txt"));
    // Two rows of 76 hyphens frame the status captions in the text format.
    const QByteArray hyphens(76, '-');
    EXPECT_EQ(text,
              (QList<QByteArray>{"Search Results from Contact History created 15-Mar-2026 10:30:00", hyphens,
                                 "Status Caption#1 :   Total Records found  =  3  ",
                                 "Status Caption#2 :   Total Time on Events = 2 hr 35 min    ", hyphens,
                                 "20260105\t0900\t  30\tfirst call", "20260110\t1030\t 120\tlong meeting",
                                 "20260203\t1600\t   5\tshort note"}));

    prompts.answerInput(path("history.csv"));
    click(w, "mnuResultsSaveAs_0");
    EXPECT_EQ(prompts.records[1].defaultText, path("search.csv"));
    const QList<QByteArray> csv = fileLines(readFile("history.csv"));
    // Five heading lines and three rows, with each row's fields joined by a quote, a comma and a
    // quote.
    ASSERT_EQ(csv.size(), 8);
    EXPECT_EQ(csv[5], "20260105\",\"0900\",\"  30\",\"first call");

    // After Clear only the heading lines remain, with the texts of the finished search.
    w->mnuResultsClear_Click();
    prompts.answerInput(path("cleared.txt"));
    click(w, "mnuResultsSaveAs_1");
    const QList<QByteArray> cleared = fileLines(readFile("cleared.txt"));
    // Only the heading lines remain after Clear, still showing the finished search's totals.
    ASSERT_EQ(cleared.size(), 5);
    EXPECT_EQ(cleared[2], "Status Caption#1 :   Total Records found  =  3  ");
}

TEST_F(ContactHistory, SaveWithoutAnswerWritesNothingAndAFailedWriteIsReported) {
    frmContactHistory* w = ShowContactHistory(gContacts[gCurrentIndex]);
    ASSERT_NE(w, nullptr);
    // A cancelled prompt, nullopt, and an empty answer both end the save without writing a file.
    prompts.answerInput(std::nullopt);
    click(w, "mnuResultsSaveAs_1");
    prompts.answerInput(QString());
    click(w, "mnuResultsSaveAs_0");
    EXPECT_FALSE(fileExists("search.txt"));
    EXPECT_FALSE(fileExists("search.csv"));

    // A folder that is a file cannot take the list.
    writeFile("notafolder", "old");
    prompts.answerInput(path("notafolder/list.txt"));
    // This answers the message box that reports the failed save.
    prompts.answer(MsgAnswer::OK);
    click(w, "mnuResultsSaveAs_1");
    EXPECT_EQ(readFile("notafolder"), "old");
    ASSERT_EQ(prompts.messageTexts().size(), 1);
    EXPECT_TRUE(
        prompts.messageTexts()[0].startsWith("Could not save the list to " + path("notafolder/list.txt")));
}

TEST_F(ContactHistory, CloseMenuEmptiesAndClosesTheWindow) {
    QPointer<frmContactHistory> w = ShowContactHistory(gContacts[gCurrentIndex]);
    ASSERT_TRUE(w);
    click(w, "mnuResultsExit");
    // The close leaves the window to a deferred delete; processing it here turns the QPointer
    // null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

TEST_F(ContactHistory, ClosingTheWindowDuringItsSearchStopsItSafely) {
    // The timer fires inside the search's event pump, so the window closes before the search ends
    // and ShowContactHistory returns null.
    QTimer::singleShot(0, []() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* h = qobject_cast<frmContactHistory*>(w)) h->close();
    });
    EXPECT_EQ(ShowContactHistory(gContacts[gCurrentIndex]), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<frmContactHistory*>(w), nullptr);
}

// A note written on two lines keeps its line break in the list and in the row's tool tip; the month
// file is only read.
TEST_F(ContactHistory, MultiLineNoteShowsItsLineBreakInTheListAndTheToolTip) {
    // An LF inside a field survives, since month-file lines end at CR. These become rows 3 and 4,
    // after the three earlier events.
    writeMonthFile("D202603.dat", {noteLine("20260301", "0915", "5", "ACME", "alpha\nbeta"),
                                   noteLine("20260302", "0930", "5", "ACME", "<b>plan</b>\nlater", 2)});
    const QByteArray stored = readFile("diary/D202603.dat");
    frmContactHistory* w = ShowContactHistory(gContacts[gCurrentIndex]);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->lvResults->topLevelItemCount(), 5);
    QTreeWidgetItem* single = w->lvResults->topLevelItem(0);
    QTreeWidgetItem* twoLines = w->lvResults->topLevelItem(3);
    EXPECT_EQ(twoLines->text(3), "alpha\nbeta");
    // Shown on two lines: the row is taller than a row of one line.
    EXPECT_GT(w->lvResults->visualItemRect(twoLines).height(), w->lvResults->visualItemRect(single).height());

    // A real click on the row sets the tool tip as lvResults_Click does.
    QTest::mouseClick(w->lvResults->viewport(), Qt::LeftButton, Qt::NoModifier,
                      w->lvResults->visualItemRect(twoLines).center());
    EXPECT_EQ(w->lvResults->toolTip(), "alpha\nbeta");
    QTreeWidgetItem* markup = w->lvResults->topLevelItem(4);
    QTest::mouseClick(w->lvResults->viewport(), Qt::LeftButton, Qt::NoModifier,
                      w->lvResults->visualItemRect(markup).center());
    // Details that look like markup are escaped and their line break becomes <br>, while plain
    // details keep the LF.
    EXPECT_EQ(w->lvResults->toolTip(), "&lt;b&gt;plan&lt;/b&gt;<br>later");
    // Reading the history leaves the month file's bytes unchanged.
    EXPECT_EQ(readFile("diary/D202603.dat"), stored);
}

// Results > Clear while the search runs removes every event found so far, shown or not; the events of
// the month files read after it arrive.
TEST_F(ContactHistory, ClearDuringTheSearchRemovesWhatWasFoundAndLaterEventsArrive) {
    // Clearing after January removes both January rows, and February's note arrives afterwards.
    // The found total still counts all three events, the cleared ones included.
    atSecondMonthFile([](frmContactHistory* h) { userChoose(h, "mnuResultsClear"); });
    frmContactHistory* w = ShowContactHistory(gContacts[gCurrentIndex]);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column(w, 0), (QStringList{"20260203"}));
    EXPECT_EQ(w->panelText(1), " Total Records found  =  3  ");
}

// Closing the window while events found wait to be shown stops the search and leaves nothing behind.
TEST_F(ContactHistory, ClosingTheWindowWithEventsWaitingStopsTheSearch) {
    // Closing at the second month file makes ShowContactHistory return null. After deferred
    // deletes no history window is left open.
    atSecondMonthFile([](frmContactHistory* h) { h->close(); });
    EXPECT_EQ(ShowContactHistory(gContacts[gCurrentIndex]), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openHistoryWindow(), nullptr);
}

// The window names the contact it searched for, also when another contact became current while the
// search ran (a click in the main window's list).
TEST_F(ContactHistory, WindowNamesTheContactSearchedForWhenAnotherBecomesCurrentMeanwhile) {
    // Other becomes entry 2, then ACME is made current again before the search starts.
    addContact("Other");
    gCurrentIndex = 1;
    gCurrentContact = gContacts[1];
    // During the search the current contact changes to Other, yet the title and label keep ACME.
    atSecondMonthFile([](frmContactHistory*) { gCurrentContact = gContacts[2]; });
    frmContactHistory* w = ShowContactHistory(gCurrentContact);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Contact History - ACME");
    EXPECT_EQ(w->lblContactName->text(), "ACME");
}

} // namespace tovik::test
