/*
 * Drives the main window's selection commands (History and Money menu items, Select All, Clear and
 * a search that finds nothing) against the shared contact table, and checks the state each one
 * leaves. Each test fills gContacts, opens the window through the fixture, triggers menu actions
 * and compares the results drop-down, its count label, the group list, the heading, the contact
 * list's first column and the IsSearchResult marks. The helpers only read those widgets and
 * globals. expectResults bundles the checks that must hold after any command that found at least
 * one contact.
 */
#include "MainWindowFixture.h"
#include "modSelectionCommands.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

using namespace tovik;
using tovik::test::MainWindowTest;

namespace {

class SelectionCommands : public MainWindowTest {
protected:
    // Texts of the results drop-down in display order, from index 0 to count minus one.
    QStringList entries() const {
        QStringList out;
        for (int i = 0; i < window->cmbSearchResults->count(); ++i)
            out.append(window->cmbSearchResults->itemText(i));
        return out;
    }
    QString selectedGroup() const {
        const QList<QTreeWidgetItem*> s = window->lstGroups->selectedItems();
        // Empty string when no group is selected; with several selected, only the first one's
        // first column is compared.
        return s.isEmpty() ? QString() : s.first()->text(0);
    }
    QStringList marks() const {
        QStringList out;
        // Contacts are indexed from 1 to gNumContacts, so entry 0 of gContacts is skipped; the
        // list holds one mark per contact, in table order.
        for (int i = 1; i <= gNumContacts; ++i)
            out.append(gContacts[i].IsSearchResult);
        return out;
    }
    // The results as a selection command leaves them.
    void expectResults(const QStringList& names, const QString& status) {
        // names must hold at least one contact, because names.first() is read below.
        EXPECT_EQ(entries(), names);
        // The last entry is the selected one, so for three names the index must be 2.
        EXPECT_EQ(window->cmbSearchResults->currentIndex(), names.size() - 1);
        // Both counts go through PaddedNumber: with 15 matches the label reads " 15 of  15
        // matches", as the sample-database test shows.
        EXPECT_EQ(window->lblSearchResults->text(), PaddedNumber(names.size()) + QStringLiteral(" of ") +
                                                        PaddedNumber(names.size()) +
                                                        QStringLiteral(" matches"));
        EXPECT_EQ(gLastSearchText, status);
        EXPECT_EQ(selectedGroup(), kSearchResultsItem);
        EXPECT_EQ(window->lblHeadingGroup->text(), QStringLiteral("  Search Results - ") + status);
        EXPECT_EQ(column(0), names);
        EXPECT_EQ(gCurrentContact.KnownAs, names.first()); // the first row becomes current
        EXPECT_FALSE(window->frameSearchResults->isHidden());
        EXPECT_FALSE(gFillingSearchResults);
        // No prompt may be recorded, so a command that reports "Nothing found" fails this helper.
        EXPECT_TRUE(prompts.records.empty());
    }
};

} // namespace

TEST_F(SelectionCommands, HistoryMenuSelectsByTheLastContactDate) {
    // now is 2026-03-15 10:30
    const char* lastDates[] = {"", "2026-03-14", "2026-02-01", "2024-05-01", "   "};
    // Only contacts 1 to 5 get a date; one value is empty and one holds only spaces, so blank
    // dates are tested in both forms.
    for (int i = 0; i < 5; ++i)
        gContacts[i + 1].LastDate = QString::fromLatin1(lastDates[i]);
    frmMainContacts& w = openWindow();
    const struct {
        int item;
        QStringList names;
        const char* status;
    } items[] = {
        {4, {"Zed"}, " Viewing Contacts who have NEVER been contacted"},
        {5, {"Zed", "Carl", "Dee"}, " Viewing Contacts who havent been called for a Year  "},
        {6, {"Zed", "Bob", "Carl", "Dee"}, " Viewing Contacts who havent been called for a month "},
        {8, {"amy"}, " Viewing Recent Contacts contacted this Week "},
        {9, {"amy"}, " Viewing Contacts contacted within a Month "},
        {10, {"amy", "Bob"}, " Viewing Contacts contacted within a Year "},
        {11, {"amy", "Bob", "Carl"}, " Viewing ANY Contacts which have been contacted "},
    };
    for (const auto& it : items) {
        SCOPED_TRACE(it.item);
        // Items run one after another with no reset, so the mark counts also show that each
        // command replaces the earlier results instead of adding to them.
        w.mnuHistory[it.item]->trigger();
        expectResults(it.names, QString::fromLatin1(it.status));
        // Together with the next check, this requires every contact outside the result to carry an
        // empty mark, not "N".
        EXPECT_EQ(marks().count(QStringLiteral("Y")), it.names.size());
        EXPECT_EQ(marks().count(QStringLiteral("N")), 0); // the filter leaves "" on the others
    }
}

