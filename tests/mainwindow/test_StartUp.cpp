#include "ContactListModel.h"
#include "DiaryRecord.h"
#include "FileSizeLimit.h"
#include "KillAtFileChange.h"
#include "QtPlatform.h"
#include "SplitterBar.h"
#include "StartUpFixture.h"
#include "UnwritableFolder.h"
#include "frmMainContacts.h"
#include "modContactGroups.h"
#include "modDiaryFiles.h"
#include "modFileCommands.h"
#include "modImport.h"
#include "modLoadSequence.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QGroupBox>
#include <QLockFile>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <csignal>
#include <sys/resource.h>

using namespace tovik;
using tovik::test::StartUpTest;

namespace {

const QString kDashLine = QString(54, QLatin1Char('-'));

class LoadSequenceTest : public StartUpTest {
protected:
    // A settings file naming a contacts file of two contacts, and the groups file.
    void writeProgramFolder(const QByteArray& extraSettings, bool withContacts = true) {
        const QByteArray ini = "[Contacts]\r\ndataFile=" + path(QStringLiteral("Mine.lis")).toUtf8() +
                               "\r\n[display]\r\nFieldList=,Company,Phone,\r\n" + extraSettings;
        writeFile(QStringLiteral("TOVIK.ini"), ini);
        writeFile(QStringLiteral("Groups.txt"), "Friends\r\n");
        QByteArray lis =
            FormatContactRecordToText(GetContactHeaderRecord(), contactFileSeparator()).toUtf8() + "\r\n";
        if (withContacts) {
            for (const char* name : {"Ann", "Ben"}) {
                ContactRecord c = GetEmptyContactRecord();
                c.ID = QStringLiteral("C202603150001") + QLatin1String(name);
                c.KnownAs = QString::fromLatin1(name);
                lis += FormatContactRecordToText(c, contactFileSeparator()).toUtf8() + "\r\n";
            }
        }
        writeFile(QStringLiteral("Mine.lis"), lis);
        gIniFile = path(QStringLiteral("TOVIK.ini"));
        LoadContactSettings();
    }

    frmMainContacts& load() {
        window = std::make_unique<frmMainContacts>();
        gStartingUp = true;
        LoadMainContacts(*window);
        gStartingUp = false;
        return *window;
    }

    void TearDown() override {
        window.reset();
        StartUpTest::TearDown();
    }

    std::unique_ptr<frmMainContacts> window;
};

// Every file of the folder with its content.
QMap<QString, QByteArray> folderContents(const QString& folder) {
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) out.insert(QDir(folder).relativeFilePath(file), f.readAll());
    }
    return out;
}

} // namespace

TEST_F(StartUpTest, FirstStartWritesItsFilesAndOpensOnTheLastSampleContact) {
    Main();

    for (const char* file : {"TOVIK.ini", "Example.lis", "Groups.txt", "history.txt"})
        EXPECT_TRUE(fileExists(QString::fromLatin1(file))) << file;
    EXPECT_EQ(countLines(QStringLiteral(",Starting TOVIK v3.1   (build 203) - no inifile - creating ") +
                         path(QStringLiteral("TOVIK.ini"))),
              1);
    EXPECT_EQ(countLines(kDashLine), 2) << "one dash line per logger initialisation";
    EXPECT_TRUE(prompts.records.empty());
    EXPECT_FALSE(gStartingUp);

    frmMainContacts* w = MainContacts();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("TOVIK")) << "the first refresh adds the file";
    EXPECT_EQ(gDataFile, path(QStringLiteral("Example.lis")));
    ASSERT_EQ(gNumContacts, 15);
    EXPECT_EQ(gCurrentIndex, 15);
    EXPECT_EQ(gCurrentContact.ID, gContacts[15].ID);
    EXPECT_EQ(w->lvContacts->contactModel()->rowCount(), 15);
    EXPECT_EQ(w->lvContacts->selectedRow(), 14);
    EXPECT_EQ(w->panelText(1), QStringLiteral("Record  15 of  15"));
    EXPECT_EQ(w->panelText(2), QStringLiteral("Viewing ") + gContacts[15].KnownAs);
    EXPECT_EQ(w->panelText(3), QStringLiteral("  15 contacts in ") + gDataFile);

    // The splash is up with its timer; the hooks reach this window.
    ASSERT_NE(frmContactsSplash::instance(), nullptr);
    EXPECT_TRUE(frmContactsSplash::instance()->Timer1->isActive());
    ASSERT_TRUE(gImportRefreshHook);
    ASSERT_TRUE(gSearchResultsShown);
    EXPECT_TRUE(gSearchResultsShown()) << "the drop-down list is flagged visible before the first Find";
    w->cmbSearchResults->setVisible(false);
    EXPECT_FALSE(gSearchResultsShown());
    w->lvContacts->contactModel()->clearRows();
    gImportRefreshHook();
    EXPECT_EQ(w->lvContacts->contactModel()->rowCount(), 15);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("TOVIK - ") + gDataFile);
    EXPECT_TRUE(exitRequests.empty());
}

