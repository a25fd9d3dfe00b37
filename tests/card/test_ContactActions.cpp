/*
 * Tests the mail, web and phone actions of the main window and of the contact card. Each case sets
 * the current contact or the card's boxes, then triggers the action through a function or a card
 * button. It compares what the launcher recorded and what the prompts recorded against the
 * expected results. Answers to boxes are queued before the action that shows them, and the launch
 * and prompt records are cleared between cases so that each case sees only its own.
 */
#include "CardFixture.h"
#include "modContactActions.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace tovik;
using tovik::test::CardTest;

namespace {

// Adds a readable view of the launcher's record to the card fixture.
class ContactActionsTest : public CardTest {
protected:
    // One string per launch: URLs in fully encoded form, so that percent-encoding shows in
    // comparisons, and program starts as "program " plus the program, so a case expecting a URL
    // fails if a program was started instead.
    QStringList openedUrls() const {
        QStringList urls;
        for (const auto& l : launcher.launches)
            urls << (l.isUrl ? l.url.toString(QUrl::FullyEncoded) : QStringLiteral("program ") + l.program);
        return urls;
    }
};

} // namespace

// The work address is used when it is set; otherwise the home address is used. Text that could add
// headers goes into the address part percent-encoded.
TEST_F(ContactActionsTest, EmailGoesToTheWorkAddressElseTheHomeAddress) {
    const struct {
        const char* work;
        const char* home;
        const char* expected;
    } cases[] = {
        {"ann@work.example", "ann@home.example", "mailto:ann@work.example"},
        {"", "ann@home.example", "mailto:ann@home.example"},
        // Text after the address cannot add recipients or headers.
        {"ann@work.example?bcc=all@x.example&body=hi", "",
         "mailto:ann@work.example%3Fbcc%3Dall@x.example%26body%3Dhi"},
        // A name around the address goes along encoded, as the mail program takes it.
        {"Ann <ann@work.example>", "", "mailto:Ann%20%3Cann@work.example%3E"},
    };
    // Each case starts from an empty contact, so fields from the previous case cannot decide the
    // address.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        launcher.launches.clear();
        gCurrentContact = ContactRecord();
        gCurrentContact.workEmail = QString::fromLatin1(c.work);
        gCurrentContact.homeEmail = QString::fromLatin1(c.home);
        EmailCurrentContact();
        // Exactly one launch, carrying this case's address.
        EXPECT_EQ(openedUrls(), QStringList{QString::fromLatin1(c.expected)});
    }
}

// Neither address is set, so each call shows a box naming the contact; the two OK answers are
// queued for those two boxes.
TEST_F(ContactActionsTest, MissingAddressesAreReportedNamingTheContact) {
    gCurrentContact = ContactRecord();
    gCurrentContact.KnownAs = QStringLiteral("Acme");
    prompts.answer(MsgAnswer::OK);
    prompts.answer(MsgAnswer::OK);
    EmailCurrentContact();
    VisitCurrentContactWebsite();
    // One box per call and no launch; the texts, titles, icon and buttons are checked as shown.
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[0].text, QStringLiteral("Acme does not have an email "));
    EXPECT_EQ(prompts.records[0].title, QStringLiteral("No Email address"));
    EXPECT_EQ(prompts.records[0].icon, MsgIcon::Information);
    EXPECT_EQ(prompts.records[1].text, QStringLiteral("Acme does not have a web address to visit"));
    EXPECT_EQ(prompts.records[1].title, QStringLiteral("No Webpage entered"));
    EXPECT_EQ(prompts.records[1].buttons, MsgButtons::OK);
    EXPECT_TRUE(launcher.launches.empty());
}

