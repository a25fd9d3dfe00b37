/*
 * Tests the filters that mark rows of the global contact table with "Y", list the matches in a
 * combo box and make the last match current. Each test fills gContacts in memory through add(),
 * which numbers contacts from 1 and keeps gNumContacts in step; row 0 is a header and the spare
 * element added last must never be visited. The flag filters are crossed with a table of field
 * texts, and the date filters with a grid of last-contact dates and periods. The last tests run
 * SelectAllContacts on a window whose child widgets carry the object names that call works with.
 * SetUp and TearDown reset the table and the search globals so that no test sees another's rows or
 * search text.
 */
#include "TestPlatform.h"
#include "modContacts.h"
#include "modFirstRun.h"
#include "modSearchState.h"
#include "modSelectionFilters.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <functional>

using namespace tovik;
using tovik::test::TovikTest;

namespace {

// A contact table built in memory: header, contacts, and one spare element past gNumContacts that
// matches every filter, so a walk into spare room shows.
class SelectionFilters : public TovikTest {
protected:
    void SetUp() override {
        TovikTest::SetUp();
        ResetContactTable();
        gLastSearchText.clear();
        gFillingSearchResults = false;
        // Giving the header row its column names as text lets ClearMarksEveryContactN show that
        // clearing starts at row 1, not row 0.
        gContacts[0].KnownAs = QStringLiteral("KnownAs");
        gContacts[0].IsSearchResult = QStringLiteral("IsSearchResult");
    }
    void TearDown() override {
        ResetContactTable();
        ResetContactSettings();
        gLastSearchText.clear();
        TovikTest::TearDown();
    }

    // The ID ends in the new row number padded to four digits, so with gNumContacts at 0 it ends
    // in "0001". The resize leaves room for the header, the contacts and one element past them.
    // The returned reference points into gContacts, and a later add or addSpare may resize it, so
    // it is only good until then.
    ContactRecord& add(const QString& name, const std::function<void(ContactRecord&)>& fill = {}) {
        ContactRecord c;
        c.ID = QStringLiteral("C20260315%1").arg(gNumContacts + 1, 4, 10, QLatin1Char('0'));
        c.KnownAs = name;
        c.IsSearchResult = QStringLiteral("N");
        c.LastDate = QStringLiteral("2026-03-14");
        if (fill) fill(c);
        gContacts.resize(gNumContacts + 2);
        gContacts[++gNumContacts] = c;
        return gContacts[gNumContacts];
    }
    // Spare room after the contacts; it must never be visited.
    void addSpare() {
        // Every field reads " 1" and the date is empty. The mark "spare" is the witness: a filter
        // rewrites the mark of each row it visits, so this mark survives only if the walk stops at
        // gNumContacts.
        ContactRecord spare;
        for (int f = 0; f < kContactFieldCount; ++f)
            spare.field(f) = QStringLiteral(" 1");
        spare.IsSearchResult = QStringLiteral("spare");
        spare.LastDate.clear();
        spare.Has3BeenSentAQuote = spare.Has4Ordered = spare.Has5BeenSentProduct = spare.Has6PaidForProduct =
            QStringLiteral("0");
        gContacts.append(spare);
    }
    static QStringList entries(const QComboBox& box) {
        QStringList out;
        for (int i = 0; i < box.count(); ++i)
            out.append(box.itemText(i));
        return out;
    }
    // Table indexes of the contacts marked "Y".
    static QList<int> marked() {
        QList<int> out;
        for (int i = 1; i <= gNumContacts; ++i)
            if (gContacts[i].IsSearchResult == QLatin1String("Y")) out.append(i);
        return out;
    }
};

// A contact matches when setField reads as set and clearField reads as not set; run fills the
// combo and returns the number of matches.
struct FlagFilter {
    const char* name;
    int (*run)(QComboBox&);
    ContactField setField;   // must be set
    ContactField clearField; // must be clear
    bool askedForQuote;      // the set field counts only as "1" or "Y"
};

// The stages chain together: each filter's clear field is the next filter's set field. Only
// WantingQuote reads its set field under the stricter asked-for-quote rule.
const FlagFilter kFlagFilters[] = {
    {"WantingQuote", SelectContactsWantingQuote, cfHas2AskedForQuote, cfHas3BeenSentAQuote, true},
    {"QuotedNotOrdered", SelectContactsQuotedNotOrdered, cfHas3BeenSentAQuote, cfHas4Ordered, false},
    {"OrderedNotReceived", SelectContactsOrderedNotReceived, cfHas4Ordered, cfHas5BeenSentProduct, false},
    {"ReceivedNotPaid", SelectContactsReceivedNotPaid, cfHas5BeenSentProduct, cfHas6PaidForProduct, false},
};

// One text read two ways: set is its reading under the general flag rule, askedForQuote its
// reading for the asked-for-a-quote field. Texts such as "-1" and "2" are set under the first rule
// but not the second, which is what tells the two rules apart.
struct FlagText {
    const char* text;
    bool set;           // as a flag
    bool askedForQuote; // as the asked-for-a-quote flag
};

const FlagText kFlagTexts[] = {
    {" 1", true, true}, {"-1", true, false}, {"2", true, false},    {" 0", false, false}, {"N", false, false},
    {"n", true, false}, {"", false, false},  {"   ", false, false}, {"Y", true, true},    {" Y ", true, true},
};

} // namespace

