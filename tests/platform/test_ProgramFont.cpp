// Both programs, and the tests, draw in the program font; the family names windows ask for resolve
// to installed fonts of the same metrics rather than to a wider fallback.
#include "QtPlatform.h"

#include <QApplication>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

TEST(ProgramFont, IsTheApplicationFontAndTheWindowsFamiliesResolveToIt) {
    const QFontInfo app(QApplication::font());
    EXPECT_EQ(app.family(), QString::fromLatin1(tovik::kProgramFontFamily));
    EXPECT_EQ(app.pixelSize(), tovik::kProgramFontPixels);
    const std::pair<const char*, const char*> families[] = {{"MS Sans Serif", "Liberation Sans"},
                                                            {"Tahoma", "Liberation Sans"},
                                                            {"Arial", "Liberation Sans"},
                                                            {"Arial Narrow", "Liberation Sans Narrow"}};
    for (const auto& [asked, drawn] : families)
        EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(asked))).family(), QString::fromLatin1(drawn)) << asked;
}

} // namespace
