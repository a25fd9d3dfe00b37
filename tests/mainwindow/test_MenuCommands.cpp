#include "FileSizeLimit.h"
#include "FullDisk.h"
#include "IniFile.h"
#include "MainWindowFixture.h"
#include "PrintTarget.h"
#include "frmContactAddNote.h"
#include "frmContactCard.h"
#include "frmContactHistory.h"
#include "frmPrintPreview.h"
#include "frmWait.h"
#include "modCardGroups.h"
#include "modConfig.h"
#include "modContactEdit.h"
#include "modDiaryFiles.h"
#include "modFirstRun.h"
#include "modImport.h"
#include "modMenuCommands.h"
#include "modTOVIK.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace tovik;
using tovik::test::MainWindowTest;
using tovik::test::PromptRecord;

namespace {

class MenuCommands : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        gContactCardHook = {};
        gIniFile = path(QStringLiteral("TOVIK.ini"));
        writeFile(QStringLiteral("TOVIK.ini"), "[display]\r\nViewAsWeb=Yes\r\n");
        ResetDiaryPaths();
        Printer().discard();
        Printer().setOutputFile(path(QStringLiteral("printer.pdf")));
    }
    void TearDown() override {
        // What InstallMainWindowHooks set up, for tests that use the real card.
        gContactCardHook = {};
        gCardMainWindowHook = nullptr;
        gSearchResultsShown = nullptr;
        gImportRefreshHook = nullptr;
        gContactChangedHook = nullptr;
        frmContactCard::destroyInstance();
        // Windows that these commands leave open; deleting one may take others with it.
        QList<QPointer<QWidget>> open;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<frmContactHistory*>(top) || qobject_cast<frmPrintPreview*>(top))
                open.append(top);
        for (const QPointer<QWidget>& top : open)
            delete top.data();
        Printer().discard();
        Printer().setOutputFile(QString());
        ResetDiaryPaths();
        gIniFile.clear();
        gDiaryDataPath.clear();
        gShowingContact = false;
        gUpdatingList = false;
        gLoadingContact = false;
        MainWindowTest::TearDown();
    }

    QString ini(const QString& section, const QString& key) const {
        return IniFile::read(gIniFile, section, key);
    }
    QStringList knownAsInTable() const {
        QStringList out;
        for (int i = 1; i <= gNumContacts; ++i)
            out.append(gContacts[i].KnownAs);
        return out;
    }
    // A diary folder in the settings whose March file holds one call with amy, noted "talked".
    void diaryWithACallToAmy() {
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("diary"))));
        gDiaryDataPath = path(QStringLiteral("diary/"));
        WriteINI(QStringLiteral("diary"), QStringLiteral("dataPath"), gDiaryDataPath, gIniFile);
        const QChar sep(31);
        const QStringList fields = {
            "D202603010001", "20260301", "Phone", "0900", "5", "Contacts", "amy", "", "", "", "", "", "", "",
            "talked"};
        writeFile(QStringLiteral("diary/D202603.dat"), "\r\n" + (fields.join(sep) + sep).toUtf8() + "\r\n");
    }
    // With amy current, chooses a File menu item while a Delete is handled in its first pump; the
    // delete question stays open a while, as a real box does, and is answered Yes.
    void chooseWhileAmyIsDeleted(frmMainContacts& w, QAction* item) {
        w.show();
        gCurrentIndex = 2; // amy
        LoadCurrentContact();
        prompts.openForMs = 20;
        prompts.answer(MsgAnswer::Yes);
        chooseWithDeletePressed(w, item);
        prompts.openForMs = 0;
        ASSERT_EQ(prompts.records.size(), 1u);
        EXPECT_EQ(knownAsInTable(), (QStringList{"Zed", "Bob", "Carl", "Dee"}));
    }
    // A card stand-in: a window with the KnownAs box, shown through the hook.
    void installCard(const std::function<void()>& onShow) {
        card = std::make_unique<QWidget>();
        card->setObjectName(QStringLiteral("frmContactCard"));
        cardKnownAs = new QLineEdit(card.get());
        cardKnownAs->setObjectName(QStringLiteral("txtKnownAs"));
        gContactCardHook.instance = [this]() { return card.get(); };
        gContactCardHook.setKnownAsText = [this](const QString& t) { cardKnownAs->setText(t); };
        // The stand-in closes by its Save and Close.
        gContactCardHook.showModal = [onShow] {
            onShow();
            return true;
        };
    }
    // An executable stand-in for a program of the program folder.
    void writeProgram(const QString& name) {
        writeFile(name, "#!/bin/sh\n");
        QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    template <typename T> static std::vector<T*> topLevel() {
        std::vector<T*> out;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<T*>(top)) out.push_back(w);
        return out;
    }
    static bool printedText(const PrintTarget& target, const QString& text) {
        for (const PrintedText& p : target.printed())
            if (p.text.contains(text)) return true;
        return false;
    }

    // Chooses a File menu item as the user does, with a press of the Delete key on the contact list
    // arriving as the mouse is let go over it: the key waits in the queue and reaches the window in
    // the first pump of the command chosen.
    static void chooseWithDeletePressed(frmMainContacts& w, QAction* item) {
        struct PressDelete : QObject {
            QWidget* list = nullptr;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::MouseButtonRelease)
                    QCoreApplication::postEvent(
                        list, new QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier));
                return false;
            }
        } pressDelete;
        pressDelete.list = w.lvContacts;
        w.mnuFileMenu->installEventFilter(&pressDelete);
        tovik::test::userChoose(item);
        w.mnuFileMenu->removeEventFilter(&pressDelete);
    }

    std::unique_ptr<QWidget> card;
    QLineEdit* cardKnownAs = nullptr;
};

} // namespace

