/*
 * Tests how display settings are read, chosen and applied. LoadDisplaySettings reads the font,
 * colour and date-format keys from TOVIK.ini and falls back to a default for any key that is
 * missing or unusable. The Options menu items open colour and font prompts through the fixture's
 * prompts object, store what was chosen and restyle the main window's lists. ApplyDisplaySettings
 * styles any window it is given. Prompts are answered ahead of time with answerColor, answerFont
 * or answerFontSize, and each prompt shown is appended to prompts.records in order, so the tests
 * check those records by index.
 */
#include "MainWindowFixture.h"
#include "QtPlatform.h"
#include "StartUpFixture.h"
#include "frmChooseContactFields.h"
#include "modDisplayCommands.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

using namespace tovik;
using tovik::test::MainWindowTest;
using tovik::test::ResetDisplaySettings;

namespace {

// Builds on MainWindowTest, resets the display globals on top of it, and points gIniFile at
// TOVIK.ini in the test folder.
class DisplaySettingsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ResetDisplaySettings();
        // Puts this value back, because ResetDisplaySettings on the line before cleared
        // gFieldList.
        gFieldList = QStringLiteral(",Company,Phone,");
        gIniFile = path(QStringLiteral("TOVIK.ini"));
        gLog = cLog();
        gLogLevel = 0;
    }
    void TearDown() override {
        ResetDisplaySettings();
        gIniFile.clear();
        MainWindowTest::TearDown();
    }
    // The lines of TOVIK.ini in file order, without blank lines. Tests compare the whole list, so
    // the order of the keys matters.
    QStringList fontKeys() const {
        QStringList lines =
            QString::fromUtf8(readFile(QStringLiteral("TOVIK.ini"))).split(QStringLiteral("\r\n"));
        lines.removeAll(QString());
        return lines;
    }
};

// The background colour of input widgets and lists.
QColor base(QWidget* w) {
    return w->palette().color(QPalette::Base);
}
QColor text(QWidget* w) {
    return w->palette().color(QPalette::Text);
}

} // namespace

// Keeps the number at the start of the text. For example "10pt" gives "10", " 5970" skips the
// leading space to give "5970", "-3x" gives "-3", and both "abc" and "" give "0".
TEST(DisplaySettingsNumbers, LeadingNumberTextKeepsTheNumberAtTheStart) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"12", "12"},      {"10pt", "10"}, {"abc", "0"}, {"8.25", "8.25"},
                 {" 5970", "5970"}, {"-3x", "-3"},  {"", "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(LeadingNumberText(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST_F(DisplaySettingsTest, ReaderTakesEachKeyOrItsDefault) {
    const struct {
        const char* ini;
        const char* name;
        const char* size;
        quint32 fore;
        quint32 back;
        bool bold;
        bool italic;
        const char* dateFormat;
    } cases[] = {
        {"", "MS Sans Serif", "8", 0, 16777215, true, true, "yyyy-mm-dd"},
        {"[general]\r\nx=1\r\n", "MS Sans Serif", "8", 0, 16777215, true, true, "yyyy-mm-dd"},
        {"[font]\r\nname=Arial\r\nsize=12\r\nforecolor=255\r\nbackcolor=65280\r\nbold=0\r\nitalic=-1\r\n"
         "[display]\r\nDateFormat=  dd/mm/yyyy  \r\n",
         "Arial", "12", 255, 65280, false, true, "dd/mm/yyyy"},
        {"[font]\r\nsize=10pt\r\nbold=False\r\nitalic=0\r\n[display]\r\nDateFormat=\r\n", "MS Sans Serif",
         "10", 0, 16777215, true, false, "yyyy-mm-dd"},
        {"[font]\r\nname=\r\nsize=abc\r\nforecolor=red\r\nbackcolor=12.5\r\nbold=-1\r\nitalic=\r\n"
         "[display]\r\nDateFormat=   \r\n",
         "MS Sans Serif", "0", 0, 16777215, true, true, "yyyy-mm-dd"},
        {"[font]\r\nsize=8.25\r\n", "MS Sans Serif", "8.25", 0, 16777215, true, true, "yyyy-mm-dd"},
    };
    // Worked examples from the table: "bold=0" turns bold off but "bold=False" leaves the default
    // true; "size=abc" gives "0" rather than the default; "backcolor=12.5" and "forecolor=red"
    // give the defaults; DateFormat is trimmed, and a value that is blank or only spaces gives the
    // default.
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << row++);
        // Removed for every case so that the file from the previous case cannot be read. An empty
        // ini text means no file is written at all.
        QFile::remove(path(QStringLiteral("TOVIK.ini")));
        if (*c.ini) writeFile(QStringLiteral("TOVIK.ini"), c.ini);
        LoadDisplaySettings();
        EXPECT_EQ(gFontName, QString::fromLatin1(c.name));
        EXPECT_EQ(gFontSize, QString::fromLatin1(c.size));
        EXPECT_EQ(gForeColor, c.fore);
        EXPECT_EQ(gBackColor, c.back);
        EXPECT_EQ(gFontBold, c.bold);
        EXPECT_EQ(gFontItalic, c.italic);
        EXPECT_EQ(gDateFormat, QString::fromLatin1(c.dateFormat));
    }
}