// Each text is tried twice per filter. On the set side the row matches by the filter's rule for
// that field; on the clear side the row matches only when the text reads as not set under the
// general rule, even for WantingQuote, whose clear field is an ordinary flag. Example: "2" under
// WantingQuote fails the set side (askedForQuote false) and also the clear side (set true), so
// neither row is expected.
TEST_F(SelectionFilters, FlagTextsAcrossTheFlagFilters) {
    for (const FlagFilter& f : kFlagFilters) {
        SCOPED_TRACE(f.name);
        // Each filter starts from an empty table, so row numbers again start at 1 and the rows
        // built for the previous filter are gone.
        ResetContactTable();
        QList<int> expected;
        for (const FlagText& t : kFlagTexts) {
            const QString text = QString::fromLatin1(t.text);
            // The tested text on the side that must be set, the other side clear ...
            add(QStringLiteral("set[%1]").arg(text), [&](ContactRecord& c) {
                c.field(f.setField) = text;
                c.field(f.clearField) = QStringLiteral("0");
            });
            // gNumContacts right after add() is the new row's index, so expected holds table
            // indexes in order.
            if (f.askedForQuote ? t.askedForQuote : t.set) expected.append(gNumContacts);
            // ... and on the side that must be clear, the other side set.
            add(QStringLiteral("clear[%1]").arg(text), [&](ContactRecord& c) {
                c.field(f.setField) = QStringLiteral("1");
                c.field(f.clearField) = text;
            });
            if (!t.set) expected.append(gNumContacts);
        }
        addSpare();
        QComboBox box;
        const int count = f.run(box);
        EXPECT_EQ(marked(), expected);
        EXPECT_EQ(count, expected.size());
        QStringList names;
        for (int i : expected)
            names.append(gContacts[i].KnownAs);
        EXPECT_EQ(entries(box), names);
        // The combo ends on its last entry, and gCurrentIndex on the table row of the last match.
        EXPECT_EQ(box.currentIndex(), count - 1);
        EXPECT_EQ(gCurrentIndex, expected.last());
        // Visited contacts that do not match hold the empty mark; the header and spare room are untouched.
        for (int i = 1; i <= gNumContacts; ++i) {
            if (!expected.contains(i)) {
                EXPECT_EQ(gContacts[i].IsSearchResult, QString()) << i;
            }
        }
        EXPECT_EQ(gContacts[0].IsSearchResult, QString());
        EXPECT_EQ(gContacts.last().IsSearchResult, QStringLiteral("spare"));
    }
}