TEST_F(MenuCommands, DeleteAsksWithTheNamesAndNoKeepsEverything) {
    frmMainContacts& w = openWindow();
    gCurrentIndex = 2; // Amy Adams, known as amy
    LoadCurrentContact();
    prompts.answer(MsgAnswer::No);
    w.cmdDelete->click();
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].title, QStringLiteral("Deleting ContactAmyAdams"));
    EXPECT_EQ(prompts.records[0].text,
              QStringLiteral("Are you sure you want to delete this contact ?\r\namy"));
    EXPECT_EQ(prompts.records[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(gNumContacts, 5);
    EXPECT_EQ(gCurrentIndex, 2);
    EXPECT_FALSE(gContactsChanged);
    EXPECT_EQ(column(0).size(), 5);
}

TEST_F(MenuCommands, DeleteYesRemovesTheContactMarksTheTableChangedAndWritesNoFile) {
    frmMainContacts& w = openWindow();
    gCurrentIndex = 3; // Bob
    LoadCurrentContact();
    prompts.answer(MsgAnswer::Yes);
    w.mnuEdit[2]->trigger();
    EXPECT_EQ(knownAsInTable(), QStringList({"Zed", "amy", "Carl", "Dee"}));
    EXPECT_TRUE(gContactsChanged);
    EXPECT_FALSE(fileExists(QStringLiteral("Contacts.lis")));
    // The contact before the deleted one is current and is what the window shows.
    EXPECT_EQ(gCurrentIndex, 2);
    EXPECT_EQ(gCurrentContact.KnownAs, QStringLiteral("amy"));
    EXPECT_EQ(w.lblContactHeading->text(), QStringLiteral("amy"));
    // The changed mark waits for the next refresh.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TOVIK - ") + gDataFile);
    EXPECT_EQ(column(0).size(), 4);
    EXPECT_TRUE(fileExists(QStringLiteral("z_deleted_contacts.lis")));

    // Save then writes the file and shows the saved state.
    w.cmdApply->click();
    EXPECT_TRUE(fileExists(QStringLiteral("Contacts.lis")));
    EXPECT_FALSE(gContactsChanged);
    EXPECT_EQ(w.panelText(3), QStringLiteral(" Saved Database"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TOVIK - ") + gDataFile);
    EXPECT_FALSE(QString::fromUtf8(readFile(QStringLiteral("Contacts.lis"))).contains(QStringLiteral("Bob")));
}

// After a delete the list, the details and the status bar name the same contact, and the status bar
// counts the contacts that are left.
struct DeleteCase {
    const char* deleted;
    bool sorted;
    const char* current; // the contact shown afterwards
};
void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << c.deleted << (c.sorted ? " from the sorted list" : "");
}
class DeleteFromTheList : public MenuCommands, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteFromTheList, LeavesListDetailsAndStatusBarOnOneContact) {
    const DeleteCase& c = GetParam();
    frmMainContacts& w = openWindow();
    w.show();
    ContactListModel* model = w.lvContacts->contactModel();
    if (c.sorted) {
        model->setSortState(true, 0, 0);
        model->sortRows();
    }
    // The user clicks the contact's row, then Delete.
    const int row = static_cast<int>(column(0).indexOf(QString::fromLatin1(c.deleted)));
    ASSERT_GE(row, 0);
    const QModelIndex cell = model->index(row, 0);
    w.lvContacts->scrollTo(cell);
    QTest::mouseClick(w.lvContacts->viewport(), Qt::LeftButton, {}, w.lvContacts->visualRect(cell).center());
    ASSERT_EQ(gCurrentContact.KnownAs, QString::fromLatin1(c.deleted));
    prompts.answer(MsgAnswer::Yes);
    test::userClick(w.cmdDelete);

    const QString current = QString::fromLatin1(c.current);
    EXPECT_EQ(gNumContacts, 4);
    EXPECT_EQ(gCurrentContact.KnownAs, current);
    const int selected = w.lvContacts->selectedRow();
    ASSERT_GE(selected, 0);
    EXPECT_EQ(model->row(selected).tableIndex, gCurrentIndex);
    EXPECT_EQ(column(0).value(selected), current);
    EXPECT_EQ(w.lblContactHeading->text(), current);
    EXPECT_EQ(w.panelText(1), QStringLiteral("Record  %1 of  4").arg(selected + 1));
    EXPECT_EQ(w.panelText(2), QStringLiteral("Viewing ") + current);
    EXPECT_EQ(w.panelText(3), QStringLiteral("  4 contacts in ") + gDataFile);
}

INSTANTIATE_TEST_SUITE_P(MenuCommands, DeleteFromTheList,
                         ::testing::Values(
                             // the one before it in the table, wherever the sorted list puts it
                             DeleteCase{"Bob", true, "amy"},
                             // the first: the next one moves up into its place
                             DeleteCase{"Zed", false, "amy"}, DeleteCase{"Dee", false, "Carl"}));

TEST_F(MenuCommands, DeleteWhoseArchiveCopyFailsKeepsTheContactAndSaysWhy) {
    frmMainContacts& w = openWindow();
    w.show();
    // A folder where the deleted-contacts archive should be: the copy cannot be kept.
    ASSERT_TRUE(QDir(programDir.path()).mkdir(QStringLiteral("z_deleted_contacts.lis")));
    ContactListModel* model = w.lvContacts->contactModel();
    const QModelIndex cell = model->index(static_cast<int>(column(0).indexOf(QStringLiteral("Bob"))), 0);
    QTest::mouseClick(w.lvContacts->viewport(), Qt::LeftButton, {}, w.lvContacts->visualRect(cell).center());
    ASSERT_EQ(gCurrentContact.KnownAs, QStringLiteral("Bob"));
    const QStringList before = knownAsInTable();

    prompts.answer(MsgAnswer::Yes);
    prompts.answer(MsgAnswer::OK);
    test::userClick(w.cmdDelete);

    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[1].text, QStringLiteral("An error occurred appending to file ") +
                                           path(QStringLiteral("z_deleted_contacts.lis")) +
                                           QStringLiteral("\r\nErr = Is a directory\r\nThe contact was "
                                                          "not deleted, as its copy could not be kept."));
    EXPECT_EQ(knownAsInTable(), before);
    EXPECT_FALSE(gContactsChanged);
    EXPECT_EQ(gCurrentContact.KnownAs, QStringLiteral("Bob"));
    EXPECT_EQ(column(0).size(), 5);
    EXPECT_FALSE(fileExists(QStringLiteral("audit.log")));
}

