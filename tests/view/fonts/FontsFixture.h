// What the font tests share: the generated fonts' folder, a GUI application for the TrueType families, and a
// font table emptied around each test.
#pragma once

#include "platform/model/fonts/CFontTable.h"
#include "view/fonts/FontDC.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace view::test {

inline std::filesystem::path FontFile(const std::string& name)
{
    return std::filesystem::path(QOR_FONTS_DIR) / (name + ".vf2");
}

inline void EnsureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "view_fonts_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

class Fonts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        OpenFontDC();
        qor::CFontTable::GetInstance().RemoveAll();
    }
    void TearDown() override { qor::CFontTable::GetInstance().RemoveAll(); }
};

} // namespace view::test
