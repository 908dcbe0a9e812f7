/*
 * Checks the reading of gesture templates at three levels: the label cut from a name, one document
 * turned into points or refused with a message, and a folder loaded into a PointCloudRecognizer.
 * Parsing tests work on strings in memory, and the loading test writes real files to a scratch
 * folder. Warnings are collected through a callback, so both their number and their text can be
 * checked.
 */
#include "gesture/TemplateReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "gesture/PointCloudRecognizer.h"

namespace fs = std::filesystem;

namespace {
// The body is pasted in as it stands, so it has to be valid XML already. Cases about a wrong root
// or a lacking Name write out the whole document instead.
std::string Doc(const std::string& name, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Gesture Name=\"" + name + "\" Subject=\"3\">" + body + "</Gesture>";
}
// Only the first point has T and Pressure, and the last one has a padded number and an exponent,
// so one document covers extra attributes and number formats.
const std::string TwoStrokes =
    "<Stroke index=\"1\"><Point X=\"0\" Y=\"100\" T=\"1302126477123\" Pressure=\"128\"/><Point X=\"100\" Y=\"0\"/></Stroke>"
    "<Stroke index=\"2\"><Point X=\"100\" Y=\"100\"/><Point X=\" 0 \" Y=\"-0.5e1\"/></Stroke>";

// A scratch folder removed after the test.
struct Folder {
    fs::path dir;
    Folder() {
        // Process id and test name together keep parallel runs and other tests out of this folder.
        dir = fs::temp_directory_path() / ("gesture-reader-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that never reached the destructor may have left under the same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Folder() { fs::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on file before a
    // reader opens it.
    void Write(const std::string& file, const std::string& text) const { std::ofstream(dir / file) << text; }
};
}  // namespace

TEST(TemplateReader, LabelIsTheNameBeforeItsLastTildeWithUnderscoresAsSpaces) {
    // Nothing is trimmed: the underscore in "Checkmark_~3" stays as a trailing space. An empty
    // label is a valid result here, not an error.
    const std::pair<const char*, const char*> cases[] = {
        {"Checkmark~01", "Checkmark"},
        {"Checkmark", "Checkmark"},
        {"Checkmark_2", "Checkmark 2"},
        {"Checkmark_~3", "Checkmark "},
        {"five_point_star~07", "five point star"},
        {"a~b~c", "a~b"},
        {"~01", ""},
        {"X~", "X"},
        {"", ""},
    };
    for (const auto& [name, label] : cases) EXPECT_EQ(TemplateReader::LabelFromName(name), label) << name;
}

TEST(TemplateReader, EachStrokeElementIsAStrokeOfItsOwnAndExtraAttributesAreIgnored) {
    std::string error;
    const auto t = TemplateReader::Parse(Doc("X~01", TwoStrokes), &error);
    // Has to be an ASSERT, as the lines below dereference t.
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->label, "X");
    ASSERT_EQ(t->points.size(), 4u);
    // Stroke ids count from 0 although the index attributes in the document start at 1.
    EXPECT_EQ(t->points[0].StrokeID, 0);
    EXPECT_EQ(t->points[1].StrokeID, 0);
    EXPECT_EQ(t->points[2].StrokeID, 1);
    EXPECT_EQ(t->points[3].StrokeID, 1);
    EXPECT_EQ(t->points[3].X, 0);
    // The text was "-0.5e1", which is -5.
    EXPECT_EQ(t->points[3].Y, -5);
}

TEST(TemplateReader, UnusableDocumentsAreRefusedWithTheReason) {
    const std::string good = "<Stroke><Point X=\"0\" Y=\"0\"/><Point X=\"5\" Y=\"5\"/></Stroke>";
    struct Case {
        const char* name;
        std::string xml;
        const char* reason;  // part of the message
    };
    // Messages number strokes and points from 1. In "infinite" the bad point follows a complete
    // good stroke, so one bad number refuses the whole document. In "beyond float" 1e60 is a fine
    // double but above the float limit of about 3.4e38. In "taps only" the points lie apart but in
    // different strokes, and such a gap is not length.
    const std::vector<Case> cases = {
        {"not XML", "<Gesture Name=\"X\"><Stroke>", "not well-formed"},
        {"empty file", "", "not well-formed"},
        {"wrong root", "<Drawing Name=\"X\">" + good + "</Drawing>", "not \"Gesture\""},
        {"no Name", "<Gesture>" + good + "</Gesture>", "no Name attribute"},
        {"point without Y", Doc("X", "<Stroke><Point X=\"1\"/><Point X=\"5\" Y=\"5\"/></Stroke>"), "Stroke 1, Point 1: Y is missing"},
        {"trailing junk in a number", Doc("X", "<Stroke><Point X=\"0\" Y=\"0\"/><Point X=\"12abc\" Y=\"5\"/></Stroke>"),
         "Stroke 1, Point 2: X is \"12abc\""},
        {"empty number", Doc("X", "<Stroke><Point X=\"\" Y=\"0\"/></Stroke>"), "X is \"\""},
        {"not a number", Doc("X", "<Stroke><Point X=\"nan\" Y=\"0\"/></Stroke>"), "X is \"nan\""},
        {"infinite", Doc("X", good + "<Stroke><Point X=\"1\" Y=\"inf\"/></Stroke>"), "Stroke 2, Point 1: Y is \"inf\""},
        {"beyond float", Doc("X", "<Stroke><Point X=\"1e60\" Y=\"0\"/></Stroke>"), "X is \"1e60\""},
        {"no points", Doc("X", "<Stroke/>"), "no Point elements"},
        {"all points in one place", Doc("X", "<Stroke><Point X=\"3\" Y=\"3\"/><Point X=\"3\" Y=\"3\"/></Stroke>"), "no length"},
        {"taps only", Doc("X", "<Stroke><Point X=\"0\" Y=\"0\"/></Stroke><Stroke><Point X=\"9\" Y=\"9\"/></Stroke>"), "no length"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by the case before cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(TemplateReader::Parse(c.xml, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(TemplateReader, AFolderLoadsInFileNameOrderSkippingBadFilesWithAWarningNamingThem) {
    Folder f;
    const std::string line = "<Stroke><Point X=\"0\" Y=\"0\"/><Point X=\"50\" Y=\"10\"/></Stroke>";
    // Written before a.xml, so the order of creation differs from the order expected below.
    f.Write("b.xml", Doc("Second~1", line));
    f.Write("a.xml", Doc("First~1", line));
    f.Write("c.xml", "<Gesture Name=\"broken\"><Stroke>");
    // The extension counts in upper case too.
    f.Write("d.XML", Doc("Third", line));
    f.Write("notes.txt", "not a template");
    // A directory is passed over without a warning, whatever its name ends in.
    fs::create_directories(f.dir / "folder.xml");
    // A link to nothing does look like a template, so it has to be reported, unlike the directory.
    fs::create_symlink(f.dir / "missing-target.xml", f.dir / "e.xml");

    std::vector<std::string> warnings;
    PointCloudRecognizer r;
    const size_t added = TemplateReader::LoadFolder(f.dir, r, [&](const std::string& w) { warnings.push_back(w); });

    // Counts only the templates that were accepted: a.xml, b.xml and d.XML.
    EXPECT_EQ(added, 3u);
    ASSERT_EQ(r.TemplateCount(), 3u);
    EXPECT_EQ(r.TemplateLabel(0), "First");
    EXPECT_EQ(r.TemplateLabel(1), "Second");
    EXPECT_EQ(r.TemplateLabel(2), "Third");
    // One each for c.xml and e.xml, in file order. notes.txt is skipped silently.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find((f.dir / "c.xml").string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("not well-formed"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find((f.dir / "e.xml").string()), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[1].find("cannot be read"), std::string::npos) << warnings[1];
}

TEST(TemplateReader, AMissingFolderWarnsAndLoadsNothing) {
    std::vector<std::string> warnings;
    const auto t = TemplateReader::ReadFolder("/nonexistent/gestures", [&](const std::string& w) { warnings.push_back(w); });
    EXPECT_TRUE(t.empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("/nonexistent/gestures"), std::string::npos);
}