TEST_F(MenuCommands, DeleteDoesNothingWithoutACurrentContactOrWhileTheButtonIsDisabled) {
    frmMainContacts& w = openWindow();
    // The Delete key reaches the command whatever the buttons show.
    gCurrentIndex = 0;
    QTest::keyClick(w.lvContacts, Qt::Key_Delete);
    EXPECT_TRUE(prompts.records.empty());

    // Ctrl+D does nothing while the button is disabled.
    gCurrentIndex = 1;
    w.cmdDelete->setEnabled(false);
    w.mnuEdit[2]->trigger();
    EXPECT_TRUE(prompts.records.empty());
    EXPECT_EQ(gNumContacts, 5);

    // Other keys do nothing; Delete with a shift key held deletes.
    w.cmdDelete->setEnabled(true);
    lvContacts_KeyDown(w, Qt::Key_Insert);
    EXPECT_TRUE(prompts.records.empty());
    prompts.answer(MsgAnswer::No);
    QTest::keyClick(w.lvContacts, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(prompts.records.size(), 1u);
}

TEST_F(MenuCommands, AddShowsTheCardForANewContactAndSavesTheFile) {
    QStringList shownWith;
    installCard([&]() {
        shownWith.append(cardKnownAs->text());
        gContacts[gCurrentIndex].KnownAs = QStringLiteral("Eve");
        gCurrentContact = gContacts[gCurrentIndex];
    });
    frmMainContacts& w = openWindow();
    ASSERT_TRUE(SaveContactsData()); // new IDs come from the file on disk
    w.mnuEdit[0]->trigger();
    EXPECT_EQ(shownWith, QStringList({"<new contact>"}));
    EXPECT_EQ(knownAsInTable().last(), QStringLiteral("Eve"));
    EXPECT_TRUE(QString::fromUtf8(readFile(QStringLiteral("Contacts.lis"))).contains(QStringLiteral("Eve")));
    EXPECT_EQ(w.panelText(3), QStringLiteral(" Saved Database"));
    EXPECT_EQ(column(0).size(), 6);
    EXPECT_GE(busy.begins, 1);
}

// Add, then the real card closed without Save and Close, as a user closes it: nothing was added. The
// table, the changed flag and the file are as before, and every place of the window still names the
// contact it named; a note written on the card goes with the contact.
TEST_F(MenuCommands, AddThenClosingTheCardWithoutSavingAddsNothing) {
    using tovik::test::userClick;
    struct Case {
        const char* name;
        bool newDatabase;
        bool changedBefore;
        std::function<void(frmContactCard&)> close;
    };
    const auto typeName = [](frmContactCard& card) {
        card.txtKnownAs->selectAll();
        QTest::keyClicks(card.txtKnownAs, QStringLiteral("Nina"));
    };
    const Case cases[] = {
        {"Cancel", false, false, [](frmContactCard& card) { userClick(card.cmdCancel); }},
        {"the close box", false, false, [](frmContactCard& card) { card.close(); }},
        {"Esc after typing a name, with changes unsaved before", false, true,
         [typeName](frmContactCard& card) {
             typeName(card);
             QTest::keyClick(card.txtKnownAs, Qt::Key_Escape);
         }},
        {"Cancel after a note of \"Has Been Contacted\"", false, false,
         [typeName](frmContactCard& card) {
             typeName(card);
             QTabBar* tabs = card.tbsOptions->tabBar();
             QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center()); // "Money"
             tovik::test::onNextModal([](QWidget* modal) {
                 auto* note = qobject_cast<frmContactAddNote*>(modal);
                 ASSERT_NE(note, nullptr);
                 EXPECT_EQ(note->lblContactName->text(), QStringLiteral("Nina"));
                 userClick(note->OKButton);
             });
             userClick(card.chkHas1BeenContacted);
             EXPECT_TRUE(card.lblLastDate->text().startsWith(QStringLiteral("2026-03-15")));
             userClick(card.cmdCancel);
         }},
        // Last, as it empties the table.
        {"the close box, in a new database", true, false, [](frmContactCard& card) { card.close(); }},
    };
    QDir(programDir.path()).mkdir(QStringLiteral("diary"));
    WriteINI(QStringLiteral("diary"), QStringLiteral("dataPath"), path(QStringLiteral("diary/")), gIniFile);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.newDatabase) {
            gContacts.resize(1);
            gNumContacts = 0;
            gCurrentIndex = 0;
        }
        ASSERT_TRUE(SaveContactsData());
        gCurrentIndex = c.newDatabase ? 0 : 3; // Bob
        LoadCurrentContact();
        frmMainContacts& w = openWindow();
        InstallMainWindowHooks(w);
        w.show();
        w.lvContacts->selectTableRow(gCurrentIndex);
        RefreshMainWindow(&w);
        if (c.newDatabase)
            w.lblContactHeading->setText(QStringLiteral("NEW Database - click 'Add' to add new contacts"));
        gContactsChanged = c.changedBefore;
        QFile::remove(path(QStringLiteral("audit.log")));
        for (const QString& month : QDir(path(QStringLiteral("diary"))).entryList(QDir::Files))
            QFile::remove(path(QStringLiteral("diary/") + month));

        const QByteArray fileBefore = readFile(QStringLiteral("Contacts.lis"));
        const ContactTable tableBefore = gContacts;
        const int numBefore = gNumContacts, indexBefore = gCurrentIndex;
        const int rowBefore = w.lvContacts->selectedRow(), rowsBefore = w.lvContacts->contactModel()->rowCount();
        const QString title = w.windowTitle(), heading = w.lblContactHeading->text(),
                      browse = w.frameBrowse->title();
        const QStringList panels = {w.panelText(1), w.panelText(2), w.panelText(3)};

        bool shown = false;
        tovik::test::onNextModal([&](QWidget* modal) {
            auto* card = qobject_cast<frmContactCard*>(modal);
            ASSERT_NE(card, nullptr);
            shown = true;
            c.close(*card);
        });
        userClick(w.cmdAdd);
        ASSERT_TRUE(shown);

        EXPECT_EQ(readFile(QStringLiteral("Contacts.lis")), fileBefore) << "the file";
        EXPECT_EQ(gNumContacts, numBefore);
        ASSERT_EQ(gContacts.size(), tableBefore.size());
        for (int i = 0; i < gContacts.size(); ++i)
            EXPECT_EQ(gContacts[i], tableBefore[i]) << "element " << i;
        EXPECT_EQ(gContactsChanged, c.changedBefore);
        EXPECT_EQ(gCurrentIndex, indexBefore);
        EXPECT_EQ(gCurrentContact, c.newDatabase ? GetEmptyContactRecord() : gContacts[indexBefore]);

        EXPECT_EQ(w.windowTitle(), title);
        EXPECT_EQ(w.lvContacts->contactModel()->rowCount(), rowsBefore) << "the list";
        EXPECT_EQ(w.lvContacts->selectedRow(), rowBefore) << "the highlighted row";
        if (!c.newDatabase) {
            EXPECT_EQ(w.lvContacts->contactModel()->rowTableIndex(w.lvContacts->selectedRow()), gCurrentIndex);
            EXPECT_EQ(heading, QStringLiteral("Bob"));
            EXPECT_TRUE(readFile(QStringLiteral("tmpView.html")).contains("<H3>Bob</H3>")) << "the details";
        }
        EXPECT_EQ(w.lblContactHeading->text(), heading);
        EXPECT_EQ(w.frameBrowse->title(), browse);
        EXPECT_EQ((QStringList{w.panelText(1), w.panelText(2), w.panelText(3)}), panels) << "the status bar";

        EXPECT_FALSE(readFile(QStringLiteral("audit.log")).contains("Added")) << "no contact, no note";
        EXPECT_TRUE(QDir(path(QStringLiteral("diary"))).entryList(QDir::Files).isEmpty()) << "no diary note";

        UnloadStartUp();
        window.reset();
    }
}

// Add, a name, a note, Save and Close: the note goes into the history under the saved name, and the
// window shows the new contact everywhere.
TEST_F(MenuCommands, ANoteOnANewContactsCardIsWrittenUnderTheNameItIsSavedWith) {
    using tovik::test::userClick;
    QDir(programDir.path()).mkdir(QStringLiteral("diary"));
    WriteINI(QStringLiteral("diary"), QStringLiteral("dataPath"), path(QStringLiteral("diary/")), gIniFile);
    ASSERT_TRUE(SaveContactsData());
    frmMainContacts& w = openWindow();
    InstallMainWindowHooks(w);
    w.show();
    tovik::test::onNextModal([this](QWidget* modal) {
        auto* card = qobject_cast<frmContactCard*>(modal);
        ASSERT_NE(card, nullptr);
        card->txtKnownAs->selectAll();
        QTest::keyClicks(card->txtKnownAs, QStringLiteral("Nina"));
        QTabBar* tabs = card->tbsOptions->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center()); // "Money"
        tovik::test::onNextModal([](QWidget* note) { userClick(static_cast<frmContactAddNote*>(note)->OKButton); });
        userClick(card->chkHas1BeenContacted);
        EXPECT_TRUE(QDir(path(QStringLiteral("diary"))).entryList(QDir::Files).isEmpty())
            << "held until the card saves";
        // Saved in another month: the note keeps the time it was written, in its month's file.
        clock.time = QDateTime(QDate(2026, 4, 2), QTime(9, 5, 0));
        userClick(card->cmdSave);
    });
    userClick(w.cmdAdd);

    ASSERT_EQ(gNumContacts, 6);
    EXPECT_EQ(gContacts[6].KnownAs, QStringLiteral("Nina"));
    EXPECT_TRUE(readFile(QStringLiteral("Contacts.lis")).contains("Nina"));
    const QByteArray month = readFile(QStringLiteral("diary/D202603.dat"));
    EXPECT_TRUE(month.contains("\x1f" "Nina\x1f")) << month.toStdString();
    EXPECT_TRUE(month.contains("Has been Contacted "));
    EXPECT_TRUE(month.contains("\x1f" "20260315\x1f" "Phone\x1f" "1030\x1f")) << "the time it was written";
    EXPECT_TRUE(readFile(QStringLiteral("audit.log")).contains("Added note to Contact Nina :- Has been Contacted "));

    const int row = w.lvContacts->selectedRow();
    ASSERT_GE(row, 0);
    EXPECT_EQ(w.lvContacts->contactModel()->rowTableIndex(row), 6) << "the highlighted row";
    EXPECT_EQ(gCurrentContact.KnownAs, QStringLiteral("Nina"));
    EXPECT_EQ(w.lblContactHeading->text(), QStringLiteral("Nina"));
    EXPECT_TRUE(readFile(QStringLiteral("tmpView.html")).contains("<H3>Nina</H3>")) << "the details";
    EXPECT_EQ(w.panelText(1), QStringLiteral("Record  6 of  6"));
    EXPECT_EQ(w.panelText(2), QStringLiteral("Viewing Nina"));
    EXPECT_EQ(w.frameBrowse->title(), QStringLiteral("Record 6 of  6"));
    UnloadStartUp();
}