// A first start killed before any one of its changes to the program folder: the next start completes
// it, leaving the files a start that was never stopped leaves, and has nothing to tell the user.
TEST_F(StartUpTest, FirstStartKilledAnywhereIsCompletedByTheNextStart) {
    const QString folder = platform::context().folder;
    const auto emptyFolder = [&] {
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(folder + QLatin1Char('/') + name);
    };
    Main();
    QMap<QString, QByteArray> clean = folderContents(folder);
    clean.remove(QStringLiteral("TOVIK.log"));
    ASSERT_EQ(clean.size(), 4);

    int kills = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("killed before change " + std::to_string(n));
        resetRun();
        emptyFolder();
        const auto outcome = tovik::test::runKilledAtFileChange(n, [] {
            // What the start does before its splash window.
            gIniFile = platform::programFile(QStringLiteral("TOVIK.ini"));
            CreateDefaultSettings(gIniFile);
        });
        ASSERT_TRUE(outcome.has_value());
        if (*outcome == tovik::test::KillOutcome::Finished) break;
        ++kills;

        Main();
        QMap<QString, QByteArray> after = folderContents(folder);
        after.remove(QStringLiteral("TOVIK.log"));
        ASSERT_EQ(after.keys(), clean.keys());
        for (auto file = clean.cbegin(); file != clean.cend(); ++file)
            ASSERT_TRUE(after.value(file.key()) == file.value()) << file.key().toStdString();
        ASSERT_TRUE(prompts.records.empty()) << prompts.records[0].text.toStdString();
        ASSERT_EQ(gNumContacts, 15);
    }
    EXPECT_GE(kills, 8) << "a kill before each file is made and before each is named";
}

// A note cut by a kill while it went into its month file, and not followed by another note, is taken
// back by the next start, before anything reads the diary; its text goes to the program log.
TEST_F(StartUpTest, ANoteCutByAKillIsTakenBackByTheNextStart) {
    Main(); // the first run's files
    ASSERT_TRUE(QDir(platform::context().folder).mkdir(QStringLiteral("diary")));
    WriteINI(QStringLiteral("diary"), QStringLiteral("dataPath"), path(QStringLiteral("diary/")), gIniFile);
    const auto event = [](const QString& time, const QString& details) {
        DiaryRecord e;
        e.DateEvent = QStringLiteral("20260315");
        e.TimeEvent = time;
        e.Reference = QStringLiteral("Phone");
        e.ContactID = QStringLiteral("ACME");
        e.details = details;
        return e;
    };
    QByteArray month = "\r\n";
    for (int i = 1; i <= 20; ++i) {
        DiaryRecord e = event(QStringLiteral("0900"), QStringLiteral("earlier call %1").arg(i));
        e.ID = QStringLiteral("D20260315%1").arg(i, 4, 10, QLatin1Char('0'));
        month += (FormatDiaryRecordToText(e, QString(QChar(31))) + QStringLiteral("\r\n")).toUtf8();
    }
    int cut = 0;
    for (int at = 1;; ++at) {
        SCOPED_TRACE(at);
        resetRun();
        ResetDiaryPaths();
        writeFile(QStringLiteral("diary/D202603.dat"), month);
        const rlimit room{rlim_t(month.size() + 40), rlim_t(month.size() + 40)};
        const auto outcome = tovik::test::runKilledAtFileChange(at, [&] {
            std::signal(SIGXFSZ, SIG_IGN);
            setrlimit(RLIMIT_FSIZE, &room);
            gIniFile = platform::programFile(QStringLiteral("TOVIK.ini"));
            prompts.answer(MsgAnswer::OK);
            DiaryRecord e = event(QStringLiteral("1000"), QStringLiteral("Wants a quote for the new van"));
            AddDiaryRecord(e);
        });
        ASSERT_TRUE(outcome.has_value());
        if (*outcome == tovik::test::KillOutcome::Finished) break;
        const QByteArray torn = readFile(QStringLiteral("diary/D202603.dat")).mid(month.size());
        if (torn.isEmpty()) continue;
        ++cut;

        Main();
        EXPECT_EQ(readFile(QStringLiteral("diary/D202603.dat")), month);
        EXPECT_EQ(countLines(QStringLiteral("20260315,10:30:00,TOVIK,tester,TESTPC,Removed an unfinished "
                                            "record from the end of ") +
                             path(QStringLiteral("diary/D202603.dat")) + QStringLiteral(": ") +
                             LogSafeText(QString::fromUtf8(torn))),
                  1);
        EXPECT_TRUE(prompts.records.empty());
    }
    EXPECT_GE(cut, 1) << "no kill fell between the two parts of the note";
}

