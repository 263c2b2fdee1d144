/*
 * Feeds inline atlas text and a plain grid through the frame parsers and checks the frames that
 * come out. Each test pairs a solid graphic with Sparrow XML, packer lines or a cell size, then
 * reads the frames back by name, index or count. Where input is broken, a LogCapture is created
 * before the parse, and the test expects a usable atlas holding just the good entries plus a log
 * line that starts with the source name.
 */
#include "gfx/FlxAtlasFrames.hpp"

#include <gtest/gtest.h>

#include "SpriteFixtures.hpp"
#include "support/TempDir.hpp"

TEST(FlxAtlasFrames, SparrowReadsPlainTrimmedAndRotatedFrames) {
    auto graphic = solidGraphic(256, 256);
    auto atlas = FlxAtlasFrames::parseSparrow(
        graphic,
        sparrowXml({
            R"(name="plain0000" x="0" y="0" width="10" height="20")",
            R"(name="trim0000" x="10" y="0" width="30" height="40" frameX="-5" frameY="-7" frameWidth="50" frameHeight="60")",
            R"(name="turned0000" x="40" y="0" width="20" height="30" rotated="true")",
            R"(name="turnedTrim0000" x="60" y="0" width="20" height="30" rotated="true" frameX="-1" frameY="-2" frameWidth="40" frameHeight="30")",
            R"(name="plain0000" x="99" y="99" width="1" height="1")",
        }),
        "test.xml");

    // Five entries go in and four frames come out. The second plain0000 has the rectangle
    // 99,99,1,1, so the checks on plain below would also fail if the later entry won.
    ASSERT_EQ(atlas->numFrames(), 4) << "a repeated name keeps the first frame";
    auto plain = atlas->getByName("plain0000");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->frame, FlxRect(0, 0, 10, 20));
    EXPECT_EQ(plain->sourceSize, FlxPoint(10, 20));
    EXPECT_EQ(plain->offset, FlxPoint(0, 0));
    EXPECT_FALSE(plain->rotated);
    EXPECT_EQ(plain->parent, graphic);

    auto trim = atlas->getByName("trim0000");
    EXPECT_EQ(trim->frame, FlxRect(10, 0, 30, 40));
    EXPECT_EQ(trim->sourceSize, FlxPoint(50, 60));
    // The offset is frameX and frameY negated: -5,-7 in the XML becomes 5,7, the distance from the
    // untrimmed box's corner to the kept pixels. sourceSize comes from frameWidth and frameHeight,
    // not from the 30 x 40 stored rectangle.
    EXPECT_EQ(trim->offset, FlxPoint(5, 7));

    // Stored rectangle as written; the upright picture is 30 x 20.
    auto turned = atlas->getByName("turned0000");
    EXPECT_TRUE(turned->rotated);
    EXPECT_EQ(turned->frame, FlxRect(40, 0, 20, 30));
    EXPECT_EQ(turned->sourceSize, FlxPoint(30, 20));

    auto turnedTrim = atlas->getByName("turnedTrim0000");
    // With trim data present, frameWidth and frameHeight already describe the upright box, so 40 x
    // 30 is taken unswapped. Only the untrimmed rotated frame above has its sides exchanged, from
    // 20 x 30 to 30 x 20.
    EXPECT_EQ(turnedTrim->sourceSize, FlxPoint(40, 30));
    EXPECT_EQ(turnedTrim->offset, FlxPoint(1, 2));

    // Indices follow the order in the XML: plain 0, trim 1, turned 2.
    EXPECT_EQ(atlas->getIndexByName("turned0000"), 2);
    EXPECT_EQ(atlas->getByName("missing"), nullptr);
}