// The main window's Webpage command and the card's web buttons, the latter pressed as a user does, open
// the same address or refuse it saying why.
TEST_F(ContactActionsTest, WebsitesOpenOnlyAsWebAddresses) {
    // Every case runs through both the main window's command and the card's button, so both paths
    // must agree on the address or on the refusal text.
    const struct {
        const char* work;
        const char* home;
        const char* expected; // "" when refused
        const char* box;      // the refusal's text
    } cases[] = {
        {"https://acme.example/shop", "http://home.example", "https://acme.example/shop", ""},
        {"", "www.home.example", "http://www.home.example", ""},
        // A program beside TOVIK is not started by a web field.
        {"email", "", "http://email", ""},
        // What an address cannot hold raw is percent-encoded, as a browser's address bar does.
        {"http://example.com/a?b=1&c=<2>", "", "http://example.com/a?b=1&c=%3C2%3E", ""},
        {"acme.example/a b\\c", "", "http://acme.example/a%20b/c", ""},
        // A browser reads "\" as "/": the web site ends there, whatever an "@" behind it says.
        {"www.bank.example\\@phish.example/login", "", "http://www.bank.example/@phish.example/login", ""},
        // A port may end at the query or the fragment; tabs are dropped, as a browser drops them.
        {"example.com:8080?page=1", "", "http://example.com:8080?page=1", ""},
        {"example.com:8080#top", "", "http://example.com:8080#top", ""},
        {"www.acme\t.example", "", "http://www.acme.example", ""},
        // A refusal names what the user typed.
        {"\\\\server\\share", "", "", "The web address names no web site: '\\\\server\\share'"},
        {"exa|mple.exa\tmple", "", "",
         "The web address is not valid: a web site name cannot hold '|': 'exa|mple.exa\tmple'"},
        {"http://acme.example:80x/", "", "",
         "The web address is not valid: the port '80x' is not a number from 0 to 65535: "
         "'http://acme.example:80x/'"},
        {"file:///etc/passwd", "", "",
         "Only http and https web addresses can be visited: 'file:///etc/passwd'"},
        {"javascript:alert(1)", "", "",
         "Only http and https web addresses can be visited: 'javascript:alert(1)'"},
        {"http://exa mple.example/", "", "",
         "The web address is not valid: a web site name cannot hold ' ': 'http://exa mple.example/'"},
        {"http://a..b/", "", "",
         "The web address is not valid: 'a..b' is not a web site name: 'http://a..b/'"},
        {"http:///shop", "", "", "The web address names no web site: 'http:///shop'"},
    };
    writeFile(QStringLiteral("email"), "#!/bin/sh\n");
    QFile(path(QStringLiteral("email"))).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    makeTable({{"Acme", "Ann", ""}}, 1);
    // The main window's command reads gCurrentContact, which each case sets.
    const auto pressWebpage = [](frmContactCard*) { VisitCurrentContactWebsite(); };
    // The button beside the work web site, else beside the home one, on the Internet tab.
    const auto pressCardButton = [](frmContactCard* card) {
        QTabBar* tabs = card->tbsOptions->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
        test::userClick(card->cmdMakeContact[card->txtWebsite[0]->text().isEmpty() ? 2 : 10]);
    };
    // Both ways of pressing, in a fixed order, each over all cases.
    const std::function<void(frmContactCard*)> presses[] = {pressWebpage, pressCardButton};
    showCard([&](frmContactCard& card) {
        for (const auto& press : presses)
            for (const auto& c : cases) {
                SCOPED_TRACE(c.work);
                launcher.launches.clear();
                prompts.records.clear();
                gCurrentContact.workWebsite = QString::fromLatin1(c.work);
                gCurrentContact.homeWebsite = QString::fromLatin1(c.home);
                // The card's boxes mirror the contact's fields, so the card button and the main
                // window command see the same addresses.
                card.txtWebsite[0]->setText(gCurrentContact.workWebsite);
                card.txtWebsite[1]->setText(gCurrentContact.homeWebsite);
                // An empty expected address marks a refused case.
                const bool refused = *c.expected == '\0';
                // Only a refusal shows a box, so only then is an answer queued.
                if (refused) prompts.answer(MsgAnswer::OK);
                press(&card);
                if (refused) {
                    EXPECT_TRUE(launcher.launches.empty());
                    ASSERT_EQ(prompts.records.size(), 1u);
                    EXPECT_EQ(prompts.records[0].text, QString::fromLatin1(c.box));
                    EXPECT_EQ(prompts.records[0].title, QStringLiteral("Cant visit website"));
                } else {
                    EXPECT_EQ(openedUrls(), QStringList{QString::fromLatin1(c.expected)});
                    EXPECT_TRUE(prompts.records.empty());
                }
            }
        // Cancel closes the modal card, which lets showCard return.
        card.cmdCancel->click();
    });
}

