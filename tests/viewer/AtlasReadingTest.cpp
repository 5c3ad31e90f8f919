// The atlas reader over small fixtures of both layouts: the order each kind of export plays in, the
// restoring placement of trimmed and rotated frames, durations and tags as a sprite editor writes
// them, and what bad input leaves out or refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/AtlasReading.h"

namespace {

// Feeds small JSON texts to ReadAtlas and checks the AtlasDescription that comes out, or the
// AtlasReadError when it refuses. Each case starts from a new description and error, so no result
// leans on an earlier one. Where the picture's size or the frame limit matters, the description
// then goes on to KeepFramesInPicture, which works on frames already read and so must come second.
// Names reduces the frames to their names, so that one comparison covers both which frames were
// kept and their play order.
std::vector<std::string> Names(const AtlasDescription& atlas) {
  std::vector<std::string> names;
  for (const AtlasFrame& frame : atlas.frames) names.push_back(frame.name);
  return names;
}

// A sprite editor's export: an object keyed by name in the animation's order (not the names'),
// a duration each, tags with every direction.
constexpr char kEditorHash[] = R"({ "frames": {
  "hero 10.aseprite": { "frame": {"x":0,"y":0,"w":8,"h":8}, "rotated": false, "trimmed": false,
     "spriteSourceSize": {"x":0,"y":0,"w":8,"h":8}, "sourceSize": {"w":8,"h":8}, "duration": 100 },
  "hero 2.aseprite": { "frame": {"x":8,"y":0,"w":8,"h":8}, "duration": 250 },
  "hero 1.aseprite": { "frame": {"x":16,"y":0,"w":8,"h":8}, "duration": 50 },
  "hero 3.aseprite": { "frame": {"x":24,"y":0,"w":8,"h":8}, "duration": 75 }
 },
 "meta": { "app": "an editor", "image": "hero.png", "size": {"w":32,"h":8},
   "frameTags": [
     { "name": "idle", "from": 0, "to": 1, "direction": "forward" },
     { "name": "walk", "from": 1, "to": 3, "direction": "reverse" },
     { "name": "bob", "from": 2, "to": 3, "direction": "pingpong" },
     { "name": "back", "from": 0, "to": 3, "direction": "pingpong_reverse" },
     { "name": "past", "from": 2, "to": 4 },
     { "name": "upside", "from": 3, "to": 1 }
   ] } })";

// Four frames make 0 to 3 the valid tag range. "past" ends at 4 and "upside" runs from 3 down to
// 1, so both are dropped by name while the read still succeeds.
TEST(AtlasReadingTest, AnEditorsExportPlaysInTheFilesOrderWithItsDurationsAndTags) {
  AtlasDescription atlas;
  AtlasReadError error;
  ASSERT_TRUE(ReadAtlas(kEditorHash, "/art/hero.json", &atlas, &error)) << error.what;
  // The image name in the file is taken relative to the folder of the JSON path: "/art/hero.json"
  // with "hero.png" gives "/art/hero.png".
  EXPECT_EQ(atlas.picture, "/art/hero.png");
  // Sorting by name would give hero 1, 2, 3, 10, so this passes only if the order of the object's
  // keys survives the parsing.
  EXPECT_EQ(Names(atlas),
            (std::vector<std::string>{"hero 10.aseprite", "hero 2.aseprite", "hero 1.aseprite", "hero 3.aseprite"}));
  std::vector<LONG> durations;
  for (const AtlasFrame& frame : atlas.frames) durations.push_back(frame.milliseconds);
  EXPECT_EQ(durations, (std::vector<LONG>{100, 250, 50, 75}));
  // Stops the test on a wrong count, since the lines below index the tags.
  ASSERT_EQ(atlas.tags.size(), 4u);
  EXPECT_EQ(atlas.tags[0].name, "idle");
  EXPECT_EQ(atlas.tags[1].direction, TagDirection::Reverse);
  EXPECT_EQ(atlas.tags[2].direction, TagDirection::PingPong);
  EXPECT_EQ(atlas.tags[3].direction, TagDirection::PingPongReverse);
  EXPECT_EQ(atlas.tags[3].from, 0);
  EXPECT_EQ(atlas.tags[3].to, 3);
  EXPECT_EQ(atlas.leftOutTags, (std::vector<std::string>{"past", "upside"}));
  EXPECT_FALSE(atlas.clampedDurations);
}

