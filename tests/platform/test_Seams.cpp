/*
 * Tests the test doubles of the TovikTest fixture as they answer calls made through the platform
 * accessors: prompts answered from a queue and recorded, launches recorded, a busy cursor that
 * counts its depth, a fixed clock and user name, and requested exits. It also checks the real
 * PosixSystemInfo, how a colour packs into a number, and takeInstanceLock against a QLockFile.
 */
#include "Platform.h"
#include "QtPlatform.h"
#include "TestPlatform.h"

#include <QLockFile>
#include <gtest/gtest-spi.h>

using namespace tovik;
using tovik::test::TovikTest;

class Seams : public TovikTest {};

TEST_F(Seams, ScriptedPromptsAnswerInOrderAndRecord) {
    // Answers are used in the order they were queued: the message gets No, the first input gets
    // "typed", and the second input gets nullopt, as a cancelled dialog would.
    prompts.answer(MsgAnswer::No);
    prompts.answerInput(QStringLiteral("typed"));
    prompts.answerInput(std::nullopt);
    auto& p = platform::prompts();
    EXPECT_EQ(p.message("Save?", MsgButtons::YesNoCancel, MsgIcon::Question, "Confirm"), MsgAnswer::No);
    EXPECT_EQ(p.input("Name", "Ask", "def"), QStringLiteral("typed"));
    EXPECT_EQ(p.input("Name", "", "def"), std::nullopt);
    ASSERT_EQ(prompts.records.size(), 3u);
    EXPECT_EQ(prompts.records[0].title, QStringLiteral("Confirm"));
    EXPECT_EQ(prompts.records[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(prompts.records[2].title, QStringLiteral("TOVIK")); // program title when none given
    EXPECT_EQ(prompts.records[1].defaultText, QStringLiteral("def"));
}

TEST_F(Seams, UnansweredPromptFailsTheTest) {
    // A message with no queued answer records a nonfatal gtest failure, which
    // EXPECT_NONFATAL_FAILURE catches.
    EXPECT_NONFATAL_FAILURE(platform::prompts().message("Unexpected", MsgButtons::OK, MsgIcon::None, "T"),
                            "unexpected message box");
}

TEST_F(Seams, AnswerOfTheWrongKindFailsTheTest) {
    // An input answer is waiting, but a message box asks for a button, so the answer does not fit.
    prompts.answerInput(QStringLiteral("x"));
    EXPECT_NONFATAL_FAILURE(platform::prompts().message("Q", MsgButtons::YesNo, MsgIcon::None, "T"),
                            "does not fit");
}

TEST_F(Seams, LaunchedProgramGetsPathWithBlanksAsOneArgument) {
    const QString list = path("email list with blanks.emailList");
    platform::launcher().startProgram(path("email"), {list}, programDir.path());
    ASSERT_EQ(launcher.launches.size(), 1u);
    // The path with blanks comes through as one argument, not split at the blanks.
    EXPECT_EQ(launcher.launches[0].arguments, QStringList{list});
    EXPECT_FALSE(launcher.launches[0].isUrl);
}

TEST_F(Seams, BusyCursorRestoresOnEveryWayOut) {
    try {
        BusyCursor outer;
        {
            BusyCursor inner;
            EXPECT_EQ(busy.depth, 2);
        }
        throw 1;
    } catch (int) {
    }
    // Each BusyCursor adds one to the depth and takes it back when it is destroyed, so the
    // exception leaves the depth at 0.
    EXPECT_EQ(busy.depth, 0);
}

TEST_F(Seams, FixedClockAndNames) {
    EXPECT_EQ(platform::clock().now(), QDateTime(QDate(2026, 3, 15), QTime(10, 30)));
    EXPECT_EQ(platform::systemInfo().userName(), QStringLiteral("tester"));
    EXPECT_EQ(platform::programFile("a.txt"), programDir.path() + "/a.txt");
}

TEST_F(Seams, ExitGoesThroughTheHandler) {
    platform::requestExit(3);
    EXPECT_EQ(exitRequests, std::vector<int>{3});
}

TEST(RealSystemInfo, NamesAreNotEmpty) {
    PosixSystemInfo info;
    EXPECT_FALSE(info.userName().isEmpty());
    EXPECT_FALSE(info.computerName().isEmpty());
}

TEST(Colours, RedInTheLowestByte) {
    EXPECT_EQ(valueFromColor(QColor(255, 0, 0)), 255u);
    EXPECT_EQ(valueFromColor(QColor(0, 0, 255)), 0xFF0000u);
    EXPECT_EQ(colorFromValue(16777215u), QColor(255, 255, 255));
    // The packed value holds red in the lowest byte and blue in the third: 0x00336699 gives red
    // 0x99, green 0x66 and blue 0x33.
    EXPECT_EQ(colorFromValue(0x00336699u), QColor(0x99, 0x66, 0x33));
}

TEST_F(Seams, InstanceLockIsExclusive) {
    QLockFile other(path("TOVIK.lock"));
    // The QLockFile in this same process takes TOVIK.lock first, so takeInstanceLock must report
    // HeldByAnother.
    ASSERT_TRUE(other.tryLock(0));
    EXPECT_EQ(takeInstanceLock(programDir.path(), "TOVIK"), InstanceLock::HeldByAnother);
    other.unlock();
}
