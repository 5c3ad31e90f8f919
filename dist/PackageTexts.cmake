# The words that describe Vanto outside the program, kept in one place: the Debian package's summary
# and description, the desktop entry's comment and the AppStream summary and description are all made
# from these (DescriptionForms.cmake turns the description into each one's form). The description is
# plain text: paragraphs separated by an empty line, a list item begun by "- ", lines within a
# paragraph or an item joined.
set(VANTO_SUMMARY "Play BMP and PNG frames, GIF, WebP, APNG and JSON atlases as sprite animations")
set(VANTO_SUMMARY_KO "BMP·PNG 프레임, GIF·WebP·APNG 파일과 JSON 아틀라스를 스프라이트 애니메이션으로 재생합니다")
set(VANTO_DESCRIPTION [=[
Vanto checks sprite animations. Pick a set of BMP or PNG files, one file per frame, or an animated
GIF, WebP or PNG file, or the JSON file of a sprite atlas; Vanto sorts frame files by name and plays
the frames one after the other, centred in a 640 × 480 picture that is shown scaled to fit
the window, with an overlay that shows the file name, the sprite size, the frame number, the position
in the play list, the frame delay and the frames per second.

- Space pauses and resumes; Left and Right step through the frames while paused
- The frame delay is set in milliseconds, from 1 to 1000
- A dialog picks which frames play: all of them, the even or the odd ones, or any set by hand
- Animated GIF, WebP and APNG files play each frame for its own duration, composed as the format says
- A JSON atlas, as sprite editors and texture packers write it, plays its frames, restored where they
  were trimmed or rotated, for their durations, and steps through its tagged loops
- Opening one numbered frame from a file manager plays its whole numbered sequence
- Numbered names can be ordered by their numbers (walk2 before walk10) instead of byte by byte

PNG frames are shown as stored, without gamma or colour-profile correction; their transparency shows as
the frame laid over the black picture.

Menus and dialogs are in Korean; the overlay is in English.
]=])