TEST(AtlasReadingTest, APackersExportPlaysByNameWithNumbersAsNumbers) {
  // Array and hash, in packing order; no durations, no tags.
  const char* const layouts[] = {
      R"({"frames": [
          {"filename": "walk_10", "frame": {"x":0,"y":0,"w":4,"h":4}},
          {"filename": "walk_9", "frame": {"x":4,"y":0,"w":4,"h":4}},
          {"filename": "walk_1", "frame": {"x":8,"y":0,"w":4,"h":4}},
          {"filename": "walk_0", "frame": {"x":12,"y":0,"w":4,"h":4}}],
         "meta": {"image": "walk.png"}})",
      R"({"frames": {
          "walk_10": {"frame": {"x":0,"y":0,"w":4,"h":4}},
          "walk_9": {"frame": {"x":4,"y":0,"w":4,"h":4}},
          "walk_1": {"frame": {"x":8,"y":0,"w":4,"h":4}},
          "walk_0": {"frame": {"x":12,"y":0,"w":4,"h":4}}},
         "meta": {"image": "walk.png"}})",
  };
  for (const char* text : layouts) {
    AtlasDescription atlas;
    AtlasReadError error;
    ASSERT_TRUE(ReadAtlas(text, "walk.json", &atlas, &error)) << error.what;
    EXPECT_EQ(atlas.picture, "walk.png");
    // Plain text order would put walk_10 before walk_9; comparing the digits as numbers puts 9
    // before 10.
    EXPECT_EQ(Names(atlas), (std::vector<std::string>{"walk_0", "walk_1", "walk_9", "walk_10"}));
    // A frame keeps its zero-based place in the file after sorting: walk_10 is written first and
    // plays last, so frames[3] has position 0.
    EXPECT_EQ(atlas.frames[3].filePosition, 0);
    // 0 stands for "no duration given". It can't be mistaken for a written duration, because a
    // written 0 is raised to 1.
    EXPECT_EQ(atlas.frames[0].milliseconds, 0);
  }
}

TEST(AtlasReadingTest, TrimmedAndRotatedFramesArePlacedOnTheirSourceSize) {
  constexpr char text[] = R"({"frames": {
      "a": {"frame": {"x":2,"y":3,"w":5,"h":7}, "rotated": true, "trimmed": true,
            "spriteSourceSize": {"x":4,"y":1,"w":5,"h":7}, "sourceSize": {"w":16,"h":9}, "pivot": {"x":0.5}}},
      "meta": {"image": "a.png", "extra": [1, 2]}})";
  AtlasDescription atlas;
  AtlasReadError error;
  // The incomplete "pivot" and the unknown "extra" must not make the read fail.
  ASSERT_TRUE(ReadAtlas(text, "x/a.json", &atlas, &error)) << error.what;
  ASSERT_EQ(atlas.frames.size(), 1u);
  const AtlasFrame& frame = atlas.frames[0];
  EXPECT_TRUE(frame.rotated);
  // The file gives w and h upright even for a rotated frame, so the area taken in the picture
  // swaps them, while the canvas and the place on it stay upright.
  EXPECT_EQ(frame.PackedWidth(), 7);  // packed turned: 7 wide, 5 high
  EXPECT_EQ(frame.PackedHeight(), 5);
  EXPECT_EQ(frame.canvasWidth, 16);
  EXPECT_EQ(frame.canvasHeight, 9);
  EXPECT_EQ(frame.placeX, 4);
  EXPECT_EQ(frame.placeY, 1);
}

TEST(AtlasReadingTest, DurationsOutsideThePlayableRangeAreClampedAndSaid) {
  struct Case {
    // The number as JSON text, spliced into the fixture unquoted.
    const char* duration;
    LONG milliseconds;
    bool clamped;
  };
  // Both ends, 1 and 10000, are playable and not reported. 33.4 becomes 33 without counting as
  // clamped. 1e300 fits no LONG, so the limit has to be applied before the conversion to an
  // integer.
  const Case cases[] = {
      {"-5", 1, true}, {"0", 1, true}, {"1", 1, false}, {"10000", 10000, false},
      {"10001", 10000, true}, {"1e300", 10000, true}, {"33.4", 33, false},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(R"({"frames": {"a": {"frame": {"x":0,"y":0,"w":1,"h":1}, "duration": )") +
                             c.duration + R"(}}, "meta": {"image": "a.png"}})";
    AtlasDescription atlas;
    AtlasReadError error;
    ASSERT_TRUE(ReadAtlas(text, "a.json", &atlas, &error)) << c.duration << ": " << error.what;
    EXPECT_EQ(atlas.frames.at(0).milliseconds, c.milliseconds) << c.duration;
    EXPECT_EQ(atlas.clampedDurations, c.clamped) << c.duration;
  }
}