TEST_F(MenuCommands, EditFillsTheCardFromTheTableAndShowsTheSelectedRowAfterwards) {
    QStringList shown;
    installCard([&]() {
        shown.append(cardKnownAs->text() + (gShowingContact ? QStringLiteral(" showing") : QString()));
    });
    frmMainContacts& w = openWindow();
    w.show();
    w.lvContacts->selectRow(4);
    gCurrentIndex = 3;
    gCurrentContact.KnownAs = QStringLiteral("edited copy"); // the working copy is not what the card gets
    w.cmdEdit->click();
    EXPECT_EQ(shown, QStringList({"Bob showing"}));
    EXPECT_FALSE(gShowingContact);
    // Saved, the contact edited stays current, its row highlighted.
    EXPECT_EQ(gCurrentIndex, 3);
    EXPECT_EQ(w.lvContacts->contactModel()->rowTableIndex(w.lvContacts->selectedRow()), 3);
    EXPECT_EQ(w.lblContactHeading->text(), QStringLiteral("Bob"));

    // A double click on the list edits too; nothing while the list is being filled or without a contact.
    QApplication::processEvents();
    const QPoint firstRow = w.lvContacts->visualRect(w.lvContacts->contactModel()->index(0, 0)).center();
    QTest::mouseClick(w.lvContacts->viewport(), Qt::LeftButton, {}, firstRow);
    QTest::mouseDClick(w.lvContacts->viewport(), Qt::LeftButton, {}, firstRow);
    EXPECT_EQ(shown.size(), 2);
    gUpdatingList = true;
    w.mnuEdit[1]->trigger();
    gUpdatingList = false;
    gCurrentIndex = 0;
    w.mnuEdit[1]->trigger();
    EXPECT_EQ(shown.size(), 2);
}

TEST_F(MenuCommands, PhoneNumberFollowsTheFastestMethod) {
    const struct {
        const char* method;
        const char* home;
        const char* work;
        const char* expected;
    } cases[] = {
        {"Work Phone", "h1", "w1", "w1"},
        {"Work Phone", "h1", "", "m1"},
        {"Home Phone", "h1", "w1", "h1"},
        {"home phone", "h1", "", "h1"},
        {"Home Phone", "", "w1", "w1"},
        {"Home Phone", "  ", "", "m1"},
        {"", "", "w1", "w1"},
        {"Mobile Phone", "h1", "w1", "w1"},
        {"Mobile Phone", "h1", "", ""},
        {"Email", "h1", " ", " "},
        {"  Work Phone", "h1", "w1", "w1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + "/" + c.home + "/" + c.work);
        ContactRecord element;
        element.FastestMethod = QString::fromLatin1(c.method);
        ContactRecord copy;
        copy.homePhone = QString::fromLatin1(c.home);
        copy.workPhone = QString::fromLatin1(c.work);
        copy.workMobile = QStringLiteral("m1");
        EXPECT_EQ(PhoneNumberToDial(element, copy), QString::fromLatin1(c.expected));
    }
}

TEST_F(MenuCommands, ReportCommandsAskFirstWhenNoResultsAreShownAndCancelDoesNothing) {
    frmMainContacts& w = openWindow();
    for (QAction* item : {w.mnuReportEmail, w.mnuReportExport, w.mnuReportPrint, w.mnuReportPrintPreview}) {
        SCOPED_TRACE(item->objectName().toStdString());
        prompts.records.clear();
        prompts.answer(MsgAnswer::Cancel);
        item->trigger();
        ASSERT_EQ(prompts.records.size(), 1u);
        EXPECT_EQ(prompts.records[0].title, QStringLiteral("No Contacts in Search Results - Choose All?"));
        EXPECT_EQ(prompts.records[0].text,
                  QStringLiteral("A report has no been selected but there are no contacts in the \r\n"
                                 "search results. You can choose ALL contacts by clicking [Yes], \r\n"
                                 "or click [Cancel] to cancel this request"));
        EXPECT_EQ(prompts.records[0].buttons, MsgButtons::OKCancel);
    }
    EXPECT_TRUE(launcher.launches.empty());
    EXPECT_TRUE(QDir(programDir.path()).entryList({QStringLiteral("*.emailList")}).isEmpty());
    EXPECT_TRUE(w.frameSearchResults->isHidden());
    for (int i = 1; i <= gNumContacts; ++i)
        EXPECT_NE(gContacts[i].IsSearchResult, QStringLiteral("Y"));
}

TEST_F(MenuCommands, SendEmailSelectsEveryContactAfterOkAndStartsTheSenderWithTheList) {
    gContacts[2].workEmail = QStringLiteral("amy@acme.example");
    gContacts[4].homeEmail = QStringLiteral("carl@cole.example");
    writeProgram(QStringLiteral("email"));
    frmMainContacts& w = openWindow();
    prompts.answer(MsgAnswer::OK);
    w.mnuReportEmail->trigger();
    EXPECT_FALSE(w.frameSearchResults->isHidden());
    const QString list = path(QStringLiteral("email-list-2026-03-15.emailList"));
    EXPECT_EQ(readFile(QStringLiteral("email-list-2026-03-15.emailList")),
              QByteArray("amy,amy@acme.example\r\nCarl,carl@cole.example\r\n"));
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].program, path(QStringLiteral("email")));
    EXPECT_EQ(launcher.launches[0].arguments, QStringList({list}));

    // With results shown the command goes on without asking.
    prompts.records.clear();
    w.mnuReportEmail->trigger();
    EXPECT_TRUE(prompts.records.empty());
    EXPECT_EQ(launcher.launches.size(), 2u);
}

TEST_F(MenuCommands, SendEmailStartsNothingWhenTheListCannotBeWritten) {
    frmMainContacts& w = openWindow();
    w.frameSearchResults->setVisible(true);
    ProgramContext c = platform::context();
    c.folder = path(QStringLiteral("missing/folder"));
    platform::setContext(c);
    prompts.answer(MsgAnswer::OK);
    w.mnuReportEmail->trigger();
    EXPECT_EQ(prompts.records.size(), 1u); // the write error
    EXPECT_TRUE(launcher.launches.empty());
}

TEST_F(MenuCommands, SaveTheListExportsOnlyTheSearchResults) {
    frmMainContacts& w = openWindow();
    w.frameSearchResults->setVisible(true);
    gContacts[3].IsSearchResult = QStringLiteral("Y");
    prompts.answerFile(path(QStringLiteral("out.csv")));
    prompts.answer(MsgAnswer::OK); // the export's report
    w.mnuReportExport->trigger();
    const QString csv = QString::fromUtf8(readFile(QStringLiteral("out.csv")));
    EXPECT_TRUE(csv.contains(QStringLiteral("\"Bob\"")));
    EXPECT_FALSE(csv.contains(QStringLiteral("\"Zed\"")));
}

TEST_F(MenuCommands, DisplayAsWebPageSwitchesTheViewAndStoresTheChoice) {
    frmMainContacts& w = openWindow();
    ASSERT_TRUE(w.mnuOptionsDisplayWeb->isChecked());
    w.txtDetails->setVisible(true);
    w.mnuOptionsDisplayWeb->trigger();
    EXPECT_FALSE(w.mnuOptionsDisplayWeb->isChecked());
    EXPECT_TRUE(w.web->isHidden());
    EXPECT_FALSE(w.lvContactDetails->isHidden());
    EXPECT_TRUE(w.txtDetails->isHidden());
    EXPECT_EQ(ini(QStringLiteral("display"), QStringLiteral("ViewAsWeb")), QStringLiteral("No"));
    // The current contact is shown again in the list view.
    EXPECT_GT(w.lvContactDetails->topLevelItemCount(), 0);

    w.txtDetails->setVisible(true);
    w.mnuOptionsDisplayWeb->trigger();
    EXPECT_TRUE(w.mnuOptionsDisplayWeb->isChecked());
    EXPECT_FALSE(w.web->isHidden());
    EXPECT_TRUE(w.lvContactDetails->isHidden());
    EXPECT_TRUE(w.txtDetails->isHidden());
    EXPECT_EQ(ini(QStringLiteral("display"), QStringLiteral("ViewAsWeb")), QStringLiteral("Yes"));
}

