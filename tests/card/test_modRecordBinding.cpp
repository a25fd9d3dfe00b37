/*
 * Checks the binding between contact records and the contact card's controls. A card widget is
 * built holding every bound control under the object name the binding table uses. Records are then
 * shown with DisplayContact and read back with SaveFormToRecord. The tests cover the table's size
 * and control types, a round trip of a distinct value in every field, flag texts on check boxes,
 * the display-name rule applied on saving, the caption and status panel, the loading flags, an
 * empty ID, and a card with most controls absent. Each test resets the contact table on entry and
 * on exit.
 */
#include "StatusPanels.h"
#include "TestPlatform.h"
#include "modContacts.h"
#include "modLog.h"
#include "modRecordBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTreeWidget>
#include <QWidget>
#include <memory>

using namespace tovik;
using tovik::test::TovikTest;

namespace {

// The contact card's bound controls, named and typed as the card carries them.
std::unique_ptr<QWidget> makeCardControls() {
    // Every control is parented to w, so the returned pointer owns them all. Tests find controls
    // only by object name, so each name must match the binding table's spelling exactly, including
    // names such as txtSuberb.
    auto w = std::make_unique<QWidget>();
    w->setObjectName(QStringLiteral("frmContactCard"));
    // The lambda captures w by reference, so every control lands on the same card the function
    // returns.
    auto add = [&w](QWidget* c, const QString& name) {
        c->setParent(w.get());
        c->setObjectName(name);
    };
    for (const char* n : {"txtKnownAs", "txtCustomerNo", "txtReferenceNo", "txtICQ", "txtNetworkAddress",
                          "txtNetworkLogin", "txtCyberNick", "txtFirstName", "txtLastName", "txtMiddleName",
                          "txtSalary", "txtBalance", "txtSpouseName", "txtKidsNames", "txtInterests"})
        add(new QLineEdit, QString::fromLatin1(n));
    // These four are multi-line editors. The round-trip test expects a CR LF written into
    // txtComments to read back through toPlainText as a single LF.
    for (const char* n : {"txtComments", "txtFirstProductID", "txtLastProductID", "txtNextProductID"})
        add(new QPlainTextEdit, QString::fromLatin1(n));
    // The boxes are editable, so any text can be set and read back as currentText. The round-trip
    // values are not among the two listed items, so the boxes depend on editable text.
    for (const char* n : {"cmbFastestMethod", "cmbDear", "cmbReferredBy", "cmbType"}) {
        auto* c = new QComboBox;
        c->setEditable(true);
        c->addItems({QStringLiteral("Mr"), QStringLiteral("Work Phone")});
        add(c, QString::fromLatin1(n));
    }
    // Labels carry the ID and the date fields. Their binding property is Caption, which the first
    // test checks against the QLabel type.
    for (const char* n : {"lblID", "lblFirstDate", "lblLastDate", "lblNextDate", "lblBirthDate"})
        add(new QLabel, QString::fromLatin1(n));
    // One check box per Has flag. isFlag relies on these nine fields forming one contiguous range
    // of field numbers.
    for (const char* n :
         {"chkHas1BeenContacted", "chkHas2AskedForQuote", "chkHas3BeenSentAQuote", "chkHas4Ordered",
          "chkHas5BeenSentProduct", "chkHas6PaidForProduct", "chkHas7FoundBugInProduct",
          "chkHas8IsHappyWithProduct", "chkHas9BeenAskedForReferrals"})
        add(new QCheckBox, QString::fromLatin1(n));
    // Seven phone boxes with suffixes 0 to 6. The round trip expects txtPhone_3 to carry Pager.
    for (int i = 0; i <= 6; ++i)
        add(new QLineEdit, QStringLiteral("txtPhone_%1").arg(i));
    // The round trip expects txtCompanyInfo_2 to carry JobTitle. The display-name rule reads
    // txtCompanyInfo_0 as the company name.
    for (int i = 0; i <= 3; ++i)
        add(new QLineEdit, QStringLiteral("txtCompanyInfo_%1").arg(i));
    // Each of the eight names comes in two copies, _0 and _1, so this loop adds 16 line edits.
    for (const char* n : {"txtBuildingName", "txtStreet", "txtSuberb", "txtPostcode", "txtState",
                          "txtCountry", "txtEmail", "txtWebsite"})
        for (int i = 0; i <= 1; ++i)
            add(new QLineEdit, QStringLiteral("%1_%2").arg(QString::fromLatin1(n)).arg(i));
    // Two delivery-note editors bring the bound controls to 66: 15 + 4 + 4 + 5 + 9 + 7 + 4 + 16 +
    // 2. That is the table size the first test asserts.
    for (int i = 0; i <= 1; ++i)
        add(new QPlainTextEdit, QStringLiteral("txtDeliveryNotes_%1").arg(i));
    // lstGroups has no entry in the binding table. The round-trip test expects the semicolon list
    // in IsCustomer to tick matching group items on display and to be rebuilt from the ticks on
    // save. All three groups start unchecked.
    auto* groups = new QTreeWidget;
    for (const char* g : {"Friends", "Leads", "Suppliers"}) {
        auto* item = new QTreeWidgetItem(groups, {QString::fromLatin1(g)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    add(groups, QStringLiteral("lstGroups"));
    // The leftover item lets the round-trip test see that DisplayContact empties this list.
    auto* others = new QListWidget;
    others->addItem(QStringLiteral("left over"));
    add(others, QStringLiteral("lstOtherContactsInGroup"));
    // Three panels are added. The caption test reads and compares panel 1.
    auto* bar = new QStatusBar;
    add(bar, QStringLiteral("statusBar"));
    AddStatusPanels(bar, 3);
    return w;
}

// Fields the card has no control for.
bool isUnbound(int f) {
    // The round-trip test expects each of these fields to keep its earlier value across
    // SaveFormToRecord. cfIsCustomer is listed here, but it is written from the lstGroups ticks,
    // and the test checks it in its own branch.
    switch (f) {
    case cfIsSearchResult:
    case cfIsCurrent:
    case cfIsCustomer:
    case cfIsSupplier:
    case cfIsGovernment:
    case cfIsPersonal:
    case cfHomeCity:
    case cfWorkCity:
    case cfStatus:
    case cfCompanySect:
    case cfJobStarted:
    case cfJobFinished:
    case cfFirstPayment:
    case cfLastPayment:
    case cfNextPayment:
    case cfJobToDoID:
        return true;
    default:
        return false;
    }
}

// Flag fields hold texts such as " 0" and " 1", so the round-trip test gives them those texts
// rather than free text.
bool isFlag(int f) {
    return f >= cfHas1BeenContacted && f <= cfHas9BeenAskedForReferrals;
}

class RecordBindingTest : public TovikTest {
protected:
    // The table is reset before the card is built, so no test sees contacts left by an earlier
    // one.
    void SetUp() override {
        TovikTest::SetUp();
        ResetContactTable();
        card = makeCardControls();
    }
    void TearDown() override {
        ResetContactTable();
        TovikTest::TearDown();
    }
    template <typename T> T* ctl(const char* name) {
        return tovik::test::control<T>(card.get(), QString::fromLatin1(name));
    }
    std::unique_ptr<QWidget> card;
};

} // namespace

// ASSERT_NE stops the test at the first control missing from the card. The type check then pairs
// Caption with a label, Value with a check box, and Text with a line edit, plain-text editor or
// combo box.
TEST_F(RecordBindingTest, EveryBoundControlExistsAndTakesItsProperty) {
    ASSERT_EQ(RecordBindingTable().size(), 66u);
    for (const RecordBinding& b : RecordBindingTable()) {
        SCOPED_TRACE(b.control.toStdString());
        QWidget* w = tovik::test::findControl(card.get(), b.control);
        ASSERT_NE(w, nullptr);
        switch (b.property) {
        case RecordBinding::Property::Caption:
            EXPECT_NE(qobject_cast<QLabel*>(w), nullptr);
            break;
        case RecordBinding::Property::Value:
            EXPECT_NE(qobject_cast<QCheckBox*>(w), nullptr);
            break;
        case RecordBinding::Property::Text:
            EXPECT_TRUE(qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                        qobject_cast<QComboBox*>(w));
            break;
        }
    }
}

// Each field gets a distinct text such as "value 5 of <name>", so a value saved into the wrong
// field cannot match. Flag fields alternate by number: odd fields get " 1", even fields get " 0".
TEST_F(RecordBindingTest, DistinctValueInEveryFieldRoundTrips) {
    ContactRecord shown;
    for (int f = 0; f < kContactFieldCount; ++f)
        shown.field(f) = isFlag(f) ? (f % 2 ? QStringLiteral(" 1") : QStringLiteral(" 0"))
                                   : QStringLiteral("value %1 of %2").arg(f).arg(contactFieldName(f));
    // The CR LF is expected back as one LF, and the tags are expected as literal characters, not
    // markup.
    shown.Comments = QStringLiteral("first line\r\nsecond <b>line</b>");
    shown.IsCustomer = QStringLiteral("Friends;Suppliers;");
    DisplayContact(card.get(), shown);

    EXPECT_EQ(ctl<QPlainTextEdit>("txtComments")->toPlainText(),
              QStringLiteral("first line\nsecond <b>line</b>"));
    EXPECT_EQ(ctl<QLabel>("lblID")->text(), shown.ID);
    // The ID label must show plain text, so a value containing tags is never rendered as rich
    // text.
    EXPECT_EQ(ctl<QLabel>("lblID")->textFormat(), Qt::PlainText);
    EXPECT_EQ(ctl<QLineEdit>("txtPhone_3")->text(), shown.Pager);
    EXPECT_EQ(ctl<QLineEdit>("txtCompanyInfo_2")->text(), shown.JobTitle);
    EXPECT_EQ(ctl<QComboBox>("cmbDear")->currentText(), shown.Salutation);
    auto* groups = ctl<QTreeWidget>("lstGroups");
    // IsCustomer "Friends;Suppliers;" ticks items 0 and 2 and leaves item 1, Leads, unticked.
    EXPECT_EQ(groups->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(groups->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(groups->topLevelItem(2)->checkState(0), Qt::Checked);
    EXPECT_EQ(ctl<QListWidget>("lstOtherContactsInGroup")->count(), 0);

    // Every field of the target starts as "kept <n>", so any field the save does not write is
    // still recognisable afterwards.
    ContactRecord target;
    for (int f = 0; f < kContactFieldCount; ++f)
        target.field(f) = QStringLiteral("kept %1").arg(f);
    target.IsCustomer = QStringLiteral("Leads;"); // a listed group, now unticked
    // The save is expected to rebuild IsCustomer from the ticked items in tree order, giving
    // "Friends;Suppliers;" and dropping the Leads entry the target held.
    SaveFormToRecord(card.get(), target);
    for (int f = 0; f < kContactFieldCount; ++f) {
        SCOPED_TRACE(contactFieldName(f).toStdString());
        if (f == cfIsCustomer)
            EXPECT_EQ(target.IsCustomer, QStringLiteral("Friends;Suppliers;"));
        else if (isUnbound(f))
            EXPECT_EQ(target.field(f), QStringLiteral("kept %1").arg(f));
        else
            EXPECT_EQ(target.field(f), shown.field(f));
    }
}

// The display rule being pinned down: " 1", "Y", "1" and lowercase "n" show checked, while " 0",
// "N", "0" and empty show unchecked. Saving writes " 1" or " 0" whatever the stored text was.
TEST_F(RecordBindingTest, FlagTextsShowAndSaveAsCheckBoxValues) {
    struct Case {
        const char* stored;
        Qt::CheckState shown;
        const char* saved;
    };
    const Case cases[] = {{" 0", Qt::Unchecked, " 0"}, {" 1", Qt::Checked, " 1"}, {"N", Qt::Unchecked, " 0"},
                          {"0", Qt::Unchecked, " 0"},  {"", Qt::Unchecked, " 0"}, {"Y", Qt::Checked, " 1"},
                          {"1", Qt::Checked, " 1"},    {"n", Qt::Checked, " 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ContactRecord r;
        // A non-empty ID and name keep each save clear of the empty-ID log line and the
        // display-name rule.
        r.ID = QStringLiteral("C202603150001");
        r.KnownAs = QStringLiteral("Acme");
        r.Has4Ordered = QString::fromLatin1(c.stored);
        DisplayContact(card.get(), r);
        EXPECT_EQ(ctl<QCheckBox>("chkHas4Ordered")->checkState(), c.shown);
        SaveFormToRecord(card.get(), r);
        EXPECT_EQ(r.Has4Ordered, QString::fromLatin1(c.saved));
    }
    // A greyed box is stored as " 2", which shows as set again.
    ctl<QCheckBox>("chkHas4Ordered")->setCheckState(Qt::PartiallyChecked);
    // A fresh record shows that the saved " 2" comes only from the greyed box.
    ContactRecord r;
    SaveFormToRecord(card.get(), r);
    EXPECT_EQ(r.Has4Ordered, QStringLiteral(" 2"));
    DisplayContact(card.get(), r);
    EXPECT_EQ(ctl<QCheckBox>("chkHas4Ordered")->checkState(), Qt::Checked);
}

// Traced from the cases. When the box is the placeholder, the saved name is first name, a blank
// and last name, with no trimming: a first name only keeps a trailing blank, a last name only
// keeps a leading one. With neither name it falls back to the company, then to the placeholder. An
// empty box saves the trimmed join or the company but stays empty itself. A blank box with no
// names gets the placeholder. Typed text is kept with its blanks.
TEST_F(RecordBindingTest, DisplayNameRuleOnSaving) {
    struct Case {
        const char* typed;
        const char* first;
        const char* last;
        const char* company;
        const char* saved;
        const char* boxAfter;
    };
    const Case cases[] = {
        {"<new contact>", "Ann", "", "", "Ann ", "Ann "},
        {"  <new contact> ", "", "Lee", "", " Lee", " Lee"},
        {"<new contact>", "", "", "Acme", "Acme", "Acme"},
        {"", "", "", "Acme", "Acme", ""},
        {"", "Ann", "Lee", "Acme", "Ann Lee", ""},
        {"", "", "Lee", "", "Lee", ""},
        {"   ", "", "", "", "<new contact>", "<new contact>"},
        {"<new contact>", "", "", "", "<new contact>", "<new contact>"},
        {" Known ", "Ann", "", "", " Known ", " Known "},
    };
    for (const Case& c : cases) {
        // The trace joins each case's inputs, so a failure names the case it belongs to.
        SCOPED_TRACE(c.typed + std::string("|") + c.first + "|" + c.last + "|" + c.company);
        // A non-empty ID keeps the empty-ID log line out of every case.
        ctl<QLabel>("lblID")->setText(QStringLiteral("C1"));
        ctl<QLineEdit>("txtKnownAs")->setText(QString::fromLatin1(c.typed));
        ctl<QLineEdit>("txtFirstName")->setText(QString::fromLatin1(c.first));
        ctl<QLineEdit>("txtLastName")->setText(QString::fromLatin1(c.last));
        ctl<QLineEdit>("txtCompanyInfo_0")->setText(QString::fromLatin1(c.company));
        ContactRecord r;
        SaveFormToRecord(card.get(), r);
        EXPECT_EQ(r.KnownAs, QString::fromLatin1(c.saved));
        EXPECT_EQ(ctl<QLineEdit>("txtKnownAs")->text(), QString::fromLatin1(c.boxAfter));
    }
}

// The table holds 11 entries with a count of 10. The caption takes the index and count as "Record
// 3 of  10", with two blanks before the count.
TEST_F(RecordBindingTest, CaptionAndStatusPanelNameTheTablePosition) {
    gContacts.resize(11);
    gNumContacts = 10;
    gCurrentIndex = 3;
    gContacts[3].KnownAs = QStringLiteral("Acme");
    ContactRecord other;
    other.KnownAs = QStringLiteral("Not from here");
    DisplayContact(card.get(), other);
    EXPECT_EQ(card->windowTitle(), QStringLiteral("Record 3 of  10"));
    // The panel's name comes from gContacts at gCurrentIndex, not from the record passed to
    // DisplayContact.
    EXPECT_EQ(StatusPanelText(card.get(), 1), QStringLiteral(" Record 3 of  10 (Acme)  "));

    // An index outside the table leaves the panel alone.
    gCurrentIndex = 12;
    DisplayContact(card.get(), other);
    EXPECT_EQ(card->windowTitle(), QStringLiteral("Record 12 of  10"));
    EXPECT_EQ(StatusPanelText(card.get(), 1), QStringLiteral(" Record 3 of  10 (Acme)  "));
}

// The slot records, for each stateChanged, whether gLoadingContact was set and gUpdatingList
// clear. Exactly one change is expected. Both flags must be false afterwards, even though
// gLoadingContact was already true before the call.
TEST_F(RecordBindingTest, LoadingFlagHeldWhileControlsChangeAndClearedAfter) {
    std::vector<bool> seen;
    QObject::connect(ctl<QCheckBox>("chkHas1BeenContacted"), &QCheckBox::stateChanged,
                     [&seen](int) { seen.push_back(gLoadingContact && !gUpdatingList); });
    ContactRecord r;
    r.Has1BeenContacted = QStringLiteral(" 1");
    gLoadingContact = true; // an outer fill in progress
    DisplayContact(card.get(), r);
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_FALSE(gLoadingContact);
    EXPECT_FALSE(gUpdatingList);
}

// An empty ID still overwrites the target's "old" ID, and the save goes on to write the name. The
// only trace left is the "Invalid ID" line in the log.
TEST_F(RecordBindingTest, EmptyIdIsLoggedAndStoredAnyway) {
    ContactRecord r;
    r.KnownAs = QStringLiteral("Ann");
    DisplayContact(card.get(), r);
    ContactRecord saved;
    saved.ID = QStringLiteral("old");
    SaveFormToRecord(card.get(), saved);
    EXPECT_EQ(saved.ID, QString());
    EXPECT_EQ(saved.KnownAs, QStringLiteral("Ann"));
    EXPECT_TRUE(readFile(QStringLiteral("TOVIK.log")).contains("Invalid ID"));
}

// Only txtKnownAs exists on this card. Fields whose controls are absent, such as ID and Comments,
// must keep the record's values through the save, and the loading flag must still be cleared.
TEST_F(RecordBindingTest, MissingControlsAreSkipped) {
    QWidget bare;
    auto* name = new QLineEdit(&bare);
    name->setObjectName(QStringLiteral("txtKnownAs"));
    ContactRecord r;
    r.ID = QStringLiteral("C7");
    r.KnownAs = QStringLiteral("Bare");
    r.Comments = QStringLiteral("kept");
    DisplayContact(&bare, r);
    EXPECT_EQ(name->text(), QStringLiteral("Bare"));
    name->setText(QStringLiteral("Renamed"));
    SaveFormToRecord(&bare, r);
    EXPECT_EQ(r.KnownAs, QStringLiteral("Renamed"));
    EXPECT_EQ(r.ID, QStringLiteral("C7"));
    EXPECT_EQ(r.Comments, QStringLiteral("kept"));
    EXPECT_FALSE(gLoadingContact);
}
