/*
 * Tests for the catalog window, built directly in each test and checked through its public arrays
 * of entry texts, buttons and pictures, with every position read back in twips through twips().
 * Choosing an entry, through a button click or a direct cmdProduct_Click call, sets which button
 * is bold and which picture shows, fills the labels and moves the text beside the picture. Opening
 * the link and every message box go through the fixture's launcher and prompts fakes: an answer is
 * queued before the action, and launches and records are read after it.
 */
#include "TestPlatform.h"
#include "frmZelmoShowCase.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using namespace tovik;
using tovik::test::TovikTest;

namespace {

class ZelmoShowCase : public TovikTest {
protected:
    // The entries whose button is bold and whose picture is visible.
    static std::vector<int> boldButtons(const frmZelmoShowCase& c) {
        std::vector<int> out;
        for (int i = 0; i < frmZelmoShowCase::kEntries; ++i)
            if (c.cmdProduct[static_cast<size_t>(i)]->font().bold()) out.push_back(i);
        return out;
    }
    // Uses isHidden, the widget's own flag, not isVisible, because most tests never show the
    // window and isVisible would then be false for every picture.
    static std::vector<int> visiblePictures(const frmZelmoShowCase& c) {
        std::vector<int> out;
        for (int i = 0; i < frmZelmoShowCase::kEntries; ++i)
            if (!c.imageScreen[static_cast<size_t>(i)]->isHidden()) out.push_back(i);
        return out;
    }
    // Converts twips to pixels at 15 per pixel with integer division; for example 6000 by 3000
    // twips gives a 400 by 200 pixel gray picture.
    static QPixmap pictureOfTwips(int width, int height) {
        QPixmap p(width / 15, height / 15);
        p.fill(Qt::gray);
        return p;
    }
    // The link's colour is read from the label palette's WindowText role, the role these tests
    // expect the window to change.
    static QColor linkColor(const frmZelmoShowCase& c) {
        return c.lblURL->palette().color(QPalette::WindowText);
    }
};

} // namespace

TEST_F(ZelmoShowCase, OpensOnTheWelcomeEntryWithTheProgramsVersionInTheCaption) {
    frmZelmoShowCase c;
    EXPECT_EQ(c.windowTitle(), QStringLiteral("Catalog v3.1  [Zelmo Softwares Products]"));
    EXPECT_EQ(boldButtons(c), std::vector<int>({frmZelmoShowCase::kWelcomeEntry}));
    EXPECT_EQ(visiblePictures(c), std::vector<int>({frmZelmoShowCase::kWelcomeEntry}));
    // The welcome entry has no cost or size, so both labels start empty.
    EXPECT_EQ(c.lblCost->text(), QString());
    EXPECT_EQ(c.lblSize->text(), QString());
    EXPECT_EQ(c.lblHeading->text(), c.productName[10]);
    // The welcome button is the leftmost of the row.
    EXPECT_EQ(c.twips(c.cmdProduct[10]).left, 0);
    // The first product button starts 900 twips in, to the right of the welcome button.
    EXPECT_EQ(c.twips(c.cmdProduct[0]).left, 900);
}

TEST_F(ZelmoShowCase, EveryEntryIsComplete) {
    frmZelmoShowCase c;
    for (int i = 0; i < frmZelmoShowCase::kEntries; ++i) {
        SCOPED_TRACE(i);
        const size_t s = static_cast<size_t>(i);
        EXPECT_FALSE(c.productName[s].isEmpty());
        EXPECT_FALSE(c.productSummary[s].isEmpty());
        EXPECT_TRUE(c.productURL[s].startsWith(QStringLiteral("https://")));
        EXPECT_FALSE(c.productDetails[s].isEmpty());
        EXPECT_FALSE(c.cmdProduct[s]->text().isEmpty());
        if (i == frmZelmoShowCase::kWelcomeEntry) continue;
        // Each feature line is split on CRLF and must start with "- "; an empty features string
        // splits into one empty line, which fails here.
        for (const QString& line : c.productFeatures[s].split(QStringLiteral("\r\n")))
            EXPECT_TRUE(line.startsWith(QStringLiteral("- "))) << line.toStdString();
        EXPECT_FALSE(c.productCost[s].isEmpty());
        EXPECT_FALSE(c.productSize[s].isEmpty());
    }
    // Slots from kEntries up to kSlots stay unused, and their names must be empty.
    for (int i = frmZelmoShowCase::kEntries; i < frmZelmoShowCase::kSlots; ++i)
        EXPECT_TRUE(c.productName[static_cast<size_t>(i)].isEmpty());
}