TEST_F(MenuCommands, DiaryFolderIsStoredWithOneTrailingSeparatorOnlyWhenItExists) {
    frmMainContacts& w = openWindow();
    QDir(programDir.path()).mkdir(QStringLiteral("diary"));
    const QString folder = path(QStringLiteral("diary"));
    for (const QString& typed : {folder + QLatin1Char('\\'), folder, folder + QLatin1Char('/')}) {
        SCOPED_TRACE(typed.toStdString());
        WriteINI(QStringLiteral("diary"), QStringLiteral("dataPath"), QString(), gIniFile);
        gDiaryDataPath.clear();
        prompts.records.clear();
        prompts.answerInput(typed);
        w.mnuOptionsDatapath->trigger();
        ASSERT_EQ(prompts.records.size(), 1u);
        EXPECT_EQ(prompts.records[0].title, QStringLiteral("Path where Zelmo Software's Diary is installed"));
        EXPECT_EQ(prompts.records[0].defaultText,
                  platform::context().folder); // empty key: the program folder
        EXPECT_EQ(ini(QStringLiteral("diary"), QStringLiteral("dataPath")), folder + QLatin1Char('/'));
        EXPECT_EQ(gDiaryDataPath, folder + QLatin1Char('/'));
    }

    // Cancel, an empty answer and a missing folder change nothing; the stored folder is the default.
    for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>(QString()),
                                                 std::optional<QString>(path(QStringLiteral("nowhere")))}) {
        prompts.records.clear();
        prompts.answerInput(answer);
        if (answer && !answer->isEmpty()) prompts.answer(MsgAnswer::OK);
        w.mnuOptionsDatapath->trigger();
        EXPECT_EQ(prompts.records[0].defaultText, folder + QLatin1Char('/'));
        EXPECT_EQ(ini(QStringLiteral("diary"), QStringLiteral("dataPath")), folder + QLatin1Char('/'));
        EXPECT_EQ(gDiaryDataPath, folder + QLatin1Char('/'));
    }
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[1].title, QStringLiteral("Diary Datapath does not exist"));
    EXPECT_EQ(prompts.records[1].text, QStringLiteral("The path \r\n") + path(QStringLiteral("nowhere")) +
                                           QStringLiteral("\r\n does not exist\r\nYou need to pick the path "
                                                          "where Zelmo Softwares diary is installed"));
}

TEST_F(MenuCommands, HelpPagesOpenInTheWebViewOrWithTheDesktopProgram) {
    for (const char* page : {"help-tovik.html", "_WELCOME.HTML", "whatsnew.html"})
        writeFile(QString::fromLatin1(page), "<html><body>help</body></html>");
    frmMainContacts& w = openWindow();
    const struct {
        QAction* item;
        const char* heading;
        const char* file;
    } pages[] = {{w.mnuHelpContents, "Help File for TOVIK", "help-tovik.html"},
                 {w.mnuHelpIntro, "Welcome to Zelmo Softwares Contacts Manager", "_WELCOME.HTML"},
                 {w.mnuHelpWhatsNew, "What's New for TOVIK ?", "whatsnew.html"}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.file);
        w.mnuOptionsDisplayWeb->setChecked(true);
        p.item->trigger();
        EXPECT_EQ(w.lblContactHeading->text(), QString::fromLatin1(p.heading));
        EXPECT_EQ(w.web->source(), QUrl::fromLocalFile(path(QString::fromLatin1(p.file))));
        EXPECT_TRUE(launcher.launches.empty());

        w.mnuOptionsDisplayWeb->setChecked(false);
        w.lblContactHeading->setText(QStringLiteral("unchanged"));
        p.item->trigger();
        EXPECT_EQ(w.lblContactHeading->text(), QStringLiteral("unchanged"));
        ASSERT_EQ(launcher.launches.size(), 1u);
        EXPECT_EQ(launcher.launches[0].url, QUrl::fromLocalFile(path(QString::fromLatin1(p.file))));
        launcher.launches.clear();
    }
    // F1 is Contents.
    EXPECT_EQ(w.mnuHelpContents->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(MenuCommands, MergeUtilityStartsAfterTheShutDownUnlessTheUserCancels) {
    writeProgram(QStringLiteral("Colvane"));
    frmMainContacts& w = openWindow();
    prompts.answer(MsgAnswer::Cancel);
    w.mnuFileColvane->trigger();
    EXPECT_TRUE(launcher.launches.empty());
    EXPECT_TRUE(exitRequests.empty());
    EXPECT_EQ(prompts.records[0].title, QStringLiteral("Closing TOVIK to Launch Colvane"));
    EXPECT_TRUE(prompts.records[0].text.endsWith(QStringLiteral("into one.\r\n\r\nStart Colvane ?")));

    // Unsaved changes and Cancel at the save question: the program keeps running.
    gContactsChanged = true;
    prompts.answer(MsgAnswer::OK);
    prompts.answer(MsgAnswer::Cancel);
    w.mnuFileColvane->trigger();
    EXPECT_TRUE(launcher.launches.empty());
    EXPECT_TRUE(exitRequests.empty());
    EXPECT_TRUE(gContactsChanged);
    EXPECT_FALSE(ini(QStringLiteral("display"), QStringLiteral("FieldList")).isEmpty()); // settings kept

    // Unchanged contacts: no save question, the utility starts and the program ends.
    gContactsChanged = false;
    prompts.records.clear();
    prompts.answer(MsgAnswer::OK);
    w.mnuFileColvane->trigger();
    EXPECT_EQ(prompts.records.size(), 1u);
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].program, path(QStringLiteral("Colvane")));
    EXPECT_TRUE(launcher.launches[0].arguments.isEmpty());
    EXPECT_EQ(exitRequests, std::vector<int>({0}));
}

TEST_F(MenuCommands, WindowMenuShowsTheCardWithoutWaiting) {
    installCard([]() { ADD_FAILURE() << "the card is not shown modally here"; });
    frmMainContacts& w = openWindow();
    w.mnuWindowCard->trigger();
    EXPECT_FALSE(card->isHidden());
    w.mnuWindowShowContacts->trigger();
    EXPECT_TRUE(gLoadingContact);
}

TEST_F(MenuCommands, PhoneAsksToDialTheChosenNumber) {
    frmMainContacts& w = openWindow();
    gContacts[5].FastestMethod = QStringLiteral("Home Phone"); // Dee: work 555 0005, home 555 9995
    gCurrentIndex = 5;
    LoadCurrentContact();
    prompts.answer(MsgAnswer::No);
    w.cmdPhone->click();
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].title, QStringLiteral("Confirm Dialling Phone number"));
    EXPECT_EQ(prompts.records[0].text, QStringLiteral("Dial phone number '5559995' ?"));

    gCurrentIndex = 4; // Carl has no phone
    LoadCurrentContact();
    prompts.answer(MsgAnswer::OK);
    w.cmdPhone->click();
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[1].title, QStringLiteral("Cant Dial Number"));
}

TEST_F(MenuCommands, HistoryOpensANewWindowEachTimeAndNoteOpensTheDialogModally) {
    QDir(programDir.path()).mkdir(QStringLiteral("diary"));
    WriteINI(QStringLiteral("diary"), QStringLiteral("dataPath"), path(QStringLiteral("diary/")), gIniFile);
    frmMainContacts& w = openWindow();
    gCurrentIndex = 2;
    LoadCurrentContact();
    gContacts[3].IsSearchResult = QStringLiteral("Y");
    w.cmdViewHistory->click();
    w.mnuHistory[0]->trigger(); // also clears the search results
    const std::vector<frmContactHistory*> windows = topLevel<frmContactHistory>();
    ASSERT_EQ(windows.size(), 2u);
    for (frmContactHistory* h : windows)
        EXPECT_EQ(h->lblContactName->text(), QStringLiteral("amy"));
    EXPECT_EQ(gContacts[3].IsSearchResult, QStringLiteral("N"));

    for (QAction* item : {static_cast<QAction*>(nullptr), w.mnuHistory[2]}) {
        QString shownFor;
        tovik::test::onNextModal([&](QWidget* modal) {
            EXPECT_EQ(modal->objectName(), QStringLiteral("frmContactAddNote"));
            if (auto* name = modal->findChild<QLabel*>(QStringLiteral("lblContactName")))
                shownFor = name->text();
            static_cast<QDialog*>(modal)->reject();
        });
        if (item)
            item->trigger();
        else
            w.cmdAddNote->click();
        EXPECT_EQ(shownFor, QStringLiteral("amy"));
    }
}

