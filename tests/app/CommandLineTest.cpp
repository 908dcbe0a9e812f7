#include <gtest/gtest.h>

#include <filesystem>

#include "app/CommandLine.h"

namespace {

std::optional<std::string> Parse(std::vector<std::string> args) {
    CommandLine cl;
    return CommandLine::Parse(args, cl);
}

TEST(CommandLineTest, AScriptMustBeAFile) {
    auto folder = std::filesystem::temp_directory_path();
    auto error = Parse({"--headless", "--script", folder.string()});
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("is a folder"), std::string::npos) << *error;
    EXPECT_TRUE(Parse({"--script", ""}));
    EXPECT_TRUE(Parse({"--script"}));
    EXPECT_FALSE(Parse({"--script", "some-script.txt"})) << "a missing file is the script loader's to report";
}

}  // namespace