// Any balance text that is not blank counts, "0" included; blanks and empty text do not. The
// existing entry stays and stays current while matches are appended after it, so the combo has 3
// entries for 2 matches.
TEST_F(SelectionFilters, BalanceFilterKeepsTheSelectionAndAppends) {
    add(QStringLiteral("owes"), [](ContactRecord& c) { c.Balance = QStringLiteral("12.50"); });
    add(QStringLiteral("zero"), [](ContactRecord& c) { c.Balance = QStringLiteral("0"); });
    add(QStringLiteral("blanks"), [](ContactRecord& c) { c.Balance = QStringLiteral("   "); });
    add(QStringLiteral("empty"));
    addSpare();
    QComboBox box;
    box.addItem(QStringLiteral("earlier"));
    box.setCurrentIndex(0);
    EXPECT_EQ(SelectContactsWithBalance(box), 2);
    EXPECT_EQ(entries(box), QStringList({"earlier", "owes", "zero"}));
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(marked(), QList<int>({1, 2}));
    EXPECT_EQ(gCurrentIndex, 2);
}

// Each row's string has one letter per entry of periods, in the same order; a 'Y' at position p
// means row i+1 is expected under that period. Only an empty date counts as never contacted (-1).
// Blank, unreadable and very old dates count as long ago but as inside no period, not even -1. The
// row exactly 365 days back is not contacted since 365 and not within 365; one day later flips
// both. The 31-day and 7-day rows behave the same way. Text before the date and a time after it
// are ignored, and a future date counts for every "within" period.
TEST_F(SelectionFilters, LastContactDatesAgainstEveryPeriod) {
    // now is 2026-03-15 10:30; columns: not contacted since -1, 365, 31; contacted within 7, 31, 365, -1
    const struct {
        const char* lastDate;
        const char* expected;
    } rows[] = {
        {"", "YYY----"},
        {"   ", "-YY----"},
        {"someday", "-YY----"},
        {"1850-06-01", "-YY----"},
        {"1900-05-01", "-YY----"},
        {"1901-01-01", "-YY---Y"},
        {"2025-03-15", "-YY---Y"}, // 365 days ago
        {"2025-03-16", "--Y--YY"},
        {"2026-02-12", "--Y--YY"}, // 31 days ago
        {"2026-02-13", "----YYY"},
        {"2026-03-08", "----YYY"}, // 7 days ago
        {"2026-03-09", "---YYYY"},
        {"Wed, 2026-03-11", "---YYYY"},
        {"2026-03-15 09:00:00", "---YYYY"},
        {"2027-01-01", "---YYYY"},
    };
    const std::function<int(QComboBox&)> periods[] = {
        [](QComboBox& b) { return SelectContactsNotContactedSince(b, -1); },
        [](QComboBox& b) { return SelectContactsNotContactedSince(b, 365); },
        [](QComboBox& b) { return SelectContactsNotContactedSince(b, 31); },
        [](QComboBox& b) { return SelectContactsContactedWithin(b, 7); },
        [](QComboBox& b) { return SelectContactsContactedWithin(b, 31); },
        [](QComboBox& b) { return SelectContactsContactedWithin(b, 365); },
        [](QComboBox& b) { return SelectContactsContactedWithin(b, -1); },
    };
    for (const auto& r : rows)
        add(QString::fromLatin1(r.lastDate),
            [&](ContactRecord& c) { c.LastDate = QString::fromLatin1(r.lastDate); });
    addSpare(); // empty LastDate: would count as never contacted
    for (int p = 0; p < 7; ++p) {
        SCOPED_TRACE(p);
        QList<int> expected;
        for (int i = 0; i < static_cast<int>(std::size(rows)); ++i)
            if (rows[i].expected[p] == 'Y') expected.append(i + 1);
        // Resetting to 0 lets a period with no matches show that it leaves gCurrentIndex alone.
        gCurrentIndex = 0;
        QComboBox box;
        EXPECT_EQ(periods[p](box), expected.size());
        EXPECT_EQ(marked(), expected);
        EXPECT_EQ(box.count(), expected.size());
        EXPECT_EQ(box.currentIndex(), expected.size() - 1);
        EXPECT_EQ(gCurrentIndex, expected.isEmpty() ? 0 : expected.last());
        EXPECT_EQ(gContacts.last().IsSearchResult, QStringLiteral("spare"));
    }
}