TEST(AtlasReadingTest, BadFramesAreLeftOutAndNamedTheOthersKept) {
  constexpr char text[] = R"({"frames": [
      {"filename": "ok", "frame": {"x":0,"y":0,"w":4,"h":4}},
      {"filename": "empty", "frame": {"x":0,"y":0,"w":0,"h":4}},
      {"filename": "beyond", "frame": {"x":6,"y":0,"w":4,"h":4}},
      {"filename": "turned beyond", "frame": {"x":0,"y":0,"w":2,"h":9}, "rotated": true},
      {"filename": "negative", "frame": {"x":-1,"y":0,"w":2,"h":2}},
      {"filename": "off canvas", "frame": {"x":0,"y":0,"w":4,"h":4},
       "spriteSourceSize": {"x":3,"y":0,"w":4,"h":4}, "sourceSize": {"w":4,"h":4}},
      {"filename": "no rectangle"},
      {"filename": "ok too", "frame": {"x":4,"y":4,"w":4,"h":4}}],
    "meta": {"image": "a.png"}})";
  AtlasDescription atlas;
  AtlasReadError error;
  ASSERT_TRUE(ReadAtlas(text, "a.json", &atlas, &error)) << error.what;
  // In an 8 x 8 picture "beyond" reaches 6 + 4 = 10, and "turned beyond" is packed 9 wide. "ok
  // too" ends exactly at 4 + 4 = 8 and stays. "off canvas" was already refused by the reading, as
  // 3 + 4 = 7 exceeds its source width of 4.
  KeepFramesInPicture(&atlas, 8, 8, 100);
  EXPECT_EQ(Names(atlas), (std::vector<std::string>{"ok", "ok too"}));
  // Those the reading refuses in the file's order, then those outside the picture in play (name) order.
  EXPECT_EQ(atlas.leftOutFrames, (std::vector<std::string>{"empty", "off canvas", "no rectangle", "beyond",
                                                           "negative", "turned beyond"}));
  // Counts the frames as written, so it still equals the 2 kept plus the 6 left out.
  EXPECT_EQ(atlas.framesInFile, 8);
}

TEST(AtlasReadingTest, MoreFramesThanTheTableHoldsKeepTheFirst) {
  std::string text = R"({"frames": {)";
  for (int i = 0; i < 130; ++i) {
    // The std::string in the middle is what makes the + legal, as two plain literals can't be
    // added.
    text += (i == 0 ? "" : ",") + std::string("\"f") + std::to_string(i) + R"(": {"frame": {"x":0,"y":0,"w":1,"h":1}})";
  }
  text += R"(}, "meta": {"image": "a.png"}})";
  AtlasDescription atlas;
  AtlasReadError error;
  ASSERT_TRUE(ReadAtlas(text, "a.json", &atlas, &error));
  // Every frame is the one pixel of a 1 x 1 picture, so none is outside it and only the limit of
  // 100 drops any.
  KeepFramesInPicture(&atlas, 1, 1, 100);
  ASSERT_EQ(atlas.frames.size(), 100u);
  EXPECT_TRUE(atlas.cutToLimit);
  // File order and numeric name order agree here. Sorted as plain text, f100 to f129 would come
  // before f99 and push it out of the first hundred.
  EXPECT_EQ(atlas.frames.back().name, "f99");
}

TEST(AtlasReadingTest, TextThatIsNoAtlasIsRefusedWithWhereOrWhat) {
  struct Case {
    const char* text;
    // Line and column count from 1 and are set for malformed JSON; both are 0 when the JSON parses
    // but describes no atlas.
    int line;
    int column;
  };
  // The first text lacks a comma, which shows at the quote after the leading space of the second
  // line, hence 2, 2.
  const Case cases[] = {
      {"{\"frames\": {}\n \"meta\": {}}", 2, 2},           // malformed: line and column
      {R"({"frames": {}})", 0, 0},                          // no picture
      {R"({"frames": 3, "meta": {"image": "a.png"}})", 0, 0},  // no frames
      {R"([1, 2])", 0, 0},
  };
  for (const Case& c : cases) {
    AtlasDescription atlas;
    AtlasReadError error;
    EXPECT_FALSE(ReadAtlas(c.text, "a.json", &atlas, &error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.column, c.column) << c.text;
    EXPECT_FALSE(error.what.empty()) << c.text;
  }
}

}  // namespace
