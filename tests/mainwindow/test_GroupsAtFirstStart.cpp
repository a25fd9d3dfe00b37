// The groups file of the first start names Resources twice. Each group is one group all the same: the
// groups pane lists it once, the card offers and ticks it once, a card saved with nothing changed
// leaves the contact as it was, and the e-mail lists count the files they write.
#include "StartUpFixture.h"
#include "frmContactCard.h"
#include "frmMainContacts.h"
#include "modContactGroups.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace tovik;
using tovik::test::StartUpTest;

namespace {

QStringList rows(const QTreeWidget* list, int column = 0) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out.append(list->topLevelItem(i)->text(column));
    return out;
}

// The values of the details rows with that label.
QStringList detailValues(const QTreeWidget* details, const QString& label) {
    QStringList out;
    for (int i = 0; i < details->topLevelItemCount(); ++i)
        if (details->topLevelItem(i)->text(0) == label) out.append(details->topLevelItem(i)->text(1));
    return out;
}

class GroupsAtFirstStart : public StartUpTest {};

TEST_F(GroupsAtFirstStart, AGroupNamedTwiceIsOneGroupAndACardSavedUnchangedChangesNothing) {
    Main();
    frmMainContacts* w = MainContacts();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(gCurrentContact.KnownAs, QStringLiteral("Mapfinder"));
    // The first start writes the groups file as it always has: Resources twice.
    QStringList groups = QString::fromUtf8(readFile(QStringLiteral("Groups.txt")))
                             .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(groups.count(QStringLiteral("Resources")), 2);
    groups.removeDuplicates();
    ASSERT_EQ(groups.size(), 12);
    QStringList listed = rows(w->lstGroups);
    listed.removeAll(kAllGroupsItem);
    listed.removeAll(kSearchResultsItem);
    EXPECT_EQ(listed, groups) << "the groups pane";

    // Edit, then Save and Close with nothing changed.
    const int mapfinder = gCurrentIndex;
    const ContactRecord before = gContacts[mapfinder];
    ASSERT_EQ(before.IsCustomer, QStringLiteral("All Email Addresses,All Websites,Resources"));
    QStringList offered;
    tovik::test::onNextModal([&offered](QWidget* modal) {
        auto* card = qobject_cast<frmContactCard*>(modal);
        ASSERT_NE(card, nullptr);
        QTabBar* tabs = card->tbsOptions->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center()); // "Groups"
        for (int i = 0; i < card->lstGroups->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = card->lstGroups->topLevelItem(i);
            offered.append((item->checkState(0) == Qt::Checked ? QStringLiteral("[x] ") : QString()) +
                           item->text(0));
        }
        tovik::test::userClick(card->cmdSave);
    });
    tovik::test::userClick(w->cmdEdit);

    QStringList expectedOffer = groups;
    for (const QString& mine :
         {QStringLiteral("All Email Addresses"), QStringLiteral("All Websites"), QStringLiteral("Resources")})
        expectedOffer[expectedOffer.indexOf(mine)] = QStringLiteral("[x] ") + mine;
    EXPECT_EQ(offered, expectedOffer) << "the card's Groups tab";
    EXPECT_EQ(gContacts[mapfinder].IsCustomer, before.IsCustomer);
    EXPECT_EQ(gContacts[mapfinder], before);
    EXPECT_EQ(gCurrentContact, before);
    EXPECT_FALSE(gContactsChanged);
    EXPECT_FALSE(readFile(QStringLiteral("audit.log")).contains("updated contact")) << "nothing was updated";
    EXPECT_EQ(detailValues(w->lvContactDetails, QStringLiteral("Group - ")),
              (QStringList{QStringLiteral("All Email Addresses"), QStringLiteral("All Websites"),
                           QStringLiteral("Resources")}));

    // Groups > Export email lists: a list of an earlier export whose group has no address now goes,
    // and the summary says so; the count is the lists written.
    writeFile(QStringLiteral("Government.emailList"), "Ann,ann@tax.example\r\nBen,ben@tax.example\r\n");
    prompts.answer(MsgAnswer::Yes);
    prompts.answer(MsgAnswer::No);
    tovik::test::userChoose(w->mnuGroupExportEmails);
    ASSERT_GE(prompts.records.size(), 2u);
    const QString done = prompts.records.back().text;
    const QStringList written =
        QDir(programDir.path()).entryList({QStringLiteral("*.emailList")}, QDir::Files);
    EXPECT_FALSE(written.contains(QStringLiteral("Government.emailList")));
    EXPECT_EQ(written.size(), 6) << written.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(done.startsWith(QStringLiteral("Finished creating  %1 email lists\r\n").arg(written.size())))
        << done.toStdString();
    EXPECT_EQ(done.count(QStringLiteral(" contacts in the group Resources\r\n")), 1);
    EXPECT_TRUE(done.contains(QStringLiteral(
        "\r\nThe earlier list of the group Government was removed: no member has an e-mail address\r\n")))
        << done.toStdString();
}

} // namespace
