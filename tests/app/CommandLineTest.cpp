/*
 * Feeds argument lists to the command line parser and checks that it accepts them or refuses them
 * with a useful message. Parse fills the CommandLine it is given and returns an error text only on
 * refusal. The table covers both outcomes, and a separate test checks the parsed values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

struct ArgsCase {
    std::vector<std::string> args;
    const char* error;   // a part of the message; "" when the arguments are fine
};

// GoogleTest calls this to show a failing case as its arguments.
void PrintTo(const ArgsCase& c, std::ostream* os) {
    for (auto& a : c.args) *os << a << ' ';
}

class CommandLineArgs : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(CommandLineArgs, AreAcceptedOrRefusedWithTheReason) {
    CommandLine cl;
    auto error = CommandLine::Parse(GetParam().args, cl);
    // An empty expected message marks arguments that must be accepted.
    if (!*GetParam().error) {
        EXPECT_FALSE(error) << *error;
        return;
    }
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(GetParam().error), std::string::npos) << *error;
    // Besides its own reason, a refusal has to point the user to the help option.
    EXPECT_NE(error->find("class-act --help"), std::string::npos) << *error;
}

// The temporary directory stands for a path that exists but is a folder, which the parser refuses.
// A value that is merely absent from disk is accepted.
INSTANTIATE_TEST_SUITE_P(Script, CommandLineArgs, ::testing::Values(
    ArgsCase{{"--headless", "--script", "s.txt"}, ""},
    ArgsCase{{"--script", "s.txt", "--schedule", "days.json", "--seed", "3", "--fresh"}, ""},
    ArgsCase{{"--script"}, "--script needs a file"},
    ArgsCase{{"--script", ""}, "--script needs a file"},
    ArgsCase{{"--headless", "--script", std::filesystem::temp_directory_path().string()}, "is a folder"},
    ArgsCase{{"--script", "some-script.txt"}, ""},   // a missing file is the script loader's to report
    ArgsCase{{"--script", "s.txt", "--autoplay"}, ""},
    ArgsCase{{"--autoplay", "--days", "2"}, ""},
    ArgsCase{{"--days", "2"}, "--days goes with --autoplay"},
    ArgsCase{{"--schedule"}, "--schedule needs a file"},
    ArgsCase{{"--seconds", "-1"}, "--seconds needs a number of seconds"},
    ArgsCase{{"--seed", "x"}, "--seed needs a whole number, got 'x'"},
    ArgsCase{{"--scrpt", "s.txt"}, "unknown option '--scrpt'"},
    ArgsCase{{"--headless", "--playground", "--script", "s.txt"}, ""},
    ArgsCase{{"--playground", "--autoplay"}, "the playground is for trying things by hand or by script"}));

TEST(CommandLine, KeepsTheScriptRunSettings) {
    CommandLine cl;
    // A returned error would be true here, so false means accepted. The space in the file name
    // survives because arguments arrive already split.
    ASSERT_FALSE(CommandLine::Parse({"--headless", "--script", "a b.txt", "--seed", "7", "--seconds", "2.5"}, cl));
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.script, "a b.txt");
    EXPECT_EQ(cl.seed, 7u);
    EXPECT_EQ(cl.seconds, 2.5);
}

}  // namespace
