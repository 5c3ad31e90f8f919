// Reads an atlas from its JSON (viewer/JsonReading.h) into frames, ordered by the kind of export, and
// tags checked against the file's frames. Numbers are taken as whole pixels and milliseconds; a side
// past what any picture has counts as outside it.
#include "viewer/AtlasReading.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "viewer/JsonReading.h"
#include "viewer/NaturalOrder.h"

namespace {

// ReadAtlas parses the text, requires a picture name and a frames container, and only then fills
// the description through the helpers above it. A helper turns one JSON value into a plain field,
// with a default where the value is missing or of the wrong kind. A record ends up either as a
// frame or as a left-out name, and tags are checked against the number of records, not of frames
// kept. KeepFramesInPicture is a later pass over that result, already in play order, once the
// picture's size is known.
constexpr double kLargestSide = 1 << 20;  // beyond any picture the loader reads

// A whole number within what the picture sides allow; absent or no number: `fallback`.
LONG WholeNumber(const JsonValue* value, LONG fallback) {
  if (value == nullptr || !value->IsNumber() || !std::isfinite(value->number)) return fallback;
  // Clamped before the cast, because converting a double outside a LONG's range is undefined. It
  // also keeps the later sums of two such numbers small, at most 2 * 1048576 = 2097152.
  const double clamped = std::clamp(std::round(value->number), -kLargestSide, kLargestSide);
  return static_cast<LONG>(clamped);
}

// True means only that the value is an object: a missing side becomes 0, so callers must check the
// sides they use.
bool ReadRect(const JsonValue* value, AtlasRect* rect) {
  if (value == nullptr || value->kind != JsonValue::Kind::Object) return false;
  rect->x = WholeNumber(value->Find("x"), 0);
  rect->y = WholeNumber(value->Find("y"), 0);
  rect->width = WholeNumber(value->Find("w"), 0);
  rect->height = WholeNumber(value->Find("h"), 0);
  return true;
}

TagDirection DirectionNamed(const JsonValue* value) {
  if (value == nullptr || value->kind != JsonValue::Kind::String) return TagDirection::Forward;
  if (value->text == "reverse") return TagDirection::Reverse;
  if (value->text == "pingpong") return TagDirection::PingPong;
  if (value->text == "pingpong_reverse") return TagDirection::PingPongReverse;
  return TagDirection::Forward;
}

// One frame's record; false when its rectangle or its placement cannot show anything.
bool ReadFrame(const JsonValue& record, AtlasFrame* frame, bool* clamped) {
  if (!ReadRect(record.Find("frame"), &frame->packed)) return false;
  if (frame->packed.width <= 0 || frame->packed.height <= 0) return false;
  const JsonValue* rotated = record.Find("rotated");
  frame->rotated = rotated != nullptr && rotated->kind == JsonValue::Kind::Bool && rotated->boolean;

  // Untrimmed unless the record says where the packed part sits on a larger canvas.
  frame->canvasWidth = frame->packed.width;
  frame->canvasHeight = frame->packed.height;
  AtlasRect placed;
  const JsonValue* sourceSize = record.Find("sourceSize");
  // Both records are needed, else the frame stays untrimmed. Only x and y of the placement count;
  // the size placed is the packed one.
  if (ReadRect(record.Find("spriteSourceSize"), &placed) && sourceSize != nullptr) {
    frame->placeX = placed.x;
    frame->placeY = placed.y;
    frame->canvasWidth = WholeNumber(sourceSize->Find("w"), 0);
    frame->canvasHeight = WholeNumber(sourceSize->Find("h"), 0);
  }
  // A part 20 wide at placeX 15 ends at 35, so a canvas 32 wide refuses the frame.
  if (frame->placeX < 0 || frame->placeY < 0 || frame->placeX + frame->packed.width > frame->canvasWidth ||
      frame->placeY + frame->packed.height > frame->canvasHeight) {
    return false;
  }

  const JsonValue* duration = record.Find("duration");
  if (duration != nullptr && duration->IsNumber()) {
    // A duration of 0.4 rounds to 0, is raised to 1 and sets the flag. The flag is never reset
    // here, so one such frame marks the whole atlas.
    const LONG milliseconds = WholeNumber(duration, kMaxFrameMilliseconds + 1);
    frame->milliseconds = std::clamp(milliseconds, kMinFrameMilliseconds, kMaxFrameMilliseconds);
    if (frame->milliseconds != milliseconds || !std::isfinite(duration->number)) *clamped = true;
  }
  return true;
}

// The frames' records with their names, in the file's order: an array's `filename`s or an object's keys.
std::vector<std::pair<std::string, const JsonValue*>> FrameRecords(const JsonValue& frames) {
  // The pointers lead into the parsed tree, which must outlive this list. An array record without
  // a name still gets an entry, so that positions stay right.
  std::vector<std::pair<std::string, const JsonValue*>> records;
  if (frames.kind == JsonValue::Kind::Object) {
    for (const JsonMember& member : frames.members) records.emplace_back(member.name, &member.value);
  } else {
    for (const JsonValue& record : frames.items) {
      const JsonValue* name = record.Find("filename");
      records.emplace_back(name != nullptr && name->kind == JsonValue::Kind::String ? name->text : std::string(),
                           &record);
    }
  }
  return records;
}

std::string FolderOf(const std::string& path) {
  // The slash is kept for joining: "art/hero.json" gives "art/", and a bare file name gives an
  // empty folder.
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void ReadTags(const JsonValue* frameTags, AtlasDescription* atlas) {
  if (frameTags == nullptr || frameTags->kind != JsonValue::Kind::Array) return;
  for (const JsonValue& record : frameTags->items) {
    AtlasTag tag;
    const JsonValue* name = record.Find("name");
    if (name != nullptr && name->kind == JsonValue::Kind::String) tag.name = name->text;
    // A missing end becomes -1, which the range check below refuses. That check needs framesInFile
    // set already: with 8 frames, 0 to 7 passes and 5 to 8 does not.
    tag.from = WholeNumber(record.Find("from"), -1);
    tag.to = WholeNumber(record.Find("to"), -1);
    tag.direction = DirectionNamed(record.Find("direction"));
    if (tag.from < 0 || tag.to < tag.from || tag.to >= atlas->framesInFile) {
      atlas->leftOutTags.push_back(tag.name);
    } else {
      atlas->tags.push_back(std::move(tag));
    }
  }
}

}  // namespace

bool ReadAtlas(std::string_view text, const std::string& jsonPath, AtlasDescription* atlas, AtlasReadError* error) {
  *atlas = AtlasDescription();
  JsonValue root;
  JsonError jsonError;
  if (!ReadJson(text, &root, &jsonError)) {
    *error = {jsonError.line, jsonError.column, jsonError.what};
    return false;
  }
  const JsonValue* meta = root.Find("meta");
  const JsonValue* image = meta != nullptr ? meta->Find("image") : nullptr;
  if (image == nullptr || image->kind != JsonValue::Kind::String || image->text.empty()) {
    *error = {0, 0, "no meta.image"};
    return false;
  }
  const JsonValue* frames = root.Find("frames");
  if (frames == nullptr || (frames->kind != JsonValue::Kind::Object && frames->kind != JsonValue::Kind::Array)) {
    *error = {0, 0, "no frames"};
    return false;
  }
  // front() needs the check above that the name is not empty.
  atlas->picture = image->text.front() == '/' ? image->text : FolderOf(jsonPath) + image->text;

  bool editorExport = meta->Find("frameTags") != nullptr;
  const auto records = FrameRecords(*frames);
  atlas->framesInFile = static_cast<LONG>(records.size());
  for (const auto& [name, record] : records) {
    // One record with a duration is enough to keep the file's order, even if that frame is then
    // left out.
    if (record->Find("duration") != nullptr) editorExport = true;
    AtlasFrame frame;
    frame.name = name;
    // Each earlier record went into exactly one of the two lists, so 3 kept and 1 left out make
    // this one position 4. It is stored before sorting, since tags refer to the file's order.
    frame.filePosition = static_cast<LONG>(atlas->frames.size() + atlas->leftOutFrames.size());
    if (ReadFrame(*record, &frame, &atlas->clampedDurations)) {
      atlas->frames.push_back(std::move(frame));
    } else {
      atlas->leftOutFrames.push_back(name);
    }
  }
  // A packer writes in packing order; only the names carry the animation's.
  if (!editorExport) {
    // Stable, so frames with equal names keep the file's order.
    std::stable_sort(atlas->frames.begin(), atlas->frames.end(),
                     [](const AtlasFrame& a, const AtlasFrame& b) { return NaturallyBefore(a.name, b.name); });
  }
  ReadTags(meta->Find("frameTags"), atlas);
  return true;
}

void KeepFramesInPicture(AtlasDescription* atlas, LONG pictureWidth, LONG pictureHeight, std::size_t maxFrames) {
  std::vector<AtlasFrame> kept;
  for (AtlasFrame& frame : atlas->frames) {
    const AtlasRect& r = frame.packed;
    // The sides as they lie in the picture: a rotated frame 30 wide and 50 high takes 50 across
    // and 30 down.
    if (r.x < 0 || r.y < 0 || r.x + frame.PackedWidth() > pictureWidth || r.y + frame.PackedHeight() > pictureHeight) {
      atlas->leftOutFrames.push_back(frame.name);
    } else {
      kept.push_back(std::move(frame));
    }
  }
  // Cut only after the frames outside are gone, so those use up no places, and what goes is the
  // end of the play order.
  if (kept.size() > maxFrames) {
    kept.resize(maxFrames);
    atlas->cutToLimit = true;
  }
  atlas->frames = std::move(kept);
}
