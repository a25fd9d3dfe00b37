/*
 * Tests the HTML view of a contact. ShowContactAsHTML writes tmpView.html into the program folder
 * and, when given a browser, points it at that file. The tests compare that file byte for byte
 * with a stored golden page, check that contact text and the font name reach the page escaped,
 * that blank fields leave the expected empty lines, how font sizes map to HTML size digits, which
 * typed addresses SafeWebUrl and SafeMailUrl turn into links, and that clicks go through
 * OpenWebViewLink to the recording launcher. The fixture sets the global font before each test and
 * puts "MS Sans Serif" 8 back after it, so a test that changes gFontName does not leak into the
 * next.
 */
#include "TestPlatform.h"
#include "modDisplaySettings.h"
#include "modHTMLView.h"

#include <QFile>
#include <QTextBrowser>

using namespace tovik;
using tovik::test::TovikTest;

namespace {

class HTMLView : public TovikTest {
protected:
    // The base SetUp runs first so the program folder and platform hooks exist. A fixed Tahoma 10
    // makes the font tag of the golden page predictable.
    void SetUp() override {
        TovikTest::SetUp();
        gFontName = QStringLiteral("Tahoma");
        gFontSize = QStringLiteral("10");
    }
    // The globals are restored before the base TearDown, which checks for unused prompt answers
    // and the busy pointer and then clears the platform hooks.
    void TearDown() override {
        gFontName = QStringLiteral("MS Sans Serif");
        gFontSize = QStringLiteral("8");
        TovikTest::TearDown();
    }
};

// A contact that touches many fields at once: an ampersand in the company, a CR-LF inside the
// comments, a city of spaces only, and two groups written as a list of names each ended by ';'.
ContactRecord annLee() {
    ContactRecord c;
    c.KnownAs = QStringLiteral("Ann Lee");
    c.FirstName = QStringLiteral("Ann");
    c.LastName = QStringLiteral("Lee");
    c.workEmail = QStringLiteral("ann@acme.example");
    c.homeEmail = QStringLiteral("ann@home.example");
    c.workWebsite = QStringLiteral("www.acme.example");
    c.CompanyName = QStringLiteral("Acme & Sons");
    c.Comments = QStringLiteral("Line one\r\nLine two");
    c.homePhone = QStringLiteral("555 1234");
    c.workCity = QStringLiteral("   ");
    c.Salary = QStringLiteral("1000");
    c.JobTitle = QStringLiteral("Boss");
    c.IsCustomer = QStringLiteral("Friends;Leads;");
    return c;
}

} // namespace