TEST(FlxAtlasFrames, MalformedSparrowIsReportedWithItsNameAndLeavesAValidAtlas) {
    // One bad input: frames is how many entries must survive it, and logged is a piece of text the
    // report must contain.
    struct Case {
        const char* what;
        std::string xml;
        int frames;
        const char* logged;
    };
    // Failures come in two sizes. Text that does not parse, or has the wrong root, yields no
    // frames, while a bad SubTexture costs just that entry: in "missing width" a is dropped and b
    // is kept, giving 1.
    const Case cases[] = {
        {"unclosed element", "<TextureAtlas><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"1\" height=\"1\">",
         0, "malformed XML"},
        {"not XML at all", "<<<>>>", 0, "malformed XML"},
        {"empty text", "", 0, "malformed XML"},
        {"wrong root", "<Atlas><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/></Atlas>", 0,
         "no <TextureAtlas>"},
        {"missing width",
         sparrowXml({R"(name="a" x="0" y="0" height="1")", R"(name="b" x="0" y="0" width="2" height="2")"}),
         1, "SubTexture \"a\""},
        {"number with junk", sparrowXml({R"(name="a" x="1px" y="0" width="1" height="1")"}), 0,
         "SubTexture \"a\""},
        {"negative size", sparrowXml({R"(name="a" x="0" y="0" width="-4" height="1")"}), 0,
         "SubTexture \"a\""},
        {"not finite", sparrowXml({R"(name="a" x="nan" y="0" width="1" height="1")"}), 0, "SubTexture \"a\""},
    };
    auto graphic = solidGraphic(8, 8);
    for (const auto& c : cases) {
        // A new capture for each case, so a message logged for an earlier one cannot satisfy the
        // checks of this one.
        LogCapture log;
        auto atlas = FlxAtlasFrames::parseSparrow(graphic, c.xml, "images/broken.xml");
        // Must be fatal, because the next line dereferences the atlas; it also ends the test
        // without trying the remaining cases.
        ASSERT_TRUE(atlas) << c.what;
        EXPECT_EQ(atlas->numFrames(), c.frames) << c.what;
        EXPECT_TRUE(log.contains("images/broken.xml: ")) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
    }
}

TEST(FlxAtlasFrames, SparrowFromFileOrText) {
    TempDir dir;
    auto path =
        dir.write("images/hero.xml", sparrowXml({R"(name="a0000" x="0" y="0" width="4" height="4")"}));
    auto graphic = solidGraphic(8, 8);

    // The same second argument takes a file path here and the XML itself below, so the function
    // has to tell them apart by content.
    EXPECT_EQ(FlxAtlasFrames::fromSparrow(graphic, path.string())->numFrames(), 1);
    // With a byte order mark and leading blank lines the text is still taken as XML.
    EXPECT_EQ(FlxAtlasFrames::fromSparrow(
                  graphic, "\xEF\xBB\xBF\n  " + sparrowXml({R"(name="a" x="0" y="0" width="1" height="1")"}))
                  ->numFrames(),
              1);

    LogCapture log;
    // The images directory exists by now, but this file was never written. The log must carry the
    // full path as it was passed in.
    auto missing = dir.path() / "images/none.xml";
    auto atlas = FlxAtlasFrames::fromSparrow(graphic, missing.string());
    EXPECT_EQ(atlas->numFrames(), 0);
    EXPECT_TRUE(log.contains(missing.string() + ": cannot read"));
}

TEST(FlxAtlasFrames, SpriteSheetPackerLines) {
    auto graphic = solidGraphic(64, 64);
    LogCapture log;
    auto atlas = FlxAtlasFrames::parseSpriteSheetPacker(graphic,
                                                        "tree_0 = 0 0 16 32\r\n"
                                                        "\r\n"
                                                        "  tree_1=16 0 16 32  \n"
                                                        "tree 2 = 32 0 16\n"
                                                        "garbage\n"
                                                        "tree_3 = 48 0 16 32",
                                                        "images/trees.txt");
    ASSERT_EQ(atlas->numFrames(), 3);
    EXPECT_EQ(atlas->frames[0]->name, "tree_0");
    EXPECT_EQ(atlas->getByName("tree_1")->frame, FlxRect(16, 0, 16, 32));
    EXPECT_EQ(atlas->getByName("tree_3")->sourceSize, FlxPoint(16, 32));
    EXPECT_TRUE(log.contains("images/trees.txt: line 4 "));
    EXPECT_TRUE(log.contains("images/trees.txt: line 5 "));
}

TEST(FlxAtlasFrames, GridCutsWholeCellsRowByRow) {
    auto grid = FlxFramesCollection::fromGrid(solidGraphic(100, 45), 30, 20);
    // 100 / 30 gives 3 columns with 10 pixels left over, and 45 / 20 gives 2 rows with 5 left
    // over; the remainders make no frames. The index is row * 3 + column, so frame 3 opens the
    // second row.
    ASSERT_EQ(grid->numFrames(), 6);  // 3 whole columns, 2 whole rows
    EXPECT_EQ(grid->frames[1]->frame, FlxRect(30, 0, 30, 20));
    EXPECT_EQ(grid->frames[3]->frame, FlxRect(0, 20, 30, 20));
}