// gNumContacts is 0, so no filter visits the lone element, although its Balance "1" and empty date
// would match. The combo stays empty with no current entry (-1), and gCurrentIndex is left at 0.
TEST_F(SelectionFilters, EmptyTableGivesNothing) {
    gCurrentIndex = 0;
    addSpare(); // a new, empty file leaves one empty element with no contact count
    gContacts.last().Balance = QStringLiteral("1");
    QComboBox box;
    for (auto run :
         {SelectContactsWantingQuote, SelectContactsQuotedNotOrdered, SelectContactsOrderedNotReceived,
          SelectContactsReceivedNotPaid, SelectContactsWithBalance})
        EXPECT_EQ(run(box), 0);
    EXPECT_EQ(SelectContactsNotContactedSince(box, 31), 0);
    EXPECT_EQ(SelectContactsContactedWithin(box, -1), 0);
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(gCurrentIndex, 0);
    ClearContactSelection();
    EXPECT_EQ(gContacts.last().IsSearchResult, QStringLiteral("spare"));
}

// Every row from 1 to gNumContacts gets "N", whatever mark it held, even an empty one; the header
// and the spare keep theirs.
TEST_F(SelectionFilters, ClearMarksEveryContactN) {
    add(QStringLiteral("a"), [](ContactRecord& c) { c.IsSearchResult = QStringLiteral("Y"); });
    add(QStringLiteral("b"), [](ContactRecord& c) { c.IsSearchResult.clear(); });
    addSpare();
    ClearContactSelection();
    EXPECT_EQ(gContacts[1].IsSearchResult, QStringLiteral("N"));
    EXPECT_EQ(gContacts[2].IsSearchResult, QStringLiteral("N"));
    EXPECT_EQ(gContacts[0].IsSearchResult, QStringLiteral("IsSearchResult"));
    EXPECT_EQ(gContacts.last().IsSearchResult, QStringLiteral("spare"));
}

// Only the second "Sam" has Has4Ordered set, so the only entry must lead to row 2 and not to row
// 1, which has the same display name. Indexes outside the combo give 0.
TEST_F(SelectionFilters, EntriesOpenTheirOwnContact) {
    add(QStringLiteral("Sam"));
    add(QStringLiteral("Sam"), [](ContactRecord& c) { c.Has4Ordered = QStringLiteral("1"); });
    add(QStringLiteral("Other"));
    QComboBox box;
    ASSERT_EQ(SelectContactsOrderedNotReceived(box), 1);
    // The entry names the second "Sam", whose display name the first shares.
    EXPECT_EQ(SearchResultEntryIndex(box, 0), 2);
    EXPECT_EQ(SearchResultEntryIndex(box, -1), 0);
    EXPECT_EQ(SearchResultEntryIndex(box, 1), 0);

    // The table moved on: the ID finds the contact; a contact gone leaves nothing to open.
    std::swap(gContacts[2], gContacts[3]);
    // After the swap the matched contact sits at row 3, and the lookup follows it there.
    EXPECT_EQ(SearchResultEntryIndex(box, 0), 3);
    gContacts[3].ID = QStringLiteral("C202603159999");
    EXPECT_EQ(SearchResultEntryIndex(box, 0), 0);

    // Entries that others added by name only are found by display name.
    box.addItem(QStringLiteral("Other"));
    // After the swap "Other" sits at row 2. An entry added by name alone is looked up by display
    // name, and a name no row has gives 0.
    EXPECT_EQ(SearchResultEntryIndex(box, 1), 2);
    box.addItem(QStringLiteral("Nobody"));
    EXPECT_EQ(SearchResultEntryIndex(box, 2), 0);
}