// FieldList is read from the file gIniFile names, here Other.ini, while the other display keys
// stay with TOVIK.ini.
TEST_F(DisplaySettingsTest, FieldListComesFromTheMainSettingsFile) {
    writeFile(QStringLiteral("TOVIK.ini"), "[display]\r\nFieldList=,Phone,\r\n");
    writeFile(QStringLiteral("Other.ini"), "[display]\r\nFieldList=,Email,Website,\r\n");
    gIniFile = path(QStringLiteral("Other.ini"));
    LoadDisplaySettings();
    EXPECT_EQ(gFieldList, QStringLiteral(",Email,Website,"));
    EXPECT_EQ(DisplaySettingsFile(), path(QStringLiteral("TOVIK.ini")));

    // When gIniFile names a missing file, gFieldList is emptied instead of keeping
    // ",Email,Website," from the earlier load.
    gIniFile = path(QStringLiteral("Missing.ini"));
    LoadDisplaySettings();
    EXPECT_TRUE(gFieldList.isEmpty()) << "the load of the main window supplies the default";
}

// The Options item at index 1 asks for a background colour once, starting from the window's
// current Window colour. It stores the answer in gBackColor and writes every font key, not just
// backcolor.
TEST_F(DisplaySettingsTest, BackgroundColourIsStoredAndAppliedToTheLists) {
    frmMainContacts& w = openWindow();
    prompts.answerColor(255);
    w.mnuOptions[1]->trigger();

    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].kind, tovik::test::PromptRecord::Kind::Color);
    EXPECT_EQ(prompts.records[0].title, QStringLiteral("Choose Background Colour"));
    EXPECT_EQ(prompts.records[0].defaultText,
              QString::number(valueFromColor(w.palette().color(QPalette::Window))));
    EXPECT_EQ(gBackColor, 255u);
    EXPECT_EQ(fontKeys(),
              (QStringList{QStringLiteral("[font]"), QStringLiteral("bold=-1"), QStringLiteral("italic=-1"),
                           QStringLiteral("name=MS Sans Serif"), QStringLiteral("forecolor=0"),
                           QStringLiteral("size=8"), QStringLiteral("backcolor=255")}));
    // The value 255 is drawn as red, and it is applied to all four lists of the main window.
    for (QWidget* list : {static_cast<QWidget*>(w.lvFields), static_cast<QWidget*>(w.lstGroups),
                          static_cast<QWidget*>(w.lvContacts), static_cast<QWidget*>(w.lvContactDetails)})
        EXPECT_EQ(base(list), QColor(Qt::red)) << list->objectName().toStdString();
}

