/*
 * Checks adding and deleting contacts in the global table. AddNewContact appends a record with a
 * fresh ID and shows it through gContactCardHook, then keeps the record or takes it out again
 * depending on what the card returns. DeleteContact first copies the record to
 * z_deleted_contacts.lis and only then closes the gap. Each test builds its table with setTable
 * and, where IDs or saves matter, writes a contacts file at gDataFile. It then checks gContacts,
 * gNumContacts, gCurrentIndex, gContactsChanged and the audit.log line. SetUp and TearDown clear
 * both the table and the hook, so no callable from one test can fire in another.
 */
#include "FileSizeLimit.h"
#include "TestPlatform.h"

#include "ContactRecord.h"
#include "modConfig.h"
#include "modContactEdit.h"
#include "modContacts.h"

#include <QDir>
#include <QFile>
#include <functional>

using namespace tovik;
using namespace tovik::test;

namespace {

class ContactEditTest : public TovikTest {
protected:
    // Clears the card hook after the table reset, so an add with no hook set shows nothing.
    void SetUp() override {
        TovikTest::SetUp();
        ResetContactTable();
        gContactCardHook = {};
    }
    void TearDown() override {
        gContactCardHook = {};
        ResetContactTable();
        TovikTest::TearDown();
    }

    // A table of contacts with these KnownAs names and IDs C202603150001 upwards.
    static void setTable(const QStringList& names) {
        // Slot 0 holds the header record, so contacts sit at 1..names.size() and the vector is one
        // longer than gNumContacts.
        gContacts = QVector<ContactRecord>(names.size() + 1);
        gContacts[0] = GetContactHeaderRecord();
        for (int i = 0; i < names.size(); ++i) {
            // The index is zero-padded to two digits: the first name gets the ID ending 0001, the
            // second the one ending 0002.
            gContacts[i + 1].ID = QStringLiteral("C2026031500%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            gContacts[i + 1].KnownAs = names[i];
        }
        gNumContacts = int(names.size());
        // Makes the last contact current.
        gCurrentIndex = gNumContacts;
    }
    static QStringList tableNames() {
        QStringList names;
        for (int i = 1; i <= gNumContacts; ++i)
            names.append(gContacts[i].KnownAs);
        return names;
    }
    // The audit.log line expected at the fixture's unchanged clock, user tester and machine
    // TESTPC, CR LF ended.
    QByteArray auditLine(const QString& text) const {
        return ("20260315,10:30:00,tester,TESTPC," + text + "\r\n").toUtf8();
    }
};

// setTable's IDs carry a different day from the moved clock, so only the file's two IDs of the
// clock's day count. Their highest counter is 0002, so the new ID ends 0003.
TEST_F(ContactEditTest, AddContinuesTheFilesHighestIdOfTheDayAndShowsTheCardOnce) {
    clock.time = QDateTime(QDate(2005, 7, 14), QTime(9, 15, 0));
    const QString sep = contactFileSeparator();
    writeFile("Contacts.lis",
              (FormatContactRecordToText(GetContactHeaderRecord(), sep) + "\r\nC200507140001" + sep + "A" +
               sep + "\r\nC200507140002" + sep + "B" + sep + "\r\n")
                  .toUtf8());
    gDataFile = path("Contacts.lis");
    setTable({"A", "B", "C"});

    QStringList knownAsTexts;
    int shown = 0;
    // Records each text the card is given for its KnownAs field, to show it is set once, before
    // the card opens.
    gContactCardHook.setKnownAsText = [&](const QString& text) { knownAsTexts.append(text); };
    gContactCardHook.showModal = [&] {
        ++shown;
        // What the card sees while it is open, and what its save does.
        EXPECT_EQ(gCurrentIndex, 4);
        EXPECT_EQ(gCurrentContact.ID, "C200507140003");
        EXPECT_TRUE(gCurrentContact.KnownAs.isEmpty());
        // Plays the card's save: writes the table slot, then copies it into gCurrentContact, as a
        // real save would leave both in step.
        gContacts[gCurrentIndex].KnownAs = "Fred";
        gCurrentContact = gContacts[gCurrentIndex];
        return true;
    };

    EXPECT_TRUE(AddNewContact());

    EXPECT_EQ(shown, 1);
    EXPECT_EQ(knownAsTexts, QStringList{"<new contact>"});
    EXPECT_EQ(gNumContacts, 4);
    EXPECT_EQ(gContacts.size(), 5);
    EXPECT_EQ(gContacts[4].ID, "C200507140003");
    EXPECT_EQ(gContacts[4].KnownAs, "Fred");
    EXPECT_EQ(tableNames(), (QStringList{"A", "B", "C", "Fred"}));
    // The audit line takes the name the card saved and the moved clock's time.
    EXPECT_EQ(readFile("audit.log"), "20050714,09:15:00,tester,TESTPC,Added contact Fred\r\n");
}

// Whenever the card closes without saving the new record, AddNewContact returns false and the
// appended record is removed. This holds even if the card moved to and saved another contact;
// changes made to other contacts keep gContactsChanged set.
TEST_F(ContactEditTest, ACardClosedWithoutSavingTheNewContactTakesItOutAgain) {
    // What the card does before it closes, and whether it closes by Save and Close.
    struct Case {
        const char* name;
        bool changedBefore;
        std::function<bool()> card;
        int current;  // afterwards
        bool changed; // afterwards
        // Names expected afterwards; by default the table is unchanged.
        QStringList names = {"A", "B"};
    };
    const auto cancel = [] { return false; };
    const Case cases[] = {
        {"cancelled", false, cancel, 1, false},
        {"cancelled with unsaved changes before", true, cancel, 1, true},
        {"cancelled after a note of a group member it moved to",
         false,
         [] {
             // A change to another contact while the card is open must stay flagged after the add
             // is undone.
             gContacts[2].LastDate = QStringLiteral("2026-03-15 10:30:00");
             gContactsChanged = true;
             return false;
         },
         1, true},
        {"saved into the group member it moved to",
         false,
         [] {
             // The card moved to contact 2 and saved there. The new record itself was never saved,
             // so it still goes, and contact 2 stays current.
             gCurrentIndex = 2;
             gContacts[2].KnownAs = QStringLiteral("B2");
             gCurrentContact = gContacts[2];
             gContactsChanged = true;
             return true;
         },
         2, true, {"A", "B2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the log each round so the empty-audit check sees only this case.
        QFile::remove(path("audit.log"));
        gDataFile = path("Contacts.lis");
        // A header-only file, so the new ID has no file IDs to continue from.
        writeFile("Contacts.lis",
                  (FormatContactRecordToText(GetContactHeaderRecord(), contactFileSeparator()) + "\r\n").toUtf8());
        setTable({"A", "B"});
        gCurrentIndex = 1;
        gCurrentContact = gContacts[1];
        gContactsChanged = c.changedBefore;
        int notesWritten = 0;
        gContactCardHook.setKnownAsText = [](const QString&) {};
        gContactCardHook.showModal = [&] {
            // The new record sits at 3 and is the only one IsUnsavedNewContact marks.
            EXPECT_EQ(gCurrentIndex, 3);
            EXPECT_TRUE(IsUnsavedNewContact(gContacts[3]));
            EXPECT_FALSE(IsUnsavedNewContact(gContacts[1]));
            // A note held for the new contact must be dropped along with it; notesWritten checks
            // that it never ran.
            HoldNoteOfNewContact([&](const ContactRecord&) { ++notesWritten; });
            return c.card();
        };

        EXPECT_FALSE(AddNewContact());

        EXPECT_EQ(tableNames(), c.names);
        // The vector shrinks back to the header plus the two original contacts.
        EXPECT_EQ(gContacts.size(), 3);
        EXPECT_EQ(gCurrentIndex, c.current);
        EXPECT_EQ(gCurrentContact, gContacts[c.current]);
        EXPECT_EQ(gContactsChanged, c.changed);
        // A default-constructed record does not count as an unsaved new contact either.
        EXPECT_FALSE(IsUnsavedNewContact(ContactRecord{}));
        EXPECT_EQ(notesWritten, 0) << "a note of the new contact goes with it";
        EXPECT_EQ(readFile("audit.log"), "") << "nothing was added";
    }
}

// A note held while the card is open runs only when the card saves, and it receives the saved
// record, so it sees the name typed on the card.
TEST_F(ContactEditTest, ANoteOfTheNewContactIsWrittenWithItsSaveUnderTheSavedName) {
    gDataFile = path("Contacts.lis");
    writeFile("Contacts.lis",
              (FormatContactRecordToText(GetContactHeaderRecord(), contactFileSeparator()) + "\r\n").toUtf8());
    setTable({"A"});
    QStringList written;
    gContactCardHook.showModal = [&] {
        HoldNoteOfNewContact([&](const ContactRecord& saved) { written.append(saved.KnownAs); });
        EXPECT_TRUE(written.isEmpty()) << "held until the card saves";
        gContacts[gCurrentIndex].KnownAs = QStringLiteral("Fred");
        gCurrentContact = gContacts[gCurrentIndex];
        gContactsChanged = true;
        return true;
    };

    EXPECT_TRUE(AddNewContact());

    EXPECT_EQ(written, QStringList{"Fred"});
    EXPECT_EQ(tableNames(), (QStringList{"A", "Fred"}));
    EXPECT_TRUE(gContactsChanged);
    EXPECT_EQ(readFile("audit.log"), auditLine("Added contact Fred"));
}

TEST_F(ContactEditTest, NewIdsAreUniqueAgainstTheUnsavedContactsToo) {
    // The file holds two contacts of today; a third was added but its save failed (a read-only
    // file), so it is only in the table. Two more adds follow, their saves failing too.
    const QString sep = contactFileSeparator();
    writeFile("Contacts.lis",
              (FormatContactRecordToText(GetContactHeaderRecord(), sep) + "\r\nC202603150001" + sep + "A" +
               sep + "\r\nC202603150002" + sep + "B" + sep + "\r\n")
                  .toUtf8());
    gDataFile = path("Contacts.lis");
    // The third contact, whose ID ends 0003, exists only in the table. The file's highest counter
    // is 0002, yet the two adds must get 0004 and 0005.
    setTable({"A", "B", "C"});

    // No card hook is set here, so these adds show nothing.
    AddNewContact();
    AddNewContact();

    EXPECT_EQ(gNumContacts, 5);
    QStringList ids;
    for (int i = 1; i <= gNumContacts; ++i)
        ids.append(gContacts[i].ID);
    EXPECT_EQ(ids, (QStringList{"C202603150001", "C202603150002", "C202603150003", "C202603150004",
                                "C202603150005"}));

    // IDs of another day in the table do not matter.
    clock.time = QDateTime(QDate(2026, 3, 16), QTime(9, 0));
    // On the next day the counter restarts at 0001, since every ID in the table carries the
    // earlier day.
    AddNewContact();
    EXPECT_EQ(gContacts[6].ID, "C202603160001");
}

// When gDataFile cannot be opened, the add shows one prompt yet still appends an empty record
// without an ID and makes it current. The audit line then ends with an empty name.
TEST_F(ContactEditTest, AddWithAnUnreadableFileStillAddsTheContactWithoutId) {
    gDataFile = path("missing.lis");
    setTable({"A"});
    // Queues the answer for the single prompt about the unreadable file.
    prompts.answer(MsgAnswer::OK); // "Cant open filename ..."

    AddNewContact(); // no card installed: nothing to show

    EXPECT_EQ(gNumContacts, 2);
    EXPECT_EQ(gCurrentIndex, 2);
    EXPECT_EQ(gContacts[2], GetEmptyContactRecord());
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_TRUE(prompts.records[0].text.startsWith("Cant open filename '"));
    EXPECT_EQ(readFile("audit.log"), auditLine("Added contact "));
}

// Deleting at index shifts the later records down one, shrinks the vector and keeps the header at
// 0. It makes index-1 current, so deleting the first contact leaves 0 current. For example,
// deleting index 2 of A,B,C leaves A,C with 1 current.
TEST_F(ContactEditTest, DeleteMovesTheFollowingContactsDownAndMakesThePreviousOneCurrent) {
    struct Case {
        QStringList table;
        int index;
        QStringList remaining;
        int current;
    } cases[] = {
        {{"A", "B", "C"}, 1, {"B", "C"}, 0}, // first
        {{"A", "B", "C"}, 2, {"A", "C"}, 1}, // middle
        {{"A", "B", "C"}, 3, {"A", "B"}, 2}, // last: nothing moves
        {{"A"}, 1, {}, 0},                   // only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        QFile::remove(path("audit.log"));
        // Starts each case without an archive, so it holds only this case's line.
        QFile::remove(path("z_deleted_contacts.lis"));
        setTable(c.table);
        // Copied first, because the deletion overwrites this slot.
        const ContactRecord deleted = gContacts[c.index];

        EXPECT_TRUE(DeleteContact(c.index));

        EXPECT_EQ(tableNames(), c.remaining);
        EXPECT_EQ(gNumContacts, c.remaining.size());
        EXPECT_EQ(gContacts.size(), c.remaining.size() + 1);
        EXPECT_EQ(gContacts[0], GetContactHeaderRecord());
        EXPECT_EQ(gCurrentIndex, c.current);
        EXPECT_EQ(readFile("z_deleted_contacts.lis"),
                  (FormatContactRecordToText(deleted, contactFileSeparator()) + "\r\n").toUtf8());
        // The names list is 0-based while table indexes start at 1.
        EXPECT_EQ(readFile("audit.log"), auditLine("Deleted contact " + c.table[c.index - 1]));
    }
}

// The header slot, negatives and indexes past gNumContacts return false and change nothing. No
// archive is created and no audit line is written.
TEST_F(ContactEditTest, DeleteRefusesAnIndexOutsideTheTable) {
    for (int index : {0, -1, 4, 100}) {
        SCOPED_TRACE(index);
        setTable({"A", "B", "C"});
        gCurrentIndex = 2;
        EXPECT_FALSE(DeleteContact(index));
        EXPECT_EQ(tableNames(), (QStringList{"A", "B", "C"}));
        EXPECT_EQ(gNumContacts, 3);
        EXPECT_EQ(gContacts.size(), 4);
        EXPECT_EQ(gContacts[0], GetContactHeaderRecord());
        EXPECT_EQ(gCurrentIndex, 2);
    }
    EXPECT_FALSE(fileExists("z_deleted_contacts.lis"));
    EXPECT_FALSE(fileExists("audit.log"));
}

// When appending to the archive fails, DeleteContact shows one message with the system error text
// and returns false. The table, current index, audit log and any earlier archive content stay as
// they were.
TEST_F(ContactEditTest, DeleteKeepsTheContactWhenItsCopyCannotBeKept) {
    const QByteArray archived = "an earlier deleted contact\r\n";
    struct Case {
        const char* name;
        std::function<void()> setUp;
        qint64 limit; // the largest file size, 0 for none
        const char* reason;
    } cases[] = {
        {"archive that is a folder",
         [this] { ASSERT_TRUE(QDir(programDir.path()).mkdir("z_deleted_contacts.lis")); }, 0,
         "Is a directory"},
        {"full disk", [&] { writeFile("z_deleted_contacts.lis", archived); }, archived.size() + 40,
         "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes whatever the previous case left under the archive name, whether a folder or a
        // file.
        QDir(path("z_deleted_contacts.lis")).removeRecursively();
        QFile::remove(path("z_deleted_contacts.lis"));
        QFile::remove(path("audit.log"));
        prompts.records.clear();
        c.setUp();
        setTable({"A", "B", "C"});
        gCurrentIndex = 2;
        // In a child process when the disk is to be full; what it did to the table comes back as text.
        const auto deleteB = [this] {
            prompts.answer(MsgAnswer::OK);
            const bool deleted = DeleteContact(2);
            // Joins outcome, names, current index and prompt texts with # so they come back as one
            // string.
            return QStringList{deleted ? "deleted" : "kept", tableNames().join(','),
                               QString::number(gCurrentIndex), prompts.messageTexts().join('|')}
                .join('#');
        };
        // A nonzero limit runs deleteB through runWithFileSizeLimit, which yields no value if the
        // child failed to end normally. Otherwise deleteB runs here.
        const std::optional<QString> result =
            c.limit ? runWithFileSizeLimit(c.limit, deleteB) : std::optional<QString>(deleteB());
        ASSERT_TRUE(result.has_value()) << "the child process did not end normally";
        EXPECT_EQ(result->split('#'),
                  (QStringList{"kept", "A,B,C", "2",
                               "An error occurred appending to file " + path("z_deleted_contacts.lis") +
                                   "\r\nErr = " + c.reason +
                                   "\r\nThe contact was not deleted, as its copy could not be kept."}));
        EXPECT_FALSE(fileExists("audit.log"));
        if (c.limit) {
            // The archive still holds only its earlier content, with no partial line of B.
            EXPECT_EQ(readFile("z_deleted_contacts.lis"), archived);
        }
    }
}

// The archive line of a deleted contact matches, byte for byte, the line SaveContactsData writes
// for it, including a field with CR LF, one with a semicolon and one with a leading blank.
TEST_F(ContactEditTest, ArchiveLineEqualsTheLineASaveWrites) {
    setTable({"A", "B"});
    gContacts[2].CompanyNotes = "first line\r\nsecond line";
    gContacts[2].IsCustomer = "Friends;";
    gContacts[2].Has1BeenContacted = " 1";
    gDataFile = path("Contacts.lis");
    ASSERT_TRUE(SaveContactsData());
    // saved[0] is the header, saved[1] contact A and saved[2] contact B. Splitting on LF leaves
    // each piece's CR.
    const QList<QByteArray> saved = readFile("Contacts.lis").split('\n');
    ASSERT_GE(saved.size(), 3);

    EXPECT_TRUE(DeleteContact(2));
    // Restores the LF the split removed.
    EXPECT_EQ(readFile("z_deleted_contacts.lis"), saved[2] + '\n');

    // A contact without an ID is archived as it stands; the archive only ever grows.
    setTable({"A"});
    gContacts[1].ID.clear();
    EXPECT_TRUE(DeleteContact(1));
    const QList<QByteArray> archive = readFile("z_deleted_contacts.lis").split('\n');
    // The two archived lines plus the empty piece after the final LF make three parts.
    ASSERT_EQ(archive.size(), 3);
    // The empty ID is followed by KnownAs A and only separators for the remaining empty fields,
    // then the CR the split left.
    EXPECT_EQ(archive[1], "\x1f"
                          "A" +
                              QByteArray(81, '\x1f') + "\r");
}

} // namespace
