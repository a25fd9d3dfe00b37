/*
 * Exercises the frmMsgBox dialog: its designed captions and control names, that each of the four
 * buttons hides it, and the resize layout. That layout works in twips at 15 per pixel, sizing the
 * label inside the margins and pinning the buttons near the bottom edge.
 */
#include "TestPlatform.h"
#include "frmMsgBox.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace tovik {
namespace {

class MsgBoxTest : public test::TovikTest {};

TEST_F(MsgBoxTest, HasItsDesignedControls) {
    frmMsgBox box;
    EXPECT_EQ(box.windowTitle(), "Information");
    EXPECT_EQ(test::control<QLabel>(&box, QStringLiteral("lblText"))->text(), "lblText");
    EXPECT_EQ(test::control<QTextEdit>(&box, QStringLiteral("box"))->toPlainText(), "RichTextBox1");
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"cmdYes", "Yes"}, {"cmdNo", "No"}, {"cmdCancel", "Cancel"}, {"cmdOK", "OK"}};
    // Each button is found by its object name and checked against its caption.
    for (const auto& b : buttons)
        EXPECT_EQ(test::control<QPushButton>(&box, QString::fromLatin1(b.name))->text(),
                  QString::fromLatin1(b.caption));
}

TEST_F(MsgBoxTest, EveryButtonClosesTheWindow) {
    for (const char* name : {"cmdYes", "cmdNo", "cmdCancel", "cmdOK"}) {
        frmMsgBox box;
        box.show();
        test::click(&box, QString::fromLatin1(name));
        EXPECT_FALSE(box.isVisible()) << name;
    }
}

TEST_F(MsgBoxTest, ResizingLaysOutTheLabelAndButtons) {
    frmMsgBox box;
    box.show();
    box.resize(600, 400); // 9000 x 6000 twips
    QLabel* label = box.lblText;
    // Height = 6000 - 2 * top - 630, width = 9000 - 2 * left, in twips.
    EXPECT_EQ(label->height(), (6000 - 2 * label->y() * 15 - 630) / 15);
    EXPECT_EQ(label->width(), (9000 - 2 * label->x() * 15) / 15);
    for (QPushButton* b : {box.cmdYes, box.cmdNo, box.cmdCancel, box.cmdOK})
        EXPECT_EQ(b->y(), (6000 - 600) / 15);

    // Too small for the label: its size stays, the buttons still move.
    const QSize before = label->size();
    box.resize(5, 40);
    EXPECT_EQ(label->size(), before);
    // At 40 pixels high the bottom is 600 twips, so the buttons move to 0.
    EXPECT_EQ(box.cmdOK->y(), (40 * 15 - 600) / 15);
}

} // namespace
} // namespace tovik
