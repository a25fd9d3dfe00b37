#include "IniFile.h"
#include "TestPlatform.h"

using namespace tovik;
using tovik::test::TovikTest;

namespace {
const QByteArray kFixture = "; settings of the program\r\n"
                            "[General]\r\n"
                            "DataFile = C:\\data\\Contacts.lis \r\n"
                            "Quoted=\"  spaced value  \"\r\n"
                            "Single='one'\r\n"
                            "Half=\"open\r\n"
                            "Mixed=\"a'\r\n"
                            "Formula=a=b,c\\d\r\n"
                            "Empty=\r\n"
                            "Dup=first\r\n"
                            "dup=second\r\n"
                            "; Commented=yes\r\n"
                            "no equals sign here\r\n"
                            "\r\n"
                            "  [ Display ]  \r\n"
                            "  FontName  =  Arial  \r\n"
                            "[general]\r\n"
                            "Late=ignored\r\n";
} // namespace

class Ini : public TovikTest {};

TEST_F(Ini, ReadTable) {
    writeFile("t.ini", kFixture);
    struct Case {
        const char* section;
        const char* key;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"General", "DataFile", "C:\\data\\Contacts.lis"},
        {"GENERAL", "datafile", "C:\\data\\Contacts.lis"},
        {" general ", " DATAFILE ", "C:\\data\\Contacts.lis"},
        {"General", "Quoted", "  spaced value  "},
        {"General", "Single", "one"},
        {"General", "Half", "\"open"},
        {"General", "Mixed", "\"a'"},
        {"General", "Formula", "a=b,c\\d"},
        {"General", "Empty", ""},
        {"General", "Dup", "first"},
        {"General", "Commented", ""},
        {"General", "; Commented", ""},
        {"General", "no equals sign here", ""},
        {"General", "Missing", ""},
        {"Display", "FontName", "Arial"},
        {"Nowhere", "FontName", ""},
        {"General", "Late", ""}, // only the first section of a name counts
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniFile::read(path("t.ini"), c.section, c.key), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(IniFile::read(path("missing.ini"), "General", "DataFile"), QString());
}

TEST_F(Ini, WriteChangesOnlyTheTargetLine) {
    writeFile("t.ini", kFixture);
    ASSERT_TRUE(IniFile::write(path("t.ini"), "general", "DUP", "third"));
    QByteArray expected = kFixture;
    expected.replace("Dup=first\r\n", "DUP=third\r\n");
    EXPECT_EQ(readFile("t.ini"), expected);
    EXPECT_EQ(IniFile::read(path("t.ini"), "General", "dup"), QStringLiteral("third"));
}

TEST_F(Ini, NewKeyLandsInsideItsSection) {
    writeFile("t.ini", "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n");
    ASSERT_TRUE(IniFile::write(path("t.ini"), "A", "z", "3"));
    EXPECT_EQ(readFile("t.ini"), QByteArray("[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n"));
    ASSERT_TRUE(IniFile::write(path("t.ini"), "b", "w", "4"));
    EXPECT_EQ(readFile("t.ini"), QByteArray("[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\nw=4\r\n"));
}

TEST_F(Ini, NewSectionAndNewFile) {
    ASSERT_TRUE(IniFile::write(path("new.ini"), "general", "key", "line1\r\nline2"));
    EXPECT_EQ(readFile("new.ini"), QByteArray("[general]\r\nkey=line1line2\r\n"));
    ASSERT_TRUE(IniFile::write(path("new.ini"), "other", "k", ""));
    EXPECT_EQ(readFile("new.ini"), QByteArray("[general]\r\nkey=line1line2\r\n[other]\r\nk=\r\n"));
}

TEST_F(Ini, UnwritableFileReportsFailure) {
    EXPECT_FALSE(IniFile::write(path("no/such/folder/x.ini"), "a", "b", "c"));
}