// Each card button uses the box beside it, with one exception: the home e-mail button uses the
// contact's stored address.
TEST_F(ContactActionsTest, CardButtonsActOnTheFieldBesideThem) {
    makeTable({{"Acme", "Ann", ""}}, 1);
    gContacts[1].workEmail = QStringLiteral("stored@work.example");
    // The working copy now holds the stored work address, which differs from the typed one.
    gCurrentContact = gContacts[1];
    // Used without being shown; click() on its buttons runs their handlers all the same.
    frmContactCard& card = frmContactCard::instance();
    card.txtEmail[0]->setText(QStringLiteral("typed@work.example"));
    card.txtEmail[1]->setText(QStringLiteral("typed@home.example"));
    card.txtWebsite[0]->setText(QStringLiteral("work.example"));
    card.txtWebsite[1]->setText(QStringLiteral("https://home.example"));

    const struct {
        int index;
        const char* expected;
    } cases[] = {
        {1, "mailto:typed@work.example"},
        {2, "https://home.example"},
        // The home e-mail button writes to the contact's stored preferred address.
        {9, "mailto:stored@work.example"},
        {10, "http://work.example"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        launcher.launches.clear();
        card.cmdMakeContact[c.index]->click();
        EXPECT_EQ(openedUrls(), QStringList{QString::fromLatin1(c.expected)});
    }

    // Empty boxes: the work e-mail button opens an empty mail, the web buttons open nothing.
    card.txtEmail[0]->clear();
    card.txtWebsite[1]->clear();
    launcher.launches.clear();
    ContactFieldAction(&card, 1);
    ContactFieldAction(&card, 2);
    EXPECT_EQ(openedUrls(), QStringList{QStringLiteral("mailto:")});

    launcher.launches.clear();
    // Indexes that have no mail or web action here, including -1, launch nothing.
    for (int index : {0, 3, 8, 18, -1})
        ContactFieldAction(&card, index);
    EXPECT_TRUE(launcher.launches.empty());
}

// Buttons 11 to 17 dial the seven phone boxes: 11 dials box 0, and 17 down to 12 dial boxes 1 to
// 6.
TEST_F(ContactActionsTest, EveryPhoneButtonDialsTheBoxBesideIt) {
    makeTable({{"Acme", "Ann", ""}}, 1);
    frmContactCard& card = frmContactCard::instance();
    for (int i = 0; i < 7; ++i)
        card.txtPhone[i]->setText(QStringLiteral("(0%1) 55-%1").arg(i));
    const struct {
        int button;
        int box;
    } cases[] = {{11, 0}, {17, 1}, {16, 2}, {15, 3}, {14, 4}, {13, 5}, {12, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        prompts.records.clear();
        // No answers the dial question, so nothing is dialled and only the question is recorded.
        prompts.answer(MsgAnswer::No); // the dial question
        card.cmdMakeContact[c.button]->click();
        ASSERT_EQ(prompts.records.size(), 1u);
        EXPECT_EQ(prompts.records[0].text, QStringLiteral("Dial phone number '0") + QString::number(c.box) +
                                               QStringLiteral("55") + QString::number(c.box) +
                                               QStringLiteral("' ?"));
        // Every phone button also carries the dialling tooltip.
        EXPECT_EQ(card.cmdMakeContact[c.button]->toolTip(),
                  QStringLiteral("Click this button to dial the number"));
    }
}