namespace {

// The results controls and status panels of a window, by name.
struct ResultsWindow {
    // The object names are the ones SelectAllContacts works with. The frame and label start hidden
    // and the combo holds a stale entry, so the tests can show that the call shows them and clears
    // the old entry.
    QWidget window;
    QGroupBox* frame = new QGroupBox(&window);
    QComboBox* results = new QComboBox(frame);
    QLabel* label = new QLabel(frame);
    QWidget* bar = new QWidget(&window);
    QLabel* panels[3] = {new QLabel(bar), new QLabel(bar), new QLabel(bar)};
    ResultsWindow() {
        frame->setObjectName(QStringLiteral("frameSearchResults"));
        results->setObjectName(QStringLiteral("cmbSearchResults"));
        label->setObjectName(QStringLiteral("lblSearchResults"));
        bar->setObjectName(QStringLiteral("statusBar"));
        for (int i = 0; i < 3; ++i)
            panels[i]->setObjectName(QStringLiteral("statusBar_%1").arg(i + 1));
        frame->setVisible(false);
        label->setVisible(false);
        results->addItem(QStringLiteral("old entry"));
    }
};

} // namespace

TEST_F(SelectionFilters, SelectAllOnTheSampleDatabase) {
    gDataFile = path(QStringLiteral("Example.lis"));
    ASSERT_TRUE(CreateSampleDatabase(gDataFile));
    ASSERT_TRUE(LoadContactsData());
    // The sample file holds 15 contacts. gCurrentIndex is set to 3 beforehand so that the move to
    // the last row, 15, shows.
    ASSERT_EQ(gNumContacts, 15);
    gCurrentIndex = 3;

    ResultsWindow w;
    SelectAllContacts(w.window);
    EXPECT_FALSE(w.frame->isHidden());
    EXPECT_FALSE(w.label->isHidden());
    ASSERT_EQ(w.results->count(), 15);
    EXPECT_EQ(w.results->itemText(0), GetSearchResultName(gContacts[1]));
    EXPECT_EQ(w.results->currentIndex(), 14);
    EXPECT_EQ(marked().size(), 15);
    EXPECT_EQ(gCurrentIndex, 15);
    // The label, the second panel and the third panel are pinned character for character, leading
    // spaces included.
    EXPECT_EQ(w.label->text(), QStringLiteral(" 15 of  15 matches"));
    EXPECT_EQ(w.panels[1]->text(), QStringLiteral("  15 matches "));
    EXPECT_EQ(w.panels[2]->text(), QStringLiteral(" Added All Contactsto search results"));
    EXPECT_EQ(gLastSearchText, QStringLiteral("ALL CONTACTS"));
    EXPECT_FALSE(gFillingSearchResults);
}

TEST_F(SelectionFilters, SelectAllOnAnEmptyTable) {
    ResultsWindow w;
    gCurrentIndex = 0;
    // On an empty table the counts read 0 and gCurrentIndex stays at 0, but gLastSearchText is
    // still set.
    SelectAllContacts(w.window);
    EXPECT_EQ(w.results->count(), 0);
    EXPECT_EQ(w.label->text(), QStringLiteral(" 0 of  0 matches"));
    EXPECT_EQ(w.panels[1]->text(), QStringLiteral("  0 matches "));
    EXPECT_EQ(gLastSearchText, QStringLiteral("ALL CONTACTS"));
    EXPECT_EQ(gCurrentIndex, 0);
}

// The last row becomes current even when its entry shows the company name instead of the display
// name. It also does so when its text repeats an earlier row's: a third "Twin" makes row 3
// current, not row 1.
TEST_F(SelectionFilters, SelectAllMakesTheLastContactCurrentWhateverItsName) {
    // Listed under its company name, which is not its display name; and a twin of an earlier name.
    add(QStringLiteral("Twin"));
    add(QString(), [](ContactRecord& c) {
        c.CompanyName = QStringLiteral("Acme");
        c.FirstName = QStringLiteral("Al");
        c.LastName = QStringLiteral("Apple");
    });
    ResultsWindow w;
    SelectAllContacts(w.window);
    EXPECT_EQ(w.results->currentText(), QStringLiteral("Acme"));
    EXPECT_EQ(gCurrentIndex, 2);

    add(QStringLiteral("Twin"));
    SelectAllContacts(w.window);
    EXPECT_EQ(gCurrentIndex, 3);
}