// A first start on a full disk (here: files may not grow past 1000 bytes, so the sample contacts file
// cannot be written) says why and writes no settings; the next start, with room again, completes it.
TEST_F(StartUpTest, FirstStartOnAFullDiskIsCompletedByTheNextStart) {
    prompts.answer(MsgAnswer::OK);
    const auto told = tovik::test::runWithFileSizeLimit(1000, [this] {
        // What the start does before its splash window.
        gIniFile = platform::programFile(QStringLiteral("TOVIK.ini"));
        CreateDefaultSettings(gIniFile);
        return prompts.messageTexts().join(QLatin1Char('|'));
    });
    prompts.clearPending();
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(*told, QStringLiteral("There was an error writing the settings file '") +
                         path(QStringLiteral("TOVIK.ini")) +
                         QStringLiteral("'\nErr = Cant create the sample contacts file '") +
                         path(QStringLiteral("Example.lis")) + QStringLiteral("' : File too large"));
    for (const char* file : {"TOVIK.ini", "Example.lis", "Groups.txt", "history.txt"})
        EXPECT_FALSE(fileExists(QString::fromLatin1(file))) << file;

    Main();
    for (const char* file : {"TOVIK.ini", "Example.lis", "Groups.txt", "history.txt"})
        EXPECT_TRUE(fileExists(QString::fromLatin1(file))) << file;
    EXPECT_TRUE(prompts.records.empty());
    EXPECT_EQ(gDataFile, path(QStringLiteral("Example.lis")));
    EXPECT_EQ(gNumContacts, 15);
}

TEST_F(StartUpTest, SecondStartWhileTheFirstHoldsTheLockEndsTouchingOnlyItsLog) {
    Main(); // the first run's files
    resetRun();
    const QByteArray logBefore = readFile(QStringLiteral("TOVIK.log"));

    // The first copy still holds the lock.
    QLockFile first(path(QStringLiteral("TOVIK.lock")));
    ASSERT_TRUE(first.tryLock(0));
    QMap<QString, QByteArray> before = folderContents(platform::context().folder);
    before.remove(QStringLiteral("TOVIK.log"));

    CheckPrevInstance();
    ASSERT_TRUE(PrevInstance());
    prompts.answer(MsgAnswer::OK);
    Main();

    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].text, QStringLiteral("Zelmo Softwares Contacts Manager is already running"));
    EXPECT_EQ(exitRequests, std::vector<int>{0});
    EXPECT_EQ(MainContacts(), nullptr);
    EXPECT_EQ(gNumContacts, 0) << "the contacts file is not read";
    EXPECT_TRUE(gDataFile.isEmpty());

    QMap<QString, QByteArray> after = folderContents(platform::context().folder);
    const QByteArray logAfter = after.take(QStringLiteral("TOVIK.log"));
    EXPECT_EQ(after, before);
    ASSERT_TRUE(logAfter.startsWith(logBefore));
    const QString added = QString::fromUtf8(logAfter.mid(logBefore.size()));
    EXPECT_EQ(added.count(QStringLiteral("\r\n")), 1);
    EXPECT_TRUE(added.contains(kDashLine));
}