TEST_F(ZelmoShowCase, ChoosingAnEntryShowsItAloneAndTurnsTheLinkBlueAgain) {
    frmZelmoShowCase c;
    // The first options button follows the link, which turns it red; choosing an entry must turn
    // it back to blue (0, 0, 192).
    c.cmdOptions[0]->click();
    EXPECT_EQ(linkColor(c), QColor(255, 0, 0));

    c.cmdProduct[3]->click();
    EXPECT_EQ(boldButtons(c), std::vector<int>({3}));
    EXPECT_EQ(visiblePictures(c), std::vector<int>({3}));
    EXPECT_EQ(linkColor(c), QColor(0, 0, 192));
    EXPECT_EQ(c.twips(c.imageScreen[3]).left, 360);
    EXPECT_EQ(c.twips(c.imageScreen[3]).top, 2250);
    EXPECT_EQ(c.lblHeading->text(), c.productName[3]);
    EXPECT_EQ(c.lblDescription->text(), c.productSummary[3]);
    EXPECT_EQ(c.lblURL->text(), c.productURL[3]);
    EXPECT_EQ(c.lblCost->text(), c.productCost[3]);
    EXPECT_EQ(c.lblSize->text(), c.productSize[3]);
    // The details box holds plain text with LF line ends, so the stored CRLF text is converted
    // before the comparison.
    EXPECT_EQ(c.lblDetails->toPlainText(),
              QString(c.productDetails[3]).replace(QStringLiteral("\r\n"), "\n"));
    EXPECT_EQ(c.cmdOptions[0]->toolTip(), c.productURL[3]);
}

TEST_F(ZelmoShowCase, PicturesAreCutNotScaledAndTheTextsFollowThem) {
    frmZelmoShowCase c;
    // A 400 by 200 pixel picture (6000 by 3000 twips) is too big and is cut to 4500 by 2800 twips;
    // the 200 by 134 pixel one (3000 by 2010 twips) fits whole.
    c.setPicture(2, pictureOfTwips(6000, 3000));
    c.setPicture(4, pictureOfTwips(3000, 2010));
    c.cmdProduct_Click(2);
    EXPECT_EQ(c.twips(c.imageScreen[2]), (TwipRect{360, 2250, 4500, 2800}));
    EXPECT_FALSE(c.imageScreen[2]->hasScaledContents());
    // The link starts 250 twips right of the picture's right edge: 360 + 4500 + 250 = 5110; the
    // features list is 350 twips taller than the picture (3150), and the details start 150 twips
    // below it at 5200.
    EXPECT_EQ(c.twips(c.lblURL).left, 360 + 4500 + 250);
    EXPECT_EQ(c.twips(c.lblFeatures).height, 2800 + 350);
    EXPECT_EQ(c.twips(c.lblDetails).left, 150);
    EXPECT_EQ(c.twips(c.lblDetails).top, 2250 + 2800 + 150);

    c.cmdProduct_Click(4);
    EXPECT_EQ(c.twips(c.imageScreen[4]), (TwipRect{360, 2250, 3000, 2010}));
    EXPECT_EQ(c.twips(c.lblURL).left, 360 + 3000 + 250);
    EXPECT_EQ(c.twips(c.lblFeatures).left, 360 + 3000 + 250);
    // The features list stretches to 100 twips short of the inner width, measured from its own
    // left edge at 3610.
    EXPECT_EQ(c.twips(c.lblFeatures).width, c.innerWidth() - (360 + 3000 + 250) - 100);
}

