// What Find and Select All leave, chosen from the menus as a user does, on a table read from its file:
// the names in the results box and their order, the contact behind each name, the contact list, the
// current contact, the headings and the status bar.
#include "MainWindowFixture.h"
#include "modCardGroups.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

using namespace tovik;
using tovik::test::MainWindowTest;

namespace {

class SearchResults : public MainWindowTest {
protected:
    // Beside the five contacts of the fixture: namesakes, a contact listed by its company but named by
    // its first and last names, and a name beyond ASCII. The table is then saved and read back, as the
    // program holds a file, and one contact becomes a record again, as an edit leaves it.
    void SetUp() override {
        MainWindowTest::SetUp();
        addContact("Sam", "Sam", "One", "", "", "", "");
        addContact("Sam", "Sam", "Two", "", "", "", "Friends;");
        addContact("", "Al", "Apple", "Orchard Co", "", "", "");
        addContact("Zoë Łukasz", "Zoë", "Łukasz", "", "", "", "");
        ASSERT_TRUE(SaveContactsData());
        ASSERT_TRUE(LoadContactsData());
        ASSERT_EQ(gNumContacts, 9);
        gContacts[4].Comments = QStringLiteral("edited");
        ASSERT_EQ(gContacts.line(4), nullptr);
        ASSERT_NE(gContacts.line(3), nullptr);
    }
    void TearDown() override {
        gCardMainWindowHook = nullptr;
        MainWindowTest::TearDown();
    }

    frmMainContacts& shownWindow() {
        frmMainContacts& w = openWindow();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }

    QStringList entries() const {
        QStringList out;
        for (int i = 0; i < window->cmbSearchResults->count(); ++i)
            out.append(window->cmbSearchResults->itemText(i));
        return out;
    }
    QList<int> rowContacts() const {
        QList<int> out;
        const ContactListModel* m = window->lvContacts->contactModel();
        for (int r = 0; r < m->rowCount(); ++r) {
            int i = 1;
            while (i <= gNumContacts && gContacts.field(i, cfID) != m->rowId(r))
                ++i;
            EXPECT_EQ(i, m->rowTableIndex(r)) << "row " << r;
            out.append(i);
        }
        return out;
    }
    QString marks() const {
        QString out;
        for (int i = 1; i <= gNumContacts; ++i)
            out += gContacts.field(i, cfIsSearchResult);
        return out;
    }
    // The contact that choosing each entry of the results box makes current.
    QList<int> chosenContacts() {
        QList<int> out;
        for (int k = 0; k < window->cmbSearchResults->count(); ++k) {
            window->cmbSearchResults->setCurrentIndex(k);
            emit window->cmbSearchResults->activated(k);
            EXPECT_EQ(gCurrentContact.ID, gContacts.field(gCurrentIndex, cfID));
            out.append(gCurrentIndex);
        }
        return out;
    }

    struct Expected {
        QStringList entries;    // the results box, top to bottom
        QList<int> contacts;    // the contact behind each entry
        QList<int> rows;        // the contacts of the contact list, top to bottom
        QStringList rowNames;   // the names the list shows
        QString marks;          // the search marks of contacts 1 to 9
        QString lastSearch;     // gLastSearchText, shown in the heading
        QString firstRowStatus; // panel 1
        QString viewing;        // panel 2
    };

    void expectResults(const Expected& e) {
        frmMainContacts& w = *window;
        EXPECT_EQ(entries(), e.entries);
        EXPECT_EQ(w.cmbSearchResults->currentIndex(), e.entries.size() - 1);
        const QString count = QString::number(e.entries.size());
        EXPECT_EQ(w.lblSearchResults->text(), QStringLiteral(" %1 of  %1 matches").arg(count));
        EXPECT_FALSE(w.frameSearchResults->isHidden());
        EXPECT_FALSE(w.cmbSearchResults->isHidden());
        EXPECT_EQ(w.lstGroups->currentItem()->text(0), kSearchResultsItem);
        EXPECT_EQ(gLastSearchText, e.lastSearch);
        EXPECT_EQ(w.lblHeadingGroup->text(), QStringLiteral("  Search Results - ") + e.lastSearch);
        EXPECT_EQ(column(0), e.rowNames);
        EXPECT_EQ(rowContacts(), e.rows);
        EXPECT_EQ(w.lvContacts->selectedRow(), 0);
        EXPECT_EQ(gCurrentIndex, e.rows.value(0));
        EXPECT_EQ(gCurrentContact.ID, gContacts.field(e.rows.value(0), cfID));
        EXPECT_EQ(w.lblContactHeading->text(), e.rowNames.value(0));
        EXPECT_EQ(w.panelText(1), e.firstRowStatus);
        EXPECT_EQ(w.panelText(2), e.viewing);
        EXPECT_EQ(w.panelText(3), QStringLiteral("  9 contacts in ") + gDataFile);
        EXPECT_EQ(marks(), e.marks);
        EXPECT_FALSE(gFillingSearchResults);
        EXPECT_EQ(chosenContacts(), e.contacts);
    }

