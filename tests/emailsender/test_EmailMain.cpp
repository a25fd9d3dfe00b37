/*
 * Tests the email sender's start-up and main window. Main with an empty argument starts manual
 * mode and with a list path starts list mode; the tests check which files and folders each creates
 * or leaves alone, how an unreadable list is reported, the geometry stored in twips, closing and
 * exit, the About box and the buttons' dispatch to gMailCommands. Main leaves its window in
 * gMainForm, which a test deletes and resets before calling Main again. Prompts are answered in
 * advance with prompts.answer and checked afterwards in prompts.records, and exit requests collect
 * in exitRequests.
 */
#include "EmailTestSupport.h"
#include "UnreadableFile.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>

namespace tovik {
namespace {

using test::EmailTest;

// The names the sample letters are listed under, each file's name without its .TXT extension.
const QStringList kSampleLetters{QStringLiteral("_HOW TO USE THESE FORM LETTERS"),
                                 QStringLiteral("Product Release"), QStringLiteral("Product Update"),
                                 QStringLiteral("Thanks for your Order"),
                                 QStringLiteral("Thanks for joining the mailing list")};

// Takes the list by value and sorts that copy, so comparisons don't depend on the order in which a
// folder listing or a list view gives its names.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

class EmailMainTest : public EmailTest {};

// The program name is dropped and the rest joined with single spaces; a path with spaces passed as
// one argument stays whole, while two arguments give "a b".
TEST_F(EmailMainTest, ArgumentTextIsEverythingAfterTheProgramName) {
    EXPECT_EQ(EmailArgumentText({QStringLiteral("email")}), "");
    EXPECT_EQ(EmailArgumentText({QStringLiteral("email"), QStringLiteral("/my lists/a b.emailList")}),
              "/my lists/a b.emailList");
    EXPECT_EQ(EmailArgumentText({QStringLiteral("email"), QStringLiteral("a"), QStringLiteral("b")}), "a b");
}

TEST_F(EmailMainTest, FirstManualStartCreatesTheTestListAndTheSampleFiles) {
    Main(QString());
    ASSERT_NE(gMainForm, nullptr);
    frmMain& w = *gMainForm;

    // The new test list holds only the support address ended by CR LF, and it shows as one ticked
    // recipient.
    EXPECT_EQ(readFile(QStringLiteral("TEST.emailList")), SupportEmailAddress().toUtf8() + "\r\n");
    EXPECT_EQ(w.recipientTexts(), QStringList{SupportEmailAddress()});
    EXPECT_EQ(w.recipientTicks(), QList<bool>{true});
    EXPECT_EQ(w.windowTitle(), "Email Sender - manual mode");
    EXPECT_EQ(w.txtEmail->text(), "");
    EXPECT_EQ(w.txtFrom->text(), DefaultSenderAddress());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.lvGroups->isVisible());

    EXPECT_EQ(gLettersDir, path(QStringLiteral("letters/")));
    EXPECT_EQ(gIniFile, path(QStringLiteral("email.ini")));
    EXPECT_EQ(
        sorted(QDir(path(QStringLiteral("letters"))).entryList(QDir::Files)),
        sorted({QStringLiteral("_HOW TO USE THESE FORM LETTERS.TXT"), QStringLiteral("Product Release.TXT"),
                QStringLiteral("Product Update.TXT"), QStringLiteral("Thanks for your Order.TXT"),
                QStringLiteral("Thanks for joining the mailing list.TXT")}));
    EXPECT_EQ(sorted(itemTexts(w.lvFormLetter)), sorted(kSampleLetters));
    EXPECT_EQ(readFile(QStringLiteral("Zelmo Software Support.emailList")),
              SupportEmailAddress().toUtf8() + "\r\n");
    // The test list and the support list created with the sample letters both appear among the
    // groups.
    EXPECT_EQ(sorted(itemTexts(w.lvGroups)),
              (QStringList{QStringLiteral("TEST"), QStringLiteral("Zelmo Software Support")}));

