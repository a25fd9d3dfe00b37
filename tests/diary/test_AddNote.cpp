// Notes and calls as diary events, and the add-note dialog.
#include "DiaryRecord.h"
#include "DiaryWriteTest.h"
#include "modDiaryNotes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

namespace tovik::test {
namespace {

// Fixture with a diary folder named in the settings, a note-type file and a two-contact table in
// which ACME is current. ACME's old LastDate and LastProductID let a test see whether a note
// replaced them.
class AddNote : public DiaryWriteTest {
protected:
    void SetUp() override {
        DiaryWriteTest::SetUp();
        useDiaryFolder();
        // The blank line between the types is not a type of its own: the dialog lists three,
        // Phone, email and Visit.
        writeFile("history.txt", "Phone\r\nemail\r\n\r\nVisit\r\n");
        gHistoryTypeFile = path("history.txt");
        ContactRecord acme;
        acme.ID = "C202603150001";
        acme.KnownAs = "ACME";
        acme.workPhone = "01 234 567";
        acme.LastDate = "2020-01-01";
        acme.LastProductID = "old note";
        ContactRecord other;
        other.ID = "C202603150002";
        other.KnownAs = "Other";
        // Index 0 holds an empty record, so contacts are used from 1 to gNumContacts, and
        // gCurrentContact is a separate working copy of entry 1.
        gContacts = {ContactRecord(), acme, other};
        gNumContacts = 2;
        gCurrentIndex = 1;
        gCurrentContact = acme;
    }
    void TearDown() override {
        // The card goes first, so the hook's lambda returns null until the base teardown replaces
        // the hook.
        card.reset();
        DiaryWriteTest::TearDown();
    }

    QStringList monthLines() const { return diaryLines(path("diary/D202603.dat")); }

    // A stand-in for the contact card with the two controls the dialog sets.
    void installCard() {
        // The card is a bare widget, so only these object names tie its two controls to what the
        // dialog fills in after OK.
        card = std::make_unique<QWidget>();
        auto* date = new QLabel(card.get());
        date->setObjectName("lblLastDate");
        auto* note = new QPlainTextEdit(card.get());
        note->setObjectName("txtLastProductID");
        gContactCardHook.instance = [this]() { return card.get(); };
    }

    // Opens the dialog modally and lets act fill and close it.
    int openDialog(const std::function<void(frmContactAddNote&)>& act) {
        // The callback runs on the next modal window, which must be the add-note dialog for the
        // cast to succeed; showModal returns the dialog's Accepted or Rejected code.
        onNextModal([act](QWidget* w) { act(*qobject_cast<frmContactAddNote*>(w)); });
        return frmContactAddNote::showModal();
    }