// With both prompts cancelled, no TOVIK.ini is created and the globals keep their defaults.
TEST_F(DisplaySettingsTest, CancelledDialogsStoreNothingAndLogOneLine) {
    frmMainContacts& w = openWindow();
    prompts.answerColor(std::nullopt);
    w.mnuOptions[1]->trigger();
    prompts.answerFont(std::nullopt);
    w.mnuOptions[2]->trigger();

    EXPECT_FALSE(fileExists(QStringLiteral("TOVIK.ini")));
    EXPECT_EQ(gBackColor, 16777215u);
    EXPECT_EQ(gFontName, QStringLiteral("MS Sans Serif"));
    // Each cancelled dialog logs exactly one line, so two cancels give two lines.
    const QStringList log = QString::fromUtf8(readFile(QStringLiteral("TOVIK.log")))
                                .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(log.size(), 2);
    for (const QString& line : log)
        EXPECT_TRUE(
            line.endsWith(QStringLiteral(",Error choosing font or colour - err=32755 Cancel was selected.")))
            << line.toStdString();
}

// The font item opens the font prompt first and then a colour prompt. The colour answer sets
// gForeColor, and the chosen font goes to the lists, views and edit boxes only.
TEST_F(DisplaySettingsTest, ChosenFontAndTextColourAreAppliedAndReadAtTheNextStart) {
    frmMainContacts& w = openWindow();
    w.show();
    FontChoice f; // the font dialog has no colour: it hands back the colour it was given
    f.name = QStringLiteral("Courier New");
    f.points = 12;
    f.bold = false;
    f.italic = true;
    prompts.answerFont(f);
    // 0x0000FF is 255, which is stored in gForeColor and drawn as red.
    prompts.answerColor(0x0000FF); // red, in the colour dialog that follows
    test::userChoose(&w, QStringLiteral("mnuOptions_2"));

    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[0].font.name, QStringLiteral("MS Sans Serif")) << "opens at the lists' font";
    EXPECT_EQ(prompts.records[1].kind, tovik::test::PromptRecord::Kind::Color);
    EXPECT_EQ(prompts.records[1].title, QStringLiteral("Choose Text Colour"));
    EXPECT_EQ(prompts.records[1].defaultText, QStringLiteral("0")) << "starts at the current text colour";
    EXPECT_EQ(gFontName, QStringLiteral("Courier New"));
    EXPECT_EQ(gFontSize, QStringLiteral("12"));
    EXPECT_FALSE(gFontBold);
    EXPECT_TRUE(gFontItalic);
    EXPECT_EQ(gForeColor, 255u);

    const QFont listFont = w.lvContacts->font();
    EXPECT_EQ(listFont.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(listFont.pointSizeF(), 12.0);
    EXPECT_TRUE(listFont.italic());
    EXPECT_FALSE(listFont.bold());
    EXPECT_EQ(w.txtDetails->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(text(w.lvContactDetails), QColor(Qt::red));
    EXPECT_EQ(w.lvContacts->contactModel()->rowColor(), QColor(Qt::red));
    EXPECT_NE(w.statusBar->font().family(), QStringLiteral("Courier New"))
        << "only lists, views and edit boxes";

    // The next start reads the same values back.
    ResetDisplaySettings();
    LoadDisplaySettings();
    EXPECT_EQ(gForeColor, 255u);
    EXPECT_EQ(gFontName, QStringLiteral("Courier New"));
    EXPECT_FALSE(gFontBold);
    EXPECT_TRUE(gFontItalic);

    // Cancelling the colour dialog keeps the text colour and still takes the font.
    f.name = QStringLiteral("Arial");
    // The font choice carries the current text colour, so a cancelled colour prompt still leaves
    // 255.
    f.color = gForeColor;
    prompts.answerFont(f);
    prompts.answerColor(std::nullopt);
    test::userChoose(&w, QStringLiteral("mnuOptions_2"));
    ResetDisplaySettings();
    LoadDisplaySettings();
    EXPECT_EQ(gFontName, QStringLiteral("Arial"));
    EXPECT_EQ(gForeColor, 255u);
}

// The font dialog opens at the font the lists are drawn in, so a change of the size alone keeps the
// name, bold and italic, on the lists and in TOVIK.ini.
TEST_F(DisplaySettingsTest, FontDialogOpensAtTheListsFontSoASizeChangeKeepsTheRest) {
    // Each case writes a font section and starts from it; an empty text means no TOVIK.ini exists.
    // The font prompt must open at what was loaded, and a size of 14 must then replace only the
    // size, both on the list and in the file.
    const struct {
        const char* ini; // the font section read at the start
        const char* name;
        double points;
        bool bold;
        bool italic;
        quint32 color;
    } cases[] = {
        {"", "MS Sans Serif", 8, true, true, 0},
        {"[font]\r\nname=Courier New\r\nsize=12\r\nbold=0\r\nitalic=-1\r\nforecolor=255\r\n", "Courier New",
         12, false, true, 255},
        {"[font]\r\nname=Arial\r\nsize=9.75\r\nbold=-1\r\nitalic=0\r\n", "Arial", 9.75, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path(QStringLiteral("TOVIK.ini")));
        if (*c.ini) writeFile(QStringLiteral("TOVIK.ini"), c.ini);
        // Cleared so that indexes 0 and 1 refer to this case's two prompts.
        prompts.records.clear();
        // Destroys the previous case's window before the new one is built.
        window.reset();
        frmMainContacts& w = openWindow();
        // Loading and applying the settings matches what the window gets at a start.
        LoadDisplaySettings();
        ApplyDisplaySettings(&w);
        w.show();
        prompts.answerFontSize(14);
        prompts.answerColor(std::nullopt); // the text colour stays
        test::userChoose(&w, QStringLiteral("mnuOptions_2"));

        ASSERT_EQ(prompts.records.size(), 2u);
        const FontChoice& opened = prompts.records[0].font;
        EXPECT_EQ(opened.name, QString::fromLatin1(c.name));
        EXPECT_EQ(opened.points, c.points);
        EXPECT_EQ(opened.bold, c.bold);
        EXPECT_EQ(opened.italic, c.italic);
        EXPECT_EQ(opened.color, c.color);

        const QFont listFont = w.lvContacts->font();
        EXPECT_EQ(listFont.family(), QString::fromLatin1(c.name));
        EXPECT_EQ(listFont.pointSizeF(), 14.0);
        EXPECT_EQ(listFont.bold(), c.bold);
        EXPECT_EQ(listFont.italic(), c.italic);
        EXPECT_EQ(text(w.lvContactDetails), colorFromValue(c.color));
        const auto stored = [this](const char* key) {
            return ReadINI(path(QStringLiteral("TOVIK.ini")), QStringLiteral("font"),
                           QString::fromLatin1(key));
        };
        EXPECT_EQ(stored("name"), QString::fromLatin1(c.name));
        EXPECT_EQ(stored("size"), QStringLiteral("14"));
        // Booleans are stored as -1 for true and 0 for false.
        EXPECT_EQ(stored("bold"), QString::fromLatin1(c.bold ? "-1" : "0"));
        EXPECT_EQ(stored("italic"), QString::fromLatin1(c.italic ? "-1" : "0"));
        EXPECT_EQ(stored("forecolor"), QString::number(c.color));
    }
}

// The toolkit's font dialog opens at the font it is given; a name not installed here shows as the family
// that draws it, which left alone keeps the stored name.
TEST_F(DisplaySettingsTest, TheFontDialogOpensAtTheGivenFontAndASizeChangeKeepsTheName) {
    // Uses the real toolkit prompts, so a genuine QFontDialog opens and onNextModal drives it.
    QtPrompts real;
    FontChoice start;
    start.name = QStringLiteral("MS Sans Serif");
    start.points = 8;
    start.bold = true;
    start.italic = true;
    start.color = 255;
    QFont opened;
    test::onNextModal([&opened](QWidget* modal) {
        auto* dialog = qobject_cast<QFontDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        opened = dialog->currentFont();
        // The user types a size in the one box that takes typing, and presses OK.
        for (QLineEdit* box : dialog->findChildren<QLineEdit*>())
            if (!box->isReadOnly()) {
                box->selectAll();
                QTest::keyClicks(box, QStringLiteral("14"));
            }
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        test::userClick(buttons->button(QDialogButtonBox::Ok));
    });
    const std::optional<FontChoice> chosen = real.chooseFont(start);

    // Compared with the family the system actually resolves for the name, because the dialog shows
    // whatever family draws the font.
    EXPECT_EQ(opened.family(), QFontInfo(QFont(start.name)).family());
    EXPECT_EQ(opened.pointSizeF(), 8.0);
    EXPECT_TRUE(opened.bold());
    EXPECT_TRUE(opened.italic());
    ASSERT_TRUE(chosen.has_value());
    // The family was left untouched in the dialog, so the stored name comes back rather than the
    // resolved family.
    EXPECT_EQ(chosen->name, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(chosen->points, 14.0);
    EXPECT_TRUE(chosen->bold);
    EXPECT_TRUE(chosen->italic);
    // The font dialog has no colour of its own, so the colour it was given, 255, comes back
    // unchanged.
    EXPECT_EQ(chosen->color, 255u);
}

// gFontName is changed only in memory. Cancelling the field chooser still writes all the font keys
// from the current globals, with name=Arial, and leaves gFieldList as it was.
TEST_F(DisplaySettingsTest, FieldChooserItemRewritesTheFontKeysUnchanged) {
    frmMainContacts& w = openWindow();
    gFontName = QStringLiteral("Arial");
    tovik::test::onNextModal([](QWidget* chooser) {
        if (auto* cancel = chooser->findChild<QPushButton*>(QStringLiteral("CancelButton"))) cancel->click();
    });
    w.mnuOptions[0]->trigger();
    EXPECT_EQ(fontKeys(),
              (QStringList{QStringLiteral("[font]"), QStringLiteral("bold=-1"), QStringLiteral("italic=-1"),
                           QStringLiteral("name=Arial"), QStringLiteral("forecolor=0"),
                           QStringLiteral("size=8"), QStringLiteral("backcolor=16777215")}));
    EXPECT_EQ(gFieldList, QStringLiteral(",Company,Phone,"));
}

// ApplyDisplaySettings on a window that is not the main one: the edit box gets the text colour,
// both the box and the list get the font, and the label keeps its own font.
TEST_F(DisplaySettingsTest, OtherWindowsGetOnlyTheirEditControlsColouredAndTheirFonts) {
    gForeColor = 255;
    gBackColor = 65280;
    gFontName = QStringLiteral("Courier New");
    for (const char* windowName : {"frmOther", "frmContactCard"}) {
        SCOPED_TRACE(windowName);
        QWidget window;
        window.setObjectName(QString::fromLatin1(windowName));
        auto* box = new QLineEdit(&window);
        auto* list = new QTreeWidget(&window);
        list->setObjectName(QStringLiteral("lstGroups"));
        auto* label = new QLabel(QStringLiteral("x"), &window);
        // Taken before the settings are applied, so the test can show these colours are unchanged
        // afterwards.
        const QColor listBase = base(list);
        const QColor boxBase = base(box);

        ApplyDisplaySettings(&window);

        EXPECT_EQ(text(box), QColor(Qt::red));
        EXPECT_EQ(box->font().family(), QStringLiteral("Courier New"));
        EXPECT_EQ(list->font().family(), QStringLiteral("Courier New"));
        EXPECT_NE(label->font().family(), QStringLiteral("Courier New"));
        // Even a list named lstGroups keeps its background here. Only frmContactCard gives its
        // edit box the background value 65280, which is drawn as green.
        EXPECT_EQ(base(list), listBase) << "background only for the main window's lists";
        if (window.objectName() == QLatin1String("frmContactCard"))
            EXPECT_EQ(base(box), QColor(Qt::green));
        else
            EXPECT_EQ(base(box), boxBase);
    }
}