    // Letters are CR LF text that keeps the placeholders for the user to edit.
    QByteArray update = readFile(QStringLiteral("letters/Product Update.TXT"));
    EXPECT_TRUE(update.contains("[PRODUCT]"));
    EXPECT_TRUE(update.contains("[COMPANY_NAME]"));
    EXPECT_TRUE(update.endsWith("\r\n"));
    // Once every CR LF is removed no lone LF may remain, so each line end is CR LF.
    EXPECT_FALSE(update.replace("\r\n", "").contains('\n'));

    // Start-up state of the buttons.
    EXPECT_TRUE(w.cmdConnect->isEnabled());
    // Before a sign-on only Connect is enabled; Send is also hidden, and so is the progress bar.
    EXPECT_FALSE(w.cmdSignOff->isEnabled());
    EXPECT_FALSE(w.cmdSendChecked->isEnabled());
    EXPECT_FALSE(w.cmdSend->isEnabled());
    EXPECT_TRUE(w.cmdSend->isHidden());
    EXPECT_TRUE(w.ProgressBar1->isHidden());
    EXPECT_EQ(w.panelText(1), "Status");
    EXPECT_EQ(w.panelText(2), "2026-03-15");
    EXPECT_EQ(w.panelText(3), "10:30:00");
}

TEST_F(EmailMainTest, ManualStartReadsAnExistingTestListUnchanged) {
    // Blank lines are dropped from the view and a trailing comma is not shown, while the file
    // stays byte for byte as written.
    const QByteArray list = "Ann Smith,ann@example.com,\r\n\r\nbob@example.com\r\nCarl,carl@example.com\r\n";
    writeFile(QStringLiteral("TEST.emailList"), list);
    Main(QString());
    EXPECT_EQ(readFile(QStringLiteral("TEST.emailList")), list);
    EXPECT_EQ(gMainForm->recipientTexts(),
              (QStringList{QStringLiteral("Ann Smith,ann@example.com"), QStringLiteral("bob@example.com"),
                           QStringLiteral("Carl,carl@example.com")}));
    EXPECT_EQ(gMainForm->recipientTicks(), (QList<bool>{true, true, true}));
}

TEST_F(EmailMainTest, ListModeShowsTheNamedList) {
    makeDir(QStringLiteral("lists"));
    // The contacts program's format: KnownAs, a comma and the address, CR LF, no heading.
    writeFile(QStringLiteral("lists/customers.emailList"),
              "Ann Smith,ann@example.com\r\nBob,bob@example.com\r\n");
    const QString listPath = path(QStringLiteral("lists/customers.emailList"));
    Main(listPath);
    frmMain& w = *gMainForm;
    // The full path goes in the title, only the file name in the To box.
    EXPECT_EQ(w.windowTitle(), "Email Sender - sending to " + listPath);
    EXPECT_EQ(w.txtEmail->text(), "customers.emailList");
    EXPECT_EQ(w.txtFrom->text(), "TOVIK Contacts");
    EXPECT_FALSE(w.lvGroups->isVisible());
    // The contacts list sits 90 twips down, 6 pixels, while the groups list is hidden.
    EXPECT_EQ(w.lvContacts->y(), 90 / 15);
    EXPECT_EQ(w.recipientTexts(), (QStringList{QStringLiteral("Ann Smith,ann@example.com"),
                                               QStringLiteral("Bob,bob@example.com")}));
    EXPECT_EQ(w.recipientTicks(), (QList<bool>{true, true}));
    // List mode doesn't create the manual start's TEST list.
    EXPECT_FALSE(fileExists(QStringLiteral("TEST.emailList")));
}

TEST_F(EmailMainTest, ListModeWithANameWithoutFolderOrAMissingFile) {
    // A backslash path, as older callers pass it, gives its last part to the To box.
    Main(QStringLiteral("C:\\lists\\customers.emailList"));
    EXPECT_EQ(gMainForm->txtEmail->text(), "customers.emailList");
    // No such file exists here, so no recipients are shown, yet the title keeps the path as given.
    EXPECT_TRUE(gMainForm->recipientTexts().isEmpty());
    EXPECT_EQ(gMainForm->windowTitle(), "Email Sender - sending to C:\\lists\\customers.emailList");
    // gMainForm is deleted and cleared before Main runs again.
    delete gMainForm;
    gMainForm = nullptr;

    // A bare name without any folder separator leaves the To box empty, and the window still
    // shows.
    Main(QStringLiteral("plain.emailList"));
    EXPECT_EQ(gMainForm->txtEmail->text(), "");
    EXPECT_TRUE(gMainForm->isVisible());
}

// A list that cannot be read at the start, the one named on the command line or the manual start's
// own, is said to be so in a box and the log, not shown as an empty list; the file is left as it is.
TEST_F(EmailMainTest, AStartOnAListThatCannotBeReadSaysSo) {
    makeDir(QStringLiteral("lists"));
    const QByteArray list = "Ann Smith,ann@example.com\r\nBob,bob@example.com\r\n";
    for (const char* name : {"lists/customers.emailList", "TEST.emailList"}) {
        // Two passes: the list-mode file is passed to Main, while the TEST list is read by a
        // manual start.
        const bool listMode = QByteArray(name).startsWith("lists/");
        SCOPED_TRACE(name);
        const QString file = QString::fromLatin1(name);
        writeFile(file, list);
        const QString shown = QFileInfo(path(file)).fileName();
        const QString unreadable =
            QStringLiteral("Cant read the list '") + path(file) + QStringLiteral("': Permission denied");
        {
            // Main is called while `locked` is in scope; the file is read back only after the
            // scope ends.
            test::UnreadableFile locked(path(file));
            // The box is answered in advance; exactly one prompt must appear.
            prompts.answer(MsgAnswer::OK);
            Main(listMode ? path(file) : QString());
        }
        ASSERT_NE(gMainForm, nullptr);
        ASSERT_EQ(prompts.records.size(), 1u);
        EXPECT_EQ(prompts.records[0].text, unreadable);
        EXPECT_EQ(prompts.records[0].icon, MsgIcon::Exclamation);
        EXPECT_TRUE(QString::fromUtf8(readFile(QStringLiteral("email.log"))).contains(unreadable));
        EXPECT_TRUE(gMainForm->recipientTexts().isEmpty());
        // The status panel gives only the file name, while the box and the log give the full path.
        EXPECT_EQ(gMainForm->panelText(1),
                  QStringLiteral("ERROR - cant read the list ") + shown + QStringLiteral(": Permission denied"));
        EXPECT_TRUE(gMainForm->isVisible());
        EXPECT_EQ(gMainForm->windowTitle(), listMode ? "Email Sender - sending to " + path(file)
                                                     : QStringLiteral("Email Sender - manual mode"));
        EXPECT_EQ(readFile(file), list);
        delete gMainForm;
        gMainForm = nullptr;
        // Window, prompts and log are reset so that the second pass starts as the first did.
        prompts.records.clear();
        QFile::remove(path(QStringLiteral("email.log")));
    }
}

TEST_F(EmailMainTest, AnExistingLettersFolderIsLeftAsItIs) {
    // An existing letters folder, even an empty one, means no sample letters and no support list
    // are made, leaving TEST as the only group.
    makeDir(QStringLiteral("letters"));
    Main(QString());
    EXPECT_TRUE(QDir(path(QStringLiteral("letters"))).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(fileExists(QStringLiteral("Zelmo Software Support.emailList")));
    EXPECT_EQ(gMainForm->lvFormLetter->topLevelItemCount(), 0);
    EXPECT_EQ(itemTexts(gMainForm->lvGroups), QStringList{QStringLiteral("TEST")});
}

TEST_F(EmailMainTest, FileNamesAreListedWithoutTheirExtensionInTheirOwnListOnly) {
    // A folder whose name matches *.txt is not listed, nor is a file with another extension; the
    // extension match ignores case for letters and lists alike.
    makeDir(QStringLiteral("letters/sub.txt"));
    writeFile(QStringLiteral("letters/notes.txt"), "x");
    writeFile(QStringLiteral("letters/Offer.TXT"), "x");
    writeFile(QStringLiteral("letters/readme.md"), "x");
    writeFile(QStringLiteral("Friends.EmailList"), "a,b\r\n");
    writeFile(QStringLiteral("Club.emailList"), "a,b\r\n");
    frmMain w;
    EXPECT_EQ(sorted(itemTexts(w.lvFormLetter)),
              (QStringList{QStringLiteral("Offer"), QStringLiteral("notes")}));
    EXPECT_EQ(sorted(itemTexts(w.lvGroups)),
              (QStringList{QStringLiteral("Club"), QStringLiteral("Friends")}));

    // Any other list view keeps the extensions; the list is replaced, not added to.
    QTreeWidget other;
    // This old item shows that loading replaces the list rather than adding to it.
    new QTreeWidgetItem(&other, QStringList{QStringLiteral("old")});
    LoadFileNamesToListView(&other, path(QStringLiteral("letters")), QStringLiteral("*.txt"));
    EXPECT_EQ(sorted(itemTexts(&other)),
              (QStringList{QStringLiteral("Offer.TXT"), QStringLiteral("notes.txt")}));
    // A missing folder empties the view rather than keeping the previous names.
    LoadFileNamesToListView(&other, path(QStringLiteral("no such folder")), QStringLiteral("*.txt"));
    EXPECT_EQ(other.topLevelItemCount(), 0);
}

TEST_F(EmailMainTest, WriteTextFileEndsTheTextWithALineEndAndIgnoresFailures) {
    // A CR LF is added at the end, an existing file is overwritten rather than appended to, and a
    // path whose folder is missing creates nothing and raises no error.
    WriteTextFile(path(QStringLiteral("a.txt")), QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(readFile(QStringLiteral("a.txt")), "one\r\ntwo\r\n");
    WriteTextFile(path(QStringLiteral("a.txt")), QStringLiteral("new"));
    EXPECT_EQ(readFile(QStringLiteral("a.txt")), "new\r\n");
    WriteTextFile(path(QStringLiteral("missing/a.txt")), QStringLiteral("x"));
    EXPECT_FALSE(fileExists(QStringLiteral("missing/a.txt")));
}

TEST_F(EmailMainTest, WindowPositionIsRestoredAndStoredInTwips) {
    {
        frmMain w;
        // With nothing stored, 1000 twips give 66 pixels and 6500 twips give 433 after integer
        // division.
        EXPECT_EQ(w.pos(), QPoint(1000 / 15, 1000 / 15));
        EXPECT_EQ(w.size(), QSize(6500 / 15, 6500 / 15));
    }
    storeSetting("MainLeft", QStringLiteral("1500"));
    storeSetting("MainTop", QStringLiteral("750"));
    storeSetting("MainWidth", QStringLiteral("9000"));
    storeSetting("MainHeight", QStringLiteral("abc")); // not a number: the default
    frmMain w;
    // 1500 and 750 twips give 100 and 50 pixels, and width 9000 gives 600; the height keeps its
    // default.
    EXPECT_EQ(w.pos(), QPoint(100, 50));
    EXPECT_EQ(w.size(), QSize(600, 6500 / 15));

    w.show();
    w.setGeometry(120, 80, 700, 500);
    // The position is read back after setGeometry, since the platform may place the window
    // slightly differently than asked.
    const QPoint at = w.pos();
    w.close();
    EXPECT_EQ(storedSetting("MainLeft"), QString::number(at.x() * 15));
    EXPECT_EQ(storedSetting("MainTop"), QString::number(at.y() * 15));
    // Closing stores the geometry in twips: 700 by 500 pixels give 10500 by 7500, and the program
    // asks to end once, with 0.
    EXPECT_EQ(storedSetting("MainWidth"), "10500");
    EXPECT_EQ(storedSetting("MainHeight"), "7500");
    EXPECT_EQ(exitRequests, std::vector<int>{0});
}

TEST_F(EmailMainTest, AMinimisedWindowKeepsTheStoredPosition) {
    // A minimised window stores nothing on close: the left keeps its old 1500 and no width is
    // written.
    storeSetting("MainLeft", QStringLiteral("1500"));
    frmMain w;
    w.show();
    w.setGeometry(300, 300, 700, 500);
    w.showMinimized();
    // Some platform plugins ignore minimising, and then there is nothing to check.
    if (!w.isMinimized()) GTEST_SKIP() << "the platform plugin does not minimise windows";
    w.close();
    EXPECT_EQ(storedSetting("MainLeft"), "1500");
    EXPECT_EQ(storedSetting("MainWidth"), "");
    EXPECT_EQ(exitRequests, std::vector<int>{0});
}

TEST_F(EmailMainTest, ExitSignsOffAndEndsTheProgramOnce) {
    int signOffs = 0;
    // signOffQuietly is replaced so the test counts calls: Exit calls it and the window's unload
    // calls it again, yet the program ends only once.
    gMailCommands.signOffQuietly = [&signOffs]() { ++signOffs; };
    Main(QString());
    test::click(gMainForm, QStringLiteral("mnuFileExit"));
    EXPECT_FALSE(gMainForm->isVisible());
    EXPECT_EQ(signOffs, 2); // Exit's own and the unload's
    EXPECT_EQ(exitRequests, std::vector<int>{0});
    // A non-empty width shows the geometry was stored on the way out.
    EXPECT_FALSE(storedSetting("MainWidth").isEmpty());
}

TEST_F(EmailMainTest, ClosingWithoutAnySignOnStillEnds) {
    Main(QString());
    gMainForm->close();
    // Closing ends the program even though no sign-on ever happened.
    EXPECT_EQ(exitRequests, std::vector<int>{0});
}

TEST_F(EmailMainTest, ClosingClosesTheOtherWindowsOfTheProgram) {
    Main(QString());
    QWidget other;
    other.show();
    gMainForm->close();
    // Closing the main window also hides any other top-level window of the program.
    EXPECT_FALSE(other.isVisible());
}

TEST_F(EmailMainTest, AboutNamesTheProgramFolderAndTheVersion) {
    Main(QString());
    prompts.answer(MsgAnswer::OK);
    test::click(gMainForm, QStringLiteral("mnuHelpAbout"));
    ASSERT_EQ(prompts.records.size(), 1u);
    const test::PromptRecord& r = prompts.records[0];
    EXPECT_EQ(r.title, "Zelmo Softwares Emailer - Version 1.3.28");
    EXPECT_EQ(r.icon, MsgIcon::Information);
    EXPECT_EQ(r.buttons, MsgButtons::OK);
    // Lines are joined by CR LF, and the text ends with the folder from platform::context()
    // followed by a CR LF.
    EXPECT_EQ(r.text, "This program is part of TOVIK (Zelmo Softwares Contacts Manager)\r\n"
                      "and is used to send emails to groups of contacts.\r\n"
                      "\r\n"
                      "When called from TOVIK it will use the list of matching contacts\r\n"
                      "from the search results, otherwise it uses a default groups list.\r\n"
                      "\r\n"
                      "This program is viewing email lists from the directory\r\n" +
                          platform::context().folder + "\r\n");
}

TEST_F(EmailMainTest, ResizingStretchesTheListsTheBodyAndTheFrame) {
    frmMain w;
    w.show();
    w.resize(900, 600);
    // Sizes are checked in twips, 15 to a pixel; for example, a 900-pixel-wide central area is
    // 13500 twips, so a control at x 100 pixels gets (13500 - 1500 - 50) / 15 = 796 pixels.
    const int clientWidth = w.central->width() * 15;
    const int listsBottom = w.central->height() * 15 - 50; // the status bar lies below the central area
    // Contacts and details reach down to 50 twips above the central area's bottom.
    EXPECT_EQ(w.lvContacts->height(), (listsBottom - w.lvContacts->y() * 15) / 15);
    EXPECT_EQ(w.txtDetails->height(), (listsBottom - w.txtDetails->y() * 15) / 15);
    // The letters list, the details box and the frame reach to 50 twips from the right edge.
    for (QWidget* c : {static_cast<QWidget*>(w.lvFormLetter), static_cast<QWidget*>(w.txtDetails),
                       static_cast<QWidget*>(w.frameSend)})
        EXPECT_EQ(c->width(), (clientWidth - c->x() * 15 - 50) / 15) << c->objectName().toStdString();
    // The groups list keeps its fixed 2430 by 1500 twips, 162 by 100 pixels.
    EXPECT_EQ(w.lvGroups->size(), QSize(2430 / 15, 1500 / 15));

    // Too small: sizes that would be negative are not applied.
    const QSize detailsBefore = w.txtDetails->size();
    // When a window is too small, the details box keeps its previous size instead of taking a
    // negative one.
    w.resize(100, 100);
    EXPECT_EQ(w.txtDetails->size(), detailsBefore);
}

TEST_F(EmailMainTest, WindowHasItsDesignedControls) {
    frmMain w;
    // Captions, headers and placeholder texts must match character for character, including &
    // shortcut marks and the trailing space in the About item.
    EXPECT_EQ(w.lvGroups->headerItem()->text(0), "Groups of Contacts");
    EXPECT_EQ(w.lvContacts->headerItem()->text(0), "Email Addresses of Recipients");
    EXPECT_EQ(w.lvFormLetter->headerItem()->text(0), "FileName of Text to be sent as email");
    EXPECT_EQ(test::control<QGroupBox>(&w, QStringLiteral("frameSend"))->title(), "Details of Email to Send");
    EXPECT_EQ(test::control<QLabel>(&w, QStringLiteral("Label1"))->text(), "To:");
    EXPECT_EQ(test::control<QLabel>(&w, QStringLiteral("Label2_0"))->text(), "From:");
    EXPECT_EQ(test::control<QLabel>(&w, QStringLiteral("Label2_1"))->text(), "Subject");
    EXPECT_EQ(test::control<QLineEdit>(&w, QStringLiteral("txtSubject"))->text(), "Text2");
    EXPECT_EQ(test::control<QTextEdit>(&w, QStringLiteral("txtDetails"))->toPlainText(), "RichTextBox1");
    EXPECT_EQ(w.txtEmail->toolTip(), "Each email will be addressed 'To' the respective recievers email");
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"cmdConnect", "Connect"},
                   {"cmdSignOff", "Sign Off"},
                   {"cmdSend", "Send"},
                   {"cmdSendChecked", "Send to Checked Recipients"}};
    for (const auto& b : buttons)
        EXPECT_EQ(test::control<QPushButton>(&w, QString::fromLatin1(b.name))->text(),
                  QString::fromLatin1(b.caption));
    EXPECT_EQ(w.mnuFileExit->text(), "E&xit");
    EXPECT_EQ(w.mnuContactSelectAll->text(), "Select All Contacts");
    EXPECT_EQ(w.mnuContactSelectNone->text(), "Select NO contacts");
    EXPECT_EQ(w.mnuHelpAbout->text(), "&About ");
    // Only the status bar's panel label is looked up, by object name.
    EXPECT_NE(w.findChild<QLabel*>(QStringLiteral("sbStatusBar_1")), nullptr);
}

TEST_F(EmailMainTest, ButtonsRunTheInstalledMailCommands) {
    QStringList calls;
    gMailCommands.connect = [&calls](frmMain&) { calls << "connect"; };
    gMailCommands.signOff = [&calls](frmMain&) { calls << "signOff"; };
    gMailCommands.send = [&calls](frmMain&) { calls << "send"; };
    gMailCommands.sendChecked = [&calls](frmMain&) { calls << "sendChecked"; };
    Main(QString());
    frmMain& w = *gMainForm;
    // These buttons start disabled and Send hidden, so they are enabled and shown for the clicks
    // to reach their handlers.
    for (QPushButton* b : {w.cmdSignOff, w.cmdSend, w.cmdSendChecked}) {
        b->setEnabled(true);
        b->setVisible(true);
    }
    for (const char* name : {"cmdConnect", "cmdSignOff", "cmdSend", "cmdSendChecked"})
        test::click(&w, QString::fromLatin1(name));
    // Each click runs exactly its own command, in click order.
    EXPECT_EQ(calls, (QStringList{"connect", "signOff", "send", "sendChecked"}));
}

} // namespace
} // namespace tovik