TEST_F(HTMLView, GoldenPageForOneContact) {
    QTextBrowser web;
    // The page is written under path("tmpView.html"), which goes through platform::programFile.
    // Any change in whitespace, CR-LF or the font tag breaks the golden comparison, so the golden
    // file has to change along with the page layout.
    ShowContactAsHTML(annLee(), &web);
    QFile golden(QStringLiteral(TOVIK_TEST_DATA "/tmpView_golden.html"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(readFile(QStringLiteral("tmpView.html")), golden.readAll());
    // The view must be pointed at the written file itself, not handed the HTML as text.
    EXPECT_EQ(web.source(), QUrl::fromLocalFile(path(QStringLiteral("tmpView.html"))));
    // The file holds the company escaped, and the browser shows it decoded as "Acme & Sons".
    EXPECT_TRUE(web.toPlainText().contains(QStringLiteral("Acme & Sons")));

    // The next refresh of the same file shows the new contact.
    ContactRecord bob;
    bob.KnownAs = QStringLiteral("Bob");
    // The source URL stays the same, so only a reload of the file can replace the page. The
    // missing "Acme" on the next line shows that nothing of the first contact is kept.
    ShowContactAsHTML(bob, &web);
    EXPECT_TRUE(web.toPlainText().contains(QStringLiteral("Bob")));
    EXPECT_FALSE(web.toPlainText().contains(QStringLiteral("Acme")));
}

TEST_F(HTMLView, HostileContactTextIsInert) {
    ContactRecord c;
    c.KnownAs = QStringLiteral("<script>alert('x')</script>");
    c.workWebsite = QStringLiteral("javascript:alert(document.cookie)");
    c.workEmail = QStringLiteral("\"><img src=x onerror=alert(1)>@evil.example");
    c.Comments = QStringLiteral("Say \"hi\" <b>bold</b> & 'quote'");
    c.IsCustomer = QStringLiteral("<i>group</i>;");
    // The font name is written into the face attribute of the font tag, so it is escaped like
    // contact text. The fixture's TearDown restores it.
    gFontName = QStringLiteral("Arial\"><script>");
    QTextBrowser web;
    ShowContactAsHTML(c, &web);
    const QByteArray page = readFile(QStringLiteral("tmpView.html"));
    // The whole page is printed on failure, so the leaked markup can be seen.
    EXPECT_FALSE(page.contains("<script")) << page.toStdString();
    EXPECT_FALSE(page.contains("<img"));
    EXPECT_FALSE(page.contains("<b>"));
    EXPECT_FALSE(page.contains("<i>"));
    // Neither the javascript: website nor the quoted, tag-bearing email may produce a link, so
    // HREF must be absent from the whole page.
    EXPECT_FALSE(page.contains("HREF")) << "no link for a javascript: or implausible address";
    // Besides <, > and &, the escaping turns ' into &#39; and " into &quot;, as the comments line
    // below also shows.
    EXPECT_TRUE(page.contains("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"));
    EXPECT_TRUE(page.contains("Say &quot;hi&quot; &lt;b&gt;bold&lt;/b&gt; &amp; &#39;quote&#39;"));
    EXPECT_TRUE(page.contains("javascript:alert(document.cookie)")); // shown as text only
    // The browser shows the original characters again, so escaping loses nothing that the user
    // sees.
    EXPECT_TRUE(web.toPlainText().contains(QStringLiteral("<script>alert('x')</script>")));
}

TEST_F(HTMLView, BlankAddressesAndFieldsLeaveEmptyLines) {
    ContactRecord c;
    c.KnownAs = QStringLiteral("Nobody");
    c.Salary = QStringLiteral("  ");
    // Without a view the page is still written; only the browser step is skipped.
    ShowContactAsHTML(c, nullptr);
    const QByteArray page = readFile(QStringLiteral("tmpView.html"));
    // Lines end in CR-LF. The page opens with the body tag, an empty line, the name as an H3
    // heading and another empty line.
    EXPECT_TRUE(page.startsWith("<HTML><BODY>\r\n\r\n<H3>Nobody</H3>\r\n\r\n"));
    // Email and Website without an address each leave one empty line.
    EXPECT_TRUE(page.contains("\r\n\r\n\r\n\r\n<TD width=30%>"));
    // A salary of spaces only counts as blank, and its row is left out entirely.
    EXPECT_FALSE(page.contains("Salary"));
    // The groups heading is written even when the contact belongs to no group.
    EXPECT_TRUE(page.contains("Belongs to Groups -------"));
    // The page ends after the groups table with a BR, and no closing BODY tag is written; both are
    // pinned here.
    EXPECT_TRUE(page.endsWith("</table><BR>\r\n"));
    EXPECT_FALSE(page.contains("</BODY>"));
}

TEST_F(HTMLView, FontSizeDigits) {
    // The cases fix the bounds: 7.5 gives 1, 8 and 9.99 give 2, 10 gives 3, 13 gives 4, 16 gives 5
    // and 20 gives 6. Text that is not a number ("" or "abc") gives 1, while "12pt" still gives 3.
    const std::pair<const char*, int> cases[] = {{"8", 2},   {"7.5", 1},  {"13", 4}, {"20", 6}, {"", 1},
                                                 {"abc", 1}, {"9.99", 2}, {"10", 3}, {"16", 5}, {"12pt", 3}};
    for (const auto& [size, digit] : cases)
        EXPECT_EQ(HTMLFontSizeDigit(QString::fromLatin1(size)), digit) << size;
    // The face is quoted and the size digit is not; size 8 gives digit 2, as in the table above.
    EXPECT_EQ(HTMLFontTag(QStringLiteral("MS Sans Serif"), QStringLiteral("8")),
              QStringLiteral("<font face=\"MS Sans Serif\" size=2>"));
}

TEST_F(HTMLView, OnlyWebAndMailAddressesBecomeLinks) {
    struct Case {
        const char* address;
        const char* url; // "" when no link may be made
    };
    const Case web[] = {
        {"www.acme.example", "http://www.acme.example"},
        {"https://acme.example/a?b=1", "https://acme.example/a?b=1"},
        {"HTTP://Acme.example", "http://acme.example"},
        {"acme.example:8080/shop", "http://acme.example:8080/shop"},
        // What an address cannot hold raw is percent-encoded, as a browser's address bar does; non-ASCII
        // names go as their ASCII form.
        {"http://example.com/a?b=1&c=<2>", "http://example.com/a?b=1&c=%3C2%3E"},
        {"www.acme.example/a b", "http://www.acme.example/a%20b"},
        {"acme.example/\"{x}|\\^`#<y>", "http://acme.example/%22%7Bx%7D%7C/%5E%60#%3Cy%3E"},
        // As in a browser, "\" is "/" up to the query: the web site ends at the first of / \ ? #, whatever
        // an "@" behind it says.
        {"www.bank.example\\@phish.example/login", "http://www.bank.example/@phish.example/login"},
        {"user@acme.example\\x", "http://user@acme.example/x"},
        {"http:\\\\www.acme.example\\shop\\a.html", "http://www.acme.example/shop/a.html"},
        {"acme.example/a?q=b\\c#d\\e", "http://acme.example/a?q=b%5Cc#d%5Ce"},
        {"\\\\server\\share", ""},
        // A port may end at the query or the fragment.
        {"example.com:8080?page=1", "http://example.com:8080?page=1"},
        {"example.com:8080#top", "http://example.com:8080#top"},
        // Tabs and line breaks are dropped wherever they stand.
        {"www.acme\t.example/a\tb\r\n", "http://www.acme.example/ab"},
        {"exa|mple.example", ""},
        {"acme.example/100%", "http://acme.example/100%25"},
        {"acme.example/a%20b", "http://acme.example/a%20b"},
        {"b\xc3\xbc"
         "cher.example/\xc3\xa4",
         "http://xn--bcher-kva.example/%C3%A4"},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"ftp://acme.example", ""},
        {"http://exa mple.example", ""},
        {"http://acme.example:99999/", ""},
        {"http://", ""},
        {"", ""}};
    // Comparing the fully encoded form makes every percent-encoding visible. An expected "" means
    // SafeWebUrl returned an empty QUrl.
    for (const Case& c : web)
        EXPECT_EQ(SafeWebUrl(QString::fromUtf8(c.address)).toString(QUrl::FullyEncoded),
                  QString::fromLatin1(c.url))
            << c.address;
    // The link shows the address as typed and opens it encoded.
    EXPECT_EQ(HTMLWebLink(QStringLiteral("acme.example/?q=<b>")),
              QStringLiteral("<A HREF=\"http://acme.example/?q=%3Cb%3E\">acme.example/?q=&lt;b&gt;</a>"));
    // The '+' and '?' are percent-encoded into the address, so text after a '?' stays part of the
    // address instead of becoming mailto header fields. A domain without a dot, or an address with
    // a space, gives no link.
    const Case mail[] = {{"ann@acme.example", "mailto:ann@acme.example"},
                         {"ann+news@acme.example", "mailto:ann%2Bnews@acme.example"},
                         {"ann@acme", ""},
                         {"ann lee@acme.example", ""},
                         {"ann@acme.example?subject=x", "mailto:ann@acme.example%3Fsubject%3Dx"},
                         {"javascript:alert(1)@x.example", ""},
                         {"", ""}};
    // All mail cases are plain ASCII, so Latin-1 decoding is enough here.
    for (const Case& c : mail)
        EXPECT_EQ(SafeMailUrl(QString::fromLatin1(c.address)).toString(QUrl::FullyEncoded),
                  QString::fromLatin1(c.url))
            << c.address;
}

TEST_F(HTMLView, ClickedLinksGoThroughTheLauncher) {
    QTextBrowser web;
    // The view has to be prepared before any click, so that clicks are routed to OpenWebViewLink,
    // as the emitted anchorClicked further down shows.
    PrepareWebView(&web);
    EXPECT_TRUE(OpenWebViewLink(&web, QUrl(QStringLiteral("http://acme.example/"))));
    EXPECT_TRUE(OpenWebViewLink(&web, QUrl(QStringLiteral("mailto:ann@acme.example"))));
    EXPECT_FALSE(OpenWebViewLink(&web, QUrl(QStringLiteral("javascript:alert(1)"))));
    EXPECT_FALSE(OpenWebViewLink(&web, QUrl(QStringLiteral("file:///etc/passwd"))));
    ASSERT_EQ(launcher.launches.size(), 2u);
    EXPECT_EQ(launcher.launches[0].url, QUrl(QStringLiteral("http://acme.example/")));
    EXPECT_EQ(launcher.launches[1].url.toString(), QStringLiteral("mailto:ann@acme.example"));

    // A click on the page's own link arrives the same way.
    emit web.anchorClicked(QUrl(QStringLiteral("https://acme.example/")));
    ASSERT_EQ(launcher.launches.size(), 3u);
    EXPECT_EQ(web.source(), QUrl()); // the view itself went nowhere

    // A local help page opens in the view.
    writeFile(QStringLiteral("help-tovik.html"), "<html><body>Help</body></html>");
    EXPECT_TRUE(OpenWebViewLink(&web, QUrl::fromLocalFile(path(QStringLiteral("help-tovik.html")))));
    EXPECT_TRUE(web.toPlainText().contains(QStringLiteral("Help")));
    EXPECT_EQ(launcher.launches.size(), 3u);
}
