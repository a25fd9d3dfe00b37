// The contact card at the size it first opens in, used with the mouse as a user does.
#include "CardFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace tovik::test {
namespace {

class CardAtFirstRunSize : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        ASSERT_TRUE(CreateDefaultSettings(gIniFile));
    }
};

TEST_F(CardAtFirstRunSize, ClosingButtonsShowWholeAndSaveAndCloseTakesTheClick) {
    makeTable({{"Acme", "Ann", "Customers;"}}, 1);
    showCard([](frmContactCard& card) {
        EXPECT_EQ(card.size(), QSize(TwipsToPixels(8385), TwipsToPixels(6375)));
        for (QWidget* button : {static_cast<QWidget*>(card.cmdSave), static_cast<QWidget*>(card.cmdCancel)}) {
            EXPECT_EQ(whatBlocks(button), QString()) << button->objectName().toStdString();
            EXPECT_EQ(captionOverflow(button), QString()) << button->objectName().toStdString();
        }
        // The Groups tab: "Edit Groups" leaves the heading beside it whole, and takes the click.
        card.tbsOptions->setCurrentIndex(2);
        for (QWidget* w : card.picOptions[2]->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible()) {
                EXPECT_EQ(whatBlocks(w), QString()) << w->objectName().toStdString();
            }
        card.txtKnownAs->setText(QStringLiteral("Acme Pty"));
        userClick(card.cmdSave);
    });
    EXPECT_EQ(gContacts[1].KnownAs, QStringLiteral("Acme Pty"));
    EXPECT_TRUE(gContactsChanged);
}

} // namespace
} // namespace tovik::test
