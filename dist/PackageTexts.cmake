# The words that describe Vanto outside the program, kept in one place: the Debian package's summary
# and description, the desktop entry's comment and the AppStream summary and description are all made
# from these (DescriptionForms.cmake turns the description into each one's form). The description is
# plain text: paragraphs separated by an empty line, a list item begun by "- ", lines within a
# paragraph or an item joined.
set(VANTO_SUMMARY "Play a set of BMP or PNG frames as a sprite animation")
set(VANTO_SUMMARY_KO "BMP·PNG 프레임 묶음을 스프라이트 애니메이션으로 재생합니다")
set(VANTO_DESCRIPTION [=[
Vanto checks sprite animations. Pick a set of BMP or PNG files, one file per frame; Vanto sorts them
by name and plays them one after the other, centred in a 640 × 480 picture that is shown scaled to fit
the window, with an overlay that shows the file name, the sprite size, the frame number, the position
in the play list, the frame delay and the frames per second.

- Space pauses and resumes; Left and Right step through the frames while paused
- The frame delay is set in milliseconds, from 1 to 1000
- A dialog picks which frames play: all of them, the even or the odd ones, or any set by hand

PNG frames are shown as stored, without gamma or colour-profile correction; their transparency shows as
the frame laid over the black picture.

Menus and dialogs are in Korean; the overlay is in English.
]=])