    std::unique_ptr<QWidget> card;
};

TEST_F(AddNote, NoteUrlFollowsTheNoteType) {
    ContactRecord c;
    c.KnownAs = "ACME";
    c.workPhone = "01 234 567";
    c.workEmail = "w@acme.test";
    c.homeEmail = "h@acme.test";
    c.homeWebsite = "acme.test";
    struct Case {
        const char* type;
        const char* url;
    };
    // Type matching is case-sensitive: only Phone, Email and WebVisit give a URL. These are the
    // work phone, both emails joined by a space, and the home website, while email, webvisit and
    // social leave it empty.
    const Case cases[] = {
        {"Phone", "01 234 567"},   {"email", ""},    {"Email", "w@acme.test h@acme.test"},
        {"WebVisit", "acme.test"}, {"webvisit", ""}, {"social", ""},
    };
    int n = 0;
    // Each note has its own text and all fall on the same day, so their IDs run from 0001 to 0006
    // in the order written.
    for (const Case& c2 : cases)
        EXPECT_EQ(AddContactNoteToDiary(c, c2.type, QStringLiteral("note %1").arg(++n), "7"),
                  DiaryWrite::Written);
    // A Phone note is still written without a work phone, only with an empty URL.
    c.workPhone.clear();
    EXPECT_EQ(AddContactNoteToDiary(c, "Phone", "no phones", "7"), DiaryWrite::Written);

    const QStringList lines = monthLines();
    ASSERT_EQ(lines.size(), 7);
    for (int i = 0; i < 6; ++i) {
        const QStringList f = fields(lines[i]);
        ASSERT_EQ(f.size(), 15);
        EXPECT_EQ(f[7], cases[i].url) << cases[i].type;
        // Whatever the note type, the reference is Phone and the action is Contacts; the date and
        // the time 1030 are the fixed test time.
        EXPECT_EQ(f.mid(1, 7),
                  QStringList({"20260315", "Phone", "1030", "7", "Contacts", "ACME", cases[i].url}));
        EXPECT_EQ(f[0], QStringLiteral("D20260315%1").arg(i + 1, 4, 10, QLatin1Char('0')));
    }
    EXPECT_EQ(fields(lines[6])[7], "");
}

TEST_F(AddNote, ACallIsOneLineWithItsMinutesAndNumber) {
    // The call length 00:05:31 is stored as 6 minutes, and the number text goes to the URL field
    // as given. CR LF in the details becomes LF, since CR ends a month-file line.
    EXPECT_EQ(LogPhoneCallToDiary(gContacts[1], "rang\r\nleft message\r\n", "00:05:31", "Phone# 01234567"),
              DiaryWrite::Written);
    const QStringList lines = monthLines();
    ASSERT_EQ(lines.size(), 1);
    const QStringList f = fields(lines[0]);
    ASSERT_EQ(f.size(), 15);
    EXPECT_EQ(f, QStringList({"D202603150001", "20260315", "Phone", "1030", "6", "Contacts", "ACME",
                              "Phone# 01234567", "", "", "", "", "", "", "rang\nleft message\n"}));
}

TEST_F(AddNote, OpeningShowsTheContactAndTheNoteTypes) {
    // instance() builds the dialog without showing it, filled from gCurrentContact and the
    // note-type file.
    frmContactAddNote& dlg = frmContactAddNote::instance();
    EXPECT_EQ(dlg.windowTitle(), "Adding Note for Contact to History");
    EXPECT_EQ(control<QLabel>(&dlg, "lblContactName")->text(), "ACME");
    // Plain text, so a name that looks like markup is shown as typed.
    EXPECT_EQ(control<QLabel>(&dlg, "lblContactName")->textFormat(), Qt::PlainText);
    auto* types = control<QComboBox>(&dlg, "cmbType");
    ASSERT_EQ(types->count(), 3);
    EXPECT_EQ(types->currentText(), "Phone");
    EXPECT_EQ(control<QLabel>(&dlg, "Label1_1")->text(), "Notes on Phone");
    EXPECT_EQ(control<QLineEdit>(&dlg, "txtLength")->text(), "5");

    types->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the signal is sent as a user's choice would send
    // it; only then does the label follow the type.
    emit types->activated(2);
    EXPECT_EQ(control<QLabel>(&dlg, "Label1_1")->text(), "Notes on Visit");

    dlg.resize(400, 300);
    dlg.Form_Resize(); // a hidden window gets its resize event only when shown
    auto* details = control<QPlainTextEdit>(&dlg, "txtDetails");
    // Form_Resize stretches the details box to 10 pixels short of the right and bottom of the
    // contents area.
    EXPECT_EQ(details->x() + details->width() + 10, dlg.contentsRect().width());
    EXPECT_EQ(details->y() + details->height() + 10, dlg.contentsRect().height());
}

TEST_F(AddNote, WithoutNoteTypesTheTypeIsEmpty) {
    gHistoryTypeFile = path("missing.txt");
    installCard();
    openDialog([](frmContactAddNote& dlg) {
        EXPECT_EQ(dlg.cmbType->count(), 0);
        // With no types the label falls back to this text, and the stored note gets empty
        // parentheses for the type.
        EXPECT_EQ(dlg.Label1_1->text(), "Notes on Call :");
        dlg.txtDetails->setPlainText("untyped");
        click(&dlg, "OKButton");
    });
    EXPECT_EQ(gContacts[1].LastProductID, "() untyped");
}

TEST_F(AddNote, OkRecordsTheNoteEverywhere) {
    installCard();
    // The card's check boxes preset the note before showing the dialog.
    frmContactAddNote::instance().txtDetails->setPlainText("first line\nsecond\nthird");
    // openDialog shows that same instance, so the preset text is what OK records.
    const int result = openDialog([](frmContactAddNote& dlg) {
        dlg.txtLength->setText("12");
        click(&dlg, "OKButton");
    });
    EXPECT_EQ(result, QDialog::Accepted);

    const QStringList lines = monthLines();
    ASSERT_EQ(lines.size(), 1);
    const QStringList f = fields(lines[0]);
    ASSERT_EQ(f.size(), 15);
    EXPECT_EQ(f[4], "12");
    EXPECT_EQ(f[7], "01 234 567");
    EXPECT_EQ(f[14], "first line\nsecond\nthird");

    // The table keeps date and time while the card's label shows only the date. The stored note
    // gets the type in parentheses and CR LF line ends, whereas the card's box and the month file
    // keep LF.
    EXPECT_EQ(gContacts[1].LastDate, "2026-03-15 10:30:00");
    EXPECT_EQ(gContacts[1].LastProductID, "(Phone) first line\r\nsecond\r\nthird");
    EXPECT_EQ(card->findChild<QLabel*>("lblLastDate")->text(), "2026-03-15");
    EXPECT_EQ(card->findChild<QPlainTextEdit*>("txtLastProductID")->toPlainText(),
              "(Phone) first line\nsecond\nthird");
    EXPECT_EQ(gCurrentContact.LastDate, "2026-03-15 10:30:00") << "the card is filled from the working copy";
    EXPECT_EQ(gCurrentContact.LastProductID, gContacts[1].LastProductID);
    EXPECT_TRUE(gContactsChanged) << "else the note's contact fields are lost at exit";
    EXPECT_EQ(gContacts[2].LastProductID, "");

    // In the audit line the note's line breaks become spaces.
    EXPECT_EQ(readFile("audit.log"),
              "20260315,10:30:00,tester,TESTPC,Added note to Contact ACME :- first line second third\r\n");
}

TEST_F(AddNote, WithoutACardTheTableStillGetsTheNote) {
    // No card is installed, so the default hook has no card to update, yet the table and month
    // file still change.
    openDialog([](frmContactAddNote& dlg) {
        dlg.txtDetails->setPlainText("no card open");
        click(&dlg, "OKButton");
    });
    EXPECT_EQ(gContacts[1].LastProductID, "(Phone) no card open");
    EXPECT_EQ(monthLines().size(), 1);
}

TEST_F(AddNote, ARefusedDuplicateStillUpdatesTheContact) {
    // This direct call writes the only line. The dialog's identical note, a Phone note with the
    // text same and the default length 5, is then not written again.
    AddContactNoteToDiary(gContacts[1], "Phone", "same", "5");
    openDialog([](frmContactAddNote& dlg) {
        dlg.txtDetails->setPlainText("same");
        click(&dlg, "OKButton");
    });
    EXPECT_EQ(monthLines().size(), 1);
    EXPECT_EQ(gContacts[1].LastProductID, "(Phone) same");
}

TEST_F(AddNote, CancelWritesNothingAndEachOpeningStartsAfresh) {
    frmContactAddNote::instance().txtDetails->setPlainText("preset");
    const int result = openDialog([](frmContactAddNote& dlg) {
        // The text set before opening is still there once the dialog is shown.
        EXPECT_EQ(dlg.txtDetails->toPlainText(), "preset");
        dlg.txtLength->setText("30");
        dlg.cmbType->setCurrentIndex(1);
        click(&dlg, "CancelButton");
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(monthLines().isEmpty());
    EXPECT_FALSE(fileExists("audit.log"));
    EXPECT_EQ(gContacts[1].LastProductID, "old note");
    EXPECT_FALSE(gContactsChanged);

    // Closed by a direct exec too: the next use loads a fresh instance.
    frmContactAddNote* first = &frmContactAddNote::instance();
    // Here exec runs directly instead of through showModal. After reject, instance() gives a new
    // dialog with empty details, length 5 and type Phone.
    onNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    first->exec();
    frmContactAddNote& again = frmContactAddNote::instance();
    EXPECT_EQ(again.txtDetails->toPlainText(), "");
    EXPECT_EQ(again.txtLength->text(), "5");
    EXPECT_EQ(again.cmbType->currentText(), "Phone");
}

TEST_F(AddNote, WithNoCurrentContactNothingIsWritten) {
    // With only 2 contacts this index has no record, so the dialog shows no name and OK writes
    // neither a month line nor an audit entry.
    gCurrentIndex = 5; // past the table, as after deletions
    openDialog([](frmContactAddNote& dlg) {
        EXPECT_EQ(dlg.lblContactName->text(), "");
        dlg.txtDetails->setPlainText("to nobody");
        click(&dlg, "OKButton");
    });
    EXPECT_TRUE(monthLines().isEmpty());
    EXPECT_FALSE(fileExists("audit.log"));
}

} // namespace
} // namespace tovik::test
