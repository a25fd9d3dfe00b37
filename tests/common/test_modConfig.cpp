/*
 * Exercises the settings helpers. ReadINI and WriteINI use an INI file with case-blind sections
 * and keys. ComputeFormPosition turns stored twip strings, screen size and current size into a
 * clamped window place. SaveFormPosition and LoadFormPosition round-trip a widget through a
 * section named after its object name. Smaller helpers check folder writability, flag texts, file
 * names and control colours. The fixture points gIniFile at the test folder and resets it, the log
 * level and the log file afterwards.
 */
#include "TestPlatform.h"
#include "cLog.h"
#include "modConfig.h"
#include "modLog.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tovik {
namespace {

class ConfigTest : public test::TovikTest {
protected:
    void SetUp() override {
        TovikTest::SetUp();
        gIniFile = path(QStringLiteral("TOVIK.ini"));
    }
    void TearDown() override {
        gIniFile.clear();
        gLogLevel = 0;
        gLog.setLogFile(QString());
        TovikTest::TearDown();
    }
};

TEST_F(ConfigTest, ReadsKeysWithoutRegardToCase) {
    // Values are trimmed and their quotes removed, so "120 " reads as 120 and "a b" loses its
    // quotes.
    writeFile(QStringLiteral("TOVIK.ini"), "[Screen]\r\nLeft = 120 \r\nEmpty=\r\nQuoted=\"a b\"\r\n"
                                           "[diary]\r\ndataPath=/data/diary\r\n");
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"screen", "LEFT", "120"},   {"Screen", "Left", "120"}, {"Diary", "datapath", "/data/diary"},
        {"Screen", "Empty", ""},     {"Screen", "Missing", ""}, {"Missing", "Left", ""},
        {"Screen", "Quoted", "a b"}, {"diary", "Left", ""},
    };
    // Section and key match in any case, and a key found only under another section reads as
    // empty.
    for (const auto& c : cases)
        EXPECT_EQ(ReadINI(gIniFile, QString::fromLatin1(c.section), QString::fromLatin1(c.key)),
                  QString::fromLatin1(c.value))
            << c.section << "/" << c.key;
    // A missing file reads as empty text.
    EXPECT_EQ(ReadINI(path(QStringLiteral("none.ini")), QStringLiteral("Screen"), QStringLiteral("Left")),
              "");
}

TEST_F(ConfigTest, WritesInPlaceAndAddsKeysAndSections) {
    writeFile(QStringLiteral("TOVIK.ini"),
              "; settings\r\n[Screen]\r\nLeft=1\r\nTop=2\r\n\r\n[general]\r\nx=y\r\n");
    // An existing key is replaced in place and takes the new spelling LEFT. CR and LF are removed
    // from values, so "a\r\nb" becomes "ab". A new key goes at the end of its section, before the
    // blank line. A new section is added at the end of the file. The comment line and the other
    // sections are kept.
    EXPECT_TRUE(WriteINI(QStringLiteral("screen"), QStringLiteral("LEFT"), QStringLiteral("300"), gIniFile));
    EXPECT_TRUE(
        WriteINI(QStringLiteral("Screen"), QStringLiteral("Width"), QStringLiteral("a\r\nb"), gIniFile));
    EXPECT_TRUE(
        WriteINI(QStringLiteral("diary"), QStringLiteral("dataPath"), QStringLiteral("/d"), gIniFile));
    EXPECT_EQ(readFile(QStringLiteral("TOVIK.ini")),
              "; settings\r\n[Screen]\r\nLEFT=300\r\nTop=2\r\nWidth=ab\r\n\r\n[general]\r\nx=y\r\n[diary]\r\n"
              "dataPath=/d\r\n");
    // A new file is created.
    const QString other = path(QStringLiteral("email.ini"));
    // Writing to a file that does not exist creates it.
    EXPECT_TRUE(WriteINI(QStringLiteral("user"), QStringLiteral("name"), QStringLiteral("Ann"), other));
    EXPECT_EQ(ReadINI(other, QStringLiteral("USER"), QStringLiteral("NAME")), "Ann");
}

TEST_F(ConfigTest, LongValuesAreCutAtTheReadersLimit) {
    const QString longValue(40000, QLatin1Char('v'));
    ASSERT_TRUE(WriteINI(QStringLiteral("s"), QStringLiteral("k"), longValue, gIniFile));
    // 40000 characters are written, but a read returns at most 31999.
    EXPECT_EQ(ReadINI(gIniFile, QStringLiteral("s"), QStringLiteral("k")).size(), 31999);
}