TEST_F(ZelmoShowCase, ResizeFollowsTheWindowAndKeepsSizesThatWouldBeNegative) {
    frmZelmoShowCase c;
    c.resize(800, 500);
    // Resizing does not lay the window out by itself here; Form_Resize is called after each resize
    // so that the new inner size is applied.
    c.Form_Resize();
    const float w = c.innerWidth();
    const float h = c.innerHeight();
    EXPECT_EQ(c.twips(c.lblFeatures).width, w - c.twips(c.lblFeatures).left - 100);
    EXPECT_EQ(c.twips(c.lblDetails).height, h - c.twips(c.lblDetails).top - 50);
    EXPECT_EQ(c.twips(c.Line1).left + c.twips(c.Line1).width, w - 50);
    EXPECT_EQ(c.twips(c.lblHeading).width, w - 360 - 50);
    EXPECT_EQ(c.twips(c.Label1).height, h - c.twips(c.Label1).top - 50);

    const float featuresWidth = c.twips(c.lblFeatures).width;
    // 100 pixels are 1500 twips, which is left of the features list's left edge, so a new width
    // would be negative and the old width stays.
    c.resize(100, 500); // narrower than the feature list's left edge
    c.Form_Resize();
    EXPECT_EQ(c.twips(c.lblFeatures).width, featuresWidth);
    c.resize(900, 500);
    c.Form_Resize();
    EXPECT_EQ(c.twips(c.lblFeatures).width, c.innerWidth() - c.twips(c.lblFeatures).left - 100);
}

TEST_F(ZelmoShowCase, TheLinkOpensInTheBrowserAndTurnsRed) {
    frmZelmoShowCase c;
    c.cmdProduct_Click(1);
    QTest::mouseClick(c.lblURL, Qt::LeftButton);
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].url, QUrl(c.productURL[1]));
    EXPECT_EQ(linkColor(c), QColor(255, 0, 0));

    // A link that cannot be opened is reported and still turns red.
    c.cmdProduct_Click(5);
    // The launcher fake is set to fail only after the second entry is chosen; the failure must
    // raise exactly one message and still turn the link red.
    launcher.result = false;
    prompts.answer(MsgAnswer::OK);
    c.cmdOptions[0]->click();
    EXPECT_EQ(launcher.launches.size(), 2u);
    EXPECT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(linkColor(c), QColor(255, 0, 0));
}

TEST_F(ZelmoShowCase, AboutCloseAndPrint) {
    frmZelmoShowCase c;
    prompts.answer(MsgAnswer::OK);
    c.mnuHelpAbout->trigger();
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].title, QStringLiteral("About this Catalog"));
    EXPECT_EQ(prompts.records[0].text,
              QStringLiteral("Zelmo Softwares Catalog was last updated on July 14th, 2005"));
    EXPECT_EQ(prompts.records[0].icon, MsgIcon::Information);

    // Without a printer the page goes to a PDF file in the program folder, and the user is told which.
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is set up here";
    c.show();
    prompts.answer(MsgAnswer::OK);
    test::userChoose(&c, QStringLiteral("mnuFilePrint"));
    // Exactly one file matching catalog-*.pdf must appear in the program folder, and the message
    // names it with native separators.
    const QStringList pdfs = QDir(programDir.path()).entryList({QStringLiteral("catalog-*.pdf")});
    ASSERT_EQ(pdfs.size(), 1);
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[1].text, QStringLiteral("There is no printer: the page was saved as\r\n") +
                                           QDir::toNativeSeparators(path(pdfs[0])));
    EXPECT_EQ(prompts.records[1].icon, MsgIcon::Information);

    // A page that cannot be started is reported and the window stays.
    ProgramContext program = platform::context();
    // The program folder is pointed at a subfolder that does not exist, which makes printing fail
    // with a Critical message whose text starts with "Err# ".
    program.folder = path(QStringLiteral("missing"));
    platform::setContext(program);
    prompts.answer(MsgAnswer::OK);
    c.mnuFilePrint->trigger();
    ASSERT_EQ(prompts.records.size(), 3u);
    EXPECT_EQ(prompts.records[2].title, QStringLiteral("An Error occurred while trying to print this page"));
    EXPECT_TRUE(
        prompts.records[2].text.startsWith(QStringLiteral("There was a problem printing the page\r\nErr# ")));
    EXPECT_EQ(prompts.records[2].icon, MsgIcon::Critical);

    // Exit hides the window that was shown above for printing.
    c.mnuFileExit->trigger();
    EXPECT_FALSE(c.isVisible());
}