// A note the diary cannot take (its disk full, a file-size limit) is not recorded: one box says why,
// the dialog stays open with the text, no audit line is written, the contact is as it was, and File >
// Save then leaves the contacts file as it was.
TEST_F(MenuCommands, ANoteTheDiaryCannotTakeLeavesTheDialogOpenAndTheContactAsItWas) {
    diaryWithACallToAmy();
    const QByteArray monthBefore = readFile(QStringLiteral("diary/D202603.dat"));
    // History > Add Record clears the selection first, which the file then holds.
    for (int i = 1; i <= gNumContacts; ++i)
        gContacts[i].IsSearchResult = QStringLiteral("N");
    ASSERT_TRUE(SaveContactsData());
    const QByteArray contactsBefore = readFile(QStringLiteral("Contacts.lis"));
    // Pasted: more than a page, as a full disk takes bytes by pages.
    QString note;
    while (note.size() < 6000)
        note += QStringLiteral("Wants a quote for the new van. ");
    // Room for the note's audit line, not for its month-file line: a missing audit line is the
    // program's doing.
    const qint64 auditLine =
        QStringLiteral("20260315,10:30:00,tester,TESTPC,Added note to Contact amy :- ").size() + note.size() +
        2;
    const struct {
        const char* what;
        bool fullDisk; // else a file-size limit
        QString reason;
    } cases[] = {{"full disk", true, "No space left on device"},
                 {"file-size limit", false, "File too large"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetDiaryPaths();
        gDiaryDataPath = path(QStringLiteral("diary/"));
        prompts.records.clear();
        QFile::remove(path(QStringLiteral("audit.log")));
        frmMainContacts& w = openWindow();
        w.show();
        gCurrentIndex = 2; // amy
        LoadCurrentContact();
        const ContactRecord amyBefore = gContacts[2];
        std::unique_ptr<tovik::test::FullDisk> disk;
        std::unique_ptr<tovik::test::ScopedFileSizeLimit> limit;
        if (c.fullDisk) {
            disk = std::make_unique<tovik::test::FullDisk>(path(QStringLiteral("diary")));
            if (!disk->mounted()) continue; // no right to mount here
            writeFile(QStringLiteral("diary/D202603.dat"), monthBefore);
            disk->fillSpace();
        } else {
            limit = std::make_unique<tovik::test::ScopedFileSizeLimit>(auditLine);
        }

        prompts.answer(MsgAnswer::OK);
        bool stayedOpen = false;
        QString kept;
        tovik::test::onNextModal([&](QWidget* modal) {
            auto* dlg = qobject_cast<frmContactAddNote*>(modal);
            ASSERT_NE(dlg, nullptr);
            dlg->txtDetails->setPlainText(note);
            tovik::test::userClick(dlg->OKButton);
            stayedOpen = dlg->isVisible();
            kept = dlg->txtDetails->toPlainText();
            tovik::test::userClick(dlg->CancelButton);
        });
        tovik::test::userChoose(w.mnuHistory[2]);
        limit.reset();

        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(kept == note) << "the text is kept";
        ASSERT_EQ(prompts.records.size(), 1u);
        EXPECT_EQ(prompts.records[0].title, QStringLiteral("Problem saving diary record"));
        EXPECT_TRUE(prompts.records[0].text.endsWith(QLatin1Char('\n') + c.reason));
        EXPECT_EQ(readFile(QStringLiteral("diary/D202603.dat")), monthBefore);
        disk.reset();
        EXPECT_EQ(ReadINI(gIniFile, QStringLiteral("diary"), QStringLiteral("dataPath")),
                  path(QStringLiteral("diary/")));
        EXPECT_FALSE(readFile(QStringLiteral("audit.log")).contains("Added note")) << "no audit line";
        EXPECT_EQ(gContacts[2].LastDate, amyBefore.LastDate);
        EXPECT_TRUE(gContacts[2].LastProductID == amyBefore.LastProductID) << "the last note is as it was";
        EXPECT_TRUE(gCurrentContact.LastProductID == amyBefore.LastProductID);
        EXPECT_FALSE(gContactsChanged);

        tovik::test::userChoose(&w, QStringLiteral("mnuFile_2")); // File > Save
        EXPECT_EQ(readFile(QStringLiteral("Contacts.lis")), contactsBefore);
    }
}

// History > Add Record over the search results: it clears their marks, but the list keeps its rows; the
// noted contact's row shows the note and its date at once, still highlighted and counted, and so do
// the details and the caption's changed mark.
TEST_F(MenuCommands, AddRecordOverTheSearchResultsShowsTheNoteInItsRowAndKeepsTheRows) {
    diaryWithACallToAmy();
    gFieldList = QStringLiteral(",LastDate,LastProductID,");
    frmMainContacts& w = openWindow();
    InstallMainWindowHooks(w);
    w.show();
    tovik::test::userChoose(w.mnuReportSelectAll);
    const QModelIndex bob = w.lvContacts->contactModel()->index(2, 0);
    QTest::mouseClick(w.lvContacts->viewport(), Qt::LeftButton, {}, w.lvContacts->visualRect(bob).center());
    ASSERT_EQ(gCurrentContact.KnownAs, QStringLiteral("Bob"));

    tovik::test::onNextModal([](QWidget* modal) {
        auto* note = qobject_cast<frmContactAddNote*>(modal);
        ASSERT_NE(note, nullptr);
        QTest::keyClicks(note->txtDetails, QStringLiteral("Wants a quote"));
        tovik::test::userClick(note->OKButton);
    });
    tovik::test::userChoose(w.mnuHistory[2]);
    ASSERT_TRUE(gContacts[3].LastProductID.endsWith(QStringLiteral("Wants a quote")));
    EXPECT_EQ(gContacts[3].IsSearchResult, QStringLiteral("N"));

    EXPECT_EQ(column(0), (QStringList{"Zed", "amy", "Bob", "Carl", "Dee"})) << "the rows stay";
    EXPECT_EQ(w.lvContacts->selectedRow(), 2);
    EXPECT_EQ(column(1).value(2), QStringLiteral("2026-03-15 10:30:00"));
    EXPECT_EQ(column(2).value(2), gContacts[3].LastProductID);
    EXPECT_EQ(w.panelText(1), QStringLiteral("  3 of  5  in ' <Search Results>'"));
    EXPECT_TRUE(readFile(QStringLiteral("tmpView.html")).contains("Wants a quote")) << "the details";
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TOVIK - ") + gDataFile + QStringLiteral(" * "));
    UnloadStartUp();
}

// A menu shortcut runs its item also where the focused control has a use of its own for the keys.
TEST_F(MenuCommands, CtrlAAddsANoteAlsoFromTheSearchBox) {
    frmMainContacts& w = openWindow();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.txtSearch->setPlainText(QStringLiteral("acme"));
    w.txtSearch->setFocus();
    ASSERT_TRUE(w.txtSearch->hasFocus());
    QString opened;
    tovik::test::onNextModal([&](QWidget* modal) {
        opened = modal->objectName();
        static_cast<QDialog*>(modal)->reject();
    });
    QTest::keyClick(w.txtSearch, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(opened, QStringLiteral("frmContactAddNote"));
    EXPECT_FALSE(w.txtSearch->textCursor().hasSelection()) << "the box's own select-all did not run";
    EXPECT_EQ(w.txtSearch->toPlainText(), QStringLiteral("acme"));
}

TEST_F(MenuCommands, PrintAndPreviewPrintTheMatchingContacts) {
    frmMainContacts& w = openWindow();
    prompts.answer(MsgAnswer::OK); // every contact becomes a search result first
    w.mnuReportPrint->trigger();
    EXPECT_TRUE(printedText(Printer(), QStringLiteral("Selected Contacts from ") + gDataFile));
    EXPECT_TRUE(printedText(Printer(), QStringLiteral("Zed")));
    EXPECT_TRUE(fileExists(QStringLiteral("printer.pdf"))); // the document was ended

    w.mnuReportPrintPreview->trigger(); // results are shown now: no question
    w.mnuReportPrintPreview->trigger();
    const std::vector<frmPrintPreview*> previews = topLevel<frmPrintPreview>();
    ASSERT_EQ(previews.size(), 2u); // each preview is a new window
    for (frmPrintPreview* p : previews) {
        EXPECT_TRUE(printedText(*p, QStringLiteral("Selected Contacts from ") + gDataFile));
        EXPECT_EQ(p->pos(), QPoint(0, 0));
        EXPECT_FALSE(p->isHidden());
    }
    EXPECT_EQ(prompts.records.size(), 1u);
}

// Without a printer each print is a PDF file in the program folder; the status bar names it.
TEST_F(MenuCommands, PrintingWithoutAPrinterSaysWhereThePdfWent) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is set up here";
    Printer().setOutputFile(QString());
    frmMainContacts& w = openWindow();
    w.show();
    test::userChoose(&w, QStringLiteral("mnuFile_7"));
    EXPECT_EQ(w.panelText(3),
              QStringLiteral(" Printed to the file ") +
                  QDir::toNativeSeparators(path(QStringLiteral("print-20260315-103000.pdf"))));
    EXPECT_TRUE(readFile(QStringLiteral("print-20260315-103000.pdf")).contains("%%EOF"));

    prompts.answer(MsgAnswer::OK); // every contact becomes a search result first
    test::userChoose(&w, QStringLiteral("mnuReportPrint"));
    EXPECT_EQ(w.panelText(3),
              QStringLiteral(" Printed to the file ") +
                  QDir::toNativeSeparators(path(QStringLiteral("print-20260315-103000-2.pdf"))));
}

// Cancel in the wait window while the report gathers the contact's history: the report is printed
// without it, in the file the status bar names, and the next print is a document of its own.
TEST_F(MenuCommands, CancelledHistoryStillEndsThePrintAndTheNextPrintIsItsOwn) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is set up here";
    Printer().setOutputFile(QString());
    diaryWithACallToAmy();
    frmMainContacts& w = openWindow();
    w.show();
    gCurrentIndex = 2; // amy
    LoadCurrentContact();

    // The user presses Cancel as soon as the wait window shows.
    int cancels = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&cancels]() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* wait = qobject_cast<frmWait*>(top); wait && wait->isVisible() && cancels == 0) {
                ++cancels;
                test::userClick(wait->cmdCancel);
            }
    });
    watch.start(1);
    test::userChoose(&w, QStringLiteral("mnuFile_7"));
    watch.stop();
    ASSERT_EQ(cancels, 1);
    const QString first = path(QStringLiteral("print-20260315-103000.pdf"));
    EXPECT_EQ(w.panelText(3), QStringLiteral(" Printed to the file ") + QDir::toNativeSeparators(first));
    EXPECT_TRUE(readFile(QStringLiteral("print-20260315-103000.pdf")).contains("%%EOF"));
    EXPECT_TRUE(printedText(Printer(), QStringLiteral("Contact Details for amy")));
    EXPECT_FALSE(printedText(Printer(), QStringLiteral("talked")));

    const qint64 firstSize = QFileInfo(first).size();
    test::userChoose(&w, QStringLiteral("mnuFile_7"));
    EXPECT_EQ(w.panelText(3),
              QStringLiteral(" Printed to the file ") +
                  QDir::toNativeSeparators(path(QStringLiteral("print-20260315-103000-2.pdf"))));
    EXPECT_TRUE(printedText(Printer(), QStringLiteral("talked")));
    EXPECT_EQ(QFileInfo(first).size(), firstSize) << "the cancelled print's file was left as it was";
}