    void chooseFind(std::optional<QString> answer) {
        prompts.answerInput(std::move(answer));
        tovik::test::userChoose(window->mnuEdit[4]);
        EXPECT_EQ(prompts.pending(), 0u);
    }
};

const QStringList kAllEntries{"Zed", "amy", "Bob", "Carl", "Dee", "Sam", "Sam", "Orchard Co", "Zoë Łukasz"};
const QList<int> kAllContacts{1, 2, 3, 4, 5, 6, 7, 8, 9};
const QStringList kAllNames{"Zed", "amy", "Bob", "Carl", "Dee", "Sam", "Sam", "Al Apple", "Zoë Łukasz"};

} // namespace

TEST_F(SearchResults, EveryContactByEachCommandInTableOrder) {
    shownWindow();
    const QString allYes(9, QLatin1Char('Y'));
    const QString firstOfAll = QStringLiteral("  1 of  9  in ' <Search Results>'");
    const struct {
        const char* what;
        std::function<void()> command;
        QString lastSearch;
    } commands[] = {
        {"Reports > Select ALL", [this] { tovik::test::userChoose(window->mnuReportSelectAll); },
         QStringLiteral("ALL CONTACTS")},
        {"Find, OK with nothing typed", [this] { chooseFind(QString()); }, QString()},
        {"Find, Cancel", [this] { chooseFind(std::nullopt); }, QString()},
        {"Find a text every contact holds", [this] { chooseFind(QStringLiteral("home LAND")); },
         QStringLiteral("HOME LAND")},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.what);
        c.command();
        expectResults({kAllEntries, kAllContacts, kAllContacts, kAllNames, allYes, c.lastSearch, firstOfAll,
                       QStringLiteral("Viewing Zed")});
    }

    chooseFind(QStringLiteral("sam"));
    expectResults({{"Sam", "Sam"},
                   {6, 7},
                   {6, 7},
                   {"Sam", "Sam"},
                   QStringLiteral("NNNNNYYNN"),
                   QStringLiteral("SAM"),
                   QStringLiteral("  1 of  2  in ' <Search Results>'"),
                   QStringLiteral("Viewing Sam")});
}

TEST_F(SearchResults, TheListKeepsItsSortWhileTheBoxKeepsTableOrder) {
    frmMainContacts& w = shownWindow();
    tovik::test::userClickHeader(w.lvContacts->header(), 0); // by name, descending

    tovik::test::userChoose(w.mnuReportSelectAll);
    expectResults({kAllEntries,
                   kAllContacts,
                   {9, 1, 6, 7, 5, 4, 3, 2, 8},
                   {"Zoë Łukasz", "Zed", "Sam", "Sam", "Dee", "Carl", "Bob", "amy", "Al Apple"},
                   QString(9, QLatin1Char('Y')),
                   QStringLiteral("ALL CONTACTS"),
                   QStringLiteral("  1 of  9  in ' <Search Results>'"),
                   QStringLiteral("Viewing Zoë Łukasz")});

    chooseFind(QStringLiteral("acme"));
    expectResults({{"amy", "Dee"},
                   {2, 5},
                   {5, 2},
                   {"Dee", "amy"},
                   QStringLiteral("NYNNYNNNN"),
                   QStringLiteral("ACME"),
                   QStringLiteral("  1 of  2  in ' <Search Results>'"),
                   QStringLiteral("Viewing Dee")});
}

// The card fills the same box with the members of a group, through the box's own item calls.
TEST_F(SearchResults, AGroupFromTheCardReplacesAFindsResults) {
    frmMainContacts& w = shownWindow();
    gCardMainWindowHook = [&w]() -> QWidget* { return &w; };
    chooseFind(QString());
    ASSERT_EQ(entries(), kAllEntries);

    EXPECT_EQ(ShowGroupAsSearchResults(QStringLiteral("Leads")), 2);
    EXPECT_EQ(entries(), QStringList({"amy", "Bob"}));
    EXPECT_EQ(w.cmbSearchResults->currentIndex(), 1);
    EXPECT_EQ(w.lblSearchResults->text(), QStringLiteral(" 2 of  2 in group 'Leads'"));
    EXPECT_EQ(chosenContacts(), QList<int>({2, 3}));
}
