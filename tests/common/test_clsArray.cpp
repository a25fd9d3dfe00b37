/*
 * Exercises clsArray, a one-based string list backed by a separately sized store. init sizes the
 * store through a reference and zeroes the count. Add appends and cuts the store back to the
 * count. Item reads and writes by index, ignoring writes and returning empty text out of range.
 * Parsing and file loading append pieces, and saving writes each item with CR LF.
 */
#include "TestPlatform.h"
#include "clsArray.h"

namespace tovik {
namespace {

class ArrayTest : public test::TovikTest {};

// Items are one-based, so indexes run from 1 through Count.
QStringList itemsOf(const clsArray& a) {
    QStringList out;
    for (int i = 1; i <= a.Count(); ++i)
        out << a.Item(i);
    return out;
}

TEST_F(ArrayTest, InitSizesTheStorageAndEmptiesTheList) {
    clsArray a;
    a.Add(QStringLiteral("old"));
    int size = 0;
    // The size goes in by reference and comes back raised from 0 to 1. The list ends up empty even
    // though "old" was added before.
    a.init(size);
    EXPECT_EQ(size, 1);
    EXPECT_EQ(a.Count(), 0);
    a.Item(1, QStringLiteral("set")); // within the storage 0 to 1
    EXPECT_EQ(a.Item(1), "set");
    a.Item(2, QStringLiteral("beyond")); // outside: ignored
    EXPECT_EQ(a.Item(2), "");
    EXPECT_EQ(a.Item(-1), "");
}

TEST_F(ArrayTest, AddAppendsAndTheStorageEndsAtTheCount) {
    clsArray a;
    int size = 99;
    a.init(size);
    a.Item(50, QStringLiteral("x"));
    a.Add(QStringLiteral("a"));
    a.Add(QStringLiteral("b"));
    EXPECT_EQ(itemsOf(a), QStringList({"a", "b"}));
    EXPECT_EQ(a.Item(50), ""); // cut away by the first Add
    EXPECT_EQ(a.Item(3), "");

    prompts.answer(MsgAnswer::OK);
    // Adding at an index shows a prompt, answered OK here, and then appends at the end anyway.
    a.Add(QStringLiteral("z"), 5);
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].text, "ndx isnt setup to add at specific point yet");
    EXPECT_EQ(itemsOf(a), QStringList({"a", "b", "z"}));

    a.Count(42); // stored only
    EXPECT_EQ(a.Count(), 3);
}

TEST_F(ArrayTest, ManyAddsKeepEveryItem) {
    clsArray a;
    // A hundred thousand appends check that growth keeps every item, in order, at its one-based
    // index.
    for (int i = 0; i < 100000; ++i)
        a.Add(QString::number(i));
    EXPECT_EQ(a.Count(), 100000);
    EXPECT_EQ(a.Item(1), "0");
    EXPECT_EQ(a.Item(100000), "99999");
}

TEST_F(ArrayTest, ParsesTextIntoItems) {
    clsArray a;
    // Pieces are trimmed, so " b" becomes "b", and empty pieces are dropped without the flag.
    a.CreateByParsingText(QStringLiteral("a, b,,c"), QStringLiteral(","));
    EXPECT_EQ(itemsOf(a), QStringList({"a", "b", "c"}));

    clsArray keep;
    // With the flag, empty pieces are kept and the count comes out as 100, so items past the four
    // parsed ones are empty.
    keep.CreateByParsingText(QStringLiteral("a, b,,c"), QStringLiteral(","), true);
    ASSERT_EQ(keep.Count(), 100);
    EXPECT_EQ(itemsOf(keep).mid(0, 5), QStringList({"a", "b", "", "c", ""}));
    EXPECT_EQ(keep.Item(100), "");

    // Appends to what is there.
    a.CreateByParsingText(QStringLiteral("d"), QStringLiteral(";"));
    EXPECT_EQ(itemsOf(a), QStringList({"a", "b", "c", "d"}));
}

TEST_F(ArrayTest, FindsTextWithOrWithoutCase) {
    clsArray a;
    a.Add(QStringLiteral("xyz"));
    a.Add(QStringLiteral("abc"));
    a.Add(QStringLiteral("ABC"));
    // The default search ignores case and returns the first match, index 2. With the flag, exact
    // case is needed, giving 3. A result of 0 means no match.
    EXPECT_EQ(a.GetIndexByText(QStringLiteral("ABC")), 2);
    EXPECT_EQ(a.GetIndexByText(QStringLiteral("ABC"), 0, true), 3);
    EXPECT_EQ(a.GetIndexByText(QStringLiteral("aBc"), 0, true), 0);
    EXPECT_EQ(a.GetIndexByText(QStringLiteral("none")), 0);
}

TEST_F(ArrayTest, LoadsAndSavesFiles) {
    writeFile(QStringLiteral("in.txt"), "x\r\ny\r\n");
    clsArray a;
    prompts.answer(MsgAnswer::OK);
    // "x\r\ny\r\n" splits into three lines, the last one empty. The true flag shows the count
    // prompt.
    EXPECT_EQ(a.LoadFromDisk(path(QStringLiteral("in.txt")), true), 3);
    EXPECT_EQ(itemsOf(a), QStringList({"x", "y", ""}));
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].text, "Read in 3 lines \n from file " + path(QStringLiteral("in.txt")));

    a.SaveToDisk(path(QStringLiteral("out.txt")));
    // Each item is followed by CR LF, so the trailing empty item adds a final bare CR LF.
    EXPECT_EQ(readFile(QStringLiteral("out.txt")), "x\r\ny\r\n\r\n");

    clsArray quiet;
    // The false flag shows no prompt, so none is queued.
    EXPECT_EQ(quiet.LoadFromDisk(path(QStringLiteral("in.txt")), false), 3);

    // Lines a Linux tool added (echo >>) are items of their own, and a save ends them with CR LF.
    writeFile(QStringLiteral("in.txt"), "x\r\ny\r\nz\nw\n");
    clsArray appended;
    EXPECT_EQ(appended.LoadFromDisk(path(QStringLiteral("in.txt")), false), 5);
    EXPECT_EQ(itemsOf(appended), QStringList({"x", "y", "z", "w", ""}));
    appended.SaveToDisk(path(QStringLiteral("out.txt")));
    EXPECT_EQ(readFile(QStringLiteral("out.txt")), "x\r\ny\r\nz\r\nw\r\n\r\n");
}

TEST_F(ArrayTest, LoadMessageShowsThousandsAndNothingForZero) {
    QByteArray big;
    for (int i = 0; i < 1233; ++i)
        big += "l\r\n";
    writeFile(QStringLiteral("big.txt"), big);
    clsArray a;
    prompts.answer(MsgAnswer::OK);
    // 1233 lines plus the trailing empty piece make 1234, shown with a thousands separator.
    EXPECT_EQ(a.LoadFromDisk(path(QStringLiteral("big.txt")), true), 1234);
    EXPECT_EQ(prompts.records.back().text,
              "Read in 1,234 lines \n from file " + path(QStringLiteral("big.txt")));

    clsArray e;
    prompts.answer(MsgAnswer::OK);
    // A missing file returns 0 and still prompts, but the count in the text is blank rather than
    // 0.
    EXPECT_EQ(e.LoadFromDisk(path(QStringLiteral("missing.txt")), true), 0);
    EXPECT_EQ(prompts.records.back().text,
              "Read in  lines \n from file " + path(QStringLiteral("missing.txt")));
    EXPECT_EQ(e.Count(), 0);
}

} // namespace
} // namespace tovik
