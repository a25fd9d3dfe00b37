// After every load of contacts (the start, File > Open, the Open button, File > Import, the refill after
// Delete) each place of the main window that names the current contact names the same one: the
// highlighted row, the details, the heading, the status panels and the browse frame, with the file that
// was loaded.
#include "ContactListModel.h"
#include "ContactsFileText.h"
#include "StartUpFixture.h"
#include "frmMainContacts.h"
#include "modDetailViews.h"
#include "modMainWindow.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QSlider>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

using namespace tovik;
using tovik::test::StartUpTest;

namespace {

enum class Load { Start, OpenSortedList, OpenButton, OpenIntoWebView, ImportContactsFile, ImportCsv, Delete };

struct LoadCase {
    const char* name;
    Load load;
};
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadShowsOneContact : public StartUpTest, public ::testing::WithParamInterface<LoadCase> {
protected:
    void writeContactsFile(const QString& name, const QStringList& knownAs) {
        writeFile(name, tovik::test::ContactsFileText(knownAs));
    }

    // Every place that names the current contact names the contact at gCurrentIndex of the file.
    void expectEveryPlaceNamesTheCurrentContact(frmMainContacts& w, const QString& file) {
        EXPECT_EQ(gDataFile, file);
        ASSERT_GE(gCurrentIndex, 1);
        ASSERT_LE(gCurrentIndex, gNumContacts);
        const ContactRecord current = gContacts[gCurrentIndex];
        const QString name = GetContactDisplayName(current);
        EXPECT_EQ(gCurrentContact.ID, current.ID);

        const ContactListModel* model = w.lvContacts->contactModel();
        const int row = w.lvContacts->selectedRow();
        ASSERT_GE(row, 0) << "no row is highlighted";
        EXPECT_EQ(model->cellText(row, 0), name) << "the highlighted row";
        EXPECT_EQ(model->rowTableIndex(row), gCurrentIndex);
        const QRect shown = w.lvContacts->visualRect(model->index(row, 0));
        EXPECT_TRUE(w.lvContacts->viewport()->rect().contains(shown)) << "the highlighted row is in view";

        if (!w.web->isHidden()) {
            EXPECT_TRUE(w.web->toPlainText().contains(name)) << "the web page of the details";
        } else {
            ASSERT_FALSE(w.lvContactDetails->isHidden());
            QTreeWidget expected;
            ShowContactInListView(current, &expected);
            ASSERT_EQ(w.lvContactDetails->topLevelItemCount(), expected.topLevelItemCount()) << "the details";
            for (int i = 0; i < expected.topLevelItemCount(); ++i)
                EXPECT_EQ(w.lvContactDetails->topLevelItem(i)->text(1), expected.topLevelItem(i)->text(1));
        }
        EXPECT_EQ(w.lblContactHeading->text(), name) << "the heading";

        EXPECT_EQ(w.panelText(1), QStringLiteral("Record ") + PaddedNumber(row + 1) + QStringLiteral(" of ") +
                                      PaddedNumber(model->rowCount()));
        EXPECT_EQ(w.panelText(2), QStringLiteral("Viewing ") + current.KnownAs);
        EXPECT_EQ(w.panelText(3),
                  QLatin1Char(' ') + PaddedNumber(gNumContacts) + QStringLiteral(" contacts in ") + file);
        // The contact's place in the table, as the slider shows it.
        EXPECT_EQ(w.frameBrowse->title(), QStringLiteral("Record") + PaddedNumber(gCurrentIndex) +
                                              QStringLiteral(" of ") + PaddedNumber(gNumContacts));
        EXPECT_EQ(w.Slider1->value(), gCurrentIndex);
        EXPECT_EQ(w.Slider1->maximum(), gNumContacts);
    }
};

TEST_P(LoadShowsOneContact, EveryPlaceNamesTheSameContactAndTheFile) {
    // The first start: the samples of Example.lis are shown.
    Main();
    frmMainContacts* w = MainContacts();
    ASSERT_NE(w, nullptr);
    const QString samples = path(QStringLiteral("Example.lis"));
    QString loaded = samples;

    switch (GetParam().load) {
    case Load::Start:
        break;
    case Load::OpenSortedList:
        // The names are sorted by a click on their heading, then the same file is opened again.
        tovik::test::userClickHeader(w->lvContacts->header(), 0);
        prompts.answerFile(samples);
        tovik::test::userChoose(w->mnuFile[1]);
        break;
    case Load::OpenButton:
        loaded = path(QStringLiteral("Other.lis"));
        writeContactsFile(QStringLiteral("Other.lis"),
                          {QStringLiteral("Kim"), QStringLiteral("Lee"), QStringLiteral("Abe")});
        prompts.answerFile(loaded);
        tovik::test::userClick(w->cmdOpen);
        break;
    case Load::OpenIntoWebView:
        tovik::test::userChoose(w->mnuOptionsDisplayWeb);
        loaded = path(QStringLiteral("Other.lis"));
        writeContactsFile(QStringLiteral("Other.lis"), {QStringLiteral("Kim"), QStringLiteral("Lee")});
        prompts.answerFile(loaded);
        tovik::test::userChoose(w->mnuFile[1]);
        break;
    case Load::ImportContactsFile:
        writeContactsFile(QStringLiteral("More.lis"), {QStringLiteral("Kim"), QStringLiteral("Lee")});
        prompts.answer(MsgAnswer::Yes);
        prompts.answerFile(path(QStringLiteral("More.lis")));
        prompts.answer(MsgAnswer::OK); // "Successfully imported  2 records"
        tovik::test::userChoose(w->mnuFile[4]);
        break;
    case Load::ImportCsv:
        writeFile(QStringLiteral("book.csv"), "First Name,Last Name,E-mail Address\r\n"
                                              "Ann,Lee,ann@x.com\r\nCy,Moss,cy@x.com\r\n");
        prompts.answer(MsgAnswer::Yes);
        prompts.answerFile(path(QStringLiteral("book.csv")));
        tovik::test::userChoose(w->mnuFile[4]);
        break;
    case Load::Delete:
        prompts.answer(MsgAnswer::Yes); // "Are you sure you want to delete this contact ?"
        tovik::test::userClick(w->cmdDelete);
        ASSERT_EQ(gNumContacts, 14);
        break;
    }
    expectEveryPlaceNamesTheCurrentContact(*w, loaded);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, LoadShowsOneContact,
                         ::testing::Values(LoadCase{"start", Load::Start},
                                           LoadCase{"File > Open over a sorted list", Load::OpenSortedList},
                                           LoadCase{"Open button", Load::OpenButton},
                                           LoadCase{"File > Open with the web view", Load::OpenIntoWebView},
                                           LoadCase{"File > Import of a contacts file",
                                                    Load::ImportContactsFile},
                                           LoadCase{"File > Import of a CSV file", Load::ImportCsv},
                                           LoadCase{"Delete", Load::Delete}));

} // namespace