TEST_F(ConfigTest, AFailedWriteIsReportedAndKeepsNothingHalfWritten) {
    const QString bad = path(QStringLiteral("no such folder/TOVIK.ini"));
    prompts.answer(MsgAnswer::OK);
    // A folder that does not exist makes the write fail, with one prompt naming the file.
    EXPECT_FALSE(WriteINI(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"), bad));
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_TRUE(prompts.records[0].text.startsWith("There was an error writing the settings file '" + bad +
                                                   "'\nErr = "));
}

TEST_F(ConfigTest, AnEmptyReadLogsItsWarningAtLevelThree) {
    const QString log = path(QStringLiteral("TOVIK.log"));
    gLog.setLogFile(log);
    ReadINI(gIniFile, QStringLiteral("general"), QStringLiteral("nothing"));
    EXPECT_FALSE(fileExists(QStringLiteral("TOVIK.log"))); // level 0 writes no warnings
    // At level 3 the empty read logs a warning naming the file, section and key.
    gLogLevel = 3;
    ReadINI(gIniFile, QStringLiteral("general"), QStringLiteral("nothing"));
    EXPECT_TRUE(
        readFile(QStringLiteral("TOVIK.log"))
            .contains(("Warning - failed to read INI :file=" + gIniFile + "    sect=general   key=nothing")
                          .toUtf8()));
}

// Screen 15360 x 11520 twips (1024 x 768 pixels); the window is 6000 x 4500 twips now.
TEST_F(ConfigTest, ComputesTheRestoredPosition) {
    // Stored strings come in the order height, width, left, top, while FormPosition is left, top,
    // width, height. A left or top past the screen becomes a quarter of it (15360 / 4 = 3840,
    // 11520 / 4 = 2880). A size under 100 or past the screen becomes three quarters (11520, 8640).
    // Text is read up to its first non-digit and decimals are rounded, so "7000x" gives 7000 and
    // "1200.6" gives 1201.
    const struct {
        const char* height;
        const char* width;
        const char* left;
        const char* top;
        bool screenDefault;
        FormPosition expected;
    } cases[] = {
        {"", "", "", "", true, {0, 0, 11520, 8640}}, // no section: three quarters at 0,0
        {"", "", "", "", false, {0, 0, 6000, 4500}}, // keeps the present size
        {"5000", "7000", "300", "200", true, {300, 200, 7000, 5000}},
        {"5000", "7000", "20000", "200", true, {3840, 200, 7000, 5000}},      // Left beyond the screen
        {"5000", "7000", "15360", "11520", true, {15360, 11520, 7000, 5000}}, // exactly the screen size stays
        {"5000", "7000", "-300", "-1", true, {0, 0, 7000, 5000}},             // negative becomes 0
        {"5000", "7000", "0", "11521", true, {0, 2880, 7000, 5000}},
        {"50", "7000", "0", "0", true, {0, 0, 7000, 8640}},       // Height under 100
        {"100", "100", "0", "0", true, {0, 0, 100, 100}},         // exactly 100 stays
        {"11520", "15360", "0", "0", true, {0, 0, 15360, 11520}}, // exactly the screen stays
        {"11521", "15361", "0", "0", true, {0, 0, 11520, 8640}},
        {"50", "99", "0", "0", false, {0, 0, 11520, 8640}}, // the limits hold without the flag too
        {"abc", "7000x", " 300 ", "1200.6", true, {300, 1201, 7000, 8640}},
        {"99999999999", "5000", "0", "0", true, {0, 0, 5000, 8640}}, // beyond 32 bits reads as 0
    };
    for (const auto& c : cases) {
        const StoredFormPosition stored{QString::fromLatin1(c.height), QString::fromLatin1(c.width),
                                        QString::fromLatin1(c.left), QString::fromLatin1(c.top)};
        // The arguments are the stored strings, the screen width and height, the current width and
        // height, and the flag for the screen default.
        EXPECT_EQ(ComputeFormPosition(stored, 15360, 11520, 6000, 4500, c.screenDefault), c.expected)
            << c.height << "/" << c.width << "/" << c.left << "/" << c.top;
    }
}

TEST_F(ConfigTest, GeometryIsNotLimitedTo16Bits) {
    // A wide screen of 5120 pixels is 76800 twips.
    const StoredFormPosition stored{QStringLiteral("20000"), QStringLiteral("70000"), QStringLiteral("40000"),
                                    QStringLiteral("100")};
    // 70000 and 40000 pass through unchanged, above the 32767 a signed 16-bit value can hold.
    EXPECT_EQ(ComputeFormPosition(stored, 76800, 21600, 6000, 4500, true),
              (FormPosition{40000, 100, 70000, 20000}));
}

TEST_F(ConfigTest, SavesAndRestoresAWindow) {
    QWidget w;
    w.setObjectName(QStringLiteral("frmContactCard"));
    w.move(20, 10);
    w.resize(400, 300);
    // Pixels are stored as twips times 15: 400 becomes 6000, 300 becomes 4500, 20 becomes 300 and
    // 10 becomes 150. A normal window is state 0.
    SaveFormPosition(&w, gIniFile);
    const QString s = QStringLiteral("frmContactCard");
    EXPECT_EQ(ReadINI(gIniFile, s, QStringLiteral("Height")), "4500");
    EXPECT_EQ(ReadINI(gIniFile, s, QStringLiteral("Width")), "6000");
    EXPECT_EQ(ReadINI(gIniFile, s, QStringLiteral("Left")), "300");
    EXPECT_EQ(ReadINI(gIniFile, s, QStringLiteral("Top")), "150");
    EXPECT_EQ(ReadINI(gIniFile, s, QStringLiteral("WindowState")), "0");

    // A maximized window writes only its state; the last normal place stays.
    w.resize(500, 350);
    w.setWindowState(Qt::WindowMaximized);
    SaveFormPosition(&w, gIniFile);
    EXPECT_EQ(ReadINI(gIniFile, s, QStringLiteral("WindowState")), "2");
    EXPECT_EQ(ReadINI(gIniFile, s, QStringLiteral("Height")), "4500");
    // A minimized window writes state 1 and likewise leaves the size and place alone.
    w.setWindowState(Qt::WindowMinimized);
    SaveFormPosition(&w, gIniFile);
    EXPECT_EQ(ReadINI(gIniFile, s, QStringLiteral("WindowState")), "1");
    EXPECT_EQ(ReadINI(gIniFile, s, QStringLiteral("Width")), "6000");

    QWidget restored;
    restored.setObjectName(s);
    restored.resize(100, 100);
    // Stored twips divided by 15 bring back the first saved place and size.
    LoadFormPosition(&restored, gIniFile, true);
    EXPECT_EQ(restored.pos(), QPoint(20, 10));
    EXPECT_EQ(restored.size(), QSize(400, 300));
}

TEST_F(ConfigTest, AMissingSectionOpensAtThreeQuartersOfTheScreen) {
    QWidget w;
    w.setObjectName(QStringLiteral("frmMainContacts"));
    w.move(50, 50);
    // With no section, the window goes to the origin at three quarters of the screen, worked out
    // in twips, rounded and turned back into pixels.
    LoadFormPosition(&w, gIniFile, true);
    const QSize screen = w.screen()->geometry().size();
    EXPECT_EQ(w.pos(), QPoint(0, 0));
    EXPECT_EQ(w.size(),
              QSize(qRound(screen.width() * 15 / 4.0 * 3) / 15, qRound(screen.height() * 15 / 4.0 * 3) / 15));
}

TEST_F(ConfigTest, TestsWhetherAFolderIsWritable) {
    QString empty = QStringLiteral("   ");
    // Blank text is refused and left as it was.
    EXPECT_FALSE(IsPathWritable(empty));
    EXPECT_EQ(empty, "   ");

    QString folder = programDir.path();
    // A trailing "/" is appended in place and the test file is written into the folder.
    EXPECT_TRUE(IsPathWritable(folder));
    EXPECT_EQ(folder, programDir.path() + "/");
    EXPECT_EQ(readFile(QStringLiteral("TOVIK.tmp")),
              "this is a temp file to check the datapath   \r\nYou can delete it to save space (wow - 100 "
              "bytes!)\r\n\r\n");
    QString withSlash = folder;
    // A folder that already ends in "/" does not get a second one.
    EXPECT_TRUE(IsPathWritable(withSlash));
    EXPECT_EQ(withSlash, folder);
}

TEST_F(ConfigTest, AFolderThatCannotTakeTheTestFileIsLoggedAndShown) {
    gLog.setLogFile(path(QStringLiteral("TOVIK.log")));
    // A missing folder, and folders of another system that name no folder here: written anyway, the
    // test file would become a file "C:\Diary\TOVIK.tmp" in the working folder.
    const QString cases[] = {path(QStringLiteral("missing")), QStringLiteral("C:\\Diary\\"),
                             QStringLiteral("Diary\\")};
    for (const QString& given : cases) {
        QString folder = given;
        prompts.records.clear();
        prompts.answer(MsgAnswer::OK);
        EXPECT_FALSE(IsPathWritable(folder)) << given.toStdString();
        // The folder came back with its separator appended, so the test file name is joined
        // straight on.
        const QString testFile = folder + QStringLiteral("TOVIK.tmp");
        EXPECT_FALSE(QFileInfo::exists(testFile)) << testFile.toStdString();
        QFile::remove(testFile);
        // Each failure gives exactly one critical prompt and also a log line naming the folder.
        ASSERT_EQ(prompts.records.size(), 1u);
        const auto& r = prompts.records[0];
        EXPECT_EQ(r.title, "Problem writing to Directory");
        EXPECT_EQ(r.icon, MsgIcon::Critical);
        EXPECT_EQ(r.text, "There was an error writing to the directory '" + folder +
                              "' \nIt may not exist, or you may not have write permissions to it.\nAnother "
                              "reason could be that the temporary file \n(" +
                              testFile + ")\n is in use by another application.");
        EXPECT_TRUE(
            readFile(QStringLiteral("TOVIK.log"))
                .contains(
                    ("There was an error creating the file in the directory '" + folder + "' ").toUtf8()));
    }
    QString missing = path(QStringLiteral("missing"));
    prompts.answer(MsgAnswer::OK);
    IsPathWritable(missing);
    // The separator is appended even when the check fails.
    EXPECT_EQ(missing, path(QStringLiteral("missing/")));
}

TEST_F(ConfigTest, TellsTrueFromFalseFlagTexts) {
    // After trimming, only empty text, "0" and "N" are false. Lowercase "n", "No", "00" and "-1"
    // are all true.
    for (const char* t : {"", "0", "N", " 0", " N ", "   "})
        EXPECT_FALSE(IsTextTrue(QString::fromLatin1(t))) << t;
    for (const char* t : {"1", " 1", "Y", "n", "No", "00", "-1"})
        EXPECT_TRUE(IsTextTrue(QString::fromLatin1(t))) << t;
}

TEST_F(ConfigTest, TakesTheFileNameOffAPath) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\a\\b.lis", "b.lis"}, {"b.lis", ""}, {"C:\\a\\", ""}, {"/home/ann/c.lis", "c.lis"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(GetFileNameFromPath(QString::fromLatin1(c.path)), QString::fromLatin1(c.name)) << c.path;
}

TEST_F(ConfigTest, ColoursOnlyTextBoxesComboBoxesAndListBoxes) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* line = new QLineEdit;
    auto* plain = new QPlainTextEdit;
    auto* combo = new QComboBox;
    combo->setEditable(true);
    auto* listBox = new QListWidget;
    auto* rich = new QTextEdit;
    auto* label = new QLabel;
    auto* listView = new QTreeWidget;
    for (QWidget* w : std::initializer_list<QWidget*>{line, plain, combo, listBox, rich, label, listView})
        layout->addWidget(w);
    const QColor richBase = rich->palette().color(QPalette::Base);
    const QColor viewText = listView->palette().color(QPalette::Text);

    // As the expectations show, the low byte of the value is red and the high byte is blue.
    SetControlsBackColor(&window, 0x0000FF); // red
    SetControlsForeColor(&window, 0xFF0000); // blue
    for (QWidget* w : std::initializer_list<QWidget*>{line, plain, combo, listBox}) {
        // Line edits, plain text edits, editable combos and list widgets take both colours. The
        // rich text box, label and tree view keep their own.
        EXPECT_EQ(w->palette().color(QPalette::Base), QColor(255, 0, 0)) << w->metaObject()->className();
        EXPECT_EQ(w->palette().color(QPalette::Text), QColor(0, 0, 255)) << w->metaObject()->className();
    }
    EXPECT_EQ(rich->palette().color(QPalette::Base), richBase);
    EXPECT_EQ(listView->palette().color(QPalette::Text), viewText);
    EXPECT_NE(label->palette().color(QPalette::Base), QColor(255, 0, 0));
}

} // namespace
} // namespace tovik
