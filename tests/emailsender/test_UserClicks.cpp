// The email window at the size it first opens in, used with the mouse as a user does: connect through
// the login dialog, then send to the ticked recipients.
#include "MailWindowTest.h"

#include <QTest>

namespace tovik::test {
namespace {

class EmailUserClicks : public MailWindowTest {};

TEST_F(EmailUserClicks, ConnectAndSendToCheckedRecipientsArePressedInTheFirstRunWindow) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->size(), QSize(TwipsToPixels(6500), TwipsToPixels(6500)));
    window->txtSubject->setText(QStringLiteral("Product Update"));
    window->lvContacts->clear();
    for (const char* line : {"Bob, bob@example.net", "Carl, carl@example.net"}) {
        auto* item = new QTreeWidgetItem(window->lvContacts);
        item->setText(0, QString::fromLatin1(line));
        item->setCheckState(0, Qt::Checked);
    }

    onNextModal([](QWidget* modal) {
        auto* login = qobject_cast<frmLogin*>(modal);
        ASSERT_NE(login, nullptr);
        login->txtUserName->setText(kUser);
        login->txtPassword->setText(kPassword);
        userClick(login->cmdOK);
    });
    userClick(window->cmdConnect);
    ASSERT_TRUE(TheMailService().isSignedOn()) << TheMailService().lastError().toStdString();

    // The press reaches the bulk send, which first asks; No leaves it there.
    const size_t asked = prompts.records.size();
    prompts.answer(MsgAnswer::No);
    userClick(window->cmdSendChecked);
    EXPECT_EQ(prompts.records.size(), asked + 1);
    EXPECT_TRUE(server.messages().empty());
}

} // namespace
} // namespace tovik::test
