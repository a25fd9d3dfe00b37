// After every load or refill of the contact list (the start, File > Open, the Open button, File > Import,
// File > New, a group chosen by mouse or by arrow keys, Add and Delete under a search or a group, the
// card's Save and Close), after a note and after a sort by a heading click, each place of the main
// window that names the current contact names the same one: the highlighted row, with the values the
// table holds, the details, the heading, the status panels and the browse frame, with the file that
// was loaded, and Edit and Delete act on it; the group headings name what the list shows.
#include "ContactListModel.h"
#include "ContactsFileText.h"
#include "StartUpFixture.h"
#include "frmContactAddNote.h"
#include "frmContactCard.h"
#include "frmMainContacts.h"
#include "modContactGroups.h"
#include "modContactList.h"
#include "modDetailViews.h"
#include "modDiaryFiles.h"
#include "modMainWindow.h"
#include "modSearchState.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace tovik;
using tovik::test::StartUpTest;

namespace {

enum class Load {
    Start,
    OpenSortedList,
    OpenSortedListInAGroup,
    OpenButton,
    OpenIntoWebView,
    ImportContactsFile,
    ImportCsv,
    Delete,
    GroupClickedWithoutTheContact,
    GroupClickedWithTheContact,
    GroupChosenByArrowKey,
    AddUnderASearch,
    AddInAGroup,
    AddThenAGroupMemberSaved,
    DeleteUnderASearch,
    DeleteInAGroup,
    NewWithSamplesInAGroup,
    NewWithoutSamples,
    RenameOnTheCardInAGroup,
    RenameOnTheCardFromTheDetails,
    MoveWithTheBrowseButtons,
    RowClickedAfterTheSearchResultsWent,
    FindWithoutMatchesOverSearchResults,
    NoteFromTheNoteButton,
    NoteFromTheHistoryMenuInASortedGroup,
    NoteOnTheCardThenCancel,
    HeadingClickedOverSearchResults,
    HeadingClickedTwice,
};

struct LoadCase {
    const char* name;
    Load load;
    const char* current = nullptr; // the contact current afterwards, where the case decides it
};
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadShowsOneContact : public StartUpTest, public ::testing::WithParamInterface<LoadCase> {
protected:
    void writeContactsFile(const QString& name, const QStringList& knownAs) {
        writeFile(name, tovik::test::ContactsFileText(knownAs));
    }

    // Clicks a group of the group list with the mouse, as a user does.
    static void clickGroup(frmMainContacts& w, const QString& name) {
        const QList<QTreeWidgetItem*> items = w.lstGroups->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        w.lstGroups->scrollToItem(items[0]);
        QTest::mouseClick(w.lstGroups->viewport(), Qt::LeftButton, {},
                          w.lstGroups->visualItemRect(items[0]).center());
    }
    void find(frmMainContacts& w, const QString& text) {
        prompts.answerInput(text);
        tovik::test::userClick(w.cmdFind[4]);
    }
    // Clicks the row of the contact named, as a user does.
    static void clickRow(frmMainContacts& w, const QString& name) {
        const ContactListModel* model = w.lvContacts->contactModel();
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->cellText(r, 0) != name) continue;
            w.lvContacts->scrollTo(model->index(r, 0));
            QTest::mouseClick(w.lvContacts->viewport(), Qt::LeftButton, {},
                              w.lvContacts->visualRect(model->index(r, 0)).center());
            return;
        }
        ADD_FAILURE() << "no row of " << name.toStdString();
    }
    // Ticks a field of the field list by its check box.
    static void tickField(frmMainContacts& w, const QString& field) {
        for (int i = 0; i < w.lvFields->topLevelItemCount(); ++i)
            if (w.lvFields->topLevelItem(i)->data(0, Qt::UserRole).toString() == field)
                return tovik::test::userClickCheckBox(w.lvFields, w.lvFields->model()->index(i, 0));
        ADD_FAILURE() << "no field " << field.toStdString();
    }
    // The list shows the last note and its date; the diary has its folder.
    void prepareForANote(frmMainContacts& w) {
        tickField(w, QStringLiteral("LastDate"));
        tickField(w, QStringLiteral("LastProductID"));
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("diary"))));
        WriteINI(QStringLiteral("diary"), QStringLiteral("dataPath"), path(QStringLiteral("diary/")), gIniFile);
        ResetDiaryPaths();
        gDiaryDataPath = path(QStringLiteral("diary/"));
    }
    // The add-note dialog that opens next gets a note of two lines typed and its OK clicked.
    static void typeANoteAndOK() {
        tovik::test::onNextModal([](QWidget* modal) {
            auto* note = qobject_cast<frmContactAddNote*>(modal);
            ASSERT_NE(note, nullptr);
            note->txtDetails->selectAll();
            QTest::keyClicks(note->txtDetails, QStringLiteral("Met at the fair"));
            QTest::keyClick(note->txtDetails, Qt::Key_Return);
            QTest::keyClicks(note->txtDetails, QStringLiteral("Wants a quote"));
            tovik::test::userClick(note->OKButton);
        });
    }
    // The table holds the note as the current contact's last note, dated now.
    void expectTheNoteIsTheLastOne(const QString& lastNote) {
        ASSERT_GE(gCurrentIndex, 1);
        const ContactRecord current = gContacts[gCurrentIndex];
        EXPECT_EQ(current.LastDate, clock.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        EXPECT_EQ(current.LastProductID, lastNote);
    }
    // The card that opens next gets the name typed over its KnownAs and is closed by Save and Close.
    static void saveOnTheCardAs(const QString& knownAs) {
        tovik::test::onNextModal([knownAs](QWidget* modal) {
            auto* card = qobject_cast<frmContactCard*>(modal);
            ASSERT_NE(card, nullptr);
            card->txtKnownAs->selectAll();
            QTest::keyClicks(card->txtKnownAs, knownAs);
            tovik::test::userClick(card->cmdSave);
        });
    }
    // Runs the command; the modal window it opens, if any, is closed and its name given.
    static QString modalOpenedBy(const std::function<void()>& command) {
        QString opened;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&opened]() {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = modal->objectName();
                modal->close();
            }
        });
        watch.start(10);
        command();
        return opened;
    }

    // The headings name the group item that is selected, and the list shows what they name.
    void expectTheHeadingsNameWhatTheListShows(frmMainContacts& w) {
        const QList<QTreeWidgetItem*> selected = w.lstGroups->selectedItems();
        ASSERT_EQ(selected.size(), 1) << "one group is chosen";
        const QString group = selected[0]->text(0);
        QString heading;
        int expectedRows = 0;
        for (int i = 1; i <= gNumContacts; ++i) {
            const ContactRecord c = gContacts[i];
            if (group == kAllGroupsItem ||
                (group == kSearchResultsItem ? c.IsSearchResult == QLatin1String("Y")
                                             : ContactInGroup(c, group)))
                ++expectedRows;
        }
        if (group == kAllGroupsItem)
            heading = QStringLiteral("  Displaying All Contacts  ");
        else if (group == kSearchResultsItem)
            heading = QStringLiteral("  Search Results - ") + gLastSearchText;
        else
            heading = QStringLiteral("   List of Contacts for ") + group;
        EXPECT_EQ(w.lblHeadingGroup->text(), heading) << "the heading of the list";
        EXPECT_EQ(w.Label2->text(), heading);
        EXPECT_EQ(w.lvContacts->contactModel()->rowCount(), expectedRows)
            << "the rows of " << group.toStdString();
        const int row = w.lvContacts->selectedRow();
        const QString position = PaddedNumber(row + 1) + QStringLiteral(" of ") +
                                 PaddedNumber(w.lvContacts->contactModel()->rowCount());
        EXPECT_EQ(w.panelText(1),
                  group == kAllGroupsItem
                      ? QStringLiteral("Record ") + position
                      : QLatin1Char(' ') + position + QStringLiteral("  in ' ") + group + QLatin1Char('\''));
    }

    // Every place that names the current contact names the contact at gCurrentIndex of the file, and
    // Edit and Delete act on it.
    void expectEveryPlaceNamesTheCurrentContact(frmMainContacts& w, const QString& file, bool saved) {
        EXPECT_EQ(gDataFile, file);
        expectTheHeadingsNameWhatTheListShows(w);
        ASSERT_GE(gCurrentIndex, 1);
        ASSERT_LE(gCurrentIndex, gNumContacts);
        const ContactRecord current = gContacts[gCurrentIndex];
        const QString name = GetContactDisplayName(current);
        EXPECT_EQ(gCurrentContact.ID, current.ID);

        const ContactListModel* model = w.lvContacts->contactModel();
        const int row = w.lvContacts->selectedRow();
        ASSERT_GE(row, 0) << "no row is highlighted";
        EXPECT_EQ(model->cellText(row, 0), name) << "the highlighted row";
        EXPECT_EQ(model->rowTableIndex(row), gCurrentIndex);
        for (int c = 1; c < model->columnCount(); ++c)
            EXPECT_EQ(model->cellText(row, c), GetFieldData(current, model->columnTag(c)))
                << "the highlighted row's " << model->columnTag(c).toStdString();
        const QRect shown = w.lvContacts->visualRect(model->index(row, 0));
        EXPECT_TRUE(w.lvContacts->viewport()->rect().contains(shown)) << "the highlighted row is in view";

        if (!w.web->isHidden()) {
            EXPECT_TRUE(w.web->toPlainText().contains(name)) << "the web page of the details";
        } else {
            ASSERT_FALSE(w.lvContactDetails->isHidden());
            QTreeWidget expected;
            ShowContactInListView(current, &expected);
            ASSERT_EQ(w.lvContactDetails->topLevelItemCount(), expected.topLevelItemCount()) << "the details";
            for (int i = 0; i < expected.topLevelItemCount(); ++i)
                EXPECT_EQ(w.lvContactDetails->topLevelItem(i)->text(1), expected.topLevelItem(i)->text(1));
        }
        EXPECT_EQ(w.lblContactHeading->text(), name) << "the heading";

        EXPECT_EQ(w.panelText(2), QStringLiteral("Viewing ") + current.KnownAs);
        // A save, the last step of Add, says so there.
        EXPECT_EQ(w.panelText(3), saved ? QStringLiteral(" Saved Database")
                                        : QLatin1Char(' ') + PaddedNumber(gNumContacts) +
                                              QStringLiteral(" contacts in ") + file);
        // The contact's place in the table, as the slider shows it.
        EXPECT_EQ(w.frameBrowse->title(), QStringLiteral("Record") + PaddedNumber(gCurrentIndex) +
                                              QStringLiteral(" of ") + PaddedNumber(gNumContacts));
        EXPECT_EQ(w.Slider1->value(), gCurrentIndex);
        EXPECT_EQ(w.Slider1->maximum(), gNumContacts);

        // Edit opens the card on it; Delete asks about it.
        QString onCard;
        tovik::test::onNextModal([&onCard](QWidget* modal) {
            if (auto* card = qobject_cast<frmContactCard*>(modal)) onCard = card->txtKnownAs->text();
            modal->close();
        });
        tovik::test::userClick(w.cmdEdit);
        EXPECT_EQ(onCard, current.KnownAs) << "the contact Edit opens";
        prompts.answer(MsgAnswer::No);
        tovik::test::userClick(w.cmdDelete);
        ASSERT_FALSE(prompts.records.empty());
        EXPECT_TRUE(prompts.records.back().text.endsWith(QStringLiteral("\r\n") + name))
            << "the contact Delete asks about: " << prompts.records.back().text.toStdString();
        EXPECT_EQ(gNumContacts, gContacts.size() - 1);
    }

    // A table without contacts: nothing is highlighted or named, the browse frame counts no contact,
    // Edit opens nothing and the note commands say there is no contact to note, opening no dialog.
    void expectNoContactIsNamed(frmMainContacts& w, const QString& file) {
        EXPECT_EQ(gDataFile, file);
        EXPECT_EQ(gNumContacts, 0);
        EXPECT_TRUE(w.lvContacts->isHidden()) << "until a contact is added";
        EXPECT_EQ(w.lvContacts->contactModel()->rowCount(), 0);
        EXPECT_EQ(w.panelText(1), QStringLiteral("0 of 0 contacts"));
        EXPECT_EQ(w.panelText(2), QString());
        EXPECT_EQ(w.panelText(3), QStringLiteral("0 contacts in ") + file);
        EXPECT_TRUE(w.frameBrowse->isHidden());
        EXPECT_EQ(w.frameBrowse->title(), QStringLiteral("Record 0 of  0")) << "the browse frame";
        EXPECT_EQ(w.Slider1->maximum(), 0);

        EXPECT_EQ(modalOpenedBy([&w]() { tovik::test::userClick(w.cmdEdit); }), QString());
        const QString noContact = QStringLiteral("There is no current contact to add a note for.");
        for (QAction* note : {static_cast<QAction*>(nullptr), w.mnuHistory[2]}) {
            const size_t asked = prompts.records.size();
            prompts.answer(MsgAnswer::OK);
            EXPECT_EQ(modalOpenedBy([&w, note]() {
                          if (note)
                              tovik::test::userChoose(note);
                          else
                              tovik::test::userClick(w.cmdAddNote);
                      }),
                      QString())
                << "no add-note dialog";
            ASSERT_EQ(prompts.records.size(), asked + 1);
            EXPECT_EQ(prompts.records.back().text, noContact);
        }
        EXPECT_FALSE(readFile(QStringLiteral("audit.log")).contains("Added note"));
    }
};

