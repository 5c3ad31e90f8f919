// The loaded set when it comes from an atlas: the atlas's description (its rows' source frames index
// its frames), the play lists of its tags that have frames loaded, and which play list the view plays:
// all frames or one tag. Plain logic over the description and positions.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "viewer/AtlasReading.h"
#include "viewer/AtlasTagPlayLists.h"

class CAtlasSet {
 public:
  // This atlas from now on, all frames playing: each tag that has frames among the loaded ones keeps
  // its play list, the others join the atlas's left-out tags.
  void Take(AtlasDescription atlas);
  // What was said of the atlas's faults when it was taken, so that a reload with the same says nothing.
  void Said(std::string remarks) { m_remarks = std::move(remarks); }
  // No atlas any more.
  void Clear();
  bool Active() const { return m_active; }

  // The next play list: after all frames the first tag, after the last tag all frames again.
  void StepTag() { m_choice = NextTagChoice(m_choice, static_cast<LONG>(m_tags.size())); }
  // The tag of this overlay name plays (as PlayingName gives it), when the atlas still has it.
  void PlayTagNamed(const std::string& label);
  // The tag that plays, or null when all frames do.
  const TagPlayList* PlayingTag() const;
  // The playing tag's name as the overlay shows it ("tag walk"); null when all frames play.
  const char* PlayingName() const;
  LONG TagCount() const { return static_cast<LONG>(m_tags.size()); }

  const AtlasDescription& Description() const { return m_atlas; }
  const std::string& Remarks() const { return m_remarks; }

 private:
  struct Tag {
    std::string label;  // "tag NAME"
    TagPlayList list;
  };

  bool m_active = false;
  AtlasDescription m_atlas;
  std::string m_remarks;
  std::vector<Tag> m_tags;
  LONG m_choice = kAllFrames;
};
