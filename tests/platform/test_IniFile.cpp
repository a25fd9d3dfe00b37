/*
 * Tests IniFile::read and IniFile::write against small files written into the test's program
 * folder. A read finds the first section and the first key in it that match, ignoring case and
 * surrounding blanks, and gives an empty string for anything not found. A write changes the
 * matching line in place, or adds the key at the end of its section, or adds a new section at the
 * end of the file. A line may end in CR LF, LF or a lone CR, and every line the write leaves ends
 * in CR LF.
 */
#include "IniFile.h"
#include "TestPlatform.h"

using namespace tovik;
using tovik::test::TovikTest;

namespace {
// Each line tests one rule: the blank after the DataFile value, quotes that do or do not pair up,
// a key written twice in different case, a comment, a line with no '=', and a second "[general]"
// further down.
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
    // Section and key names match without regard to case or surrounding blanks, so " general "
    // with " DATAFILE " still finds DataFile. Only a matching pair of quotes is removed: "Half"
    // and "Mixed" keep theirs. Only the first '=' splits a line, so Formula keeps "a=b,c\d". A
    // commented key, or a line with no '=', reads as empty, just like a missing key.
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
    // A file that does not exist reads as an empty value, not as an error.
    EXPECT_EQ(IniFile::read(path("missing.ini"), "General", "DataFile"), QString());
}

TEST_F(Ini, WriteChangesOnlyTheTargetLine) {
    writeFile("t.ini", kFixture);
    // "general"/"DUP" matches the first Dup line. The key is written as the caller spells it, so
    // the line becomes "DUP=third". Every other byte stays the same, including the later
    // "dup=second" and the second [general] section.
    ASSERT_TRUE(IniFile::write(path("t.ini"), "general", "DUP", "third"));
    QByteArray expected = kFixture;
    expected.replace("Dup=first\r\n", "DUP=third\r\n");
    EXPECT_EQ(readFile("t.ini"), expected);
    // The read gives "third" because only the first matching key counts.
    EXPECT_EQ(IniFile::read(path("t.ini"), "General", "dup"), QStringLiteral("third"));
}

TEST_F(Ini, NewKeyLandsInsideItsSection) {
    writeFile("t.ini", "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n");
    ASSERT_TRUE(IniFile::write(path("t.ini"), "A", "z", "3"));
    // The new key goes after the last key of section a, before the blank line that separates the
    // sections, not after that blank line.
    EXPECT_EQ(readFile("t.ini"), QByteArray("[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n"));
    ASSERT_TRUE(IniFile::write(path("t.ini"), "b", "w", "4"));
    // In the last section, the new key goes at the end of the file.
    EXPECT_EQ(readFile("t.ini"), QByteArray("[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\nw=4\r\n"));
}

TEST_F(Ini, NewSectionAndNewFile) {
    ASSERT_TRUE(IniFile::write(path("new.ini"), "general", "key", "line1\r\nline2"));
    // A missing file is created with the section header as the caller spells it. CR and LF are
    // dropped from the value, so "line1\r\nline2" is written as "line1line2" on one line.
    EXPECT_EQ(readFile("new.ini"), QByteArray("[general]\r\nkey=line1line2\r\n"));
    ASSERT_TRUE(IniFile::write(path("new.ini"), "other", "k", ""));
    // An empty value is still written, as "k=".
    EXPECT_EQ(readFile("new.ini"), QByteArray("[general]\r\nkey=line1line2\r\n[other]\r\nk=\r\n"));
}

TEST_F(Ini, UnwritableFileReportsFailure) {
    // Folders that do not exist are not created, so the write returns false.
    EXPECT_FALSE(IniFile::write(path("no/such/folder/x.ini"), "a", "b", "c"));
}

// A line that a Linux tool changed or added ends at its LF (sed's ".*" takes the CR along), so the
// keys behind it stay keys, and a write keeps each of them, adds no second one and ends every line
// with CR LF.
TEST_F(Ini, LinesEndedByALinuxToolAreLinesOfTheirOwn) {
    // The file as a Windows program leaves it, with every line ending in CR LF; each case changes
    // one part of it.
    const QByteArray crlf = "[Contacts]\r\n"
                            "dataFile=C:\\data\\Contacts.lis\r\n"
                            "groupsFile=C:\\data\\Groups.txt\r\n"
                            "[display]\r\n"
                            "FieldList=Name,Phone,\r\n";
    const struct {
        const char* what;
        QByteArray from, to; // the change made to the file
        const char* dataFile;
        QByteArray appendedLines; // as the write leaves them
    } cases[] = {
        {"a key changed by sed", "dataFile=C:\\data\\Contacts.lis\r\n", "dataFile=/home/me/Contacts.lis\n",
         "/home/me/Contacts.lis", ""},
        {"a section line changed by sed", "[display]\r\n", "[display]\n", "C:\\data\\Contacts.lis", ""},
        {"a line ended by a lone CR", "[display]\r\n", "[display]\r", "C:\\data\\Contacts.lis", ""},
        {"keys appended with echo", "FieldList=Name,Phone,\r\n",
         "FieldList=Name,Phone,\r\nExtra=1\nOther=2\n", "C:\\data\\Contacts.lis", "Extra=1\r\nOther=2\r\n"},
    };
    for (const auto& c : cases) {
        // Reading all three keys shows that a line ended by a bare LF or a bare CR still ends
        // there, so the key after it is not swallowed into it.
        writeFile("t.ini", QByteArray(crlf).replace(c.from, c.to));
        EXPECT_EQ(IniFile::read(path("t.ini"), "Contacts", "dataFile"), c.dataFile) << c.what;
        EXPECT_EQ(IniFile::read(path("t.ini"), "Contacts", "groupsFile"), "C:\\data\\Groups.txt") << c.what;
        EXPECT_EQ(IniFile::read(path("t.ini"), "display", "FieldList"), "Name,Phone,") << c.what;

        ASSERT_TRUE(IniFile::write(path("t.ini"), "display", "FieldList", "Name,")) << c.what;
        // The expected file is the original with the same dataFile value and the shorter
        // FieldList, followed by the appended lines. The echo case expects "Extra=1\nOther=2\n"
        // back as "Extra=1\r\nOther=2\r\n": each key is kept once and given CR LF.
        const QByteArray written = QByteArray(crlf)
                                       .replace("C:\\data\\Contacts.lis", c.dataFile)
                                       .replace("FieldList=Name,Phone,", "FieldList=Name,") +
                                   c.appendedLines;
        EXPECT_EQ(readFile("t.ini"), written) << c.what;
    }
}