// A lock that cannot be made in a program folder that cannot be written is no other running copy: the
// program runs, on empty settings.
TEST_F(StartUpTest, ProgramFolderThatCannotBeWrittenStillStarts) {
    tovik::test::UnwritableFolder locked(platform::context().folder);
    if (!locked.refusesWrites()) GTEST_SKIP() << "no way here to make a folder refuse new files";
    CheckPrevInstance();
    EXPECT_FALSE(PrevInstance());
    // One box for each file that cannot be made or read: the settings, the contacts file (missing, then
    // not loaded) and the groups file. The boxes stay open as a user reads them, long enough for the
    // splash window's timer to close it under them, so that the start shows it anew.
    prompts.openForMs = 1100;
    for (int i = 0; i < 4; ++i)
        prompts.answer(MsgAnswer::OK);
    Main();

    ASSERT_EQ(prompts.records.size(), 4u);
    EXPECT_TRUE(
        prompts.records[0].text.startsWith(QStringLiteral("There was an error writing the settings file")));
    for (const auto& r : prompts.records)
        EXPECT_NE(r.text, QStringLiteral("Zelmo Softwares Contacts Manager is already running"));
    EXPECT_TRUE(exitRequests.empty());
    frmMainContacts* w = MainContacts();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(gNumContacts, 0);
    EXPECT_FALSE(fileExists(QStringLiteral("TOVIK.ini")));

    // The about box is the same window: the settings problem was told already.
    prompts.openForMs = 0;
    tovik::test::userChoose(w->mnuHelpAbout);
    EXPECT_EQ(prompts.records.size(), 4u);
    ASSERT_NE(frmContactsSplash::instance(), nullptr);
    tovik::test::userClick(frmContactsSplash::instance()->cmdOK);
}