// File > Print and Print Preview print the current contact's details; without one nothing is printed.
TEST_F(MenuCommands, FilePrintAndPreviewPrintTheCurrentContact) {
    frmMainContacts& w = openWindow();
    gCurrentIndex = 2; // amy
    w.mnuFile[7]->trigger();
    EXPECT_TRUE(printedText(Printer(), QStringLiteral("amy")));
    EXPECT_TRUE(fileExists(QStringLiteral("printer.pdf")));

    w.mnuFile[9]->trigger();
    const std::vector<frmPrintPreview*> previews = topLevel<frmPrintPreview>();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_TRUE(printedText(*previews[0], QStringLiteral("amy")));
    EXPECT_EQ(previews[0]->pos(), QPoint(0, 0));

    gCurrentIndex = 0;
    w.mnuFile[9]->trigger();
    EXPECT_EQ(topLevel<frmPrintPreview>().size(), 1u);
    EXPECT_EQ(beeps, 1);
}

// A Delete handled in the pump of Print Preview, its question staying open meanwhile: the preview
// shows the contact that is current after it, and nothing reads the deleted one.
TEST_F(MenuCommands, PreviewReadsTheCurrentContactAfterADeleteHandledWhileItOpens) {
    frmMainContacts& w = openWindow();
    chooseWhileAmyIsDeleted(w, w.mnuFile[9]);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<frmPrintPreview*> previews = topLevel<frmPrintPreview>();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_TRUE(printedText(*previews[0], QStringLiteral("Contact Details for Zed")));
    EXPECT_FALSE(printedText(*previews[0], QStringLiteral("amy")));
}

// A Delete handled while the printed report pumps events: the report goes on with the contact it was
// started for, its diary history included.
TEST_F(MenuCommands, PrintKeepsItsContactWhenADeleteIsHandledWhileItRuns) {
    diaryWithACallToAmy();

    frmMainContacts& w = openWindow();
    chooseWhileAmyIsDeleted(w, w.mnuFile[7]);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(printedText(Printer(), QStringLiteral("Contact Details for amy")));
    EXPECT_TRUE(printedText(Printer(), QStringLiteral("Searching Diary for text : amy")));
    EXPECT_TRUE(printedText(Printer(), QStringLiteral("talked")));
}

TEST_F(MenuCommands, EmailAndWebOpenTheCurrentContactsAddresses) {
    frmMainContacts& w = openWindow();
    gCurrentIndex = 2;
    LoadCurrentContact();
    gCurrentContact.workEmail = QStringLiteral("amy@acme.example");
    gCurrentContact.workWebsite = QStringLiteral("acme.example");
    w.cmdEmail->click();
    w.mnuNet[2]->trigger();
    w.cmdWeb->click();
    w.mnuNet[0]->trigger();
    ASSERT_EQ(launcher.launches.size(), 4u);
    EXPECT_EQ(launcher.launches[0].url, QUrl(QStringLiteral("mailto:amy@acme.example")));
    EXPECT_EQ(launcher.launches[1].url, launcher.launches[0].url);
    EXPECT_EQ(launcher.launches[2].url, QUrl(QStringLiteral("http://acme.example")));
    EXPECT_EQ(launcher.launches[3].url, launcher.launches[2].url);

    // Without addresses the user is told.
    gCurrentIndex = 4;
    LoadCurrentContact();
    prompts.answer(MsgAnswer::OK);
    prompts.answer(MsgAnswer::OK);
    w.cmdEmail->click();
    w.cmdWeb->click();
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[0].title, QStringLiteral("No Email address"));
    EXPECT_EQ(prompts.records[1].title, QStringLiteral("No Webpage entered"));
    EXPECT_EQ(launcher.launches.size(), 4u);
}

