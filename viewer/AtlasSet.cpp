// The atlas set: its tags' play lists made once when it is taken; see AtlasSet.h.
#include "viewer/AtlasSet.h"

#include <utility>

// Take builds the play lists, and the other methods choose among them through m_choice, which is
// kAllFrames or an index into m_tags. m_tags and the description's tags keep the same order and
// length, and both Take and Clear reset the choice along with the lists.
void CAtlasSet::Take(AtlasDescription atlas) {
  m_atlas = std::move(atlas);
  m_remarks.clear();
  m_active = true;
  m_choice = kAllFrames;
  m_tags.clear();
  std::vector<LONG> filePositions;
  for (const AtlasFrame& frame : m_atlas.frames) filePositions.push_back(frame.filePosition);
  std::vector<AtlasTag> kept;
  for (AtlasTag& tag : m_atlas.tags) {
    TagPlayList list = PlayListOfTag(tag, filePositions);
    if (list.rows.empty()) {
      m_atlas.leftOutTags.push_back(tag.name);
      continue;
    }
    // The label is made before the tag is moved away below.
    m_tags.push_back({"tag " + tag.name, std::move(list)});
    kept.push_back(std::move(tag));
  }
  m_atlas.tags = std::move(kept);
}

void CAtlasSet::Clear() {
  m_active = false;
  m_atlas = AtlasDescription();
  m_remarks.clear();
  m_tags.clear();
  m_choice = kAllFrames;
}

void CAtlasSet::PlayTagNamed(const std::string& label) {
  // An unknown label leaves the choice as it was; of equal labels the last one wins.
  for (std::size_t i = 0; i < m_tags.size(); ++i) {
    if (m_tags[i].label == label) m_choice = static_cast<LONG>(i);
  }
}

const TagPlayList* CAtlasSet::PlayingTag() const {
  return m_choice == kAllFrames ? nullptr : &m_tags[static_cast<std::size_t>(m_choice)].list;
}

const char* CAtlasSet::PlayingName() const {
  return m_choice == kAllFrames ? nullptr : m_tags[static_cast<std::size_t>(m_choice)].label.c_str();
}