TEST_F(LoadSequenceTest, ViewAsWebChoosesTheDetailView) {
    const struct {
        const char* value;
        bool web;
    } cases[] = {{"Yes", true}, {"yes", true}, {"Y", true}, {"1", true},
                 {"No", false}, {"0", false},  {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        writeProgramFolder(QByteArray("ViewAsWeb=") + c.value + "\r\n");
        frmMainContacts& w = load();
        EXPECT_EQ(w.mnuOptionsDisplayWeb->isChecked(), c.web);
        EXPECT_EQ(!w.web->isHidden(), c.web);
        EXPECT_EQ(!w.lvContactDetails->isHidden(), !c.web);
        EXPECT_TRUE(w.txtDetails->isHidden());
        EXPECT_FALSE(w.mnuField->menuAction()->isVisible());
    }
}

TEST_F(LoadSequenceTest, LoadSelectsTheLastContactWithoutRefreshingAndShowsWhatsNew) {
    writeFile(QStringLiteral("whatsnew.html"), "<html><body><h1>News</h1></body></html>");
    writeProgramFolder("ViewAsWeb=Yes\r\n");
    frmMainContacts& w = load();

    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TOVIK"));
    EXPECT_EQ(w.web->source(), QUrl::fromLocalFile(path(QStringLiteral("whatsnew.html"))));
    EXPECT_TRUE(w.web->toPlainText().contains(QStringLiteral("News")));
    EXPECT_EQ(w.lvContacts->selectedRow(), 1);
    EXPECT_EQ(gCurrentIndex, 2);
    EXPECT_EQ(w.panelText(1), QStringLiteral("Record  2 of  2"));
    EXPECT_EQ(w.lstGroups->currentItem()->text(0), kAllGroupsItem);
    EXPECT_EQ(gFieldList, QStringLiteral(",Company,Phone,"));
    EXPECT_LT(w.frameSearchResults->x(), -600) << "moved out of sight";
}

TEST_F(LoadSequenceTest, MissingWhatsNewLeavesTheWebViewEmpty) {
    writeProgramFolder("ViewAsWeb=Yes\r\n");
    frmMainContacts& w = load();
    EXPECT_TRUE(w.web->toPlainText().isEmpty());
}

TEST_F(LoadSequenceTest, EmptyFieldListChoosesNoFieldAndListsNamesOnly) {
    writeProgramFolder("");
    writeFile(QStringLiteral("TOVIK.ini"),
              readFile(QStringLiteral("TOVIK.ini")).replace(",Company,Phone,", ""));
    frmMainContacts& w = load();
    EXPECT_EQ(gFieldList, QStringLiteral(","));
    for (int i = 0; i < w.lvFields->topLevelItemCount(); ++i)
        EXPECT_EQ(w.lvFields->topLevelItem(i)->checkState(0), Qt::Unchecked) << i;
    EXPECT_EQ(w.lvContacts->contactModel()->columnCount(), 1);
}

// TOVIK.ini after sed -i 's#^dataFile=.*#...#' and the like: sed's ".*" takes the CR along, so the
// lines it wrote end in LF alone. Every key still reads, File > Open and leaving write theirs in
// place, and no key is lost or written twice.
TEST_F(LoadSequenceTest, SettingsLinesASedEditEndedInLfKeepEveryKey) {
    writeProgramFolder("");
    writeFile(QStringLiteral("Clubs.txt"), "Golf\r\n");
    const QByteArray dataLine = "dataFile=" + path(QStringLiteral("Mine.lis")).toUtf8();
    QByteArray ini = readFile(QStringLiteral("TOVIK.ini"));
    ini.replace(dataLine + "\r\n",
                dataLine + "\ngroupsFile=" + path(QStringLiteral("Clubs.txt")).toUtf8() + "\r\n");
    ini.replace("[display]\r\n", "[display]\n");
    writeFile(QStringLiteral("TOVIK.ini"), ini);
    LoadContactSettings();
    frmMainContacts& w = load();

    EXPECT_TRUE(prompts.records.empty());
    EXPECT_EQ(w.panelText(1), QStringLiteral("Record  2 of  2"));
    EXPECT_EQ(gGroupsFile, path(QStringLiteral("Clubs.txt")));
    QStringList groups;
    for (int i = 0; i < w.lstGroups->topLevelItemCount(); ++i)
        groups << w.lstGroups->topLevelItem(i)->text(0);
    EXPECT_EQ(groups.last(), QStringLiteral("Golf")) << "the groups file the settings name";
    EXPECT_FALSE(groups.contains(QStringLiteral("Friends")));
    EXPECT_EQ(gFieldList, QStringLiteral(",Company,Phone,"));
    EXPECT_EQ(w.lvContacts->contactModel()->columnCount(), 3);

    prompts.answerFile(path(QStringLiteral("Mine.lis")));
    tovik::test::userClick(w.cmdOpen);
    ExitTOVIK(w, true);
    const QByteArray after = readFile(QStringLiteral("TOVIK.ini"));
    EXPECT_EQ(after.count("\n"), after.count("\r\n")) << "every line ends in CR LF";
    EXPECT_EQ(after.count("FieldList="), 1);
    EXPECT_EQ(after.count("[display]"), 1);
    EXPECT_EQ(ReadINI(gIniFile, QStringLiteral("Contacts"), QStringLiteral("dataFile")),
              path(QStringLiteral("Mine.lis")));
    EXPECT_EQ(ReadINI(gIniFile, QStringLiteral("Contacts"), QStringLiteral("groupsFile")),
              path(QStringLiteral("Clubs.txt")));
    EXPECT_EQ(ReadINI(gIniFile, QStringLiteral("display"), QStringLiteral("FieldList")),
              QStringLiteral(",Company,Phone,"));
}

TEST_F(LoadSequenceTest, StoredSplittersAreRestoredAndAFarHorizontalOneIsPulledUp) {
    writeProgramFolder("[Screen]\r\nHorzSplit= 4200\r\nVertSplit= 99999\r\n");
    frmMainContacts& w = load();
    const MainLayout& layout = w.layout();
    EXPECT_EQ(layout.rect[MainLayout::imgSplitter].left, 4200.0f);
    const float inner = static_cast<float>(w.central->height() * kTwipsPerPixel);
    EXPECT_LE(layout.rect[MainLayout::picVert].top, inner - 2000);
    EXPECT_GE(layout.rect[MainLayout::picVert].top, 1500.0f);
}

namespace {

// A point of the bar that a press reaches: the bars lie under the panes and are gripped in the gap.
QPoint gripOf(QWidget* bar) {
    QWidget* top = bar->window();
    for (int y = 0; y < bar->height(); ++y)
        for (int x = 0; x < bar->width(); ++x)
            if (top->childAt(bar->mapTo(top, QPoint(x, y))) == bar) return {x, y};
    ADD_FAILURE() << "no part of " << bar->objectName().toStdString() << " can be gripped";
    return {};
}

// Drags a splitter bar by the given pixels as a user does: press in the gap, move, release.
void userDrag(QWidget* bar, QPoint by) {
    const QPoint from = gripOf(bar);
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    QTest::mouseMove(bar, from + by);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, from + by);
}

// Where the user sees the splitters: the left edge of the details, the bottom of the group list and
// the top of the contact list.
struct PanesAt {
    int detailsLeft;
    int groupsBottom;
    int contactsTop;
    bool operator==(const PanesAt&) const = default;
};
void PrintTo(const PanesAt& p, std::ostream* os) {
    *os << "details at x " << p.detailsLeft << ", groups end at y " << p.groupsBottom << ", contacts at y "
        << p.contactsTop;
}
PanesAt panesOf(const frmMainContacts& w) {
    return {w.lvContactDetails->x(), w.lstGroups->geometry().bottom(), w.lvContacts->y()};
}

} // namespace