TEST_F(MenuCommands, StartUpInstallsTheCardForTheCommandsAndTheMainWindowForTheCard) {
    frmMainContacts& w = openWindow();
    InstallMainWindowHooks(w);
    ASSERT_TRUE(gContactCardHook.instance && gContactCardHook.showModal && gContactCardHook.setKnownAsText);
    ASSERT_TRUE(gCardMainWindowHook);
    EXPECT_EQ(gCardMainWindowHook(), &w);

    // Edit opens the real card modally, filled from the table.
    gCurrentIndex = 2;
    QString shown;
    tovik::test::onNextModal([&](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), QStringLiteral("frmContactCard"));
        if (auto* box = modal->findChild<QLineEdit*>(QStringLiteral("txtKnownAs"))) shown = box->text();
        static_cast<QDialog*>(modal)->reject();
    });
    w.cmdEdit->click();
    EXPECT_EQ(shown, QStringLiteral("amy"));

    UnloadStartUp(); // the program's end removes the hooks and the card
    EXPECT_FALSE(gCardMainWindowHook);
    EXPECT_FALSE(gContactCardHook.instance);
    EXPECT_EQ(frmContactCard::existing(), nullptr);
}

// A note added from the main window loads the card without showing it; the card shown later for a
// contact offers the groups file as it is then: a group added since is there to tick, and one deleted
// since is not there to tick back onto the contact.
TEST_F(MenuCommands, TheCardAfterANoteOffersTheGroupsAsEditedSince) {
    QDir(programDir.path()).mkdir(QStringLiteral("diary"));
    WriteINI(QStringLiteral("diary"), QStringLiteral("dataPath"), path(QStringLiteral("diary/")), gIniFile);
    frmMainContacts& w = openWindow();
    InstallMainWindowHooks(w);
    w.show();
    QApplication::processEvents();
    const QModelIndex dee = w.lvContacts->contactModel()->index(column(0).indexOf(QStringLiteral("Dee")), 0);
    QTest::mouseClick(w.lvContacts->viewport(), Qt::LeftButton, {}, w.lvContacts->visualRect(dee).center());
    ASSERT_EQ(gCurrentContact.KnownAs, QStringLiteral("Dee")); // Best Friends

    // History > Add Record of communication with Contact, a note, OK.
    tovik::test::onNextModal([](QWidget* modal) {
        auto* note = qobject_cast<frmContactAddNote*>(modal);
        ASSERT_NE(note, nullptr);
        note->txtDetails->setPlainText(QStringLiteral("Asked about the van"));
        tovik::test::userClick(note->OKButton);
    });
    tovik::test::userChoose(w.mnuHistory[2]);
    ASSERT_NE(frmContactCard::existing(), nullptr);
    EXPECT_TRUE(frmContactCard::existing()->isLoaded());

    // Groups > Edit Groups: add NewG, delete Leads (its members asked about), OK.
    prompts.answerInput(QStringLiteral("NewG"));
    prompts.answer(MsgAnswer::Yes);
    tovik::test::onNextModal([](QWidget* editor) {
        using tovik::test::control;
        tovik::test::userClick(control<QPushButton>(editor, QStringLiteral("cmdAddGroup")));
        auto* groups = control<QTreeWidget>(editor, QStringLiteral("lstGroups"));
        const QList<QTreeWidgetItem*> leads = groups->findItems(QStringLiteral("Leads"), Qt::MatchExactly);
        ASSERT_EQ(leads.size(), 1);
        QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, groups->visualItemRect(leads[0]).center());
        tovik::test::userClick(control<QPushButton>(editor, QStringLiteral("cmdDeleteGroup")));
        tovik::test::userClick(control<QPushButton>(editor, QStringLiteral("cmdOK")));
    });
    tovik::test::userChoose(w.mnuGroupsEdit);
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[1].title, QStringLiteral("Deleting Group containing contacts"));
    const QStringList inFile =
        QString::fromUtf8(readFile(QStringLiteral("Groups.txt"))).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(inFile.contains(QStringLiteral("NewG")) && !inFile.contains(QStringLiteral("Leads")));
    // The pseudo items are no groups: the file holds none.
    EXPECT_EQ(inFile.filter(QStringLiteral("<")), QStringList());

    // Edit, Groups tab: NewG is there and ticked, Leads is not.
    QStringList offered;
    tovik::test::onNextModal([&offered](QWidget* modal) {
        auto* card = qobject_cast<frmContactCard*>(modal);
        ASSERT_NE(card, nullptr);
        QTabBar* tabs = card->tbsOptions->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center()); // "Groups"
        for (int i = 0; i < card->lstGroups->topLevelItemCount(); ++i)
            offered.append(card->lstGroups->topLevelItem(i)->text(0));
        const QList<QTreeWidgetItem*> newGroup =
            card->lstGroups->findItems(QStringLiteral("NewG"), Qt::MatchExactly);
        ASSERT_EQ(newGroup.size(), 1);
        tovik::test::userClickCheckBox(
            card->lstGroups,
            card->lstGroups->model()->index(card->lstGroups->indexOfTopLevelItem(newGroup[0]), 0));
        tovik::test::userClick(card->cmdSave);
    });
    tovik::test::userClick(w.cmdEdit);
    // The groups the main window's group list offers, without its pseudo items: no groups to join.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Friends"), QStringLiteral("NewG")}));
    QStringList mainWindowOffers;
    for (int i = 0; i < w.lstGroups->topLevelItemCount(); ++i)
        mainWindowOffers.append(w.lstGroups->topLevelItem(i)->text(0));
    EXPECT_EQ(mainWindowOffers, (QStringList{kAllGroupsItem, kSearchResultsItem, QStringLiteral("Friends"),
                                             QStringLiteral("NewG")}));
    EXPECT_EQ(gContacts[5].IsCustomer, QStringLiteral("NewG;Best Friends;"));
    EXPECT_EQ(gCurrentContact.IsCustomer, QStringLiteral("NewG;Best Friends;"));
}

TEST_F(MenuCommands, OtherProductsOpensTheCatalogueModally) {
    frmMainContacts& w = openWindow();
    for (int opening = 0; opening < 2; ++opening) {
        QString caption;
        tovik::test::onNextModal([&](QWidget* modal) {
            EXPECT_EQ(modal->objectName(), QStringLiteral("frmZelmoShowCase"));
            caption = modal->windowTitle();
            modal->close();
        });
        w.mnuHelpZelmoProducts->trigger();
        EXPECT_EQ(caption, QStringLiteral("Catalog v3.1  [Zelmo Softwares Products]"));
    }
}

// Every menu item and button of the main window runs a command; only the hidden items that never had
// one are left without.
TEST_F(MenuCommands, EveryMenuItemAndButtonIsConnected) {
    // Reaches the protected receiver count of any object through a class that makes it public.
    struct Peek : QObject {
        using QObject::receivers;
    };
    const auto receivers = &Peek::receivers;
    frmMainContacts& w = openWindow();
    const QStringList withoutCommand = {"mnuFilePublish", "mnuGroupsUpdateViaContacts",
                                        "mnuGroupsRemoveBlanks", "mnuOptionsGeneral",
                                        "mnuOptionsSampleDatabase"};
    int items = 0;
    for (QAction* a : w.findChildren<QAction*>()) {
        if (a->isSeparator() || a->menu() || a->text().isEmpty()) continue;
        if (withoutCommand.contains(a->objectName())) continue;
        ++items;
        EXPECT_GT((a->*receivers)(SIGNAL(triggered(bool))), 0) << a->objectName().toStdString();
    }
    EXPECT_GT(items, 50);
    int buttons = 0;
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
        // Parts of other controls, such as the menu bar's overflow arrow.
        if (b->objectName().isEmpty() || b->objectName().startsWith(QLatin1String("qt_"))) continue;
        ++buttons;
        EXPECT_GT((b->*receivers)(SIGNAL(clicked(bool))), 0) << b->objectName().toStdString();
    }
    EXPECT_GT(buttons, 40);
}