TEST_F(SelectionCommands, MoneyMenuSelectsBySalesStepsAndBalance) {
    // Writes the named fields of contact i through field(), converting each Latin-1 literal;
    // fields not named keep what the fixture gave them.
    auto set = [](int i, std::initializer_list<std::pair<ContactField, const char*>> fields) {
        for (const auto& [f, v] : fields)
            gContacts[i].field(f) = QString::fromLatin1(v);
    };
    set(1, {{cfHas2AskedForQuote, "Y"}});
    set(2, {{cfHas2AskedForQuote, " 1"}, {cfHas3BeenSentAQuote, " 1"}});
    set(3, {{cfHas3BeenSentAQuote, " 1"}, {cfHas4Ordered, " 1"}, {cfHas5BeenSentProduct, " 1"}});
    set(4, {{cfHas5BeenSentProduct, "1"}, {cfBalance, "10"}});
    set(5, {{cfHas4Ordered, "1"}, {cfBalance, " 0 "}});
    frmMainContacts& w = openWindow();
    const struct {
        int item;
        QStringList names;
        const char* status;
    } items[] = {
        {0, {"Zed"}, " Viewing Contacts who want a quote "},
        {1, {"amy"}, " Viewing Contacts who have got a quote but haven't ordered "},
        {2, {"Dee"}, " Viewing Contacts who have ordered but haven't received products "},
        {3, {"Bob", "Carl"}, " Viewing Contacts who have recieved product but havent paid "},
        {5, {"Carl", "Dee"}, " Viewing Contacts with a Balance outstanding "},
    };
    for (const auto& it : items) {
        SCOPED_TRACE(it.item);
        // All items run on the same data, so a name listed under two items (Carl, Dee) is a
        // contact that matches both.
        w.mnuMoney[it.item]->trigger();
        expectResults(it.names, QString::fromLatin1(it.status));
    }
}

TEST_F(SelectionCommands, NothingFoundHidesTheBoxAndKeepsTheStatusText) {
    frmMainContacts& w = openWindow();
    // Select All sets gLastSearchText to "ALL CONTACTS", which the empty search must leave in
    // place.
    w.mnuReportSelectAll->trigger();
    // With a group selected instead of the results item, the empty search leaves the group list
    // and the heading unchanged.
    selectGroup(3); // Friends
    const QString heading = w.lblHeadingGroup->text();

    prompts.answer(MsgAnswer::OK);
    w.mnuMoney[5]->trigger();
    EXPECT_EQ(prompts.messageTexts(), QStringList({"Nothing found"}));
    EXPECT_EQ(prompts.records[0].title, platform::context().title);
    EXPECT_EQ(prompts.records[0].buttons, MsgButtons::OK);
    EXPECT_TRUE(w.frameSearchResults->isHidden());
    EXPECT_FALSE(w.cmbSearchResults->isHidden());
    EXPECT_EQ(w.cmbSearchResults->count(), 0);
    // Panel 2 is blanked to one space, while panel 3 carries the command's status text.
    EXPECT_EQ(w.panelText(2), QStringLiteral(" "));
    EXPECT_EQ(w.panelText(3), QStringLiteral(" Viewing Contacts with a Balance outstanding "));
    EXPECT_EQ(gLastSearchText, QStringLiteral("ALL CONTACTS"));
    // The earlier Select All left "Y" marks; the empty search resets all five to empty strings.
    EXPECT_EQ(marks(), QStringList(5, QString()));
    EXPECT_EQ(selectedGroup(), QStringLiteral("Friends"));
    EXPECT_EQ(w.lblHeadingGroup->text(), heading);
    EXPECT_FALSE(gFillingSearchResults);

    // Over the search results, whose marks it cleared, every contact is shown instead, at the current
    // one.
    w.mnuReportSelectAll->trigger();
    ASSERT_EQ(selectedGroup(), kSearchResultsItem);
    prompts.answer(MsgAnswer::OK);
    w.mnuMoney[5]->trigger();
    // The results item was selected and its results are now gone, so the view falls back to all
    // groups.
    EXPECT_EQ(selectedGroup(), kAllGroupsItem);
    EXPECT_EQ(w.lblHeadingGroup->text(), QStringLiteral("  Displaying All Contacts  "));
    EXPECT_EQ(column(0).size(), 5);
    // The selected row maps back to gCurrentIndex, so the current contact stays current across the
    // switch.
    EXPECT_EQ(w.lvContacts->contactModel()->rowTableIndex(w.lvContacts->selectedRow()), gCurrentIndex);
    EXPECT_EQ(w.panelText(1), QStringLiteral("Record  1 of  5"));

    // The results drop-down acts normally afterwards.
    w.mnuReportSelectAll->trigger();
    w.cmbSearchResults->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand as a user's
    // choice would; index 1 is amy.
    emit w.cmbSearchResults->activated(1);
    EXPECT_EQ(gCurrentContact.KnownAs, QStringLiteral("amy"));
}