// Both splitters come back where the user left them, in the run after the drag and in the run after one
// in which they were not touched: exit stores the positions the window has.
TEST_F(StartUpTest, SplittersStayWhereTheyWereDraggedOverRunsWithoutADrag) {
    Main(); // the first run's files
    frmMainContacts* w = MainContacts();
    ASSERT_NE(w, nullptr);
    const PanesAt before = panesOf(*w);
    userDrag(w->imgSplitter, QPoint(-60, 0));
    userDrag(w->imgVert, QPoint(0, 40));
    const PanesAt dragged = panesOf(*w);
    EXPECT_LT(dragged.detailsLeft, before.detailsLeft - 50);
    EXPECT_GT(dragged.contactsTop, before.contactsTop + 30);
    test::userChoose(w, QStringLiteral("mnuFileExit"));

    for (int run = 2; run <= 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        resetRun();
        Main();
        w = MainContacts();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(panesOf(*w), dragged);
        // The splitters untouched; the window made larger, as a user or the window manager may.
        w->resize(w->size() + QSize(30, 30));
        EXPECT_EQ(panesOf(*w), dragged);
        test::userChoose(w, QStringLiteral("mnuFileExit"));
    }
    EXPECT_EQ(exitRequests, (std::vector<int>{0, 0, 0}));
}

// Settings without splitter positions (a program folder that cannot be written runs on none): the
// lists keep the heights the window was designed with. The window is made during the start, as the
// start procedure makes it, so its first layout runs before it has its size.
TEST_F(LoadSequenceTest, SplittersWithoutSettingsStayWhereTheWindowWasDesigned) {
    writeProgramFolder("");
    gStartingUp = true;
    window = std::make_unique<frmMainContacts>();
    LoadMainContacts(*window);
    gStartingUp = false;
    frmMainContacts& w = *window;

    const MainLayout design;
    const float groupsHeight =
        design.rect[MainLayout::imgVert].top - design.rect[MainLayout::lstGroups].top - 40;
    EXPECT_NEAR(w.lstGroups->height(), TwipsToPixels(static_cast<int>(groupsHeight)), 1);
    EXPECT_EQ(w.lvFields->height(), w.lstGroups->height());
    EXPECT_EQ(w.layout().rect[MainLayout::imgSplitter].left, design.rect[MainLayout::imgSplitter].left);
}

// The window system may resize the window once or more while the program starts (its least size
// follows texts the start sets): however many times, the lists stay where the settings put them.
TEST_F(LoadSequenceTest, ResizesDuringTheStartLeaveTheHorizontalSplitterWhereItWasStored) {
    const MainLayout design;
    const struct {
        QByteArray settings;
        float divider;
    } cases[] = {{"", design.rect[MainLayout::imgVert].top}, {"[Screen]\r\nVertSplit= 4000\r\n", 4000}};
    for (const auto& c : cases) {
        for (const int resizes : {0, 1, 3}) {
            SCOPED_TRACE(c.settings.toStdString() + " resized " + std::to_string(resizes));
            writeProgramFolder(c.settings);
            gStartingUp = true;
            window = std::make_unique<frmMainContacts>();
            LoadMainContacts(*window);
            frmMainContacts& w = *window;
            for (int r = 1; r <= resizes; ++r)
                w.resize(w.size() + QSize(0, 10));
            gStartingUp = false;
            const float groupsBottom = c.divider - 40;
            EXPECT_NEAR(w.lstGroups->geometry().bottom() + 1, TwipsToPixels(static_cast<int>(groupsBottom)), 1);
            EXPECT_EQ(w.layout().dividerPosition, c.divider);
            UnloadStartUp();
            window.reset();
        }
    }
}

TEST_F(LoadSequenceTest, EmptyContactsFileLoadsWithNothingSelected) {
    writeProgramFolder("", false);
    frmMainContacts& w = load();
    EXPECT_EQ(w.lvContacts->contactModel()->rowCount(), 0);
    EXPECT_EQ(w.lvContacts->selectedRow(), -1);
    EXPECT_EQ(w.panelText(1), QStringLiteral("0 of 0 contacts"));
    EXPECT_EQ(w.panelText(3), QStringLiteral("0 contacts in ") + path(QStringLiteral("Mine.lis")));
    // The heading line of the file is not shown as a contact.
    EXPECT_EQ(gCurrentContact, GetEmptyContactRecord());
}
