/*
 * Checks how the words of a command line become one launch request: a kind, a message for a
 * refused option and the files to open.
 */
#include "Arguments.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>

namespace {

using host::LaunchRequest;
using host::ParseArguments;
using Kind = LaunchRequest::Kind;

TEST(HostArguments, HelpVersionAndRefusals)
{
    struct Case
    {
        QStringList arguments;
        Kind kind;
    };
    const Case cases[] = {
        {{}, Kind::Run},
        {{"--help"}, Kind::Help},
        {{"-h", "a.dxf"}, Kind::Help},
        {{"a.dxf", "--version"}, Kind::Version},
        {{"-v"}, Kind::Version},
        {{"--bogus"}, Kind::Error},
        {{"a.dxf", "-x"}, Kind::Error},
        {{"--", "--help"}, Kind::Run}, // after "--" every word is a file
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseArguments(c.arguments).kind, c.kind) << c.arguments.join(' ').toStdString();
    EXPECT_TRUE(ParseArguments({"--nonsense"}).message.contains("--nonsense"));
}

TEST(HostArguments, FilesAreAbsoluteInTheirOrderAndQtOptionsArePassedOver)
{
    // "-platform" takes the next word as its value, so "offscreen" is no file, while "-reverse"
    // takes none. "/tmp/x/../a.dxf" is cleaned to "/tmp/a.dxf", and "-c.dxf" is a file only
    // because it follows "--".
    const LaunchRequest request =
        ParseArguments({"-platform", "offscreen", "b.dxf", "-reverse", "/tmp/x/../a.dxf", "--", "-c.dxf"});
    ASSERT_EQ(request.kind, Kind::Run);
    EXPECT_EQ(request.files, (QStringList{QDir::current().absoluteFilePath("b.dxf"), "/tmp/a.dxf",
                                          QDir::current().absoluteFilePath("-c.dxf")}));
}

} // namespace