TEST_F(SelectionCommands, HistoryWindowItemsOnlyClearTheMarks) {
    frmMainContacts& w = openWindow();
    w.mnuReportSelectAll->trigger();
    // Every mark is set to "Y" before each item, so each call is seen to clear them by itself.
    for (int item : {0, 2}) {
        for (int i = 1; i <= gNumContacts; ++i)
            gContacts[i].IsSearchResult = QStringLiteral("Y");
        // Called directly, the handler sets every mark to "N" but keeps the five drop-down entries
        // and list rows from Select All.
        mnuHistory_Click(w, item);
        EXPECT_EQ(marks(), QStringList(5, QStringLiteral("N")));
        EXPECT_EQ(w.cmbSearchResults->count(), 5);
        EXPECT_EQ(column(0).size(), 5);
    }
}

TEST_F(SelectionCommands, SelectAllAndClearOnTheSampleDatabase) {
    // Empties the fixture's contacts, so only the 15 sample records are loaded.
    ResetContactTable();
    gDataFile = path(QStringLiteral("Example.lis"));
    ASSERT_TRUE(CreateSampleDatabase(gDataFile));
    ASSERT_TRUE(LoadContactsData());
    frmMainContacts& w = openWindow();

    w.mnuReportSelectAll->trigger();
    EXPECT_EQ(w.cmbSearchResults->count(), 15);
    EXPECT_EQ(w.cmbSearchResults->currentIndex(), 14);
    EXPECT_EQ(w.lblSearchResults->text(), QStringLiteral(" 15 of  15 matches"));
    EXPECT_EQ(gLastSearchText, QStringLiteral("ALL CONTACTS"));
    EXPECT_EQ(selectedGroup(), kSearchResultsItem);
    EXPECT_EQ(w.lblHeadingGroup->text(), QStringLiteral("  Search Results - ALL CONTACTS"));
    EXPECT_EQ(column(0).size(), 15);
    EXPECT_EQ(marks(), QStringList(15, QStringLiteral("Y")));
    // The current contact is the first table entry, even though the drop-down selects the last
    // one, index 14.
    EXPECT_EQ(gCurrentContact.ID, gContacts[1].ID);

    w.mnuReportClear->trigger();
    EXPECT_TRUE(w.frameSearchResults->isHidden());
    // Clear hides the frame but not the label inside it, so the label's own hidden flag stays
    // false.
    EXPECT_FALSE(w.lblSearchResults->isHidden());
    EXPECT_EQ(w.cmbSearchResults->count(), 0);
    // Clear writes "N", unlike the history filters, which leave empty marks.
    EXPECT_EQ(marks(), QStringList(15, QStringLiteral("N")));
    EXPECT_EQ(gLastSearchText, QString());
    EXPECT_EQ(selectedGroup(), kAllGroupsItem);
    EXPECT_EQ(w.lblHeadingGroup->text(), QStringLiteral("  Displaying All Contacts  "));
    EXPECT_EQ(column(0).size(), 15);
    EXPECT_FALSE(gFillingSearchResults);
}

TEST_F(SelectionCommands, SelectAllAndClearOnAnEmptyTable) {
    ResetContactTable();
    frmMainContacts& w = openWindow();
    w.mnuReportSelectAll->trigger();
    EXPECT_EQ(w.cmbSearchResults->count(), 0);
    // With no contacts the drop-down stays shown though empty, and gCurrentIndex 0 means no
    // current contact, since the table counts from 1.
    EXPECT_FALSE(w.cmbSearchResults->isHidden());
    EXPECT_EQ(selectedGroup(), kSearchResultsItem);
    EXPECT_EQ(gLastSearchText, QStringLiteral("ALL CONTACTS"));
    EXPECT_EQ(gCurrentIndex, 0);

    w.mnuReportClear->trigger();
    EXPECT_EQ(gLastSearchText, QString());
    EXPECT_EQ(selectedGroup(), kAllGroupsItem);
    // Panel 1 switches to the no-contacts wording, without the padding seen in "Record  1 of  5".
    EXPECT_EQ(w.panelText(1), QStringLiteral("0 of 0 contacts"));
}