TEST_P(LoadShowsOneContact, EveryPlaceNamesTheSameContactAndTheFile) {
    // The first start: the samples of Example.lis are shown.
    Main();
    frmMainContacts* w = MainContacts();
    ASSERT_NE(w, nullptr);
    const QString samples = path(QStringLiteral("Example.lis"));
    QString loaded = samples;

    switch (GetParam().load) {
    case Load::Start:
        break;
    case Load::OpenSortedList:
        // The names are sorted by a click on their heading, then the same file is opened again.
        tovik::test::userClickHeader(w->lvContacts->header(), 0);
        prompts.answerFile(samples);
        tovik::test::userChoose(w->mnuFile[1]);
        break;
    case Load::OpenButton:
        loaded = path(QStringLiteral("Other.lis"));
        writeContactsFile(QStringLiteral("Other.lis"),
                          {QStringLiteral("Kim"), QStringLiteral("Lee"), QStringLiteral("Abe")});
        prompts.answerFile(loaded);
        tovik::test::userClick(w->cmdOpen);
        break;
    case Load::OpenIntoWebView:
        tovik::test::userChoose(w->mnuOptionsDisplayWeb);
        loaded = path(QStringLiteral("Other.lis"));
        writeContactsFile(QStringLiteral("Other.lis"), {QStringLiteral("Kim"), QStringLiteral("Lee")});
        prompts.answerFile(loaded);
        tovik::test::userChoose(w->mnuFile[1]);
        break;
    case Load::ImportContactsFile:
        writeContactsFile(QStringLiteral("More.lis"), {QStringLiteral("Kim"), QStringLiteral("Lee")});
        prompts.answer(MsgAnswer::Yes);
        prompts.answerFile(path(QStringLiteral("More.lis")));
        prompts.answer(MsgAnswer::OK); // "Successfully imported  2 records"
        tovik::test::userChoose(w->mnuFile[4]);
        break;
    case Load::ImportCsv:
        writeFile(QStringLiteral("book.csv"), "First Name,Last Name,E-mail Address\r\n"
                                              "Ann,Lee,ann@x.com\r\nCy,Moss,cy@x.com\r\n");
        prompts.answer(MsgAnswer::Yes);
        prompts.answerFile(path(QStringLiteral("book.csv")));
        tovik::test::userChoose(w->mnuFile[4]);
        break;
    case Load::Delete:
        prompts.answer(MsgAnswer::Yes); // "Are you sure you want to delete this contact ?"
        tovik::test::userClick(w->cmdDelete);
        ASSERT_EQ(gNumContacts, 14);
        break;
    case Load::OpenSortedListInAGroup:
        tovik::test::userClickHeader(w->lvContacts->header(), 0);
        clickGroup(*w, QStringLiteral("Friends"));
        loaded = path(QStringLiteral("Other.lis"));
        writeContactsFile(QStringLiteral("Other.lis"),
                          {QStringLiteral("Twice Second"), QStringLiteral("Sorted Delta"),
                           QStringLiteral("Alpha"), QStringLiteral("Twice First")});
        prompts.answerFile(loaded);
        tovik::test::userChoose(w->mnuFile[1]);
        break;
    case Load::GroupClickedWithoutTheContact:
        // Mapfinder, the last contact, is current; Friends are Sam and Alice.
        clickGroup(*w, QStringLiteral("Friends"));
        break;
    case Load::GroupClickedWithTheContact:
        // Mapfinder is the last of its four members.
        clickGroup(*w, QStringLiteral("All Email Addresses"));
        break;
    case Load::GroupChosenByArrowKey:
        clickGroup(*w, QStringLiteral("All Websites"));
        QTest::keyClick(w->lstGroups, Qt::Key_Down); // Friends
        break;
    case Load::AddUnderASearch:
    case Load::AddInAGroup:
        if (GetParam().load == Load::AddUnderASearch)
            find(*w, QStringLiteral("Acorn"));
        else
            clickGroup(*w, QStringLiteral("Friends"));
        saveOnTheCardAs(QStringLiteral("Nina Newcomer"));
        tovik::test::userClick(w->cmdAdd);
        ASSERT_EQ(gNumContacts, 16);
        break;
    case Load::AddThenAGroupMemberSaved:
        // The card of the new contact moves to Alice, a member of Friends, and saves her.
        tovik::test::onNextModal([](QWidget* modal) {
            auto* card = qobject_cast<frmContactCard*>(modal);
            ASSERT_NE(card, nullptr);
            QTabBar* tabs = card->tbsOptions->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center()); // "Groups"
            const QList<QTreeWidgetItem*> friends =
                card->lstGroups->findItems(QStringLiteral("Friends"), Qt::MatchExactly);
            ASSERT_EQ(friends.size(), 1);
            card->lstGroups->scrollToItem(friends[0]);
            QTest::mouseClick(card->lstGroups->viewport(), Qt::LeftButton, {},
                              card->lstGroups->visualItemRect(friends[0]).center());
            const QList<QListWidgetItem*> alice =
                card->lstOtherContactsInGroup->findItems(QStringLiteral("Alice"), Qt::MatchExactly);
            ASSERT_EQ(alice.size(), 1);
            const QPoint at = card->lstOtherContactsInGroup->visualItemRect(alice[0]).center();
            QTest::mouseClick(card->lstOtherContactsInGroup->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(card->lstOtherContactsInGroup->viewport(), Qt::LeftButton, {}, at);
            ASSERT_EQ(card->txtKnownAs->text(), QStringLiteral("Alice"));
            card->txtKnownAs->selectAll();
            QTest::keyClicks(card->txtKnownAs, QStringLiteral("Alice Saved"));
            tovik::test::userClick(card->cmdSave);
        });
        tovik::test::userClick(w->cmdAdd);
        ASSERT_EQ(gNumContacts, 15);
        break;
    case Load::DeleteUnderASearch:
    case Load::DeleteInAGroup:
        if (GetParam().load == Load::DeleteUnderASearch)
            find(*w, QStringLiteral("Acorn"));
        else
            clickGroup(*w, QStringLiteral("Friends"));
        prompts.answer(MsgAnswer::Yes);
        tovik::test::userClick(w->cmdDelete);
        ASSERT_EQ(gNumContacts, 14);
        break;
    case Load::NewWithSamplesInAGroup:
    case Load::NewWithoutSamples: {
        const bool samples = GetParam().load == Load::NewWithSamplesInAGroup;
        clickGroup(*w, QStringLiteral("Friends"));
        loaded = path(QStringLiteral("Fresh.lis"));
        prompts.answerInput(QStringLiteral("Fresh"));
        prompts.answer(samples ? MsgAnswer::Yes : MsgAnswer::No); // "Add Sample Records?"
        tovik::test::userChoose(w->mnuFile[0]);
        if (!samples) return expectNoContactIsNamed(*w, loaded);
        break;
    }
    case Load::RenameOnTheCardInAGroup:
        clickGroup(*w, QStringLiteral("Friends"));
        saveOnTheCardAs(QStringLiteral("Sam Renamed"));
        tovik::test::userClick(w->cmdEdit);
        break;
    case Load::RenameOnTheCardFromTheDetails:
        saveOnTheCardAs(QStringLiteral("Mapfinder Renamed"));
        tovik::test::userDoubleClick(w->lvContactDetails);
        break;
    case Load::MoveWithTheBrowseButtons:
        tovik::test::userClick(w->cmdPrev);
        break;
    case Load::FindWithoutMatchesOverSearchResults: {
        // The search results shown are marked so no more; the next click on a row refreshes.
        find(*w, QStringLiteral("Acorn"));
        prompts.answerInput(QStringLiteral("zzzz"));
        prompts.answer(MsgAnswer::OK); // "Nothing found for ZZZZ"
        tovik::test::userClick(w->cmdFind[4]);
        const QModelIndex second = w->lvContacts->contactModel()->index(1, 0);
        QTest::mouseClick(w->lvContacts->viewport(), Qt::LeftButton, {},
                          w->lvContacts->visualRect(second).center());
        break;
    }
    case Load::RowClickedAfterTheSearchResultsWent: {
        // "<Search Results>" stands above the groups while a search has results, and goes after one
        // without.
        find(*w, QStringLiteral("Acorn"));
        clickGroup(*w, QStringLiteral("Friends"));
        prompts.answerInput(QStringLiteral("zzzz"));
        prompts.answer(MsgAnswer::OK); // "Nothing found for ZZZZ"
        tovik::test::userClick(w->cmdFind[4]);
        ContactListModel* model = w->lvContacts->contactModel();
        ASSERT_EQ(model->cellText(1, 0), QStringLiteral("Alice"));
        QTest::mouseClick(w->lvContacts->viewport(), Qt::LeftButton, {},
                          w->lvContacts->visualRect(model->index(1, 0)).center());
        break;
    }
    case Load::NoteFromTheNoteButton:
        prepareForANote(*w);
        clickRow(*w, QStringLiteral("Sam"));
        typeANoteAndOK();
        tovik::test::userClick(w->cmdAddNote);
        expectTheNoteIsTheLastOne(QStringLiteral("(Phone) Met at the fair\r\nWants a quote"));
        break;
    case Load::NoteFromTheHistoryMenuInASortedGroup: {
        // Sorted by the date of the last contact, newest first: the note moves the contact to the top.
        prepareForANote(*w);
        clickGroup(*w, QStringLiteral("Friends"));
        ContactListModel* model = w->lvContacts->contactModel();
        ASSERT_EQ(model->columnTag(3), QStringLiteral("LastDate"));
        tovik::test::userClickHeader(w->lvContacts->header(), 3);
        ASSERT_EQ(model->cellText(1, 0), QStringLiteral("Alice"));
        clickRow(*w, QStringLiteral("Alice"));
        typeANoteAndOK();
        tovik::test::userChoose(w->mnuHistory[2]);
        expectTheNoteIsTheLastOne(QStringLiteral("(Phone) Met at the fair\r\nWants a quote"));
        EXPECT_EQ(w->lvContacts->selectedRow(), 0) << "the newest first";
        break;
    }
    case Load::NoteOnTheCardThenCancel:
        // The note is kept though the card is not saved.
        prepareForANote(*w);
        clickRow(*w, QStringLiteral("Sam"));
        tovik::test::onNextModal([](QWidget* modal) {
            auto* card = qobject_cast<frmContactCard*>(modal);
            ASSERT_NE(card, nullptr);
            QTabBar* tabs = card->tbsOptions->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center()); // "Money"
            tovik::test::onNextModal(
                [](QWidget* note) { tovik::test::userClick(qobject_cast<frmContactAddNote*>(note)->OKButton); });
            tovik::test::userClick(card->chkHas1BeenContacted);
            tovik::test::userClick(card->cmdCancel);
        });
        tovik::test::userClick(w->cmdEdit);
        expectTheNoteIsTheLastOne(QStringLiteral("(Phone) Has been Contacted "));
        break;
    case Load::HeadingClickedOverSearchResults:
        // Reports > Select ALL highlights the first contact; the names sorted move it.
        tovik::test::userChoose(w->mnuReportSelectAll);
        ASSERT_EQ(w->lvContacts->selectedRow(), 0);
        tovik::test::userClickHeader(w->lvContacts->header(), 0);
        ASSERT_NE(w->lvContacts->selectedRow(), 0);
        break;
    case Load::HeadingClickedTwice:
        // One way, then back.
        tovik::test::userClickHeader(w->lvContacts->header(), 0);
        tovik::test::userClickHeader(w->lvContacts->header(), 0);
        ASSERT_EQ(w->lvContacts->contactModel()->sortOrder(), 0);
        ASSERT_NE(w->lvContacts->selectedRow(), gCurrentIndex - 1);
        break;
    }
    if (GetParam().current) {
        EXPECT_EQ(gCurrentContact.KnownAs, QString::fromUtf8(GetParam().current));
    }
    const Load load = GetParam().load;
    expectEveryPlaceNamesTheCurrentContact(*w, loaded,
                                           load == Load::AddUnderASearch || load == Load::AddInAGroup);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, LoadShowsOneContact,
    ::testing::Values(
        LoadCase{"start", Load::Start},
        LoadCase{"File > Open over a sorted list", Load::OpenSortedList},
        LoadCase{"Open button", Load::OpenButton},
        LoadCase{"File > Open with the web view", Load::OpenIntoWebView},
        LoadCase{"File > Import of a contacts file", Load::ImportContactsFile},
        LoadCase{"File > Import of a CSV file", Load::ImportCsv},
        LoadCase{"Delete", Load::Delete},
        LoadCase{"File > Open over a sorted list in a group", Load::OpenSortedListInAGroup, "Twice First"},
        LoadCase{"a group clicked that lacks the current contact", Load::GroupClickedWithoutTheContact,
                 "Sam"},
        LoadCase{"a group clicked that holds the current contact", Load::GroupClickedWithTheContact,
                 "Mapfinder"},
        LoadCase{"a group chosen by arrow key", Load::GroupChosenByArrowKey, "Sam"},
        LoadCase{"Add under a search", Load::AddUnderASearch, "Nina Newcomer"},
        LoadCase{"Add in a group", Load::AddInAGroup, "Nina Newcomer"},
        LoadCase{"Add, then a group member saved on the card", Load::AddThenAGroupMemberSaved, "Alice Saved"},
        LoadCase{"Delete under a search", Load::DeleteUnderASearch},
        LoadCase{"Delete in a group", Load::DeleteInAGroup},
        LoadCase{"File > New with samples in a group", Load::NewWithSamplesInAGroup},
        LoadCase{"File > New without samples", Load::NewWithoutSamples},
        LoadCase{"a rename saved on the card in a group", Load::RenameOnTheCardInAGroup, "Sam Renamed"},
        LoadCase{"a rename saved on the card opened from the details", Load::RenameOnTheCardFromTheDetails,
                 "Mapfinder Renamed"},
        LoadCase{"a move with the browse buttons", Load::MoveWithTheBrowseButtons, "Greenleaf Nursery"},
        LoadCase{"a row clicked after the search results went", Load::RowClickedAfterTheSearchResultsWent,
                 "Alice"},
        LoadCase{"a row clicked after a Find without matches over search results",
                 Load::FindWithoutMatchesOverSearchResults, "Findwell"},
        LoadCase{"a note from the Note button", Load::NoteFromTheNoteButton, "Sam"},
        LoadCase{"a note from History > Add Record in a group sorted by the last date",
                 Load::NoteFromTheHistoryMenuInASortedGroup, "Alice"},
        LoadCase{"a note on the card, the card cancelled", Load::NoteOnTheCardThenCancel, "Sam"},
        LoadCase{"a heading click over the search results of Select ALL", Load::HeadingClickedOverSearchResults,
                 "Regional Tax Office"},
        LoadCase{"a heading clicked twice", Load::HeadingClickedTwice, "Mapfinder"}));

} // namespace
